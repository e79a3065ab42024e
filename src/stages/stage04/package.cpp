// Stage type 4's registration.
#include "stages/stage04/stage04.h"

namespace stage04 {

void registerPackage() {
    stage::registerPackage(4, {.roles = {.stageScript = &stageScript,
                                         .bulletUpdate = &bulletUpdate,
                                         .enemyUpdate = &enemyUpdate,
                                         .bossBattle = &bossBattle,
                                         .laserUpdate = &laserUpdate},
                               .bullets = bulletKinds(),
                               .lasers = laserKinds(),
                               .enemies = enemyKinds(),
                               .phases = phaseTable()});
}

}  // namespace stage04
