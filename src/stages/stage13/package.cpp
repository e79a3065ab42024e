// Stage type 13's registration: it draws its own card background.
#include "stages/stage13/stage13.h"

void stage13::registerPackage() {
    stage::registerPackage(13, package({.spell = &spellBackground}));
}
