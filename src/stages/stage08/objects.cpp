// Stage type 8's scripted object: the poison of the survival cards ("POISONS"). The field turns magenta as
// the boss's stone clock runs, and a player with too many bullets within 64 pixels takes a miss, as if hit:
// 12 in lap 1, 22 in lap 2. A gauge above the player shows the count while the card runs.
//
// It punishes and advances only on passes where the play runs: a replay never pauses, so work done
// on a paused pass would put the recording and its playback out of step.
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "effects/fx_common.h"
#include "frame/sound_manager.h"
#include "stages/area4/area4.h"
#include "stages/stage08/stage08.h"

namespace stage08 {

namespace {

using fx::T;

// Work: 0 radius, 1 the magenta's alpha, 2 bullets counted this pass, 3 the limit.
void poison(Effect& e) {
    double* w = e.work;
    if (w[0] == 0.0) {
        w[0] = 64.0;
        w[1] = 0.0;
        w[2] = 0.0;
        w[3] = perLap(12.0, 22.0);
    }
    const bool runs = fx::playRuns();
    const double px = playerManager.getX();
    const double py = playerManager.getY();
    for (const Bullet& b : shotManager.bullets) {
        const double dx = b.x - px;
        const double dy = b.y - py;
        if (dx * dx + dy * dy < 64.0 * 64.0 && w[2] < w[3]) w[2] += 1.0;
    }
    ChooseBlendMode(KitBlendAlpha, T(w[1]));
    DrawRectangleShape(32, 16, 416, 464, PackScreenColour(255, 0, 255), 1);
    fx::resetBlend();
    const int ix = T(px);
    const int iy = T(py);
    PaintCircle(ix, iy, 64, PackScreenColour(255, 0, 0), 0, 1);
    if (bossManager.isSpellCard()) {
        DrawRectangleShape(ix - 32, iy - 32, ix + 32, iy - 27, fx::black(), 1);
        DrawRectangleShape(ix - 32, iy - 32, T(ix - 32 + 64.0 / w[3] * w[2]), iy - 27,
                           PackScreenColour(255, 0, 0), 1);
        DrawRectangleShape(ix - 32, iy - 32, ix + 32, iy - 27, fx::white(), 0);
    }
    PlayerManager& p = playerManager;
    if (runs && w[2] >= w[3] && !p.isDying() && !p.isHit() && !p.isBombing() && !p.isInvincible()) {
        soundManager.playSe<"MISS">();
        p.setHit(true);
    }
    w[2] = 0.0;
    if (runs) {
        e.frame += 1;
        if (bossManager.getWork(kStoneClockWork) > 0.0) w[1] += 0.036;
    }
    if (!bossManager.isSpellCard()) e.finished = true;
}

constexpr EffectBehaviour kObjects[] = {
    {"SETSHOT", EffectChain::Story, &area4::partingFire},
    {"POISONS", EffectChain::Story, &poison},
};

}  // namespace

std::span<const EffectBehaviour> objects() {
    return kObjects;
}

}  // namespace stage08
