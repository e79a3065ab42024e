// Vexley's attack programs that both laps play from one body, phases 18 to 4 and the practice-only card
// 100, each reading its lap's values (the row's lap); and the pieces of the programs each lap writes its own
// way (lap1.cpp, lap2.cpp). Where the laps differ in a step rather than a value, the step is kept, under a
// lap test, as each lap has it. Random draws stay one per statement in the order below: replays depend on
// it.
#include <array>
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/stage.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/laser_presets.h"
#include "stages/stage22/boss_programs.h"
#include "stages/stage22/stage22.h"

namespace stage22 {

namespace {

// ---------------------------------------------------------------------------------------------------------
// The drum volley and the target ring (phases 18, 16, 14 and 12 of both laps).

// A drum of a column as the curtain shows it: faces[0] on the curtains where work[3] is 0, faces[1] where it
// is 1.
struct DrumFace {
    int (*image)() = nullptr;
    int colour = 0;
    const char* kind = "DRUM";
    double spin = 0, scale = 0;  // angularVelocity and scale
};
struct ColumnDrum {
    DrumFace faces[2];
    // The drums that start still speed up to 6; the others fall at 2.
    double speed = 2, acceleration = 0, speedLimit = 0;
};
// The target ring from frame `from` on: the mark at period - 61, the ring at period - 1.
struct TargetRing {
    int from, period, count, angleStep;
    double radius;
};
struct DrumVolley {
    int columns;         // work[1] at the intro's end
    int period, offset;  // a curtain when f % period == offset
    int step;            // each column's phase step
    double y;            // the drums' baseline above the field
    ColumnDrum drums[2];
    int drumCount;  // drums a column, added in order
    TargetRing ring;
};

// The drums of the columns. Phase 14's change sizes from curtain to curtain (lap 1) or stand in pairs of
// opposite phase (lap 2); phase 16's start still and speed up, in lap 2 beside a plain one.
// clang-format off
constexpr DrumFace kGreen{&picture<"KOUDANG">, 3, "DRUM", 2, 60};
constexpr DrumFace kBlue{&picture<"KOUDANB">, 5, "DRUMR", 2, 60};
constexpr ColumnDrum kRolling{{kGreen, kBlue}};
constexpr ColumnDrum kRollingBlueFirst{{kBlue, kGreen}};
constexpr ColumnDrum kSpeedingUp{{kBlue, kGreen}, 0, 0.0375, 6};
constexpr ColumnDrum kWhiteGrowing{{{&picture<"KOUDANW">, 9, "DRUM", 3, 60},
                                    {&picture<"KOUDANW">, 9, "DRUM", 1.5, 150}}};
constexpr ColumnDrum kPinkShrinking{{{&picture<"KOUDANPI">, 8, "DRUMR", 1.5, 150},
                                     {&picture<"KOUDANPI">, 8, "DRUMR", 3, 60}}};
constexpr ColumnDrum kGreenWide{{{&picture<"KOUDANG">, 3, "DRUM", 1.5, 105},
                                 {&picture<"KOUDANG">, 3, "DRUM", 1.5, 105}}};
constexpr ColumnDrum kBlueWide{{{&picture<"KOUDANB">, 5, "DRUMR", 1.5, 105},
                                {&picture<"KOUDANB">, 5, "DRUMR", 1.5, 105}}};
constexpr ColumnDrum kPinkSpinning{{{&picture<"KOUDANPI">, 8, "DRUM", 8, 60},
                                    {&picture<"KOUDANW">, 9, "DRUMR", 8, 60}}};
constexpr ColumnDrum kPinkWhirling{{{&picture<"KOUDANPI">, 8, "DRUM", 16, 68},
                                    {&picture<"KOUDANW">, 9, "DRUMR", 16, 68}}};

// The rows of each lap, by phase: 18, 16, 14, 12.
constexpr std::array<DrumVolley, 4> kFirstLapVolleys{{
    {.columns = 60, .period = 90, .offset = 45, .step = 40, .y = -184, .drums = {kRolling},
     .drumCount = 1, .ring = {180, 180, 40, 9, 32}},
    {.columns = 120, .period = 60, .offset = 30, .step = 20, .y = -184, .drums = {kSpeedingUp},
     .drumCount = 1, .ring = {180, 180, 90, 4, 75}},
    {.columns = 90, .period = 240, .offset = 0, .step = 30, .y = -284,
     .drums = {kWhiteGrowing, kPinkShrinking}, .drumCount = 2, .ring = {120, 300, 60, 6, 48}},
    {.columns = 120, .period = 90, .offset = 45, .step = 20, .y = -284, .drums = {kPinkSpinning},
     .drumCount = 1, .ring = {120, 120, 40, 9, 24}},
}};
constexpr std::array<DrumVolley, 4> kSecondLapVolleys{{
    {.columns = 120, .period = 70, .offset = 30, .step = 35, .y = -184, .drums = {kRolling},
     .drumCount = 1, .ring = {180, 180, 40, 9, 32}},
    {.columns = 120, .period = 90, .offset = 45, .step = 20, .y = -184,
     .drums = {kSpeedingUp, kRollingBlueFirst}, .drumCount = 2, .ring = {180, 180, 90, 4, 75}},
    {.columns = 90, .period = 120, .offset = 60, .step = 30, .y = -284, .drums = {kGreenWide, kBlueWide},
     .drumCount = 2, .ring = {120, 300, 60, 6, 48}},
    {.columns = 120, .period = 90, .offset = 45, .step = 20, .y = -284, .drums = {kPinkWhirling},
     .drumCount = 1, .ring = {120, 120, 40, 9, 24}},
}};
// clang-format on

const DrumVolley& volleyOf(const PhaseDef& p) {
    return perLapRef(p.lap2, kFirstLapVolleys, kSecondLapVolleys)[(18 - p.phasesLeft) / 2];
}

// A column's x.
double drumColumnX(const BossManager& b, int i) {
    // Kept as each lap has it: lap 1 adds the offset and the margin one after the other, lap 2 their sum.
    if (stageManager.isLap2()) return 384 / b.work[1] * i + (b.work[0] + 24);
    return 384 / b.work[1] * i + b.work[0] + 24;
}

// A drum curtain: the boss touchable, work[0] a column offset 0..16 and work[2] a phase 0..360 drawn, the
// column maker called for every column i < work[1] at its x, then work[3] turned over.
template <class Column>
void drumCurtain(BossManager& b, Column&& column) {
    b.invulnerable = false;
    b.work[0] = randomInt(16);
    b.work[2] = randomInt(360);
    for (int i = 0; i < b.work[1]; ++i) column(i, drumColumnX(b, i));
    b.work[3] = 1 - b.work[3];
}

// A bullet of a drum curtain above the field (below it the curtain rolls in).
BulletParams drum(const ColumnDrum& d, double rolled, double x, double y, int phase) {
    const DrumFace& face = rolled == 0 ? d.faces[0] : d.faces[1];
    BulletParams p = noFadeShot(face.image(), face.colour, x, y);
    p.speed = d.speed;
    p.speedLimit = d.speedLimit;
    p.angle = 90;
    p.angularVelocity = face.spin;
    p.acceleration = d.acceleration;
    p.intParam = phase;
    p.additive = true;
    p.animated = true;
    p.killOffscreen = false;
    p.scale = face.scale;
    p.kind = face.kind;
    return p;
}

// ---------------------------------------------------------------------------------------------------------
// Flowers, ring lasers, homing snakes.

// The flower's bullet by lap: lap 1's small ones, lap 2's middle ones.
struct FlowerLook {
    int (*image)();
    double hitRadius, grazeRadius;
};
constexpr FlowerLook kSmallFlower{&picture<"SYOUDANG">, 3.5, 5.25};
constexpr FlowerLook kMiddleFlower{&picture<"TYUUDANG">, 5, 7.5};

// A flower of single bullets: `count` around the boss `radius` away, 360 / count degrees apart, all flying
// one way.
void flower(const BossManager& b, bool lap2, int count, double radius, double angle, double speed) {
    const FlowerLook& look = perLapRef(lap2, kSmallFlower, kMiddleFlower);
    for (int m = 0; m < count; ++m) {
        const double a = 360 / count * m * kDegToRad;
        BulletParams p = noFadeShot(look.image(), 3, b.x + std::cos(a) * radius, b.y + std::sin(a) * radius);
        p.angle = angle;
        p.speed = speed;
        p.additive = true;
        p.spinSprite = true;
        p.spinSpeed = 150;
        p.fadeFrames = 5;
        p.hitRadius = look.hitRadius;
        p.grazeRadius = look.grazeRadius;
        shotManager.addBullet(p);
    }
}

// A ring of ring lasers from the boss: `count` of them, `step` degrees apart from work[0] + offset.
struct LaserRing {
    int (*image)();
    int colour;
    int count, step;
};
constexpr LaserRing kBlueLaserRing{&picture<"SLASERB">, 5, 6, 60};
constexpr LaserRing kRedLaserRing{&picture<"SLASERR">, 0, 8, 45};

void ringLasers(const BossManager& b, const LaserRing& r, int life, double speed, double turn,
                double offset) {
    const int image = r.image();
    for (int k = 0; k < r.count; ++k) {
        shotManager.addLaser(stage::ThinLine{.image = image,
                                             .colour = r.colour,
                                             .intParam = life,
                                             .segmentCount = 61,
                                             .headX = b.x,
                                             .headY = b.y,
                                             .speed = speed,
                                             .angle = r.step * k + b.work[0] + offset,
                                             .turnRateStep = turn,
                                             .acceleration = -0.05,
                                             .kind = "RING"});
    }
}

// One homing laser, or the fan of them (Preset: stage::NarrowBeam or stage::NarrowBeamFan, whose count and
// step the caller sets).
template <class Preset>
Preset homingSnake(const BossManager& b, int segments, double speed, double angle) {
    return {.uncancellable = true,
            .image = pictureManager.handle<"HLASERW">(),
            .colour = 9,
            .segmentCount = segments,
            .headX = b.x,
            .headY = b.y,
            .speed = speed,
            .angle = angle,
            .kind = "HOMING"};
}

// Ten "DRDOS" bullets from the boss, each heading for the drone of its number.
void reflectorVolley(const BossManager& b) {
    soundManager.playSe<"SHOT">();
    for (int i = 0; i <= 324; i += 36) {
        BulletParams p = noFadeShot<"SYOUDANPU">(7, b.x, b.y);
        p.kind = "DRDOS";
        p.spinSprite = true;
        p.spinSpeed = 150;
        p.intParam = i;
        p.speed = 2;
        p.angle = 0;
        p.fadeFrames = 5;
        shotManager.addBullet(p);
    }
}

// The drones around the centre and the boss's climb of the distributed cards (phases 6 and 100), with the
// homing snakes `snakes` fires on frame 90.
template <class Snakes>
void distributedOpening(int f, Snakes&& snakes) {
    if (f == 30) drones("DDOS_KOGATAKI", 176, 0.5, 0);
    if (f == 90) {
        soundManager.playSe<"SLASER">();
        snakes();
        drones("DDOS_KOGATAKI", 208, -0.5, 36);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Per-lap values of the programs below.

// Phase 17: the two rings, their turns and their period.
struct DrillRings {
    int (*ring)();
    int ringColour, ringCount, ringStep;
    int (*knife)();
    int knifeColour, knifeCount, knifeStep;
    int period;
    double turn, knifeTurn;  // work[0] += turn, work[1] -= knifeTurn
};
constexpr DrillRings kDisplayMiningRings{
    &picture<"SYOUDANG">, 3, 8, 45, &picture<"KNIFEY">, 2, 6, 60, 15, 12, 6};
constexpr DrillRings kDrillDownRings{
    &picture<"WAKUDANLB">, 4, 10, 36, &picture<"KNIFEPU">, 7, 8, 45, 8, 17.5, 12.5};

// Phase 15: the columns' period and bullets, the large bullets' picture.
struct MirrorColumns {
    int period;
    int (*column)();
    int columnColour;
    int (*ball)();
    int ballColour;
};
constexpr MirrorColumns kIndexerColumns{90, &picture<"SYOUDANW">, 9, &picture<"OODAMAR">, 0};
constexpr MirrorColumns kSnippetColumns{80, &picture<"SYOUDANY">, 2, &picture<"OODAMAB">, 5};

// Where the solid bullet of a faint copy at x falls: lap 1 splits the field, the solid one 192 to the right;
// lap 2 mirrors it about x 224.
double solidX(bool lap2, double x) {
    if (lap2) return 448 - x;
    return x + 192;
}

// Phase 13: the bells' period and rings, the clock's loop.
struct ClockRings {
    int period;
    int (*image)();
    int colour;
    double limitStep, accelerationFrom;  // ring k: speedLimit limitStep k + 0.5, acceleration 0.01 k + from
    double spawnTurn;                    // work[2] -= spawnTurn
    int loopAt;                          // the clock's frame that goes back to 210
};
constexpr ClockRings kRoundRobinRings{38, &picture<"TYUUDANLB">, 4, 0.5, 0.02, 17.5, 330};
constexpr ClockRings kBusyRings{20, &picture<"TYUUDANPI">, 8, 1, 0.01, 17, 271};

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The programs.

// Phases 18, 16, 14 and 12: the drum volley and the target ring, by the row of the lap's volleys.
void startDrumVolley(BossManager& b, const PhaseDef& p) {
    b.work[0] = 0;
    b.work[1] = volleyOf(p).columns;
    b.work[2] = 0;
}

void drumVolley(BossManager& b, const PhaseDef& p) {
    const DrumVolley& v = volleyOf(p);
    const int f = b.phaseFrame;
    if (f % v.period == v.offset) {
        drumCurtain(b, [&](int i, double x) {
            const int phase = static_cast<int>(v.step * i + b.work[2]);
            for (int k = 0; k < v.drumCount; ++k)
                shotManager.addBullet(drum(v.drums[k], b.work[3], x, v.y, phase));
        });
    }
    const TargetRing& r = v.ring;
    if (f >= r.from && f % r.period == r.period - 61) targetMark(b);
    // The stop rings stand 240 frames in lap 1, 420 in lap 2.
    if (f >= r.from && f % r.period == r.period - 1)
        stopRing(b, r.count, r.angleStep, r.radius, perLap(p.lap2, 240, 420));
    b.phaseFrame += 1;
}

// Phase 17: rings that open and close from the boss, which hides and comes back; then the camera closes in.
void start17(BossManager& b, const PhaseDef&) {
    b.work[0] = randomInt(360);
    b.work[1] = b.work[0] + 180;
}

void phase17(BossManager& b, const PhaseDef& p) {
    const DrillRings& v = perLapRef(p.lap2, kDisplayMiningRings, kDrillDownRings);
    const int f = b.phaseFrame;
    if (f > 120 && f % v.period == 0) {
        soundManager.playSe<"SHOT">();
        BulletRingParams a = noFadeRing(v.ring(), v.ringColour, b.x, b.y, v.ringCount, v.ringStep);
        a.spinSprite = true;
        a.spinSpeed = 150;
        a.speed = 0.5;
        a.angle = b.work[0];
        a.fadeFrames = 10;
        a.spawnAngle = b.work[1];
        a.spawnRadius = b.work[2];
        shotManager.addBulletRing(a);
        BulletRingParams k = noFadeRing(v.knife(), v.knifeColour, b.x, b.y, v.knifeCount, v.knifeStep);
        k.speed = 0.75;
        k.angle = b.work[1];
        k.fadeFrames = 10;
        k.spawnAngle = b.work[0];
        k.spawnRadius = -b.work[2];
        shotManager.addBulletRing(k);
        b.work[2] = std::sin(f * 0.5 * kDegToRad) * 30 + 30;
        b.work[0] += v.turn;
        b.work[1] -= v.knifeTurn;
    }
    if (f == 240) stage::shortCharge(b);
    if (f == 330) {
        b.invulnerable = false;
        closeIn();
    }
    hideCycle(b, true);
    b.phaseFrame += 1;
}

// Phase 15: the field split at x 208; the player held left, where faint copies of the right half's bullets
// fade.
void phase15(BossManager& b, const PhaseDef& p) {
    const MirrorColumns& v = perLapRef(p.lap2, kIndexerColumns, kSnippetColumns);
    const int f = b.phaseFrame;
    if (f == 120) {
        soundManager.playSe<"UFO">();
        effectManager.addEffect(0, 8, 0, 0.0, 0.0, "FLUSH", 60.0);
        effectManager.addEffect(pictureManager.handle<"MOLINE">(), 5, 0, 0.0, 0.0, "MBORDER", 0.0);
        playerManager.setX(128);
        b.x = 128;
        // Kept as each lap has it: lap 1 flashes at the height the boss warped in at, lap 2 where it stands.
        stage::warpFlash(128, perLap(p.lap2, 136.0, b.y));
    }
    if (f >= 120 && playerManager.x > 208) playerManager.setX(208);
    if (f == 180) stage::shortCharge(b);
    if (f >= 240) {
        b.invulnerable = false;
        if (f % v.period == 0) {
            const int fade = static_cast<int>(255 - b.work[5]);
            const bool first = b.work[1] == 0;
            for (int k = 0; k < 8; ++k) {
                const double x = first ? 42 + 16 * k : 214 - 16 * k;
                BulletParams copy = noFadeShot(v.column(), v.columnColour, x, -16);
                copy.spinSprite = true;
                copy.spinSpeed = 150;
                copy.speed = 1.25;
                copy.angle = 90;
                copy.blendValue = fade;
                copy.kind = "TRANSPARENT";
                shotManager.addBullet(copy);
                BulletParams solid = copy;
                solid.x = solidX(p.lap2, x);
                solid.blendValue = 255;
                solid.kind = "NORMAL";
                shotManager.addBullet(solid);
            }
            b.work[1] = 1 - b.work[1];
            if (b.hp < 500) {
                BulletParams copy = noFadeShot(v.ball(), v.ballColour, playerManager.x, -16);
                copy.uncancellable = true;
                copy.additive = true;
                copy.spinSprite = true;
                copy.spinSpeed = 150;
                copy.speed = 0;
                copy.acceleration = 0.03;
                copy.speedLimit = 3.5;
                copy.angle = 90;
                copy.hitRadius = 15;
                copy.grazeRadius = 22.5;
                copy.blendValue = fade;
                copy.kind = "TRANSPARENT";
                shotManager.addBullet(copy);
                BulletParams solid = copy;
                solid.x = solidX(p.lap2, playerManager.x);
                solid.blendValue = 255;
                solid.kind = "NORMAL";
                shotManager.addBullet(solid);
            }
        }
    }
    if (f == 420) {
        soundManager.playSe<"BVUN">();
        b.work[0] = 1;
    }
    if (f > 420 && b.work[5] < 255) b.work[5] += 1;
    b.phaseFrame += 1;
}

// Phase 13: a clock: by turns the player is free or frozen where the turn found it, while the bells ring.
void start13(BossManager& b, const PhaseDef&) {
    b.work[0] = 1;
    b.spriteMode = 0;
    const int r = randomInt(180);
    b.work[1] = b.work[2] = r + 180;
    b.work[3] = b.work[4] = b.work[5] = 0;
}

void phase13(BossManager& b, const PhaseDef& p) {
    const ClockRings& v = perLapRef(p.lap2, kRoundRobinRings, kBusyRings);
    const int f = b.phaseFrame;
    if (f >= 91 && b.work[0] == 1 && f % v.period == 0) {
        soundManager.playSe<"BELL2">();
        for (int k = 0; k < 3; ++k) {
            BulletRingParams r = noFadeRing(v.image(), v.colour, b.x, b.y, 8, 45);
            r.spawnAngle = b.work[2];
            r.spawnRadius = 30;
            r.kind = "TIME";
            r.spinSprite = true;
            r.spinSpeed = 150;
            r.speed = 0;
            r.speedLimit = v.limitStep * k + 0.5;
            r.acceleration = 0.01 * k + v.accelerationFrom;
            r.fadeFrames = 8;
            r.hitRadius = 5;
            r.grazeRadius = 7.5;
            r.angle = b.work[1];
            r.brightR = 255 - 64 * k;
            r.brightG = 255 - 32 * k;
            shotManager.addBulletRing(r);
            b.work[1] += 27.5;
        }
        b.work[2] -= v.spawnTurn;
    }
    if (f == 209) b.spriteMode = 4;
    if (f == 210) stage::shortCharge(b);
    if (f == 270) {
        b.invulnerable = false;
        soundManager.playSe<"BVUN">();
        b.work[0] = 1 - b.work[0];
        if (b.work[3] == 0) {
            effectManager.addEffect(0, 1, 0, 0.0, 0.0, "TIMEBACK", 0.0);
            b.work[3] = 1;
        }
        b.work[4] = playerManager.x;
        b.work[5] = playerManager.y;
    }
    if (f >= 210 && b.work[3] == 1 && b.work[0] == 1 && !playerManager.isDying()) {
        playerManager.setX(b.work[4]);
        playerManager.setY(b.work[5]);
    }
    b.phaseFrame = f >= v.loopAt ? 210 : f + 1;
}

// Phase 11's start (the programs are each lap's own).
void start11(BossManager& b, const PhaseDef& p) {
    b.work[0] = 90;
    b.work[1] = 125;
    b.spriteMode = 0;
    b.work[2] = 0;
    // Lap 2's rings of ice start towards the player.
    if (p.lap2) b.work[3] = stage::aimDegrees(b);
}

// Phase 9: the talk that brings the large form, then three flowers of three rings, every 230 frames.
void start9(BossManager& b, const PhaseDef& p) {
    b.work[0] = stage::aimDegrees(b);
    // Kept as lap 1 has it: it also sets work[1] and work[2], which its program never reads.
    if (!p.lap2) {
        b.work[1] = 120;
        b.work[2] = 0;
    }
    b.bodyRadius = 250;
    b.shotRadius = 188;
}

void phase9(BossManager& b, const PhaseDef& p) {
    const int f = b.phaseFrame;
    if (f >= 240 && f <= 350 && f % 10 == 0) {
        // Lap 1's program makes the boss touchable itself; lap 2's row does it from frame 240.
        if (!p.lap2) b.invulnerable = false;
        soundManager.playSe<"BELL2">();
        for (int g = 0; g < 3; ++g)
            for (int k = 0; k < 3; ++k)
                flower(b, p.lap2, 20 + 10 * k, 13 * (k + 1), b.work[0] + 120 * g, 1 + 1.5 * k);
        b.work[0] += perLap(p.lap2, 27.5, -27.5);
    }
    b.phaseFrame = f == 469 ? 240 : f + 1;
}

// Phase 8: rings of ring lasers that glide out and burst; lap 2's turn one way, then the other.
void start8(BossManager& b, const PhaseDef& p) {
    b.work[0] = randomInt(360);
    if (p.lap2) b.work[1] = 1;
}

void phase8(BossManager& b, const PhaseDef& p) {
    const LaserRing& r = perLapRef(p.lap2, kBlueLaserRing, kRedLaserRing);
    const int f = b.phaseFrame;
    if (f == 120) {
        // Lap 1's program makes the boss touchable itself; lap 2's row does it from frame 120.
        if (!p.lap2) b.invulnerable = false;
        soundManager.playSe<"LVUN">();
        ringLasers(b, r, 210, 4.5, perLap(p.lap2, 0.0, b.work[1] * 1.25), 0);
    }
    if (f == 150) {
        soundManager.playSe<"LVUN">();
        ringLasers(b, r, 180, perLap(p.lap2, 5.5, 6.0), perLap(p.lap2, 0.0, b.work[1] * -1.4),
                   perLap(p.lap2, 30.0, 22.5));
    }
    b.phaseFrame += 1;
    if (b.phaseFrame == 450) {
        b.phaseFrame = 120;
        b.work[0] = randomInt(360);
        if (p.lap2) b.work[1] = -b.work[1];
    }
}

// Phase 7: four flowers aimed around the player, rings of scales, the boss creeping towards the player.
void start7(BossManager& b, const PhaseDef&) {
    b.work[0] = stage::aimDegrees(b);
    b.work[1] = randomInt(360);
}

void phase7(BossManager& b, const PhaseDef& p) {
    const int f = b.phaseFrame;
    if (f >= 180) {
        // Lap 1's program makes the boss touchable itself; lap 2's row does it from frame 180.
        if (!p.lap2) b.invulnerable = false;
        if (f % 180 == 0) {
            soundManager.playSe<"BELL2">();
            for (int g = 0; g < 4; ++g)
                flower(b, p.lap2, perLap(p.lap2, 40, 60), perLap(p.lap2, 36, 60),
                       stage::aimDegrees(b) + 90 * g, 1.25);
        }
        if (f % 180 < 120 && f % 10 == 0) {
            soundManager.playSe<"SHOT">();
            BulletRingParams r = noFadeRing<"UROKODANY">(2, b.x, b.y, 10, 36);
            r.spawnAngle = b.work[1];
            r.spawnRadius = 75;
            r.angle = b.work[1];
            r.scaled = true;
            r.scale = 1.5;
            r.speed = 0;
            r.acceleration = 0.05;
            r.speedLimit = 4;
            r.fadeFrames = 5;
            r.hitRadius = 3;
            r.grazeRadius = 4.5;
            shotManager.addBulletRing(r);
            // Kept as each lap has it: lap 1's rings always turn back, lap 2's turn by turns (work[2]).
            if (p.lap2)
                b.work[1] += b.work[2] == 0 ? 27.5 : -27.5;
            else
                b.work[1] -= 27.5;
        }
        if (p.lap2 && f % 180 == 120) b.work[2] = 1 - b.work[2];
        // The creep's angle: lap 1 takes it to degrees and back (its own rounding), lap 2 keeps the radians.
        const double d = std::atan2(playerManager.y - b.y, playerManager.x - b.x);
        b.work[0] = perLap(p.lap2, d * kRadToDeg * kDegToRad, d);
        b.x += std::cos(b.work[0]) * perLap(p.lap2, 0.4, 0.8);
        b.y += std::sin(b.work[0]) * perLap(p.lap2, 0.4, 0.8);
    }
    b.phaseFrame += 1;
}

// Phase 6: drones around the centre and five homing snakes; the boss moves up; in lap 2 volleys that reflect
// off the drones at the player.
void phase6(BossManager& b, const PhaseDef& p) {
    const int f = b.phaseFrame;
    distributedOpening(f, [&] {
        stage::NarrowBeamFan fan = homingSnake<stage::NarrowBeamFan>(b, 26, perLap(p.lap2, 3, 4), 0);
        fan.count = 5;
        fan.angleStep = 72;
        shotManager.addLaserFan(fan);
    });
    if (f > 120 && f <= 180) {
        // Lap 1's program makes the boss touchable itself; lap 2's row does it from frame 120.
        if (!p.lap2) b.invulnerable = false;
        b.moveToThenPulse(224, 76, 60);
    }
    if (p.lap2 && f >= 240 && f % 120 == 0) reflectorVolley(b);
    b.phaseFrame += 1;
}

// Practice-only card 100: lap 2's phase 6 with one homing snake, its volleys making the boss touchable.
void phase100(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    distributedOpening(f, [&] { shotManager.addLaser(homingSnake<stage::NarrowBeam>(b, 30, 6, 270)); });
    if (f > 120 && f <= 180) b.moveToThenPulse(224, 76, 60);
    if (f >= 240 && f % 120 == 0) {
        b.invulnerable = false;
        reflectorVolley(b);
    }
    b.phaseFrame += 1;
}

// Phase 5: drones that fire pairs, a tilting ellipse of drones around the boss, flowers and rings.
void start5(BossManager& b, const PhaseDef&) {
    b.work[1] = stage::aimDegrees(b);
}

void phase5(BossManager& b, const PhaseDef& p) {
    const int f = b.phaseFrame;
    if (f < 60) b.moveToThenPulse(224, 240, 60);
    if (f == 60) drones("N_KOGATAKI1", 176, -0.25, 36);
    if (f >= 120 && f <= 150) b.moveToThenPulse(224, 128, 30);
    if (f == 151) drones("N_KOGATAKI2", b.x, b.y, 0);
    if (f >= 210) {
        // Lap 1's program makes the boss touchable itself; lap 2's row does it from frame 210.
        if (!p.lap2) b.invulnerable = false;
        if (f % 360 == 0) {
            soundManager.playSe<"BELL2">();
            for (int g = 0; g < 5; ++g) flower(b, p.lap2, 30, 24, stage::aimDegrees(b) + 72 * g, 0.5);
        }
        if (f % 240 == 120) {
            soundManager.playSe<"SHOT">();
            for (int r = 30; r <= 90; r += 15) {
                BulletRingParams q =
                    noFadeRing<"DANGANY">(2, b.x, b.y, perLap(p.lap2, 20, 40), perLap(p.lap2, 18, 9));
                q.spawnRadius = r;
                q.spawnAngle = b.work[1];
                q.angle = b.work[1];
                q.speed = 0;
                q.acceleration = 0.025;
                q.speedLimit = perLap(p.lap2, 1.5, 3.0);
                q.fadeFrames = 10;
                q.hitRadius = 3;
                q.grazeRadius = 4.5;
                shotManager.addBulletRing(q);
            }
            b.work[1] -= 27.5;
        }
    }
    b.phaseFrame += 1;
}

// Phase 4: five drones on a tilting ellipse drag drills across the field.
void phase4(BossManager& b, const PhaseDef& p) {
    const int f = b.phaseFrame;
    if (f == 30) {
        const int image = pictureManager.handle<"KOGATAKI64">();
        for (int k = 0; k < 5; ++k)
            effectManager.addEffect(image, 8, 0, b.x, b.y, "SD_KOGATAKI", static_cast<double>(k));
    }
    // Lap 1's program makes the boss touchable itself; lap 2's row does it from frame 180.
    if (!p.lap2 && f == 180) b.invulnerable = false;
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Pieces of the programs each lap writes its own way.

void gimbalOpening(BossManager& b, int f, bool guideRings) {
    if (f == 120) {
        soundManager.playSe<"UFO">();
        placeOnGimbal(b);
        if (guideRings)
            for (int r = 32; r <= 256; r += 32) effectManager.addEffect(0, 8, 0, r, 0.0, "VEXLEYRING", 1.0);
        effectManager.addEffect(0, 8, 0, 0.0, 0.0, "VEXLEYRING", 0.0);
        effectManager.addEffect(0, 8, 0, 0.0, 0.0, "FLUSH", 60.0);
    }
    if (f > 120) steerGimbal(b);
    if (f == 180) stage::shortCharge(b);
}

void petalFans(BossManager& b, int f, int from) {
    if (f >= from && f % 180 < 60 && f % 4 == 0) {
        b.invulnerable = false;
        soundManager.playSe<"BELL2">();
        b.work[6] = std::sin(f * 1.75 * kDegToRad) * (b.work[5] == 0 ? -0.6 : 0.6);
        BulletFanParams p = noFadeFan<"UROKODANLB">(4, b.x, b.y, 10, 36);
        p.speed = 1.5;
        p.angle = b.work[7];
        p.angularVelocity = b.work[6];
        p.turnLimit = b.work[6] > 0 ? 9999 : -9999;
        p.fadeFrames = 5;
        p.hitRadius = 3;
        p.grazeRadius = 4.5;
        shotManager.addBulletFan(p);
        b.work[7] += b.work[5] == 0 ? -2 : 2;
    }
    if (f >= from && f % 180 == 61) b.work[5] = 1 - b.work[5];
}

void matrixOpening(int f) {
    if (f == 60) {
        playerManager.shotEnabled = false;
        effectManager.addEffect(0, 5, 0, 0.0, 0.0, "MATRIXSWITCH", 0.0);
    }
    if (f == 120) lamps();
}

void matrixFans(const BossManager& b, double& angle) {
    soundManager.playSe<"BELL">();
    for (int j = 0; j <= 2; j += 2) {
        BulletFanParams p = noFadeFan<"DANGANPU">(7, b.x, b.y, 3, 120);
        p.killOffscreen = false;
        p.speed = 3;
        p.acceleration = -0.04;
        p.speedLimit = 1;
        p.fadeFrames = 5;
        p.hitRadius = 3;
        p.grazeRadius = 4.5;
        p.angle = angle + 180 + j;
        p.angularVelocity = 0.5;
        p.turnLimit = 9999;
        shotManager.addBulletFan(p);
        p.angle = 180 - angle + j;
        p.angularVelocity = -0.5;
        p.turnLimit = -9999;
        shotManager.addBulletFan(p);
    }
    angle += 22.5;
}

void playerVanishes() {
    soundManager.playSe<"UFO">();
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "FLUSH", 30.0);
    playerManager.visible = false;
}

}  // namespace stage22
