// Stage type 6's registration.
#include "stages/stage06/stage06.h"

void stage06::registerPackage() {
    stage::registerPackage(6, package());
}
