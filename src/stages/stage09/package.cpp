// Stage type 9's registration.
#include "stages/stage09/stage09.h"

void stage09::registerPackage() {
    stage::registerPackage(9, package());
}
