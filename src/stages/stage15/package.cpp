// Stage type 15's registration: it draws its tower and its card backgrounds itself and keeps the load latches
// of its second look outside the records.
#include "stages/stage15/stage15.h"

void stage15::registerPackage() {
    stage::registerPackage(15, package({.stage = &stageBackground,
                                        .spell = &spellBackground,
                                        .resetState = &resetState,
                                        .hashState = &hashState}));
}
