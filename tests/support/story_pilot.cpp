/*
 * Chooses the held rows of a scripted play from the talk, boss and player state: it taps through
 * talks, tracks the boss's x from low on the field, and otherwise weaves in a 360-frame cycle.
 */
#include "support/story_pilot.h"

#include "core/boss.h"
#include "core/player.h"
#include "core/talk.h"
#include "frame/input_manager.h"

Rows storyPilot(int f) {
    Rows r{RowShot};
    if (talkManager.talking) return f % 2 == 0 ? r.with(RowSkip) : r;
    const double px = playerManager.x, py = playerManager.y;
    if (bossManager.present) {
        const BossManager& b = bossManager;
        r = r.with(RowSlow);
        // Off the field between a card and her revival: wait in the middle.
        const double x = b.y < -1000 ? 224.0 : b.x;
        // The band of 4 units either side keeps the ship from jittering around x.
        if (px < x - 4.0) r = r.with(RowRight);
        if (px > x + 4.0) r = r.with(RowLeft);
        if (py < 420.0) r = r.with(RowDown);
        return r;
    }
    const int phase = (f / 90) % 4;
    if (phase == 0) r = r.with(RowLeft);
    if (phase == 2) r = r.with(RowRight);
    if (phase == 1 && f % 4 == 0) r = r.with(RowUp);
    if (phase == 3 && f % 4 == 0) r = r.with(RowDown);
    return r;
}
