// Stage type 7's registration.
#include "stages/stage07/stage07.h"

namespace stage07 {

void registerPackage() {
    stage::registerPackage(7, {.roles = {.stageScript = &stageScript,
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

}  // namespace stage07
