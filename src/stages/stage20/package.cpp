// Stage type 20's registration.
#include "stages/stage20/stage20.h"

void stage20::registerPackage() {
    stage::registerPackage(20, package());
}
