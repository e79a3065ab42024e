// Stage type 11's registration.
#include "stages/stage11/stage11.h"

void stage11::registerPackage() {
    stage::registerPackage(11, package());
}
