// Stage type 1's registration.
#include "stages/stage01/stage01.h"

namespace stage01 {

void registerPackage() {
    stage::registerPackage(1, {.roles = {.stageScript = &stageScript,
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

}  // namespace stage01
