// Stage type 18's registration.
#include "stages/stage18/stage18.h"

void stage18::registerPackage() {
    stage::registerPackage(18, package());
}
