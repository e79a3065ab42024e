// Stage type 3's registration.
#include "stages/stage03/stage03.h"

namespace stage03 {

void registerPackage() {
    stage::registerPackage(3, {.roles = {.stageScript = &stageScript,
                                         .bulletUpdate = &bulletUpdate,
                                         .enemyUpdate = &enemyUpdate,
                                         .bossBattle = &bossBattle,
                                         .laserUpdate = &laserUpdate},
                               .bullets = bulletKinds(),
                               .lasers = laserKinds(),
                               .enemies = enemyKinds(),
                               .objects = objects(),
                               .phases = phaseTable()});
}

}  // namespace stage03
