// Stage type 5's registration.
#include "core/effect.h"
#include "stages/stage05/stage05.h"

namespace stage05 {

void registerPackage() {
    stage::registerPackage(5, {.roles = {.stageScript = &stageScript,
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

}  // namespace stage05
