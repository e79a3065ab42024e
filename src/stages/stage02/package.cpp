// Stage type 2's registration.
#include "stages/stage02/stage02.h"

namespace stage02 {

void registerPackage() {
    stage::registerPackage(2, {.roles = {.stageScript = &stageScript,
                                         .bulletUpdate = &bulletUpdate,
                                         .enemyUpdate = &enemyUpdate,
                                         .bossBattle = &bossBattle},
                               .bullets = bulletKinds(),
                               .enemies = enemyKinds(),
                               .objects = objects(),
                               .phases = phaseTable()});
}

}  // namespace stage02
