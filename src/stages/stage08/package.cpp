// Stage type 8's registration.
#include "stages/stage08/stage08.h"

void stage08::registerPackage() {
    stage::registerPackage(8, package());
}
