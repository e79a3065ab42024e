// Stage type 7's registration.
#include "stages/stage07/stage07.h"

void stage07::registerPackage() {
    stage::registerPackage(7, package());
}
