// Stage type 22's registration. Its card background is left to the core until the boss challenge's shared
// card background takes it.
#include "stages/stage22/stage22.h"

void stage22::registerPackage() {
    stage::registerPackage(22, package());
}
