#include "support/stage05_pilot.h"

#include "core/boss.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/status.h"
#include "core/talk.h"
#include "frame/input_manager.h"

namespace stage05 {

namespace {

// A flood keeps the player's air (boss work 1) while it runs; before it comes the value means nothing.
bool floodRuns() {
    return effectManager.findFirst([](const Effect& e) { return e.key.substr(0, 5) == "FLOOD"; }) != nullptr;
}

}  // namespace

Rows pilot(int f) {
    Rows r{RowShot};
    if (talkManager.talking) return f % 2 == 0 ? r.with(RowSkip) : r;
    const double px = playerManager.x, py = playerManager.y;
    if (bossManager.present) {
        const BossManager& b = bossManager;
        r = r.with(RowSlow);  // the focused shot
        if (px < b.x - 4.0) r = r.with(RowRight);
        if (px > b.x + 4.0) r = r.with(RowLeft);
        // Below the boss: its guard cards can only be hurt from under the water. On the overdrive card, dive to
        // the full depth first (the field scrolls while the ship holds the middle line).
        if (b.phasesLeft == 99 && b.work[3] < 1060 && b.phaseFrame >= 300) {
            r = r.with(RowDown);
        } else {
            const double target = b.y + 120 < 420 ? 420 : (b.y + 120 > 450 ? 450 : b.y + 120);
            if (py < target - 4) r = r.with(RowDown);
            if (py > target + 4) r = r.with(RowUp);
        }
        if (b.isSpell && b.work[1] < 12 && !playerManager.bombing && floodRuns()) r = r.with(RowBomb);
        return r;
    }
    const int phase = (f / 90) % 4;
    if (phase == 0) r = r.with(RowLeft);
    if (phase == 2) r = r.with(RowRight);
    if (phase == 1 && f % 4 == 0) r = r.with(RowUp);
    if (phase == 3 && f % 4 == 0) r = r.with(RowDown);
    return r;
}

void keepPilotGoing() {
    playerManager.hittable = false;
    statusManager.lives = 9;
    statusManager.bombs = 9;
}

}  // namespace stage05
