// Stage type 21's registration.
#include "stages/stage21/stage21.h"

void stage21::registerPackage() {
    stage::registerPackage(21, package());
}
