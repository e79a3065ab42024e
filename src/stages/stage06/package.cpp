// Stage type 6's registration.
#include "stages/stage06/stage06.h"

namespace stage06 {

void registerPackage() {
    stage::registerPackage(6, {.roles = {.stageScript = &stageScript,
                                         .bulletUpdate = &bulletUpdate,
                                         .enemyUpdate = &enemyUpdate,
                                         .bossBattle = &bossBattle,
                                         .laserUpdate = &laserUpdate},
                               .bullets = bulletKinds(),
                               .lasers = laserKinds(),
                               .enemies = enemyKinds(),
                               .phases = phaseTable()});
}

}  // namespace stage06
