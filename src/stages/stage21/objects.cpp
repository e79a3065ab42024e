// Stage type 21's scripted objects (the boss challenge's chain): the stone blocks, solid squares that push
// the ship out of their way and crush it against the edge of the field, shake the field when they strike its
// border and break into bullets; the shake itself; and the two rings of the dance card.
//
// Counters, moves and adds happen only on passes where the play runs: a replay never pauses, so work done on
// a paused pass would put the recording and its playback out of step.
#include <cmath>
#include <cstdint>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "effects/fx_common.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "stages/common/field_picture.h"
#include "stages/stage21/stage21.h"

namespace stage21 {

int slidingBlockHalf() {
    return perLap(40, 52);
}

namespace {
using namespace fx;

enum class Block : std::uint8_t { Wall, Thrown, Sliding };

int halfOf(const Effect& e, Block kind) {
    return kind == Block::Sliding ? slidingBlockHalf() : T(e.doubleParam);
}

// The ship is a box of +-15 by +-25 pixels. A block overlapping it pushes it out on the side nearest to its
// centre (ties keep the earlier side: up, down, left, right); pushed beyond the field, the ship is crushed.
// A ship that is dying, hit, bombing or invincible passes through.
void pushAndCrush(const Effect& e, int s) {
    PlayerManager& p = playerManager;
    const double px = p.x, py = p.y;
    if (!(py + 25 > e.y - s && py - 25 < e.y + s && px + 15 > e.x - s && px - 15 < e.x + s)) return;
    if (p.isDying() || p.isHit() || p.isBombing() || p.isInvincible()) return;
    int side = 0;
    double best = (e.y + s) - py;
    if (py - (e.y - s) > best) {
        side = 1;
        best = py - (e.y - s);
    }
    if ((e.x + s) - px > best) {
        side = 2;
        best = (e.x + s) - px;
    }
    if (px - (e.x - s) > best) side = 3;
    bool crushed = false;
    switch (side) {
        case 0:
            p.setY(e.y - s - 25);
            crushed = p.y < 39;
            break;
        case 1:
            p.setY(e.y + s + 25);
            crushed = p.y > 443;
            break;
        case 2:
            p.setX(e.x - s - 15);
            crushed = p.x < 44;
            break;
        default:
            p.setX(e.x + s + 15);
            crushed = p.x > 403;
            break;
    }
    if (crushed) {
        soundManager.playSe<"MISS">();
        p.setHit(true);
    }
}

// The ship held in the field after every block's move; the left edge puts it at 28, not 44, as the game has
// it.
void holdShipInField() {
    PlayerManager& p = playerManager;
    if (p.y > 443)
        p.setY(443);
    else if (p.y < 39)
        p.setY(39);
    if (p.x > 403)
        p.setX(403);
    else if (p.x < 44)
        p.setX(28);
}

// A block strikes the border: "DON", a shake unless one runs, and the block stands.
void borderHit(Effect& e) {
    soundManager.playSe<"DON">();
    if (bossManager.getWork(7) == 0.0) effectManager.addEffect(0, 8, 0, 0.0, 0.0, "SHAKER", 0.0);
    e.work[5] = 1;
}

bool beyondBorder(const Effect& e, int s) {
    return e.x - s < 32 || e.x + s > 416 || e.y - s < 16 || e.y + s > 464;
}

// A grid point's bullet at `angle` degrees; in lap 2 the wall and thrown blocks add a faster one after it.
void breakBullet(Block kind, double x, double y, double angle) {
    BulletParams s =
        kind == Block::Sliding ? stage::shot("KOUDANY", 2, x, y) : stage::shot("KOUDANR", 0, x, y);
    s.additive = true;
    s.animated = true;
    s.speed = 0.0;
    s.speedLimit = 2.0;
    s.angle = angle;
    s.fadeFrames = 5.0;
    s.acceleration = 0.025;
    s.hitRadius = 3.5;
    s.grazeRadius = 5.25;
    shotManager.addBullet(s);
    if (kind == Block::Sliding || !lap2()) return;
    s.image = pictureManager.handle<"KOUDANDB">();
    s.colour = 6;
    s.speedLimit = 8.0;
    s.acceleration = 0.05;
    shotManager.addBullet(s);
}

// The block breaks into a grid of bullets 16 pixels apart over its square, each point firing at the player
// (and, for the wall and sliding blocks, at right angles to that too).
void breakUp(Effect& e, Block kind, int s) {
    soundManager.playSe<"BAN">();
    const double px = playerManager.getX(), py = playerManager.getY();
    for (int gx = 0;; gx += 16) {
        for (int gy = 0;; gy += 16) {
            const double x = e.x - s + gx;
            const double y = e.y - s + gy;
            const double aim = std::atan2(py - y, px - x) * kRadToDeg;
            if (kind == Block::Thrown) {
                breakBullet(kind, x, y, aim + 0);
                breakBullet(kind, x, y, aim + 180);
            } else {
                for (int offset = 0; offset <= 270; offset += 90) breakBullet(kind, x, y, aim + offset);
            }
            if (gy >= 2 * s) break;
        }
        if (gx >= 2 * s) break;
    }
    e.finished = true;
}

bool breakSignal() {
    return bossManager.getWork(0) == 1.0;
}

// "POBLOCK1": drops in from above, bobs, then rams the player until it strikes the border; it breaks at the
// signal.
void wallMove(Effect& e, int s) {
    double* w = e.work;
    if (w[2] == 0.0) {
        w[2] = 1;
        w[1] = 6;
    }
    if (e.frame < 60) {
        // Times sinf of a quarter turn, which is 1.
        e.y += w[1];
        w[1] -= 0.1;
        w[0] = 0;
    } else if (e.frame < 180) {
        w[0] = 20 * std::sin(3 * w[6] * kDegToRad);
        w[6] += 1;
    } else if (w[5] == 0.0) {
        if (e.frame == 180) {
            w[4] = std::atan2(playerManager.getY() - e.y, playerManager.getX() - e.x) * kRadToDeg;
            w[1] = 0;
        }
        if (beyondBorder(e, s)) borderHit(e);
        e.x += std::cos(w[4] * kDegToRad) * w[1];
        e.y += std::sin(w[4] * kDegToRad) * w[1];
        w[1] += perLap(0.5, 1.0);
    } else if (breakSignal()) {
        breakUp(e, Block::Wall, s);
    }
}

// "POBLOCK2": flung from the boss along its picture argument (degrees), speeding up until it strikes the
// border; it breaks at the signal.
void thrownMove(Effect& e, int s) {
    double* w = e.work;
    if (w[2] == 0.0) {
        w[2] = 1;
        w[1] = 0;
        w[4] = e.image;
    }
    if (w[5] == 0.0) {
        if (beyondBorder(e, s)) borderHit(e);
        e.x += std::cos(w[4] * kDegToRad) * w[1];
        e.y += std::sin(w[4] * kDegToRad) * w[1];
        w[1] += 0.2;
    } else if (breakSignal()) {
        breakUp(e, Block::Thrown, s);
    }
}

// "POBLOCK3": slides in along doubleParam degrees until it is above the ship, falls to the bottom of the
// field and breaks on the 182nd frame after it lands.
void slidingMove(Effect& e, int s) {
    double* w = e.work;
    const double px = playerManager.getX(), py = playerManager.getY();
    if (w[2] == 0.0) {
        if (py > e.y && e.x - s < px && px < e.x + s) {
            w[2] = 1;
        } else {
            e.x += 2.5 * std::cos(e.doubleParam * kDegToRad);
            e.y += 2.5 * std::sin(e.doubleParam * kDegToRad);
        }
    } else if (w[5] == 0.0) {
        if (e.y + s > 464) borderHit(e);
        e.y += w[1];
        w[1] += 0.1;
    } else {
        if (w[0] > 180) {
            breakUp(e, Block::Sliding, s);
            return;
        }
        w[0] += 1;
    }
}

void block(Effect& e, Block kind) {
    const int s = halfOf(e, kind);
    const double d = kind == Block::Sliding ? 0.0 : e.work[0];
    const int picture = kind == Block::Thrown ? image<"WALLI">() : e.image;
    SetTextureSampling(1);
    DrawImageStretched(T(e.x - s), T(e.y - s + d), T(e.x + s), T(e.y + s + d), picture, 1);
    resetSampling();
    if (playRuns()) {
        pushAndCrush(e, s);
        switch (kind) {
            case Block::Wall:
                wallMove(e, s);
                break;
            case Block::Thrown:
                thrownMove(e, s);
                break;
            case Block::Sliding:
                slidingMove(e, s);
                break;
        }
        e.frame += 1;
        holdShipInField();
    }
    if (!bossManager.isSpellCard()) e.finished = true;
}

void wallBlock(Effect& e) {
    block(e, Block::Wall);
}
void thrownBlock(Effect& e) {
    block(e, Block::Thrown);
}
void slidingBlock(Effect& e) {
    block(e, Block::Sliding);
}

// "SHAKER": the field copied and drawn back shifted for 11 frames (the strip it uncovers left cleared). It
// marks boss work value 7 while it runs, so that no second shake starts.
void shaker(Effect& e) {
    if (playRuns() && e.work[2] == 0.0) {
        bossManager.setWork(7, 1.0);
        e.work[2] = 1;
    }
    const KitHandle field = stage::captureField();
    EraseDrawTarget();
    DrawImageAngled(T(224 + e.work[0]), T(240 + e.work[1]), 1.0, 0.0, field, 0);
    ReleaseImageHandle(field);
    if (playRuns()) {
        e.work[0] = static_cast<double>(6.0f * std::sin(static_cast<float>(55 * e.frame) * kDegToRadF));
        e.work[1] = static_cast<double>(6.0f * std::sin(static_cast<float>(47 * e.frame) * kDegToRadF));
        e.frame += 1;
    }
    if (!bossManager.isSpellCard() || e.frame > 10) {
        e.finished = true;
        bossManager.setWork(7, 0.0);
    }
}

// "PELLAMRING": a ring about the middle of the field through the player (doubleParam 0), or the path the boss
// circles on (1).
void pellamRing(Effect& e) {
    if (e.doubleParam == 0.0) {
        const double r = std::hypot(playerManager.getX() - 224, playerManager.getY() - 240);
        PaintCircle(224, 240, T(r), white(), 0, 1);
    } else if (e.doubleParam == 1.0) {
        PaintCircle(224, 240, T(bossManager.getWork(2)), PackScreenColour(0, 255, 255), 0, 1);
    }
    if (!bossManager.isSpellCard()) e.finished = true;
}

constexpr EffectBehaviour kObjects[] = {
    {"POBLOCK1", EffectChain::Challenge, &wallBlock},    {"POBLOCK2", EffectChain::Challenge, &thrownBlock},
    {"POBLOCK3", EffectChain::Challenge, &slidingBlock}, {"SHAKER", EffectChain::Challenge, &shaker},
    {"PELLAMRING", EffectChain::Challenge, &pellamRing},
};

}  // namespace

std::span<const EffectBehaviour> objects() {
    return kObjects;
}

}  // namespace stage21
