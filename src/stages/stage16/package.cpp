// Stage type 16's registration: it draws its own stage background (the movie and the 3-D scene), whose
// load-once marks are reset at every play start.
#include "stages/stage16/stage16.h"

void stage16::registerPackage() {
    stage::registerPackage(16, package({.stage = &stageBackground,
                                        .resetState = &resetBackgroundState,
                                        .hashState = &hashBackgroundState}));
}
