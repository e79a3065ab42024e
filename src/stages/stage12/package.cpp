// Stage type 12's registration.
#include "stages/stage12/stage12.h"

void stage12::registerPackage() {
    stage::registerPackage(12, package({.resetState = &resetCardState, .hashState = &hashCardState}));
}
