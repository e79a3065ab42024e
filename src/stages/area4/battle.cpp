// What the battles of both area-4 stage types do alike.
#include "core/boss.h"
#include "core/item.h"
#include "stages/area4/area4.h"

namespace area4 {

void widerBody(BossManager& b, const stage::PhaseDef&) { b.bodyRadius = 45.0; }

void midBossCardEnd(BossManager& b, const stage::PhaseDef& p) {
    b.endSpellCard(true, 2 * p.record + 1, false);
    stage::dropScoreRing();
    dropItem(224, 180, ItemLife, "EXTENDITEM");
    dropItem(224, 150, ItemConnect, "CONECTITEM");
}

}  // namespace area4
