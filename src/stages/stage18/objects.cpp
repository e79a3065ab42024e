// Stage type 18's objects of the challenge chain: the links between the boss and her familiars, the star
// elements of the survival card, the spiral familiars of the star shower and the practice-only card's
// orbiting familiars (all drawn alike), the boss's movers (the eased glide and the lattice step), the
// inverted bullets' second picture and their annihilation with the normal ones, and the barrier shown while
// the player bombs; with the team switch and the title cut-in every challenge shares.
//
// Counters and random draws move only on passes where the play runs: a replay never pauses.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/stage.h"
#include "effects/fx_common.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "frame/startup.h"
#include "stages/common/challenge.h"
#include "stages/common/laser_presets.h"
#include "stages/common/packed_place.h"
#include "stages/common/stage_common.h"
#include "stages/stage18/stage18.h"

namespace stage18 {

namespace {

using fx::T;
using stage::inCard;

constexpr double kFamiliarSpin = 2.268928050994873;

// A familiar drawn at (x, y): the dark energy swirl under its coloured orb (familiar 2 has two pictures).
void drawFamiliar(const Effect& e, int k, double x, double y) {
    const int g = T(e.frame * 0.5) % 2;
    ChooseBlendMode(KitBlendInvertAlpha, 64 + 32 * g);
    DrawImageRegionAngled(T(x), T(y), 128 * (T(e.frame / 3) % 4), 0, 128, 128, 0.5, -e.work[1],
                          fx::image<"ENERGY">(), 1);
    ChooseBlendMode(KitBlendAdd, 64 + 32 * g);
    const FamiliarLook& look = familiarLook(k);
    for (int i = 0; i < look.breakCount; ++i)
        DrawImageRegionAngled(T(x), T(y), 0, 0, 64, 64, 1.0, e.work[1],
                              pictureManager.getHandle(look.breaks[i]), 1);
    fx::resetBlend();
}

// The familiar at place k of the ring about the boss (the boss's whole-pixel position).
struct Spot {
    double x, y;
};
Spot ringSpot(int k) {
    const stage::RingPlace p = stage::unpackRingPlace(bossManager.getWork(k));
    const double a = (p.angle + bossManager.getWork(6)) * kDegToRad;
    return {bossManager.getX() + p.radius * std::cos(a), bossManager.getY() + p.radius * std::sin(a)};
}

// ---------------------------------------------------------------------------------------------------------
// Familiars.

// The white links: the boss to a lone familiar, or the live familiars to each other in a loop. The mask is
// read as the battle's work value truncated, as it stands (during the countdown to the next formation too).
void slaveParent(Effect& e) {
    const int mask = T(bossManager.getWork(0));
    int live[4];
    int c = 0;
    for (int k = 1; k <= 4; ++k)
        if (mask & (1 << (k - 1))) live[c++] = k;
    if (c == 0 || inCard() || (e.work[6] != bossManager.phasesLeft && e.frame >= 2)) {
        e.finished = true;
    } else {
        e.work[6] = bossManager.phasesLeft;
        const std::uint32_t white = PackScreenColour(255, 255, 255);
        if (c == 1) {
            ChooseBlendMode(KitBlendAdd, 255);
            const Spot s = ringSpot(live[0]);
            StrokeLine(bossManager.getX(), bossManager.getY(), T(s.x), T(s.y), white, 1);
            fx::resetBlend();
        } else {
            for (int i = 0; i < c; ++i) {
                const Spot a = ringSpot(live[i]), b = ringSpot(live[(i + 1) % c]);
                StrokeLine(T(a.x), T(a.y), T(b.x), T(b.y), white, 1);
            }
        }
    }
    if (fx::playRuns()) e.frame += 1;
}

// The survival card's four star elements, at the points the battle keeps packed in work values 1 to 4; they
// burst when the card ends.
void starElements(Effect& e) {
    stage::PackedPoint p[4];
    for (int k = 0; k < 4; ++k) p[k] = stage::unpackPoint(bossManager.getWork(k + 1));
    if (fx::playRuns()) {
        if (e.work[2] == bossManager.phasesLeft || e.frame < 1) {
            e.work[2] = bossManager.phasesLeft;
        } else {
            for (int k = 0; k < 4; ++k) burstFamiliar(k + 1, p[k].x, p[k].y);
            e.finished = true;
        }
        e.frame += 1;
        e.work[1] += kFamiliarSpin;
    }
    for (int k = 0; k < 4; ++k) drawFamiliar(e, k + 1, p[k].x, p[k].y);
}

// A familiar sweeping a spiral about the middle of the field (its rotation in x, its size in y), firing at
// the player every 90 frames while inside the field: white shots in lap 1, lasers and blue shots in lap 2.
void showerFamiliar(Effect& e) {
    if (e.frame < 1) {
        e.work[4] = e.x;
        e.work[5] = e.y;
    }
    const double t = e.frame * 0.02 - 3.141592654;
    const double u = t * std::cos(t) * e.work[5];
    const double v = (t * std::sin(t) - 0.5) * e.work[5];
    const double a = e.work[4] * kDegToRad;
    e.x = u * std::cos(a) - v * std::sin(a) + 224;
    e.y = v * std::cos(a) + u * std::sin(a) + 240;
    const int k = T(e.doubleParam);
    if (fx::playRuns()) {
        if (e.work[2] == bossManager.phasesLeft || e.frame < 1) {
            e.work[2] = bossManager.phasesLeft;
        } else {
            burstFamiliar(k, e.x, e.y);
            e.finished = true;
        }
        const bool inside = e.x >= 32 && e.x <= 416 && e.y >= 16 && e.y <= 464;
        if (inside && e.frame % 90 == 0) {
            const bool lap2 = stage::lap2();
            const int n = stage::perLap(20, 24);
            const double aim = std::atan2(playerManager.y - e.y, playerManager.x - e.x) * kRadToDeg;
            if (lap2) soundManager.playSe<"BLASER">();
            soundManager.playSe<"SHOT">();
            for (int i = 0; i < n; ++i) {
                const double dir = aim + i * 360.0 / n;
                if (lap2)
                    shotManager.addLaser(stage::WideBeam{.image = pictureManager.handle<"BLASERB">(),
                                                         .colour = static_cast<std::int32_t>(colorBlue),
                                                         .segmentCount = 30,
                                                         .headX = e.x,
                                                         .headY = e.y,
                                                         .speedLimit = 7.0,
                                                         .angle = dir,
                                                         .acceleration = 0.08,
                                                         .grazeRadius = 4.5,
                                                         .kind = "WEMBRY_COSMICSHOWER_LASER"});
                BulletParams p = stage::shot(stage::perLap("SYOUDANW", "SYOUDANB"),
                                             static_cast<std::int32_t>(colorWhite), e.x, e.y);
                p.additive = true;
                p.speed = stage::perLap(1.0, 2.0);
                p.angle = stage::perLap(dir, dir + 180.0 / n);
                p.fadeFrames = 10.0;
                p.hitRadius = 3.5;
                p.grazeRadius = 5.25;
                p.scale = 1.0;
                shotManager.addBullet(p);
            }
        }
        e.frame += 1;
        e.work[1] += kFamiliarSpin;
    }
    drawFamiliar(e, k, e.x, e.y);
    if (t >= 3.141592654) e.finished = true;
}

// The practice-only card's circle: the radius its familiars orbit at.
void slaveCircle(Effect& e) {
    PaintCircle(bossManager.getX(), bossManager.getY(), T(bossManager.getWork(0)),
                PackScreenColour(128, 128, 128), 0, 1);
    if (!inCard()) e.finished = true;
}

// A star of the practice-only card's familiars.
void galaxyStar(const Effect& e, const char* key, int colour, double speed, double angle, double hit,
                const char* kind) {
    BulletParams p = star(key, colour, e.x, e.y);
    p.uncancellable = true;
    p.speed = speed;
    p.angle = angle;
    p.hitRadius = hit;
    p.grazeRadius = 1.5 * hit;
    p.kind = kind;
    shotManager.addBullet(p);
}

// One of the practice-only card's four familiars: it orbits the boss at the card's radius, fires stars at
// the boss that vanish at the circle, and stars outwards that vanish inside it.
void galaxyFamiliar(Effect& e) {
    const int k = T(e.doubleParam);
    const double offset = 90.0 * (k - 1);
    if (fx::playRuns()) {
        if (!inCard()) {
            burstFamiliar(k, e.x, e.y);
            e.finished = true;
        }
        const double r = bossManager.getWork(0);
        const int bx = bossManager.getX(), by = bossManager.getY();
        e.x = bx + r * cosDeg(e.work[2] + offset);
        e.y = by + r * sinDeg(e.work[2] + offset);
        e.work[2] += 1.03;
        if (e.frame >= 60) {
            const int i = (e.frame - 60) % 9;
            if (i <= 2) {
                static constexpr const char* kKeys[3] = {"STARR", "STARPI", "STARPU"};
                static constexpr int kColours[3] = {0, 8, 7};
                soundManager.playSe<"BELL">();
                galaxyStar(e, kKeys[i], kColours[i], 1.0 - 0.2 * i, angleToward(e.x, e.y, bx, by), 3.5,
                           "WEMBRY_NONSTANDARD_FINITE");
            }
            if ((e.frame - 60) % 3 == 0 && ((e.frame - 60) / 3) % 16 <= 12) {
                soundManager.playSe<"BELL">();
                const double away = angleToward(bx, by, e.x, e.y);
                for (int j = 0; j < 5; ++j)
                    galaxyStar(e, j == 2 ? "BSTARB" : "STARB", 5, 1.0 - 0.15 * j, away, j == 0 ? 5.0 : 3.5,
                               "WEMBRY_NONSTANDARD_INFINITE");
            }
        }
        e.frame += 1;
        e.work[1] += kFamiliarSpin;
    }
    drawFamiliar(e, k, e.x, e.y);
}

// ---------------------------------------------------------------------------------------------------------
// Boss movers and bullet objects.

// A new mover ends every other one on its first pass.
void endOtherMovers(Effect& e) {
    e.work[6] = -1234;
    effectManager.forEach([](Effect& other) {
        if ((other.key == "WEMBRY_SINMOVE" || other.key == "WEMBRY_LATTICEMOVE") && other.work[6] != -1234)
            other.finished = true;
    });
    e.work[6] = 0;
}

// The boss glides to (x, y) in doubleParam frames, easing out; a phase change stops it where it is.
void glide(Effect& e) {
    if (e.work[5] == 0) {
        endOtherMovers(e);
        e.work[0] = bossManager.phasesLeft;
        e.work[1] = e.work[3] = bossManager.getX();
        e.work[2] = e.work[4] = bossManager.getY();
    }
    const double a = std::atan2(e.y - e.work[2], e.x - e.work[1]);
    const double dx = e.x - e.work[1], dy = e.y - e.work[2];
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (e.work[5] == 0) {
        const double degrees = a * kRadToDeg;
        bossManager.setSpriteMode(degrees < -90 || degrees > 90 ? 2 : 1);
        e.work[5] += 1;
    }
    if (bossManager.phasesLeft == e.work[0] && e.frame < e.doubleParam) {
        const double s = std::sin(e.frame * 90 / e.doubleParam * kDegToRad);
        bossManager.setX(T(s * distance * std::cos(a) + e.work[1]));
        bossManager.setY(T(s * distance * std::sin(a) + e.work[2]));
        if (fx::playRuns()) e.frame += 1;
    } else {
        bossManager.setSpriteMode(0);
        e.finished = true;
    }
}

// One step on a lattice of boss positions: x gives its columns (x / 100) and rows (x mod 100), y the chance
// in percent that the column steps towards the player. A lattice of no columns or rows counts as one.
void latticeMove(Effect& e) {
    endOtherMovers(e);
    const int nx = std::max(1, T(e.x / 100));
    const int ny = std::max(1, T(e.x) % 100);
    auto X = [&](int c) { return (256.0 * c + 96.0 * nx) / nx; };
    auto Y = [&](int r) { return (112.0 * r + 80.0 * ny) / ny; };
    const int bx = bossManager.getX(), by = bossManager.getY();
    int c = 1;
    double best = std::fabs(bx - 96.0);
    while (c <= nx && std::fabs(bx - X(c)) < best) best = std::fabs(bx - X(c++));
    c -= 1;
    int r = 1;
    best = std::fabs(by - 80.0);
    while (r <= ny && std::fabs(by - Y(r)) < best) best = std::fabs(by - Y(r++));
    r -= 1;
    const int chance = std::clamp(T(e.y), 0, 100);
    if (randomInt(99) < chance) {
        if (c > 0 && c < nx) c = playerManager.x > X(c) ? c + 1 : c - 1;
    } else if (c == 0) {
        c = 1;
    } else if (c == nx) {
        c = nx - 1;
    } else {
        c = c - 1 + randomInt(2);
    }
    if (r == 0)
        r = 1;
    else if (r == ny)
        r = ny - 1;
    else
        r = r - 1 + randomInt(2);
    effectManager.addEffect(-1, 0, 0, X(c), Y(r), "WEMBRY_SINMOVE", e.doubleParam);
    e.finished = true;
}

// The lifetime of the card's bullet objects: the card that added them.
void cardObjectLifetime(Effect& e) {
    if (e.work[5] == 0) {
        e.work[0] = bossManager.phasesLeft;
        e.work[5] = 1;
    }
    if (!inCard() || bossManager.phasesLeft != e.work[0]) e.finished = true;
}

// The inverted bullets (negative intParam) drawn a second time, subtracted: the black holes and the sparks.
void drawBullets(Effect& e) {
    cardObjectLifetime(e);
    SetTextureSampling(1);
    ChooseBlendMode(KitBlendSubtract, 255);
    for (int i = 0; i < shotManager.liveBullets; ++i) {
        const Bullet& b = shotManager.bullet(i);
        if (b.intParam >= 0 || b.dead || b.fadingIn) continue;
        const int w = b.intParam == -3 ? 256 : b.intParam == -1 ? 64 : 0;
        const int h = b.intParam == -3 ? 256 : b.intParam == -1 ? 128 : 0;
        if (w == 0) continue;
        const double scale = b.scale == 0 && b.intParam != -3 ? 1.0 : b.scale;
        DrawImageRegionAngled(T(b.x), T(b.y), 0, 0, w, h, scale, b.angle - 1.5707963705062866, b.image, 1);
    }
    fx::resetBlend();
    fx::resetSampling();
}

// A normal bullet that touches an inverted one destroys it and itself, each leaving a spark, with a ring of
// stars where the inverted one was. An inverted bullet destroyed earlier in the pass is met again by the next
// normal one (two sparks, two rings, two draws): kept, as the game plays it.
//
// The pass only marks bullets dead and adds rings of intParam 0, so the inverted bullets, their places and
// radii stand for its whole length: they are read once, into arrays the pairs are tested against in pool
// order.
void annihilation(Effect& e) {
    cardObjectLifetime(e);
    if (!fx::playRuns()) return;
    struct Inverted {
        std::vector<int> index;
        std::vector<double> x, y, hitRadius;
    };
    static Inverted inv;
    inv.index.clear(), inv.x.clear(), inv.y.clear(), inv.hitRadius.clear();
    for (int i = 0; i < shotManager.liveBullets; ++i) {
        const Bullet& b = shotManager.bullet(i);
        if (b.intParam >= 0) continue;
        inv.index.push_back(i), inv.x.push_back(b.x), inv.y.push_back(b.y),
            inv.hitRadius.push_back(b.hitRadius);
    }
    const std::size_t count = inv.index.size();
    if (count == 0) return;
    for (int ai = 0; ai < shotManager.liveBullets; ++ai) {
        const Bullet& a = shotManager.bullet(ai);
        if (a.intParam <= 0) continue;
        const double ax = a.x, ay = a.y, ar = a.hitRadius;
        const int saved = shotManager.bulletCursor;
        for (std::size_t k = 0; k < count; ++k) {
            const double reach = (ar + inv.hitRadius[k]) * 1.5;
            const double bx = inv.x[k], by = inv.y[k];
            if ((ax - bx) * (ax - bx) + (ay - by) * (ay - by) > reach * reach) continue;
            const int bi = inv.index[k];
            bulletSpark(bx, by, shotManager.bullet(bi).colour);
            BulletFanParams p = stage::fan("STARW", 9, bx, by, 8, 45);
            p.additive = true;
            p.spinSprite = true;
            p.spinSpeed = 4;
            p.speed = 1.0;
            p.angle = randomInt(359);
            p.hitRadius = 3.5;
            p.grazeRadius = 5.25;
            p.scale = 1.0;
            p.fadeFrames = 0.0;
            shotManager.addBulletFan(p);
            shotManager.bullet(bi).setDead();
            soundManager.playSe<"ZBREAK">();
            const Bullet& again = shotManager.bullet(ai);
            bulletSpark(again.x, again.y, again.colour);
            shotManager.bullet(ai).setDead();
            break;
        }
        shotManager.bulletCursor = saved;
    }
}

// The barrier about the boss while the player's bomb runs (the last card takes no damage then).
void bombBarrier(Effect& e) {
    if (playerManager.bombing) {
        SetTextureSampling(1);
        ChooseBlendMode(KitBlendAlpha, 64 + 128 * ((e.frame % 4) / 2));
        SetDrawTint(0, 255, 255);
        DrawImageRegionAngled(bossManager.getX(), bossManager.getY(), 0, 0, 64, 64, 3.125,
                              e.frame * 53 * kDegToRad, e.image, 1);
        fx::resetTint();
        fx::resetBlend();
        fx::resetSampling();
    }
    if (!inCard())
        e.finished = true;
    else if (fx::playRuns())
        e.frame += 1;
}

constexpr EffectBehaviour kObjects[] = {
    stage::kPlayerChangeObject,
    stage::kChallengeCutInObject,
    {"WEMBRY_SLAVEPARENT", EffectChain::Challenge, &slaveParent},
    {"WEMBRY_SLAVE_P", EffectChain::Challenge, &starElements},
    {"WEMBRY_SLAVE_COSMICSHOWER", EffectChain::Challenge, &showerFamiliar},
    {"WEMBRY_NONSTANDARD_SLAVE", EffectChain::Challenge, &galaxyFamiliar},
    {"WEMBRY_NONSTANDARD_SLAVECIRCLE", EffectChain::Challenge, &slaveCircle},
    {"WEMBRY_DRAWBULLET", EffectChain::Challenge, &drawBullets},
    {"WEMBRY_ANNIHILATION", EffectChain::Challenge, &annihilation},
    {"WEMBRY_SINMOVE", EffectChain::Challenge, &glide},
    {"WEMBRY_LATTICEMOVE", EffectChain::Challenge, &latticeMove},
    {"WEMBRY_BOMBBARRIER", EffectChain::Challenge, &bombBarrier},
};

}  // namespace

std::span<const EffectBehaviour> objects() {
    return kObjects;
}

}  // namespace stage18
