// Stage type 5's registration.
#include "stages/stage05/stage05.h"

void stage05::registerPackage() {
    stage::registerPackage(5, package());
}
