// Hopsley Nubbi, stage type 6's mid-boss, and Evermoor Lunessa, its boss: the phase table of both laps and
// the overdrive card, the mid-boss's talk phase, and every attack program. Random draws stay one per
// statement in the order below: replays depend on it.
#include "core/boss.h"

#include <cmath>
#include <utility>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/player.h"
#include "core/stage.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/laser_presets.h"
#include "stages/stage06/stage06.h"

namespace stage06 {

namespace {

using stage::PhaseDef;

// At the first attack frame of the orb cards: a glint where each of the 26 key-trap orbs will stand.
void orbGlints() {
    for (int y = 48; y <= 432; y += 32) {
        effectManager.addEffect(0, 2, 0, 64.0, y, "POWER", 60.0);
        effectManager.addEffect(0, 2, 0, 384.0, y, "POWER", 60.0);
    }
}

// ---------------------------------------------------------------------------------------------------------
// The mid-boss.

void midStart(BossManager& b, const PhaseDef&) {
    b.spriteMode = 0;
    b.work[0] = randomInt(360);
    b.work[1] = b.work[2] = 0.0;
}

struct WarpColour {
    const char* image;
    int colour;
    double turn;
};
constexpr WarpColour kBlueWarp{"DAENLB", 4, 5.0};
constexpr WarpColour kWhiteWarp{"DAENW", 9, -5.0};

// Bursts of six volleys of still bullets that later warp outward in spirals; each burst turned 82.5 degrees
// from the one before, its colours swapped.
void midNonSpell(BossManager& b, const PhaseDef&) {
    int& t = b.phaseFrame;
    if (t > 120 && t <= 150 && t % 5 == 0) {
        soundManager.playSe<"SHOT">();
        const bool flip = b.work[2] != 0.0;
        if (!lap2()) {
            const WarpColour& c = flip ? kWhiteWarp : kBlueWarp;
            for (int i = 0; i < 5; ++i) {
                const double a = b.work[0] + 72 * i;
                shotManager.addBullet({.image = pictureManager.getHandle(c.image),
                                       .colour = c.colour,
                                       .x = b.x + 45 * std::cos(a * kDegToRad),
                                       .y = b.y + 45 * std::sin(a * kDegToRad),
                                       .angle = a,
                                       .fadeFrames = 5.0,
                                       .angularVelocity = c.turn,
                                       .hitRadius = 5.0,
                                       .grazeRadius = 7.5,
                                       .kind = "WARP"});
            }
        } else {
            // One blue ring turning one way and one white ring the other, in an order that swaps per burst.
            for (const WarpColour* c :
                 {flip ? &kWhiteWarp : &kBlueWarp, b.work[2] == 1.0 ? &kBlueWarp : &kWhiteWarp}) {
                shotManager.addBulletRing({.image = pictureManager.getHandle(c->image),
                                           .colour = c->colour,
                                           .count = 12,
                                           .angleStep = 30,
                                           .x = b.x,
                                           .y = b.y,
                                           .angle = b.work[0],
                                           .fadeFrames = 5.0,
                                           .angularVelocity = c->turn,
                                           .hitRadius = 5.0,
                                           .grazeRadius = 7.5,
                                           .kind = "WARP",
                                           .spawnAngle = b.work[0],
                                           .spawnRadius = 45.0});
            }
        }
    }
    t += 1;
    if (t > 180) {
        t = 120;
        b.work[0] += 82.5;
        b.work[2] = b.work[2] == 0.0 ? 1.0 : 0.0;
    }
}

void rabbitCardStart(BossManager& b, const PhaseDef&) {
    b.work[0] = 0.0;
    b.work[1] = randomInt(20);  // drawn, never read
    for (int i = 2; i <= 5; ++i) b.work[i] = 0.0;
}

// The cage of still, uncancellable bullets around the field's centre, with its fire inside.
void rabbitCage() {
    const BulletParams rim{.brightR = 128,
                           .brightG = 64,
                           .brightB = 0,
                           .uncancellable = true,
                           .image = pictureManager.handle<"TYUUDANW">(),
                           .colour = 1,
                           .spinSprite = true,
                           .spinSpeed = 150,
                           .fadeFrames = 30.0,
                           .hitRadius = 5.0,
                           .grazeRadius = 7.5};
    for (int c = 176; c <= 272; c += 16) {
        for (const auto& [x, y] : {std::pair{176, c + 16}, {c, 192}, {272, c + 16}, {c, 288}}) {
            BulletParams p = rim;
            p.x = x;
            p.y = y;
            shotManager.addBullet(p);
        }
    }
    for (int x = 192; x <= 256; x += 32) {
        for (int y = 208; y <= 272; y += 32) {
            shotManager.addBullet({.brightR = 255,
                                   .brightG = 0,
                                   .brightB = 0,
                                   .uncancellable = true,
                                   .image = pictureManager.handle<"SHINREIR">(),
                                   .colour = 0,
                                   .additive = true,
                                   .spinSprite = true,
                                   .spinSpeed = 150,
                                   .x = static_cast<double>(x),
                                   .y = static_cast<double>(y),
                                   .fadeFrames = 30.0,
                                   .hitRadius = 14.0,
                                   .grazeRadius = 21.0});
        }
    }
}

// A rabbit heading for the cage: sort A turns one way once it has reached the fire, sort B the other.
void rabbit(double x, double y, bool sortA) {
    const bool two = lap2();
    const double turn = perLap(two, 0.5, 0.75);
    shotManager.addBullet({.image = pictureManager.handle<"USAGIW">(),
                           .colour = 9,
                           .animated = true,
                           .x = x,
                           .y = y,
                           .speed = 0.0,
                           .speedLimit = 4.0,
                           .angle = 0.0,
                           .turnLimit = sortA ? 90.0 : -90.0,
                           .fadeFrames = 0.0,
                           .angularVelocity = sortA ? turn : -turn,
                           .acceleration = perLap(two, 0.0125, 0.01875),
                           .hitRadius = 5.0,
                           .grazeRadius = 7.5,
                           .kind = "RABBIT"});
}

// A random offset within a band that is still narrower than its full width.
int within(double width) {
    return randomInt(KitTruncate(width));
}

// Rabbits from the top, then also from both sides and from the bottom, in bands that widen.
void rabbitCard(BossManager& b, const PhaseDef&) {
    int& t = b.phaseFrame;
    double* w = b.work;
    if (t == 120) {
        soundManager.playSe<"BVUN">();
        rabbitCage();
    }
    if (t > 180 && t % perLap(40, 24) == 0) {
        if (w[3] < 192.0) {
            rabbit(224 - within(w[3]), -16, true);
            rabbit(224 + within(w[3]), -16, false);
        } else {
            rabbit(randomInt(384) + 32, -16, true);
            rabbit(randomInt(384) + 32, -16, false);
        }
        if (t > 270) {
            for (const auto& [x, sortA] : {std::pair{448, true}, {448, false}, {0, true}, {0, false}}) {
                const int h = w[4] < 448.0 ? within(w[4]) + 16 : randomInt(448) + 16;
                rabbit(x, h, sortA);
            }
        }
        if (t > 360) {
            if (w[5] < 192.0) {
                rabbit(within(w[5]) + 32, 496, true);
                rabbit(416 - within(w[5]), 496, false);
            } else {
                rabbit(randomInt(384) + 32, 496, true);
                rabbit(randomInt(384) + 32, 496, false);
            }
        }
    }
    if (t > 180 && w[3] < 192.0) w[3] += 2.13;
    if (t > 300 && w[4] < 448.0) w[4] += 4.98;
    if (t > 420 && w[5] < 192.0) w[5] += 2.13;
    t += 1;
}

// ---------------------------------------------------------------------------------------------------------
// The boss's non-spells: stars and reversing bullets.

struct StarLook {
    const char* image;
    int colour, spinSpeed;
};
constexpr StarLook kBlueStar{"BSTARB", 5, 2};
constexpr StarLook kYellowStar{"BSTARY", 2, 4};
constexpr StarLook kRedStar{"BSTARR", 0, 8};

struct Reverser {
    const char* image;
    int colour;
};
constexpr Reverser kRedReverser{"HANTENR", 0};
constexpr Reverser kYellowReverser{"HANTENY", 2};
constexpr Reverser kBlueReverser{"HANTENB", 5};
constexpr Reverser kPinkReverser{"HANTENPI", 8};

// A ring of stars on a circle about the boss at S = work[0] + work[1].
void starRing(const BossManager& b, const StarLook& s, const char* kind, int intParam, int count, int step,
              double radius, double travelTurn) {
    const double S = b.work[0] + b.work[1];
    shotManager.addBulletRing({.image = pictureManager.getHandle(s.image),
                               .colour = s.colour,
                               .additive = true,
                               .spinSprite = true,
                               .spinSpeed = s.spinSpeed,
                               .intParam = intParam,
                               .count = count,
                               .angleStep = step,
                               .x = b.x,
                               .y = b.y,
                               .speed = 0.0,
                               .speedLimit = 1.0,
                               .angle = S + travelTurn,
                               .fadeFrames = 5.0,
                               .acceleration = 0.05,
                               .hitRadius = 5.0,
                               .grazeRadius = 7.5,
                               .kind = kind,
                               .spawnAngle = S,
                               .spawnRadius = radius});
}

// A ring that slows, stops and flies back past its start, on a circle about the boss at R = work[0] -
// work[2].
void reversingRing(const BossManager& b, const Reverser& r, int intParam, int count, int step, double radius,
                   double travelTurn, double acceleration) {
    const double R = b.work[0] - b.work[2];
    shotManager.addBulletRing({.image = pictureManager.getHandle(r.image),
                               .colour = r.colour,
                               .intParam = intParam,
                               .count = count,
                               .angleStep = step,
                               .x = b.x,
                               .y = b.y,
                               .speed = 2.0,
                               .speedLimit = -1.5,
                               .angle = R + travelTurn,
                               .fadeFrames = 10.0,
                               .acceleration = acceleration,
                               .hitRadius = 3.0,
                               .grazeRadius = 4.5,
                               .spawnAngle = R,
                               .spawnRadius = radius});
}

// Bouncing stars thrown inward across the boss, with rings of reversing bullets.
void firstNonSpell(BossManager& b, const PhaseDef&) {
    int& t = b.phaseFrame;
    const bool two = lap2();
    if (t == 120) {
        b.spriteMode = 3;
    } else {
        if (t == 60) {
            effectManager.addEffect(pictureManager.handle<"ZAKOBREAKY">(), 3, 0, b.x, b.y, "POWERBAN", 0.0);
            soundManager.playSe<"BAN">();
        }
        if (t > 120 && t % perLap(two, 30, 15) == 0) {
            soundManager.playSe<"SHOT">();
            starRing(b, kBlueStar, "STPOIFUL", perLap(two, 1, 2), 2, 180, 80.0, 180.0);
            reversingRing(b, kYellowReverser, perLap(two, 1, 2), perLap(two, 4, 8), perLap(two, 90, 45), 60.0,
                          0.0, -0.05);
            b.work[1] += 55.0;
            b.work[2] += 31.4;
        }
    }
    t += 1;
}

// One burst variant of the second non-spell: its star ring and its reversing ring, each with its period.
struct BurstVariant {
    int starPeriod;
    StarLook star;
    int starCount, starStep, starParam;
    int ringPeriod;
    Reverser ring;
    int ringCount, ringStep, ringParam;
};
constexpr BurstVariant kBursts1[2] = {
    {15, kBlueStar, 2, 180, 0, 10, kYellowReverser, 4, 90, 1},
    {10, kYellowStar, 2, 180, 1, 15, kBlueReverser, 4, 90, 0},
};
constexpr BurstVariant kBursts2[3] = {
    {15, kBlueStar, 4, 90, 0, 8, kRedReverser, 6, 60, 0},
    {10, kYellowStar, 2, 180, 1, 10, kYellowReverser, 4, 90, 0},
    {8, kRedStar, 2, 180, 2, 15, kBlueReverser, 4, 90, 0},
};

// Bursting stars thrown outward in bursts of 100 (lap 2: 200) frames, the variant changing every burst.
void secondNonSpell(BossManager& b, const PhaseDef&) {
    int& t = b.phaseFrame;
    const bool two = lap2();
    if (t == 120) {
        b.spriteMode = 3;
    } else if (t > 120 && t < perLap(two, 221, 321)) {
        const int variants = perLap(two, 2, 3);
        const BurstVariant* table = perLap(two, kBursts1, kBursts2);
        const BurstVariant& v = table[static_cast<int>(b.work[3]) % variants];
        if (t % v.starPeriod == 0) {
            soundManager.playSe<"SHOT">();
            starRing(b, v.star, "BUPOIFUL", v.starParam, v.starCount, v.starStep, 80.0, 0.0);
        }
        if (t % v.ringPeriod == 0)
            reversingRing(b, v.ring, v.ringParam, v.ringCount, v.ringStep, 80.0, 180.0, -0.025);
        b.work[1] += perLap(two, 82.5, 55.0);
        b.work[2] += 47.1;
    }
    t += 1;
    if (t >= perLap(two, 341, 381)) {
        t = 120;
        b.work[3] = static_cast<double>((static_cast<int>(b.work[3]) + 1) % perLap(two, 2, 3));
    }
}

void thirdNonSpellStart(BossManager& b, const PhaseDef&) {
    b.work[0] = 60.0;
    b.work[1] = randomInt(20);
}

// Wrapping stars thrown sideways, with reversing rings.
void thirdNonSpell(BossManager& b, const PhaseDef&) {
    int& t = b.phaseFrame;
    const bool two = lap2();
    if (t == 120) {
        b.spriteMode = 3;
    } else if (t > 120 && t % perLap(two, 15, 10) == 0) {
        soundManager.playSe<"SHOT">();
        starRing(b, kBlueStar, "LOPOIFUL", perLap(two, 1, 2), perLap(two, 3, 4), perLap(two, 120, 90), 60.0,
                 90.0);
        reversingRing(b, kPinkReverser, 1, perLap(two, 4, 5), perLap(two, 90, 72), 60.0,
                      perLap(two, 0.0, 180.0), -0.05);
        b.work[1] += 27.5;
        b.work[2] += 15.7;
    }
    t += 1;
}

// ---------------------------------------------------------------------------------------------------------
// The boss's cards.

// The plan draws a number at the start of the orb cards that their programs never read.
void orbCardStart(BossManager& b, const PhaseDef&) {
    b.work[0] = 0.0;
    b.work[1] = randomInt(20);
    b.work[2] = 0.0;
}

// A full ring of rice bullets from the boss, its first bullet aimed at the player.
void aimedRing(const BossManager& b, const char* image, int count, int step, double speed) {
    shotManager.addBulletFan({.image = pictureManager.getHandle(image),
                              .colour = 7,
                              .spinSprite = true,
                              .spinSpeed = 3,
                              .count = count,
                              .angleStep = step,
                              .x = b.x,
                              .y = b.y,
                              .speed = speed,
                              .angle = aimDegrees(b),
                              .fadeFrames = 5.0,
                              .hitRadius = 3.0,
                              .grazeRadius = 4.5});
}

// An orb of the key traps: uncancellable, still at first (the circling ones move by themselves).
void orb(const char* kind, const char* image, int colour, double x, double y, int intParam) {
    shotManager.addBullet({.uncancellable = true,
                           .image = pictureManager.getHandle(image),
                           .colour = colour,
                           .additive = true,
                           .spinSprite = true,
                           .spinSpeed = 150,
                           .intParam = intParam,
                           .x = x,
                           .y = y,
                           .fadeFrames = 30.0,
                           .hitRadius = 15.0,
                           .grazeRadius = 22.5,
                           .kind = kind});
}

// Two columns of orbs, the left one firing while the player holds left, the right one while right is held.
void keyTrapCard(BossManager& b, const PhaseDef&) {
    int& t = b.phaseFrame;
    const bool two = lap2();
    if (t == 1) orbGlints();
    if (t == 120) {
        soundManager.playSe<"BVUN">();
        for (int y = 48; y <= 432; y += 32) {
            orb("TOROI", "OODAMAG", 3, 64.0, y, 3);
            orb("TOROI", "OODAMAG", 3, 384.0, y, 4);
        }
    }
    if (t >= 240 && t % perLap(two, 60, 30) == 0) {
        soundManager.playSe<"SHOT">();
        aimedRing(b, "KOMEDANPU", perLap(two, 10, 20), perLap(two, 36, 18), 2.0);
    }
    t += 1;
}

void armCardStart(BossManager& b, const PhaseDef&) {
    for (int i = 0; i <= 3; ++i) b.work[i] = 0.0;
}

// A fan of arms from the boss, each bullet riding its arm (speed is its wobble rate).
void armFan(const BossManager& b, int count, int step) {
    shotManager.addBulletFan({.image = pictureManager.handle<"KOMEDANG">(),
                              .colour = 3,
                              .intParam = KitTruncate(b.work[2]),
                              .killOffscreen = false,
                              .count = count,
                              .angleStep = step,
                              .x = b.x,
                              .y = b.y,
                              .speed = b.work[0],
                              .angle = b.work[1],
                              .fadeFrames = 5.0,
                              .hitRadius = 3.0,
                              .grazeRadius = 4.5,
                              .kind = "HANDLE"});
}

// Fans of rotating arms, their wobble's sign alternating from volley to volley; a second fan wobbling the
// other way once the boss is down to 700 hit points (lap 2: always).
void armCard(BossManager& b, const PhaseDef&) {
    int& t = b.phaseFrame;
    const bool two = lap2();
    if (t % perLap(two, 60, 45) == 0) {
        const double s = b.work[3] == 0.0 ? 1.0 : -1.0;
        b.work[0] = (randomInt(75) / 100.0 + 0.25) * s;
        b.work[1] = randomInt(360);
        b.work[2] = 1.0;
        soundManager.playSe<"BELL">();
        const bool many = two && b.hp <= 700;
        const int count = perLap(two, 12, many ? 20 : 10);
        const int step = perLap(two, 30, many ? 18 : 36);
        armFan(b, count, step);
        if (two || b.hp <= 700) {
            b.work[0] = -b.work[0];
            armFan(b, count, step);
        }
        b.work[3] = b.work[3] == 0.0 ? 1.0 : 0.0;
    }
    t += 1;
}

// One of the twin rings: four bullets at a random radius, spawn and travel angles jittered.
void twinRing(const BossManager& b, const char* image, int colour, double speed, double turn) {
    const int r = randomInt(32);
    const int j = randomInt(10);
    const int k = randomInt(20);
    shotManager.addBulletRing({.image = pictureManager.getHandle(image),
                               .colour = colour,
                               .spinSprite = true,
                               .spinSpeed = 150,
                               .count = 4,
                               .angleStep = 90,
                               .x = b.x,
                               .y = b.y,
                               .speed = speed,
                               .angle = b.work[0] - 10 + k + turn,
                               .fadeFrames = 10.0,
                               .hitRadius = 3.5,
                               .grazeRadius = 5.25,
                               .spawnAngle = b.work[0] - 5 + j + turn,
                               .spawnRadius = static_cast<double>(r)});
}

void fallingBullet(double x, double y) {
    shotManager.addBullet({.image = pictureManager.handle<"SYOUDANY">(),
                           .colour = 2,
                           .spinSprite = true,
                           .spinSpeed = 150,
                           .x = x,
                           .y = y,
                           .speed = 4.0,
                           .angle = 90.0,
                           .fadeFrames = 30.0,
                           .hitRadius = 3.5,
                           .grazeRadius = 5.25});
}

// A row of falling bullets from one side, stopping 100 pixels short of the player (at least one bullet).
void fallingRow(BossManager& b) {
    b.work[4] = randomInt(120);
    const double y = b.y - 60 + b.work[4];
    const double px = playerManager.getX();
    if (b.work[3] == 0.0) {
        for (int x = 0;; x += 16) {
            fallingBullet(x, y);
            if (!(x + 16 < px - 100)) break;
        }
    } else {
        for (int x = 448;; x -= 16) {
            fallingBullet(x, y);
            if (!(x - 16 > px + 100)) break;
        }
    }
    b.work[3] = b.work[3] == 0.0 ? 1.0 : 0.0;
}

// The grid of vertical lasers: one every 96 pixels from x 80, the neighbours sliding in opposite senses.
void laserGrid(bool two) {
    for (int k = 0; 80 + 96 * k < perLap(two, 1040, 2000); ++k) {
        const bool even = k % 2 == 0;
        shotManager.addLaser(stage::ThinLine{.image = pictureManager.getHandle(even ? "SLASERG" : "SLASERLB"),
                                             .colour = even ? 3 : 4,
                                             .intParam = even ? 0 : 1,
                                             .segmentCount = perLap(two, 210, 180),
                                             .headX = 80.0 + 96 * k,
                                             .headY = -495.0,
                                             .speedLimit = -1.0,
                                             .angle = 90.0,
                                             .halfWidth = 3.0,
                                             .kind = perLap(two, "DLASER", "DLASERY")});
    }
}

// Twin rings turning against each other, rows of falling bullets from alternate sides, then the laser grid.
void lastCard(BossManager& b, const PhaseDef&) {
    int& t = b.phaseFrame;
    const bool two = lap2();
    if (t > 120 && t % perLap(two, 53, 52) == 0) {
        soundManager.playSe<"SHOT">();
        for (int pass = 0; pass < perLap(two, 2, 4); ++pass) {
            twinRing(b, "SYOUDANG", 3, 2.0, b.work[1]);
            if (t >= 360) twinRing(b, "SYOUDANLB", 4, 2.5, -b.work[2]);
        }
        b.work[1] += 10.0;
        if (t >= 360) b.work[2] += 20.0;
    }
    if (t > 600 && t % perLap(two, 30, 15) == 0) fallingRow(b);
    if (t == 840) laserGrid(two);
    t += 1;
}

// Orbs circling the field's edge, each firing while the player holds the key of its direction of travel.
void overdrive(BossManager& b, const PhaseDef&) {
    int& t = b.phaseFrame;
    if (t == 1) orbGlints();
    if (t == 120) {
        soundManager.playSe<"BVUN">();
        for (int y = 64; y <= 384; y += 32) {
            orb("TOROI2", "OODAMAY", 2, 64.0, y, 3);
            orb("TOROI2", "OODAMAY", 2, 384.0, y, 4);
        }
    }
    if (t >= 240 && t % 15 == 0) {
        soundManager.playSe<"SHOT">();
        aimedRing(b, "UROKODANPU", 20, 18, 1.5);
    }
    t += 1;
}

// ---------------------------------------------------------------------------------------------------------
// The phases.

using stage::BarRule;
using stage::CutIn;
using stage::kBonusUnchanged;
using stage::kCardCue;
using stage::kNonSpellCue;
using stage::kTwoPartBar;

constexpr CutIn kNubbi{.key = "NUBBIPIC"};
constexpr CutIn kLunessa{.key = "LUNESSAPIC"};
// A picture that cannot be loaded gives the kit's failure handle, which the cut-in draws as nothing.
constexpr CutIn kOverdrivePortrait{.file = kOverdriveCutIn};

// The boss's first phase waits for the talk before the fight.
constexpr stage::Counted kFirstIntro{.frames = 90, .waitsForTalk = true};
constexpr stage::Counted kNonSpellIntro{.frames = 90, .move = {224.0, 136.0, 90}};

// The mid-boss's non-spell touches the player with a wide body in lap 1 and almost none in lap 2.
constexpr stage::Radii kWideBody{45.0, 25.0};
constexpr stage::Radii kPointBody{0.45, 25.0};

// The mid-boss's non-spell of both laps; it waits for the talk.
constexpr stage::Row kMidNonSpell{.kind = "MIDDLE",
                                  .hp = 1000,
                                  .seconds = 40,
                                  .start = &midStart,
                                  .cue = kNonSpellCue,
                                  .attack = &midNonSpell,
                                  .end = &stage::endNonSpell};
// The mid-boss's card of both laps; it leaves a life item below the field's centre after its score ring.
constexpr stage::Row kRabbitCard{.kind = "MIDDLE",
                                 .hp = 1400,
                                 .seconds = 70,
                                 .bar = stage::kCardBarInPractice,
                                 .name = "施符「闍多伽献兎」",
                                 .cutIn = kNubbi,
                                 .intro = stage::cardEntry(76),
                                 .start = &rabbitCardStart,
                                 .cue = kCardCue,
                                 .attack = &rabbitCard,
                                 .end = &stage::endCard,
                                 .drops = stage::Drops{.items = {{ItemLife, 224, 180}}, .itemCount = 1}};
// The mid-boss's last phase: the talk of her leave, then she is gone 29 frames after it.
constexpr stage::Row kMidTalk{.kind = "MIDDLE",
                              .hp = 625,
                              .seconds = 40,
                              .bonus = kBonusUnchanged,
                              .bar = {BarRule::None, kTwoPartBar, 1},
                              .intro = stage::TalkAndLeave{.frames = 30}};
constexpr stage::Row kNonSpell{.seconds = 40, .cue = kNonSpellCue, .end = &stage::endNonSpell};
// A card of the boss: her own bar in spell practice.
constexpr stage::Row kCard{.seconds = 70,
                           .bar = stage::kCardBarInPractice,
                           .cutIn = kLunessa,
                           .intro = stage::cardEntry(136),
                           .cue = kCardCue,
                           .end = &stage::endCard};

// The card names are the spell-card table's, so that practice, play and the records show one name.
// A card's record k counts its attempts at 2k and its captures at 2k + 1 in the spell files.
// clang-format off
constexpr PhaseDef kPhases[] = {
    // Lap 1.
    stage::row(kMidNonSpell, {.phase = 3, .radii = kWideBody,
                              .intro = stage::Counted{.frames = 30, .waitsForTalk = true}}),
    stage::row(kRabbitCard, {.phase = 2, .bonus = 2000000, .record = 28}),
    stage::row(kMidTalk, {.phase = 1}),
    stage::row(kNonSpell, {.phase = 6, .hp = 1250, .intro = kFirstIntro,
                           .start = &stage::randomDirectionClearing<2>, .attack = &firstNonSpell}),
    stage::row(kCard, {.phase = 5, .hp = 1200, .bonus = 2200000, .name = "最新難題「キーロギング・トロイ」",
                       .record = 29, .start = &orbCardStart, .attack = &keyTrapCard}),
    stage::row(kNonSpell, {.phase = 4, .hp = 1500, .bonus = kBonusUnchanged, .intro = kNonSpellIntro,
                           .start = &stage::randomDirectionClearing<3>, .attack = &secondNonSpell}),
    stage::row(kCard, {.phase = 3, .hp = 1500, .bonus = 2500000, .name = "最新難題「人造Brakkus試作型」",
                       .record = 30, .start = &armCardStart, .attack = &armCard}),
    stage::row(kNonSpell, {.phase = 2, .hp = 1250, .bonus = kBonusUnchanged, .intro = kNonSpellIntro,
                           .start = &thirdNonSpellStart, .attack = &thirdNonSpell}),
    stage::row(kCard, {.phase = 1, .hp = 2500, .seconds = 99, .bonus = 3000000,
                       .name = "最新難題「Tarvelleの武装天井」", .record = 31,
                       .start = &stage::randomDirectionClearing<4>, .attack = &lastCard,
                       .end = &stage::endLastCard}),
    // Lap 2.
    stage::row(kMidNonSpell, {.lap2 = true, .phase = 3, .radii = kPointBody,
                              .intro = stage::Counted{.frames = 60, .waitsForTalk = true}}),
    stage::row(kRabbitCard, {.lap2 = true, .phase = 2, .bonus = 3000000, .record = 32}),
    stage::row(kMidTalk, {.lap2 = true, .phase = 1}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 6, .hp = 1250, .intro = kFirstIntro,
                           .start = &stage::randomDirectionClearing<2>, .attack = &firstNonSpell}),
    stage::row(kCard, {.lap2 = true, .phase = 5, .hp = 1200, .bonus = 3200000,
                       .name = "最新難題「キーロギング・トロイ」", .record = 33, .start = &orbCardStart,
                       .attack = &keyTrapCard}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 4, .hp = 1500, .bonus = kBonusUnchanged,
                           .intro = kNonSpellIntro, .start = &stage::randomDirectionClearing<3>,
                           .attack = &secondNonSpell}),
    stage::row(kCard, {.lap2 = true, .phase = 3, .hp = 1500, .bonus = 3500000,
                       .name = "最新難題「デミ・Brakkusmk-Ⅱ」", .record = 34, .start = &armCardStart,
                       .attack = &armCard}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 2, .hp = 1250, .bonus = kBonusUnchanged,
                           .intro = kNonSpellIntro, .start = &thirdNonSpellStart, .attack = &thirdNonSpell}),
    stage::row(kCard, {.lap2 = true, .phase = 1, .hp = 2150, .bonus = 4000000,
                       .name = "最新難題「Tarvelleの武装天井」", .record = 35,
                       .start = &stage::randomDirectionClearing<4>, .attack = &lastCard,
                       .end = &stage::endLastCard}),
    stage::row(kCard, {.lap2 = true, .phase = 99, .hp = 1200, .seconds = 99, .bonus = 9999999999LL,
                       .bar = stage::kCardBarAlways, .name = "「ルナティックアンブッシュ」", .record = 151,
                       .cutIn = kOverdrivePortrait, .start = &orbCardStart, .attack = &overdrive,
                       .end = &stage::endOverdrive}),
};
// clang-format on

}  // namespace

std::span<const PhaseDef> phaseTable() {
    return kPhases;
}

void bossBattle(BossManager& b) {
    stage::runBossBattle(b, kPhases);
}

}  // namespace stage06
