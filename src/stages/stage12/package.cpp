// Stage type 12's registration.
#include "stages/stage12/stage12.h"

namespace stage12 {

void registerPackage() {
    stage::registerPackage(12, {.roles = {.stageScript = &stageScript,
                                          .bulletUpdate = &bulletUpdate,
                                          .enemyUpdate = &enemyUpdate,
                                          .bossBattle = &bossBattle,
                                          .laserUpdate = &laserUpdate},
                                .bullets = bulletKinds(),
                                .lasers = laserKinds(),
                                .enemies = enemyKinds(),
                                .phases = phaseTable()});
}

}  // namespace stage12
