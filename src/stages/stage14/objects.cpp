// Stage type 14's scripted objects of the obstacle course and the mid-boss's virus cards: the virus counter
// around the player, the corner cannons, the item carriers' orb, the pushing blocks, the bullet walls and the
// saws. The camera heads and the music cross-fade are in heads.cpp.
//
// Counters and motion move only on passes where the play runs: a replay never pauses, so work done on a
// paused pass would put the recording and its playback out of step.
#include "stages/stage14/objects.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/talk.h"
#include "effects/fx_common.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/area_runs.h"
#include "stages/common/item_orb.h"
#include "stages/common/stage_common.h"
#include "stages/stage14/stage14.h"

namespace stage14 {

void miss() {
    if (stage::playerExposed()) stage::hitPlayer();
}

void drawCount(double value, int limit, double yOffset) {
    const PlayerManager& p = playerManager;
    const int font = fx::font<"VIRUSFONT">();
    const int y = fx::T(p.y - yOffset);
    statusManager.drawNumber32(fx::T(p.x - 10), y, fx::yellow(), font, 10, fx::T(value), 0, true, false, 0);
    DrawTextWithFont(fx::T(p.x), y, "/", fx::yellow(), font, fx::black());
    statusManager.drawNumber32(fx::T(p.x + 30), y, fx::yellow(), font, 10, limit, 0, true, false, 0);
}

namespace {

using fx::playRuns;
using fx::T;

// ---------------------------------------------------------------------------------------------------------
// The virus counter: every bullet that reaches the 32-pixel circle around the player is absorbed and counted;
// 80 cause a miss. A bomb, a miss or invincibility empties it. work: 0 radius, 2 count, 3 limit.

void virus(Effect& e) {
    double* w = e.work;
    if (e.frame == 0) {
        w[0] = 32;
        w[2] = 0;
        w[3] = 80;
    }
    PlayerManager& p = playerManager;
    for (Bullet& b : shotManager.bullets) {
        // A bullet already absorbed on an earlier (paused) pass is not counted again.
        if (b.dead) continue;
        const double dx = b.x - p.x, dy = b.y - p.y;
        if (dx * dx + dy * dy >= 32 * 32) continue;
        if (w[2] < 80) w[2] += 1;
        b.setDead();
    }
    PaintCircle(T(p.x), T(p.y), 32, PackScreenColour(255, 0, 0), 0, 1);
    if (p.dying || p.bombing || p.invincible) w[2] = 0;
    drawCount(w[2], 80, 45);
    if (w[2] >= 80) miss();
    e.frame += 1;
    if (!bossManager.isSpell) e.finished = true;
}

// ---------------------------------------------------------------------------------------------------------
// The corner cannons: a second of charge, then pairs of aimed bullets every half second (quarter in lap 2),
// until a talk starts.

void cannons(Effect& e) {
    constexpr double kCorners[2][2] = {{32, 16}, {416, 16}};
    const int f = e.frame;
    if (f < 60) {
        if (f == 0) soundManager.playSe<"CONS">();
        ChooseBlendMode(KitBlendAdd, 192);
        const int charge = pictureManager.handle<"CHARGE">();
        for (const auto& c : kCorners) DrawImageAngled(T(c[0]), T(c[1]), 1.5 - 0.025 * f, 0.0, charge, 1);
        fx::resetBlend();
    } else if (playRuns() && f % perLap(30, 15) == 0) {
        soundManager.playSe<"SHOT">();
        BulletParams b{.image = pictureManager.handle<"DANGANR">(),
                       .colour = 0,
                       .speed = 2,
                       .hitRadius = 3,
                       .grazeRadius = 4.5};
        for (int n = 0; n < 6; ++n) {
            for (const auto& c : kCorners) {
                b.x = c[0];
                b.y = c[1];
                b.angle = std::atan2(c[1] - playerManager.y, c[0] - playerManager.x) * kRadToDeg + 180;
                shotManager.addBullet(b);
            }
        }
    }
    if (playRuns()) e.frame += 1;
    if (talkManager.isTalking()) e.finished = true;
}

// ---------------------------------------------------------------------------------------------------------
// The item carriers' orb: the "ITEMSHOT" orb travelling round a rectangle (and firing rings in lap 2)
// instead of chasing the player; four of every eight eaten shots leave an item. work[2]: the side.

void travelRectangle(Effect& e) {
    double* w = e.work;
    switch (static_cast<int>(w[2])) {
        case 0:
            e.x -= 1;
            if (e.x <= 96) {
                e.x = 96;
                w[2] = 1;
            }
            break;
        case 1:
            e.y += 1;
            if (e.y >= 400) {
                e.y = 400;
                w[2] = 2;
            }
            break;
        case 2:
            e.x += 1;
            if (e.x >= 352) {
                e.x = 352;
                w[2] = 3;
            }
            break;
        case 3:
            e.y -= 1;
            if (e.y <= 80) {
                e.y = 80;
                w[2] = 0;
            }
            break;
        default:
            break;
    }
    if (lap2() && !talkManager.isTalking() && e.frame % 90 == 0) {
        soundManager.playSe<"BELL">();
        shotManager.addBulletFan({.image = pictureManager.handle<"SYOUDANLB">(),
                                  .colour = 4,
                                  .additive = true,
                                  .spinSprite = true,
                                  .spinSpeed = 150,
                                  .count = 6,
                                  .angleStep = 60,
                                  .x = e.x,
                                  .y = e.y,
                                  .speed = 1,
                                  .angle = stage::aimDegrees(e.x, e.y) - 30,
                                  .fadeFrames = 5,
                                  .hitRadius = 3.5,
                                  .grazeRadius = 5.25});
    }
}

constexpr stage::ItemOrbRules kTravellingOrb{4, 8, &travelRectangle, true};

void travellingOrb(Effect& e) {
    stage::itemOrb(e, kTravellingOrb);
}

// ---------------------------------------------------------------------------------------------------------
// The block: a 64 x 64 solid square that pushes the player out (crushing it against the field's edge) and
// swallows shots and bullets. work: 0, 1 the centre of its motion.

void swallowShot(PlayerShot& s) {
    soundManager.playSe<"PROTECT">();
    effectManager.addEffect(pictureManager.handle<"SHOTEFFECT">(), 0, 0, s.x, s.y, "SHOTEFFECT", 0.0);
    s.setDead();
}

void swallowBullet(Bullet& b) {
    soundManager.playSe<"PROTECT">();
    effectManager.addEffect(pictureManager.handle<"BULLETEFFECT">(), 0, 0, b.x, b.y, "BULLETEFFECT",
                            static_cast<double>(b.getColour()));
    b.setDead();
}

bool swallowable(const PlayerShot& s) {
    return s.behaviour != PlayerShotKind::LightH;
}

void swallowInTurn(const stage::OpenArea& square) {
    for (PlayerShot& s : playerShotManager.shots)
        if (swallowable(s) && square.covers(s.x, s.y)) swallowShot(s);
    for (Bullet& b : shotManager.bullets)
        if (square.covers(b.x, b.y)) swallowBullet(b);
}

// The squares of a run of blocks (records the walk runs one straight after another) whose swallowing waits
// for the run's last. A swallow reads a shot's or bullet's place and colour, which no block changes, and
// marking one dead leaves it to be swallowed again by a later block that covers it, as a pass per block
// does; nothing a block does before its swallow reads what a swallow changes. So the waiting swallows are
// made at the run's last block (or before a block's crush, whose miss sound must follow them), block by
// block in run order, each over the shots then the bullets it covers in pool order: the same sounds,
// effects and deaths in the same order as a pass per block. Empty whenever no walk is inside a run.
std::vector<stage::OpenArea> waitingSquares;

// A shot or bullet covered by blocks of the run: its place in its pool and the blocks, as bits.
struct Covered {
    std::uint32_t index;
    std::uint64_t squares;
};
std::vector<Covered> coveredShots, coveredBullets;

void swallowWaiting() {
    if (waitingSquares.empty()) return;
    stage::AreaBands bands;
    if (!bands.build(waitingSquares)) {
        for (const stage::OpenArea& square : waitingSquares) swallowInTurn(square);
        waitingSquares.clear();
        return;
    }
    coveredShots.clear();
    coveredBullets.clear();
    auto& shots = playerShotManager.shots;
    for (std::size_t i = 0; i < shots.size(); ++i)
        if (swallowable(shots[i]))
            if (const std::uint64_t m = bands.covering(waitingSquares, shots[i].x, shots[i].y))
                coveredShots.push_back({static_cast<std::uint32_t>(i), m});
    std::uint32_t i = 0;
    for (const Bullet& b : shotManager.bullets) {
        if (const std::uint64_t m = bands.covering(waitingSquares, b.x, b.y))
            coveredBullets.push_back({i, m});
        ++i;
    }
    for (std::size_t square = 0; square < waitingSquares.size(); ++square) {
        const std::uint64_t bit = std::uint64_t{1} << square;
        for (const Covered& c : coveredShots)
            if (c.squares & bit) swallowShot(shots[c.index]);
        for (const Covered& c : coveredBullets)
            if (c.squares & bit) swallowBullet(shotManager.bullets[static_cast<int>(c.index)]);
    }
    waitingSquares.clear();
}

void block(Effect& e) {
    double* w = e.work;
    if (e.frame == 0) {
        w[0] = e.x;
        w[1] = e.y;
    }
    SetTextureSampling(1);
    DrawImageStretched(T(e.x - 32), T(e.y - 32), T(e.x + 32), T(e.y + 32), e.image, 1);
    fx::resetSampling();
    if (playRuns()) {
        const double x = e.x, y = e.y;
        PlayerManager& p = playerManager;
        if (p.y + 25 > y - 32 && p.y - 25 < y + 32 && p.x + 15 > x - 32 && p.x - 15 < x + 32 &&
            stage::playerExposed()) {
            const double d[4] = {(y + 32) - p.y, p.y - (y - 32), (x + 32) - p.x, p.x - (x - 32)};
            int side = 0;
            for (int i = 1; i < 4; ++i)
                if (d[i] > d[side]) side = i;
            bool crushed = false;
            switch (side) {
                case 0:
                    p.setY(y - 32 - 25);
                    crushed = p.y < 41;
                    break;
                case 1:
                    p.setY(y + 32 + 25);
                    crushed = p.y > 439;
                    break;
                case 2:
                    p.setX(x - 32 - 15);
                    crushed = p.x < 47;
                    break;
                default:
                    p.setX(x + 32 + 15);
                    crushed = p.x > 401;
                    break;
            }
            if (crushed) {
                swallowWaiting();
                miss();
            }
        }
        waitingSquares.push_back({.left = x - 32, .right = x + 32, .top = y - 32, .bottom = y + 32});
    }
    if (stage::lastOfRun(e)) swallowWaiting();
    if (!playRuns()) return;
    const int f = e.frame;
    const int motion = static_cast<int>(e.doubleParam);
    if (e.doubleParam == 1.0) {
        e.y = w[1] + 80 * static_cast<double>(std::sin(static_cast<float>(f) * kDegToRadF));
    } else if (e.doubleParam == 2.0) {
        e.x = w[0] + 160 * std::sin(0.5 * f * kDegToRad);
    } else if (e.doubleParam == 3.0 || e.doubleParam == 4.0) {
        const double a = (motion == 3 ? 0.75 * f : -0.75 * f) * kDegToRad;
        e.x = w[0] + 120 * std::cos(a);
        e.y = w[1] + 120 * std::sin(a);
    }
    e.y += 0.5;
    w[1] += 0.5;
    if (e.y >= (e.doubleParam == 1.0 ? 928 : 496)) e.finished = true;
    e.frame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// The bullet wall: a row of charge flashes along one edge, then from frame 121 to 240 five fast bullets a
// frame from that edge. cell: the flashes are shown.

struct WallEdge {
    double x, y;  // the fixed coordinate (the other is drawn)
    bool alongX;  // the bullets start along the edge's x (top, bottom) or y (left, right)
    double angle;
};
constexpr WallEdge kEdges[4] = {
    {0, 16, true, 90}, {0, 464, true, 270}, {32, 0, false, 0}, {416, 0, false, 180}};

void bulletWall(Effect& e) {
    const int side = static_cast<int>(e.doubleParam);
    if (side < 0 || side > 3) {
        e.finished = true;
        return;
    }
    const WallEdge& edge = kEdges[side];
    if (e.frame == 0 && e.cell == 0) {
        soundManager.playSe<"CONS">();
        for (int k = 1; k <= 13; ++k) {
            const double x = edge.alongX ? 32.0 * k : edge.x;
            const double y = edge.alongX ? edge.y : 16.0 + 32.0 * k;
            effectManager.addEffect(0, 2, 0, x, y, "POWER", 60.0);
        }
        e.cell = 1;
    }
    if (!playRuns()) return;
    if (e.frame >= 121) {
        soundManager.playSe<"SHOT">();
        BulletParams b{.image = pictureManager.handle<"DANGANY">(),
                       .colour = 2,
                       .angle = edge.angle,
                       .fadeFrames = 0,
                       .hitRadius = 3,
                       .grazeRadius = 4.5};
        for (int n = 0; n < 5; ++n) {
            b.speed = 8 + randomInt(20) / 10.0;
            if (edge.alongX) {
                b.x = randomInt(384) + 32;
                b.y = edge.y;
            } else {
                b.x = edge.x;
                b.y = randomInt(448) + 16;
            }
            shotManager.addBullet(b);
        }
    }
    if (e.frame >= 240) e.finished = true;
    e.frame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// The saws: a spinning blade that costs a life on contact (within 20 pixels), drifting down with the course.

// Draws the blade at (x, y) and tests the contact; true while the play runs (the caller then moves it).
bool saw(Effect& e, double x, double y) {
    const float spin = static_cast<float>(20 * e.frame) * kDegToRadF;
    DrawImageAngled(T(x), T(y), 1.0, static_cast<double>(spin), e.image, 1);
    if (!playRuns()) return false;
    const double dx = x - playerManager.x, dy = y - playerManager.y;
    if (dx * dx + dy * dy < 400) miss();
    return true;
}

// Slides between x 64 and 384 along a white line. work[0]: 0 right, 1 left, anything else still.
void slidingSaw(Effect& e) {
    double* w = e.work;
    if (e.frame == 0) w[0] = e.doubleParam;
    StrokeLine(32, T(e.y), 416, T(e.y), fx::white(), 1);
    if (saw(e, e.x, e.y)) {
        const int direction = static_cast<int>(w[0]);
        if (direction == 1) {
            e.x -= 2;
            if (e.x < 64) {
                e.x = 64;
                w[0] = 0;
            }
        } else if (direction == 0) {
            e.x += 2;
            if (e.x > 384) {
                e.x = 384;
                w[0] += 1;
            }
        }
        e.y += 0.5;
        e.frame += 1;
    }
    if (e.y >= 496) e.finished = true;
}

// Circles (x, y) on a white ring of radius doubleParam, 1.5 degrees a frame.
template <bool Clockwise>
void circlingSaw(Effect& e) {
    const double r = e.doubleParam;
    PaintCircle(T(e.x), T(e.y), T(r), fx::white(), 0);
    const double a = (Clockwise ? 1.5 * e.frame : -1.5 * e.frame) * kDegToRad;
    if (saw(e, e.x + r * std::cos(a), e.y + r * std::sin(a))) {
        e.y += 0.5;
        e.frame += 1;
    }
    if (e.y >= 928) e.finished = true;
}

constexpr EffectBehaviour kObjects[] = {
    {"VIRUS", EffectChain::Story, &virus},
    {"HIT", EffectChain::Story, &cannons},
    {"ITEMSHOT2", EffectChain::Story, &travellingOrb},
    {"BLOCK", EffectChain::Story, &block},
    {"BWALL", EffectChain::Story, &bulletWall},
    {"NOKOYOKO", EffectChain::Story, &slidingSaw},
    {"NOKOROTA", EffectChain::Story, &circlingSaw<true>},
    {"NOKOROTAH", EffectChain::Story, &circlingSaw<false>},
    {"HEAD1", EffectChain::Story, &searchlightHead},
    {"HEAD2", EffectChain::Story, &beamHead},
    {"HEAD3", EffectChain::Story, &sweepingHead},
    {"HEAD4", EffectChain::Story, &alarmHead},
    {"BGMCHANGE", EffectChain::Story, &musicCrossFade},
};

}  // namespace

std::span<const EffectBehaviour> objects() {
    return kObjects;
}

}  // namespace stage14
