// Stage type 11's registration.
#include "stages/stage11/stage11.h"

namespace stage11 {

void registerPackage() {
    stage::registerPackage(11, {.roles = {.stageScript = &stageScript,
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

}  // namespace stage11
