// Stage type 3's registration.
#include "stages/stage03/stage03.h"

void stage03::registerPackage() {
    stage::registerPackage(3, package());
}
