// Stage type 9's registration.
#include "core/effect.h"
#include "stages/stage09/stage09.h"

namespace stage09 {

void registerPackage() {
    stage::registerPackage(9, {.roles = {.stageScript = &stageScript,
                                         .bulletUpdate = &bulletUpdate,
                                         .enemyUpdate = &enemyUpdate,
                                         .bossBattle = &bossBattle},
                               .bullets = bulletKinds(),
                               .enemies = enemyKinds(),
                               .objects = objects(),
                               .phases = phaseTable()});
}

}  // namespace stage09
