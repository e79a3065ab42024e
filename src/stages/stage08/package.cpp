// Stage type 8's registration.
#include "stages/stage08/stage08.h"

namespace stage08 {

void registerPackage() {
    stage::registerPackage(8, {.roles = {.stageScript = &stageScript,
                                         .bulletUpdate = &bulletUpdate,
                                         .enemyUpdate = &enemyUpdate,
                                         .bossBattle = &bossBattle},
                               .bullets = bulletKinds(),
                               .enemies = enemyKinds(),
                               .objects = objects(),
                               .phases = phaseTable()});
}

}  // namespace stage08
