// Stage type 14's registration: it draws the card backgrounds of its two bosses itself.
#include "stages/stage14/stage14.h"

void stage14::registerPackage() {
    stage::registerPackage(14, package({.spell = &spellBackground}));
}
