// Delmarch Solvine's last cards: the survival card of holes and stars (phase 2), the last card's moved hit
// points (1), and the overdrive card, which moves them by a table of its own.
#include <initializer_list>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/stage_common.h"
#include "stages/stage15/boss_programs.h"
#include "stages/stage15/stage15.h"

namespace stage15 {

// ---------------------------------------------------------------------------------------------------------
// Phase 2: the survival card. The boss leaves; holes and stars come from fixed points in three sections.

namespace {

// Intervals in frames for the three sections of one lap. Holes come whenever the section counter
// divides by holesN. Stars use fineN below 900 and coarseN from there; the coarse value is the
// smaller one, so the stars get denser: every 6 frames, then every 3 in section one of lap 1.
struct Cluster {
    int holes1;
    int fine1, coarse1;
    const char* star1Key;
    int star1Colour;
    int holes2, fine2, coarse2;
    int holes3, fine3, coarse3;
};
constexpr Cluster kCluster1{120, 6, 3, "STARY", 2, 150, 30, 15, 120, 45, 30};
constexpr Cluster kCluster2{90, 4, 2, "STARW", 9, 90, 30, 15, 60, 30, 15};

enum class Hole { Blue, Red };

// Works on a fan or a single shot, as both parameter types have these fields. The image set here
// replaces the one from the key, so callers pass HOLLB for red holes too. Callers set angle and
// speed on the returned copy.
template <class P>
P holeOf(P p, Hole h) {
    p.image = h == Hole::Blue ? pictureManager.handle<"HOLLB">() : pictureManager.handle<"HOLLR">();
    p.colour = h == Hole::Blue ? 5 : 0;
    p.intParam = h == Hole::Blue ? 0 : 1;
    p.additive = true;
    p.spinSprite = true;
    p.spinSpeed = 2;
    p.scaled = true;
    p.scale = 0.75;
    p.killOffscreen = false;
    p.fadeFrames = 0;
    p.hitRadius = 19.95;
    p.grazeRadius = 30;
    p.kind = "BHOLL";
    return p;
}

template <class P>
P starOf(P p) {
    p.additive = true;
    p.spinSprite = true;
    p.spinSpeed = 2;
    return p;
}

void holeFan(Hole h, double x, double y, int count, int step, double angle, double speed) {
    BulletFanParams f = holeOf(stage::fan("HOLLB", 5, x, y, count, step), h);
    f.angle = angle;
    f.speed = speed;
    shotManager.addBulletFan(f);
}

void fallingHole(Hole h, double x) {
    BulletParams p = holeOf(stage::shot("HOLLB", 5, x, -16), h);
    p.speed = 1.5;
    p.angle = 90;
    shotManager.addBullet(p);
}

void spiralHoles(Hole h, int count, int step, double angle, double turn) {
    BulletFanParams f = holeOf(stage::fan("HOLLB", 5, 224, 166, count, step), h);
    f.angle = angle;
    f.speedLimit = 4;
    f.acceleration = 0.0125;
    f.turnLimit = turn < 0 ? -9999 : 9999;
    f.angularVelocity = turn;
    shotManager.addBulletFan(f);
}

void sectionOne(BossManager& b, const Cluster& k, bool two) {
    double* w = b.work;
    if (static_cast<int>(w[0]) % k.holes1 == 0) {
        soundManager.playSe<"BVUN">();
        if (two) {
            holeFan(Hole::Blue, 224, 240, 4, 90, w[1] + w[2], 1);
            holeFan(Hole::Red, 224, 240, 4, 90, w[1] + w[2] + 45, 1);
            if (w[0] > 600) {
                holeFan(Hole::Blue, 224, 240, 4, 90, w[1] + w[2], 2);
                holeFan(Hole::Red, 224, 240, 4, 90, w[1] + w[2] + 45, 2);
            }
        } else {
            holeFan(Hole::Blue, 224, 240, 8, 45, w[1] + w[2], 1);
            // 2 * w[2] grows by 45 a volley, one full step of the eight-way fan, so the fast holes
            // keep to the same eight lines while the slow ones move half a step each time. The
            // test is strict, so with holes every 120 frames the first fast fan comes at 720.
            if (w[0] > 600) holeFan(Hole::Blue, 224, 240, 8, 45, w[1] + 2 * w[2], 2);
        }
        w[2] += 22.5;
    }
    const int d = w[0] < 900 ? k.fine1 : k.coarse1;
    if (static_cast<int>(w[0]) % d == 0 && w[0] > 300) {
        soundManager.playSe<"SHOT">();
        const int a = randomInt(360);
        const int s = randomInt(10);
        BulletParams p = starOf(stage::shot(k.star1Key, k.star1Colour, 224, 240));
        p.angle = a;
        p.speed = 1 + 0.1 * s;
        p.hitRadius = 3.5;
        p.grazeRadius = 5.25;
        shotManager.addBullet(p);
    }
    w[0] += 1;
}

// Here w[1] is a switch between 0 and 1 for successive hole rows, w[2] the star angle and w[3] the
// sense of its swing. starCluster must set them before the first call.
void sectionTwo(BossManager& b, const Cluster& k, bool two) {
    double* w = b.work;
    if (static_cast<int>(w[0]) % k.holes2 == 0) {
        soundManager.playSe<"BVUN">();
        if (two) {
            w[5] = randomInt(75);
            for (int i = 0; i < 4; ++i) {
                const bool blue = (i + static_cast<int>(w[1])) % 2 == 0;
                fallingHole(blue ? Hole::Blue : Hole::Red, w[5] + 32 + 96 * i);
            }
        } else {
            // Seven holes 48 apart, from 32 to 320 or from 128 to 416, so the rows leave the right
            // and the left side open in turn.
            for (int i = 0; i <= 6; ++i) fallingHole(Hole::Blue, (w[1] == 0 ? 32 : 128) + 48 * i);
        }
        w[1] = 1 - w[1];
    }
    const int d = w[0] < 900 ? k.fine2 : k.coarse2;
    if (static_cast<int>(w[0]) % d == 0 && w[0] > 300) {
        soundManager.playSe<"BELL2">();
        const int off = randomInt(48);
        // In lap 2 w[5] already holds the offset of the hole row, so the star offset goes to w[6].
        // The loop below reads the local off.
        w[perLap(two, 5, 6)] = off;
        const int count = perLap(two, 5, 10);
        for (int j = 0; j < count; ++j) {
            BulletParams p = starOf(stage::shot(perLap(two, "BSTARY", "BSTARW"), perLap(two, 2, 9),
                                                off + 32 + perLap(two, 64, 48) * j, 16));
            p.speed = 2;
            p.angle = w[2];
            p.hitRadius = 5;
            p.grazeRadius = 7.5;
            shotManager.addBullet(p);
        }
        // The angle moves in steps of 10 and turns back only after passing a bound. From 45 it
        // goes 55, 65, 75, 85, 95, then down to -5 and up again, so volleys are also fired at 95
        // and -5.
        if (w[3] == 0) {
            w[2] += 10;
            if (w[2] > 90) w[3] = 1;
        } else {
            w[2] -= 10;
            if (w[2] < 0) w[3] = 0;
        }
    }
    w[0] += 1;
}

// Past 600 a second spiral starts from the same angles as the first and turns the other way. In
// lap 2 the rotation of 36 equals the hole step, so the holes keep starting on the same ten lines;
// in lap 1, 22.5 is half the step of 45.
void sectionThree(BossManager& b, const Cluster& k, bool two) {
    double* w = b.work;
    if (static_cast<int>(w[0]) % k.holes3 == 0) {
        soundManager.playSe<"BVUN">();
        const int count = perLap(two, 8, 10);
        const int step = perLap(two, 45, 36);
        spiralHoles(Hole::Blue, count, step, w[1] + w[2], -0.4);
        if (w[0] > 600) spiralHoles(perLap(two, Hole::Blue, Hole::Red), count, step, w[1] + w[2], 0.4);
        w[2] += perLap(two, 22.5, 36);
    }
    const int d = w[0] < 900 ? k.fine3 : k.coarse3;
    if (static_cast<int>(w[0]) % d == 0 && w[0] > 300) {
        soundManager.playSe<"BELL">();
        for (int side = 0; side < 2; ++side) {
            BulletFanParams f = starOf(stage::fan(perLap(two, "BSTARR", "BSTARPI"), perLap(two, 0, 8), 224,
                                                  166, perLap(two, 10, 20), perLap(two, 36, 18)));
            f.angle = w[1] + 1.5 * w[2];
            f.speedLimit = 4;
            f.fadeFrames = 10;
            f.acceleration = 0.025;
            f.hitRadius = 5;
            f.grazeRadius = 7.5;
            f.turnLimit = side == 0 ? 9999 : -9999;
            f.angularVelocity = side == 0 ? 0.6 : -0.6;
            shotManager.addBulletFan(f);
        }
    }
    w[0] += 1;
}

}  // namespace

// The sections run on phaseFrame alone, whatever the hit points: 241 to 1440, 1621 to 2820 and
// 3001 to 4200, 1200 calls each, with POWER effects about 60 frames ahead. The counter is not set
// back here, so after 4200 nothing more is fired.
void starCluster(BossManager& b, const PhaseDef&) {
    const Cluster& k = perLapRef(kCluster1, kCluster2);
    const bool two = lap2();
    if (!b.attackCuePlayed) {
        stage::longCharge<"CONB">(b);
        b.spriteMode = 4;
        b.attackCuePlayed = true;
        effectManager.addEffect(0, 1, 0, 0.0, 0.0, "DARKR", 0.0);
    }
    const int c = b.phaseFrame;
    double* w = b.work;
    if (c == 120) {
        soundManager.playSe<"BVUN">();
        // The flash takes the old position, so it must come before the move. A y of -9999 puts the
        // boss far outside the field.
        warpFlash(b.x, b.y, 120);
        b.x = 224;
        b.y = -9999;
    }
    if (c == 180) {
        soundManager.playSe<"CONS">();
        effectManager.addEffect(0, 2, 0, 224, 240, "POWER", 60.0);
        w[1] = randomInt(360);
    }
    if (c > 240 && c <= 1440) sectionOne(b, k, two);
    if (c == 1560) {
        soundManager.playSe<"CONS">();
        for (int i = 1; i <= 13; ++i) effectManager.addEffect(0, 2, 0, 32.0 * i, 16, "POWER", 60.0);
        // The slots change meaning between sections. w[1] must go from an angle to exactly 0,
        // since sectionTwo flips it with 1 - w[1], and w[0] must restart or the new section would
        // begin past its 300 and 900 marks.
        w[0] = 0, w[1] = 0, w[2] = 45, w[3] = 0;
    }
    if (c > 1620 && c <= 2820) sectionTwo(b, k, two);
    if (c == 2940) {
        soundManager.playSe<"CONS">();
        effectManager.addEffect(0, 2, 0, 224, 166, "POWER", 60.0);
        w[0] = 0;
        w[1] = randomInt(360);
        w[2] = w[3] = 0;
    }
    if (c > 3000 && c <= 4200) sectionThree(b, k, two);
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 1 and the overdrive card: knife volleys while the ship's hit point is moved away from it.

namespace {

// One group of knives. The speeds start negative and climb to a positive limit, so the knives
// first back away from their heading and then come forward: from -2 to 2 by 0.025 takes 160 steps,
// with the turning point after 80. spawnRadius is read only when ring is true.
struct Knife {
    const char* key;
    int colour;
    bool ring;
    double speed, limit, acceleration;
    double angularVelocity, turnLimit;
    double spawnRadius;
};

// The angle and spawn angle of a group from the volley's base w2, turn w1 and sign w5.
enum class Heading { PlusTurn, MinusTurn };
enum class Spawn { None, MinusTurn, PlusTurn };

// The flight angle uses the signed turn w[1] * w[5], but the spawn angle uses w[1] without the
// sign. For the second group the two agree while w[5] is 1 and lie 2 * w[1] apart while it is -1.
void knifeGroup(const BossManager& b, const Knife& k, int count, int step, Heading heading, Spawn spawn) {
    const double* w = b.work;
    const double turn = w[1] * w[5];
    const double angle = heading == Heading::PlusTurn ? turn + w[2] : w[2] - turn;
    if (!k.ring) {
        BulletFanParams f = stage::fan(k.key, k.colour, b.x, b.y, count, step);
        f.uncancellable = true;
        f.angle = angle;
        f.speed = k.speed;
        f.speedLimit = k.limit;
        f.acceleration = k.acceleration;
        f.angularVelocity = k.angularVelocity;
        f.turnLimit = k.turnLimit;
        f.fadeFrames = 10;
        f.hitRadius = 3.5;
        f.grazeRadius = 5.25;
        shotManager.addBulletFan(f);
        return;
    }
    BulletRingParams r = stage::ring(k.key, k.colour, b.x, b.y, count, step);
    r.uncancellable = true;
    r.angle = angle;
    r.speed = k.speed;
    r.speedLimit = k.limit;
    r.acceleration = k.acceleration;
    r.angularVelocity = k.angularVelocity;
    r.turnLimit = k.turnLimit;
    r.fadeFrames = 10;
    r.hitRadius = 3.5;
    r.grazeRadius = 5.25;
    r.spawnRadius = k.spawnRadius;
    r.spawnAngle = spawn == Spawn::PlusTurn ? w[1] + w[2] : w[2] - w[1];
    shotManager.addBulletRing(r);
}

struct KnifeSet {
    int count, step;
    Knife k1, k2, k3, k4;
};
// The three sets share all their motion values and differ in count, step, image and colour. Count
// times step is 360 in each.
constexpr KnifeSet kKnives1{5,
                            72,
                            {"KNIFEO", 1, false, -2, 2, 0.025, 0.4, 150, 0},
                            {"KNIFEG", 3, true, -1.5, 1.5, 0.01, -0.1, -150, 32},
                            {"KNIFEPI", 8, true, -1, 1, 0.01, -0.2, -60, 48},
                            {"KNIFELB", 4, true, -2, 2, 0.05, 0.4, 60, 64}};
constexpr KnifeSet kKnives2{6,
                            60,
                            {"KNIFEY", 2, false, -2, 2, 0.025, 0.4, 150, 0},
                            {"KNIFEW", 9, true, -1.5, 1.5, 0.01, -0.1, -150, 32},
                            {"KNIFEPU", 7, true, -1, 1, 0.01, -0.2, -60, 48},
                            {"KNIFEDB", 6, true, -2, 2, 0.05, 0.4, 60, 64}};
constexpr KnifeSet kOverdriveKnives{4,
                                    90,
                                    {"KNIFER", 0, false, -2, 2, 0.025, 0.4, 150, 0},
                                    {"KNIFEW", 9, true, -1.5, 1.5, 0.01, -0.1, -150, 32},
                                    {"KNIFEPI", 8, true, -1, 1, 0.01, -0.2, -60, 48},
                                    {"KNIFEB", 5, true, -2, 2, 0.05, 0.4, 60, 64}};

void knifeVolley(BossManager& b, const KnifeSet& s) {
    soundManager.playSe<"SHOT">();
    b.work[2] = randomInt(360);
    knifeGroup(b, s.k1, s.count, s.step, Heading::PlusTurn, Spawn::None);
    knifeGroup(b, s.k2, s.count, s.step, Heading::MinusTurn, Spawn::MinusTurn);
    knifeGroup(b, s.k3, s.count, s.step, Heading::MinusTurn, Spawn::PlusTurn);
    knifeGroup(b, s.k4, s.count, s.step, Heading::PlusTurn, Spawn::MinusTurn);
    b.work[1] += 17.5;
    b.work[5] = b.work[5] == 1 ? -1 : 1;
}

// The opening of both cards: the cue, and the apparatus that lasts while the phase does.
void apparatusCue(BossManager& b, double phase) {
    if (b.attackCuePlayed) return;
    stage::longCharge<"CONB">(b);
    b.spriteMode = 4;
    b.attackCuePlayed = true;
    effectManager.addEffect(0, 5, 0, b.x, b.y, "SOLVINEEFFECT", phase);
}

void addHitPoint(double stage, int phaseDegrees) {
    effectManager.addEffect(phaseDegrees, 0, 0, playerManager.getX(), playerManager.getY(), "ATARI", stage);
}

// Counter 120: the first point, on the ship; the ship's own hit test goes off.
void firstHitPoint(BossManager& b) {
    soundManager.playSe<"BVUN">();
    b.invulnerable = false;
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "FLUSH", 60.0);
    addHitPoint(0, 0);
    playerManager.setHittable(false);
}

// A new stage: the field cleared, the points replaced.
void enterStage(BossManager& b, int stage, std::initializer_list<int> phases) {
    soundManager.playSe<"BVUN">();
    b.cancelField();
    // Recording the stage is what keeps the caller's threshold tests from entering it again on the
    // next frame.
    b.work[0] = stage;
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "FLUSH", 60.0);
    for (int p : phases) addHitPoint(stage, p);
}

}  // namespace

void projection(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    apparatusCue(b, 1);
    const int c = b.phaseFrame;
    if (c > 120 && c % (b.work[4] == 0 ? 60 : 30) == 0) knifeVolley(b, perLapRef(kKnives1, kKnives2));
    if (c == 120) firstHitPoint(b);
    // The tests stand one after another without else, so a steep drop passes through several
    // stages in one call: in stage 0 with 1700 hit points left, this enters stage 1 and the next
    // test enters stage 2.
    if (b.hp < 2400 && b.work[0] == 0) {
        if (two)
            enterStage(b, 1, {0, 90});
        else
            enterStage(b, 1, {0});
    }
    if (b.hp < 1800 && b.work[0] == 1) {
        if (two)
            enterStage(b, 2, {0, 180});
        else
            enterStage(b, 2, {0});
    }
    if (b.hp < 1200 && b.work[0] == 2) enterStage(b, 3, {0});
    // Low time forces the last stage whatever the hit points; the tests above look for 0, 1 and 2,
    // so they stay quiet afterwards. In lap 1 the last stage is 3, so a card already there gets no
    // new point, only faster knives.
    if (b.hp < 600 || b.secondsLeft < 30) {
        const int last = perLap(3, 4);
        if (b.work[0] != last) enterStage(b, last, {0});
        b.work[4] = 1;
    }
    b.phaseFrame += 1;
}

// Climbs the same thresholds as projection, but each stage brings more points: two, three, four,
// then five. The first three groups are spread evenly round 360 degrees; the last five lie 20
// apart.
void overdrive(BossManager& b, const PhaseDef&) {
    apparatusCue(b, 99);
    const int c = b.phaseFrame;
    if (c > 120 && c % (b.work[4] == 1 ? 30 : 60) == 0) knifeVolley(b, kOverdriveKnives);
    if (c == 120) firstHitPoint(b);
    if (b.hp < 2400 && b.work[0] == 0) enterStage(b, 1, {0, 180});
    if (b.hp < 1800 && b.work[0] == 1) enterStage(b, 2, {0, 120, 240});
    if (b.hp < 1200 && b.work[0] == 2) enterStage(b, 3, {0, 90, 180, 270});
    if (b.hp < 600 || b.secondsLeft < 30) {
        if (b.work[0] != 4) enterStage(b, 4, {0, 20, 40, 60, 80});
        b.work[4] = 1;
    }
    b.phaseFrame += 1;
}

}  // namespace stage15
