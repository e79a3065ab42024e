// Stage type 10's registration.
#include "core/effect.h"
#include "stages/stage10/stage10.h"

namespace stage10 {

void registerPackage() {
    stage::registerPackage(10, {.roles = {.stageScript = &stageScript,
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

}  // namespace stage10
