// Stage type 17's registration.
#include "stages/stage17/stage17.h"

void stage17::registerPackage() {
    stage::registerPackage(17, package());
}
