// Stage type 1's registration.
#include "stages/stage01/stage01.h"

void stage01::registerPackage() {
    stage::registerPackage(1, package({.resetState = &resetState, .hashState = &hashState}));
}
