// Stage type 19's registration: it draws its card background itself (the boss challenge's shared one).
#include "stages/common/challenge_backgrounds.h"
#include "stages/stage19/stage19.h"

void stage19::registerPackage() {
    stage::registerPackage(19, package({.spell = &stage::spellBackground19}));
}
