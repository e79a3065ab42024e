// Stage type 20's scripted objects (the boss challenge's chain): the ice over a block or a frozen bullet, the
// crumbs of ice thrown up when one breaks, and the boss's wander: a step that picks a random point near the
// boss and a move that carries the boss away from it.
//
// Counters and random draws move only on passes where the play runs: a replay never pauses, so work done on
// a paused pass would put the recording and its playback out of step.
#include <cmath>
#include <cstdint>

#include "core/boss.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/stage.h"
#include "effects/fx_common.h"
#include "stages/stage20/stage20.h"

namespace stage20 {

namespace {
using namespace fx;

enum class IceEnd : std::uint8_t { Block, BlockOnBomb, BlockOnDeathOrBomb, Shot };

bool iceEnds(IceEnd rule) {
    const BossManager& b = bossManager;
    const PlayerManager& p = playerManager;
    if (b.getHp() <= 0) return true;
    switch (rule) {
        case IceEnd::Block:
            return !b.isSpell;
        case IceEnd::BlockOnBomb:
            return !b.isSpell || p.bombing;
        case IceEnd::BlockOnDeathOrBomb:
            return !b.isSpell || p.dying || p.bombing;
        case IceEnd::Shot:
            return b.isSpell || p.dying;
    }
    return false;
}

// The glow of every piece of ice in a frame, taken once per stage frame it is asked for.
float iceGlow() {
    static bool known = false;
    static std::int32_t frame = 0;
    static float glow = 0.0f;
    if (!known || stageManager.stageFrame != frame) {
        known = true;
        frame = stageManager.stageFrame;
        glow = std::sin(static_cast<float>(frame * 3) * kDegToRadF) * 50.0f + 205.0f;
    }
    return glow;
}

// The ice over a block (for the block's life, doubleParam frames) or over a frozen bullet (70 frames, half
// size), turned at random and glowing with the stage frame.
void ice(Effect& e, IceEnd rule, double scale) {
    if (e.frame == 0) {
        e.work[0] = 0.0;
        e.work[1] = e.doubleParam;
    }
    if (playRuns()) {
        if (e.frame == 0) {
            e.work[0] = randomDirection();
            e.work[1] = e.doubleParam;
        }
        e.frame += 1;
        if (e.work[1] <= e.frame) e.finished = true;
    }
    ChooseBlendMode(KitBlendAdd, static_cast<int>(iceGlow()));
    DrawImageRegionAngled(T(e.x), T(e.y), 0, 0, 64, 64, scale, e.work[0], e.image, 1);
    resetBlend();
    if (iceEnds(rule)) e.finished = true;
}

template <IceEnd Rule>
void blockIce(Effect& e) {
    ice(e, Rule, 1.0);
}
void shotIce(Effect& e) {
    ice(e, IceEnd::Shot, 0.5);
}

// A crumb thrown up at random, falling and fading over 40 frames. A block's crumbs are larger and fly
// further than a frozen bullet's.
void crumb(Effect& e, bool block) {
    if (e.frame == 0) {
        e.work[3] = 0.0;
        e.work[4] = 0.25;
    }
    if (playRuns()) {
        if (e.frame == 0) {
            e.work[3] = randomDirection();
            if (block) {
                e.work[4] = effectEnv.randomInt(100) * 0.005;
                e.work[0] = (effectEnv.randomInt(300) - 150) * 0.02;
                e.work[1] = effectEnv.randomInt(200) * 0.01;
            } else {
                e.work[4] = effectEnv.randomInt(50) * 0.003;
                e.work[0] = (effectEnv.randomInt(200) - 100) * 0.01;
                e.work[1] = effectEnv.randomInt(100) * 0.01;
            }
            e.work[2] = 0.0;
        }
        e.x += e.work[0];
        e.y += e.work[2] - e.work[1];
        e.work[2] += 0.05;
        e.frame += 1;
        if (e.frame == 40) e.finished = true;
    }
    ChooseBlendMode(KitBlendAdd, 255 - e.frame * 255 / 40);
    DrawImageRegionAngled(T(e.x), T(e.y), 0, 0, 64, 64, e.work[4] + 0.1, e.work[3], e.image, 1);
    resetBlend();
    if (block ? !bossManager.isSpell : bossManager.isSpell) e.finished = true;
}
void blockCrumb(Effect& e) {
    crumb(e, true);
}
void shotCrumb(Effect& e) {
    crumb(e, false);
}

// The wander step, half-ranges x and y: a point 20 to 80 pixels beyond the boss on the side of the field
// it is near (else within 70 and 30 pixels of it), and the boss's move away from that point. It ends the
// move that runs.
void wanderStep(Effect& e) {
    if (!playRuns()) return;
    if (Effect* move = effectManager.findFirst([](const Effect& m) { return m.key == "MOVEFENNOW"; }))
        move->finished = true;
    const int bx = bossManager.getX();
    double px = 0.0;
    if (bx >= e.x + 224.0)
        px = bx + effectEnv.randomInt(60) + 20;
    else if (bx <= 224.0 - e.x)
        px = bx - 20 - effectEnv.randomInt(60);
    else
        px = bx - 70 + effectEnv.randomInt(140);
    e.work[0] = px;
    const int by = bossManager.getY();
    double py = 0.0;
    if (by >= e.y + 136.0)
        py = by + effectEnv.randomInt(30);
    else if (by <= 136.0 - e.y)
        py = by - effectEnv.randomInt(30);
    else
        py = by - 30 + effectEnv.randomInt(60);
    e.work[1] = py;
    effectManager.addEffect(0, 0, 0, px, py, "MOVEFENNOW", e.doubleParam);
    e.finished = true;
}

// The boss's move from where it stands by the vector from the point to it, easing out over d frames; it
// faces the way it goes until the last tenth. A move of no length ends at once.
void wanderMove(Effect& e) {
    BossManager& b = bossManager;
    const double d = e.doubleParam;
    if (d == 0.0) {
        e.finished = true;
        return;
    }
    if (e.frame == 0) {
        e.work[0] = d;
        e.work[1] = b.getX();
        e.work[2] = b.getY();
        e.work[4] = e.work[1] - e.x;
        e.work[5] = e.work[2] - e.y;
        b.setSpriteMode(e.work[4] > 0.0 ? 1 : 2);
    }
    if (playRuns()) {
        const double s = sinDeg(e.frame / d * 90.0);
        e.work[6] = s;
        b.setX(KitTruncate(e.work[4] * s + e.work[1]));
        b.setY(KitTruncate(e.work[6] * e.work[5] + e.work[2]));
        e.frame += 1;
        if (e.frame > 0.9 * d) b.setSpriteMode(0);
        if (e.frame >= d) e.finished = true;
    }
    if (b.getHp() < 1 || b.secondsLeft < 1) e.finished = true;
}

constexpr EffectBehaviour kObjects[] = {
    {"ICEENEMY", EffectChain::Challenge, &blockIce<IceEnd::Block>},
    {"ICEENEMY2", EffectChain::Challenge, &blockIce<IceEnd::BlockOnBomb>},
    {"ICEENEMY_EX", EffectChain::Challenge, &blockIce<IceEnd::BlockOnDeathOrBomb>},
    {"ICESHOT", EffectChain::Challenge, &shotIce},
    {"ICEBREAk", EffectChain::Challenge, &blockCrumb},
    {"ICE_SHOT_BREAK", EffectChain::Challenge, &shotCrumb},
    {"RANDMOVEFENNOW", EffectChain::Challenge, &wanderStep},
    {"MOVEFENNOW", EffectChain::Challenge, &wanderMove},
};

}  // namespace

std::span<const EffectBehaviour> objects() {
    return kObjects;
}

}  // namespace stage20
