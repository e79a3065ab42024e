// Stage type 10's registration.
#include "stages/stage10/stage10.h"

void stage10::registerPackage() {
    stage::registerPackage(10, package());
}
