// Stage type 4's registration.
#include "stages/stage04/stage04.h"

void stage04::registerPackage() {
    stage::registerPackage(4, package());
}
