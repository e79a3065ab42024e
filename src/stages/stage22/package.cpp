// Stage type 22's registration, with the extra boss's own card background.
#include "stages/common/challenge_backgrounds.h"
#include "stages/stage22/stage22.h"

void stage22::registerPackage() {
    stage::registerPackage(22, package({.spell = &stage::spellBackground22}));
}
