// Stage type 2's registration.
#include "stages/stage02/stage02.h"

void stage02::registerPackage() {
    stage::registerPackage(2, package());
}
