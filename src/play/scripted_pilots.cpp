#include "play/scripted_pilots.h"

#include "core/boss.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/status.h"
#include "core/talk.h"
#include "frame/input_manager.h"

namespace {

// Before the boss: left for 90 frames, a little up, right, a little down.
Rows weave(Rows r, int f) {
    const int phase = (f / 90) % 4;
    if (phase == 0) r = r.with(RowLeft);
    if (phase == 2) r = r.with(RowRight);
    if (phase == 1 && f % 4 == 0) r = r.with(RowUp);
    if (phase == 3 && f % 4 == 0) r = r.with(RowDown);
    return r;
}

// Towards x, and down while above y.
Rows follow(Rows r, double x, double below) {
    const double px = playerManager.x;
    if (px < x - 4.0) r = r.with(RowRight);
    if (px > x + 4.0) r = r.with(RowLeft);
    if (playerManager.y < below) r = r.with(RowDown);
    return r;
}

// Talks move on every other frame, still shooting.
bool talking(Rows& r, int f) {
    if (!talkManager.talking) return false;
    if (f % 2 == 0) r = r.with(RowSkip);
    return true;
}

// A flood keeps the player's air (boss work 1) while it runs; before it comes the value means nothing.
bool floodRuns() {
    return effectManager.findFirst([](const Effect& e) { return e.key.substr(0, 5) == "FLOOD"; }) != nullptr;
}

}  // namespace

void toughPilot() {
    playerManager.hittable = false;
    statusManager.lives = 99;
    statusManager.bombs = 99;
}

Rows weavingPilot(int f) {
    Rows r{RowShot};
    if (talking(r, f)) return r;
    if (bossManager.present) return follow(r, bossManager.x, 380.0);
    return weave(r, f);
}

Rows centringPilot(int f) {
    Rows r{RowShot};
    if (talking(r, f)) return r;
    if (bossManager.present) return follow(r, bossManager.y < 0 ? 224.0 : bossManager.x, 380.0);
    return weave(r, f);
}

Rows storyPilot(int f) {
    Rows r{RowShot};
    if (talking(r, f)) return r;
    if (bossManager.present) {
        // Off the field between a card and her revival: wait in the middle.
        return follow(r.with(RowSlow), bossManager.y < -1000 ? 224.0 : bossManager.x, 420.0);
    }
    return weave(r, f);
}

Rows lotusPilot(int f) {
    Rows r{RowShot};
    if (talking(r, f)) return r;
    if (!bossManager.present) return weave(r, f);
    if (bossManager.y >= 0) return follow(r, bossManager.x, 380.0);
    const Effect* shadow = effectManager.findFirst([](const Effect& e) { return e.key == "BSHADOW"; });
    return follow(r, shadow ? shadow->x : 224.0, 380.0);
}

Rows keyTrapPilot(int f) {
    if (!talkManager.talking && bossManager.present && bossManager.kind == "BOSS" &&
        bossManager.phasesLeft == 5)
        return Rows{RowShot}.with((f / 45) % 2 == 0 ? RowLeft : RowRight);
    return weavingPilot(f);
}

Rows bombingPilot(int f) {
    Rows r = weavingPilot(f);
    const PlayerManager& p = playerManager;
    // The next bomb goes off in the last frames of the one before's protection (or at once when a hit or a
    // talk left the ship open), so that no frame is unprotected; every other frame, so that each press is a
    // fresh one.
    const bool open = !p.invincible || p.stateFrames >= 146 || p.hit;
    if (!talkManager.talking && !p.bombing && !p.dying && open && f % 2 == 0) r = r.with(RowBomb);
    return r;
}

Rows steeringPilot(int f) {
    const BossManager& b = bossManager;
    const bool steering = !talkManager.talking && b.present && b.kind == "BOSS" && b.phasesLeft == 3 &&
                          b.phaseStep == 3 && b.phaseFrame > 120;
    if (!steering) return storyPilot(f);
    Rows r{RowShot, RowSlow};
    if (b.x < 220.0) r = r.with(RowRight);
    if (b.x > 228.0) r = r.with(RowLeft);
    if (b.y > 140.0) r = r.with(RowUp);
    if (b.y < 120.0) r = r.with(RowDown);
    return r;
}

Rows floodPilot(int f) {
    Rows r{RowShot};
    if (talking(r, f)) return r;
    if (!bossManager.present) return weave(r, f);
    const BossManager& b = bossManager;
    const double px = playerManager.x, py = playerManager.y;
    r = r.with(RowSlow);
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
