// Stage type 5's boss battles: the mid-bosses "Devazuzu" (knife rings) and "Interceptor" (sweeping cross
// beams and a turning spread), and Ripplan Kalvo, whose non-spells drop pulsing curtains and rings and whose
// cards flood the field. The phase table of both laps and the overdrive card runs on the phase runner; the
// attack programs run on the phase frame (bossManager.phaseFrame) and keep their counters in
// the boss's work values. Random draws stay one per statement in the order below: replays depend on it.
#include "core/boss.h"

#include <cmath>
#include <span>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/laser.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/laser_presets.h"
#include "stages/stage05/shots.h"
#include "stages/stage05/stage05.h"

namespace stage05 {

namespace {

using stage::BarRule;
using stage::PhaseDef;

// A card's flood: it keeps the player's air in work 1 and recedes when the card is over.
void flood(const char* key) {
    effectManager.addEffect(pictureManager.handle<"WATER">(), 8, 0, 0.0, 0.0, key, 0.0);
}

// ---------------------------------------------------------------------------------------------------------
// Mid-bosses.

using stage::midBossPose;
void interceptorStart(BossManager& b, const PhaseDef&) {
    b.work[2] = 0;
}

// Rings of four knives that split after 30 frames; each ring turns 27.5 degrees on.
void devazuzu(BossManager& b, const PhaseDef&) {
    b.spriteMode = 6;
    const bool two = lap2();
    const int t = b.phaseFrame;
    if (t >= 120 && t % perLap(two, 75, 45) == 0) {
        soundManager.playSe<"SHOT">();
        auto knife = [&b](auto& p, double speed) {
            p.kind = "RKNIFEP";
            p.uncancellable = true;
            p.image = pictureManager.handle<"KNIFEW">();
            p.colour = 9;
            p.x = b.x;
            p.y = b.y;
            p.speed = speed;
            p.fadeFrames = 10.0;
            p.hitRadius = 3.5;
            p.grazeRadius = 5.25;
            p.scale = 0.0;
        };
        if (!two) {
            for (int k = 0; k < 4; ++k) {
                BulletParams p;
                knife(p, 2.125);
                p.angle = b.work[0] + b.work[1] + 90 * k;
                shotManager.addBullet(p);
            }
        } else {
            BulletFanParams f;
            knife(f, 2.5);
            f.count = 4;
            f.angleStep = 90;
            f.angle = b.work[0] + b.work[1];
            shotManager.addBulletFan(f);
        }
        b.work[1] += 27.5;
    }
    b.phaseFrame += 1;
}

struct CrossBeam {
    const char* kind;
    const char* image;
    int colour;
    int intParam;
    double x, y, angle;
    int segments;
};
constexpr CrossBeam kCrossLap1[] = {
    {"CROSSRED", "SLASERR", 0, 0, 224, -2, 90, 71},
    {"CROSSBLUE", "SLASERB", 5, 0, -26, 240, 0, 85},
};
constexpr CrossBeam kCrossLap2[] = {
    {"CROSSRED", "SLASERR", 0, 0, 224, -2, 90, 71},
    {"CROSSBLUE", "SLASERB", 5, 1, 224, -2, 90, 71},
    {"CROSSBLUE", "SLASERB", 5, 0, -26, 240, 0, 85},
    {"CROSSRED", "SLASERR", 0, 1, -26, 240, 0, 85},
};

// Shot-proof for 180 frames; lays its cross beams at 120 and from 180 on fires a spread every 5 frames
// that starts turning at 360.
void interceptor(BossManager& b, const PhaseDef&) {
    b.spriteMode = 6;
    b.invulnerable = b.phaseFrame < 180;
    const bool two = lap2();
    const int t = b.phaseFrame;
    if (t == 120) {
        soundManager.playSe<"SLASER">();
        for (const CrossBeam& c :
             perLap(two, std::span<const CrossBeam>(kCrossLap1), std::span<const CrossBeam>(kCrossLap2)))
            shotManager.addLaser(stage::ThinLine{.image = pictureManager.getHandle(c.image),
                                                 .colour = c.colour,
                                                 .intParam = c.intParam,
                                                 .segmentCount = c.segments,
                                                 .headX = c.x,
                                                 .headY = c.y,
                                                 .angle = c.angle,
                                                 .kind = c.kind});
    }
    if (t == 180) b.work[0] = aimDegrees(b) - perLap(two, 90, 60);
    if (t >= 180 && t % 5 == 0) {
        for (int k = 0; k <= 10; k += 5) {
            const double base = b.work[0] - 5 + k + b.work[2];
            auto spread = [&b](auto& p) {
                p.image = pictureManager.handle<"TYUUDANW">();
                p.colour = 9;
                p.spinSprite = true;
                p.spinSpeed = 150;
                p.x = b.x;
                p.y = b.y;
                p.speed = 6;
                p.fadeFrames = 5.0;
                p.hitRadius = 5;
                p.grazeRadius = 7.5;
                p.scale = 0.0;
            };
            if (!two) {
                for (double turn : {0.0, 180.0}) {
                    BulletParams p;
                    spread(p);
                    p.angle = base + turn;
                    shotManager.addBullet(p);
                }
            } else {
                BulletFanParams f;
                spread(f);
                f.count = 3;
                f.angleStep = 120;
                f.angle = base;
                shotManager.addBulletFan(f);
            }
        }
        if (t >= 360) b.work[2] += perLap(two, 2.25, 3.0);
    }
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 5: falling curtains of pulsing bullets.

struct CurtainRule {
    double rowStep, rowLimit;
    int range;
    double columnStep;
    int columns;
    int delayStep;
    double topRow;
    double acceleration;
    int wanderFrom;
    double wanderSpeed;
    int loopEnd, loopTo;
};
constexpr CurtainRule kCurtainLap1{56, 464, 42, 41.6, 11, 30, -40, 0.05, 240, 1.5, 285, 45};
constexpr CurtainRule kCurtainLap2{32, 656, 15, 15, 31, 15, -16, 0.08, 330, 0.5, 375, 240};

void curtainBullet(const CurtainRule& r, double x, double y, int delay) {
    BulletParams p = shot("SYOUDANLB", 4, x, y);
    p.kind = "WAVE";
    p.uncancellable = true;
    p.spinSprite = true;
    p.spinSpeed = 150;
    p.killOffscreen = false;
    p.intParam = delay;
    p.speed = 0;
    p.speedLimit = 1.5;
    p.angle = 90;
    p.fadeFrames = 30.0;
    p.acceleration = r.acceleration;
    p.hitRadius = 3.5;
    p.grazeRadius = 5.25;
    shotManager.addBullet(p);
}

void curtains(BossManager& b, const PhaseDef&) {
    const CurtainRule& r = perLapRef(kCurtainLap1, kCurtainLap2);
    if (b.phaseFrame == 120 && b.work[4] == 0) {
        soundManager.playSe<"BELL">();
        for (int row = 0; 16 + r.rowStep * row < r.rowLimit; ++row) {
            const double y = 16 + r.rowStep * row;
            b.work[0] = randomInt(r.range);
            for (int c = 0; c < r.columns; ++c) {
                const double x = b.work[0] + r.columnStep * c;
                const double dx = x - playerManager.getX();
                const double dy = y - playerManager.getY();
                // Nothing appears on top of the player.
                if (dx * dx + dy * dy <= 1024) continue;
                curtainBullet(r, x, y, 150 + r.delayStep * row);
            }
        }
    }
    if (b.phaseFrame == 240) {
        b.work[0] = randomInt(r.range);
        for (int c = 0; c < r.columns; ++c) curtainBullet(r, b.work[0] + r.columnStep * c, r.topRow, 0);
    }
    b.phaseFrame += 1;
    if (b.phaseFrame >= r.wanderFrom) b.wanderTowardPlayer(r.wanderSpeed, 45);
    // The next top row waits until the wander move is over.
    if (b.phaseFrame >= r.loopEnd && !b.moving) {
        b.phaseFrame = r.loopTo;
        b.work[4] = 1;
    }
}

void curtainsStart(BossManager& b, const PhaseDef&) {
    b.work[4] = 0;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 4: triple fans that widen, under the first flood.

void wideningFans(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    double* w = b.work;
    const int t = b.phaseFrame;
    if (t == 119) flood("FLOODSP1");
    if (t == 240) stage::longCharge<"CONL">(b);
    if (t == 300) w[0] = aimDegrees(b);
    if (t >= 300 && t <= 420 && t % perLap(two, 10, 3) == 0) {
        soundManager.playSe<"SHOT">();
        const int g = perLap(two, 10, 5);
        const double drift = perLap(two, 5, w[5]);
        for (int s = 0; s <= 240; s += 120) {
            BulletFanParams f = fan("DANGANLB", 4, b.x, b.y, KitTruncate(2 * w[3] + 1), g);
            f.speed = 3;
            f.angle = w[0] - g * w[3] + s + drift * w[4];
            f.fadeFrames = 5.0;
            f.hitRadius = 3;
            f.grazeRadius = 4.5;
            shotManager.addBulletFan(f);
        }
        if (!two) {
            w[2] += 1;
            w[3] += 1;
            if (KitTruncate(w[2]) % 7 == 0) w[4] += 1;
        } else {
            w[2] += 1;
            if (KitTruncate(w[2]) % 3 == 0) w[3] += 1;
            if (KitTruncate(w[2]) % 10 == 0) w[4] += 1.25;
        }
    }
    b.phaseFrame += 1;
    if (b.phaseFrame > 420) {
        b.phaseFrame = 120;
        w[2] = w[3] = w[4] = 0;
        if (two) {
            // The drift turns the other way every cycle.
            w[6] = w[6] == 0 ? 1 : 0;
            w[5] = w[6] == 0 ? 1.25 : -1.25;
        }
    }
}

void wideningFansStart(BossManager& b, const PhaseDef&) {
    if (!lap2()) return;
    b.work[6] = 0;
    b.work[5] = 1.25;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 3: expanding rings that pulse.

void pulsingRings(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    if (b.phaseFrame >= 120) {
        if (KitTruncate(b.work[1]) % perLap(two, 100, 40) == 0) {
            b.work[0] = randomInt(360);
            BulletRingParams r;
            r.kind = "WAVE2";
            r.uncancellable = true;
            r.image = pictureManager.handle<"SYOUDANB">();
            r.colour = 5;
            r.spinSprite = true;
            r.spinSpeed = 150;
            r.count = perLap(two, 36, 60);
            r.angleStep = perLap(two, 10, 6);
            r.x = b.x;
            r.y = b.y;
            r.speed = 0;
            r.speedLimit = 1.5;
            r.angle = b.work[0];
            r.fadeFrames = 30.0;
            r.acceleration = perLap(two, 0.05, 0.08);
            r.hitRadius = 3.5;
            r.grazeRadius = 5.25;
            r.scale = 0.0;
            r.spawnAngle = b.work[0];
            r.spawnRadius = 0;
            shotManager.addBulletRing(r);
        }
        b.work[1] += 1;
    }
    b.phaseFrame += 1;
}

void pulsingRingsStart(BossManager& b, const PhaseDef&) {
    b.work[1] = 0;
    b.spriteMode = 0;
}

// ---------------------------------------------------------------------------------------------------------
// Phases 2 and 99: the boss guards the water above it.

// From attack frame 120: with the player above the line 64 pixels below the boss, the boss's body covers
// 100 pixels and takes no damage (its flood eats the shots too); below it, the boss can be hurt.
void diveGuard(BossManager& b) {
    if (b.phaseFrame < 120) return;
    if (playerManager.getY() < b.y + 64) {
        b.bodyRadius = 100;
        b.invulnerable = true;
    } else {
        b.bodyRadius = 25;
        b.invulnerable = false;
    }
}

// A bubble rising from below at a random angle and speed; three draws in a fixed order.
void risingBubble(const char* kind, const char* image, int colour, int speedRange, double speedBase,
                  double y) {
    const int a = randomInt(90);
    const int v = randomInt(speedRange);
    const int r = randomInt(368);
    BulletParams p = shot(image, colour, 40 + r, y);
    p.kind = kind;
    p.additive = true;
    p.animated = true;
    p.killOffscreen = false;
    p.speed = speedBase + v / 10.0;
    p.angle = 225 + a;
    p.fadeFrames = 0.0;
    p.hitRadius = 3.5;
    p.grazeRadius = 5.25;
    shotManager.addBullet(p);
}

void dockDive(BossManager& b, const PhaseDef&) {
    const int t = b.phaseFrame;
    if (t == 120) {
        b.invulnerable = false;
        flood("FLOODSP2");
    }
    diveGuard(b);
    if (t >= 240 && t % 15 == 0) {
        const int n = perLap(1, 2);
        for (int i = 0; i < n; ++i) risingBubble("KIHOUDAN", "KOUDANLB", 4, 10, 1, 494);
    }
    b.phaseFrame += 1;
}

void dockDiveStart(BossManager& b, const PhaseDef&) {
    b.work[2] = 0;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 1: big bubbles winding out from the centre with air bubbles circling the other way, then aimed fans.

void airTable(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    double* w = b.work;
    b.invulnerable = false;
    const int t = b.phaseFrame;
    if (t == 120) flood("FLOODSP3");
    if (t == 240) {
        const int bubble = pictureManager.handle<"BABBLE">();
        for (int k = 0; k <= 270; k += 90) {
            const double start = radiansOfFloat(static_cast<float>(k));
            effectManager.addEffect(bubble, 7, 0, 224.0, 240.0, "BUBBLE2", start);
        }
        BulletFanParams f = fan("OODAMAPI", 8, b.x, b.y, perLap(two, 2, 4), perLap(two, 180, 90));
        f.kind = "BIGKIHOU";
        f.uncancellable = true;
        f.additive = true;
        f.spinSprite = true;
        f.spinSpeed = 150;
        f.scaled = true;
        f.scale = 2.0;
        f.speed = 0;
        f.angle = 90;
        f.fadeFrames = 0.0;
        f.hitRadius = 15;
        f.grazeRadius = 22.5;
        shotManager.addBulletFan(f);
    }
    if (t == 360) stage::longCharge<"CONL">(b);
    if (t >= 420 && t <= 540 && t % perLap(two, 10, 3) == 0) {
        soundManager.playSe<"SHOT">();
        const int fans = perLap(two, 1, 3);
        for (int i = 0; i < fans; ++i) {
            const double first = perLap(two, aimDegrees(b) - 2 * w[3], aimDegrees(b) - 2.5 * w[3] + 120 * i);
            BulletFanParams g =
                fan("DANGANB", 5, b.x, b.y, KitTruncate(perLap(two, w[3] + 1, 2 * w[3] + 1)), 2);
            g.speed = 3;
            g.angle = first;
            g.fadeFrames = 5.0;
            g.hitRadius = 3;
            g.grazeRadius = 4.5;
            shotManager.addBulletFan(g);
        }
        w[2] += 1;
        if (!two) {
            w[3] += 1;
        } else if (KitTruncate(w[2]) % 5 == 0) {
            w[3] += 1;
        }
    }
    b.phaseFrame += 1;
    if (b.phaseFrame >= 600) {
        b.phaseFrame = 360;
        w[2] = w[3] = 0;
    }
}

void airTableStart(BossManager& b, const PhaseDef&) {
    b.work[1] = b.work[2] = b.work[3] = 0;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 99: the boss sinks far below the field, and holding the player below the middle line scrolls the
// field down with it.

void scrollBullets(double dy) {
    for (int i = 0; i < shotManager.liveBullets; ++i) shotManager.bullet(i).y += dy;
}

void deepSnorkel(BossManager& b, const PhaseDef&) {
    const int t = b.phaseFrame;
    double& depth = b.work[kDepthWork];
    if (t == 120) {
        b.invulnerable = false;
        flood("FLOODSP2OD");
    }
    diveGuard(b);
    if (t == 150) {
        for (int x = 32; x <= 424; x += 8) {
            for (int y = 480; y <= 520; y += 8) {
                BulletParams p = shot("KOUDANB", 5, x, y);
                p.kind = "KIHOUDANOD";
                p.additive = true;
                p.animated = true;
                p.killOffscreen = false;
                p.speed = 1.5;
                p.angle = 270;
                p.fadeFrames = 0.0;
                p.hitRadius = 3.5;
                p.grazeRadius = 5.25;
                shotManager.addBullet(p);
            }
        }
    }
    if (t > 150 && t <= 300) b.moveTo(224, 1360, 150);
    if (t >= 300) {
        const double py = playerManager.getY();
        if (depth < 1060 && py > 240) {
            depth += py - 240;
            scrollBullets(240 - py);
            playerManager.setY(240);
            if (depth > 1060) depth = 1060;
        }
        const double py2 = playerManager.getY();
        if (depth > 0 && py2 < 240) {
            depth -= 240 - py2;
            scrollBullets(240 - py2);
            playerManager.setY(240);
            if (depth < 0) depth = 0;
        }
        b.setY(KitTruncate(1360 - depth));
    }
    if (t >= 300 && t % 7 == 0) {
        for (int i = 0; i < 2; ++i) risingBubble("KIHOUDANOD", "KOUDANDB", 6, 15, 1.5, 1521);
    }
    b.phaseFrame += 1;
}

void deepSnorkelStart(BossManager& b, const PhaseDef&) {
    b.work[2] = b.work[3] = 0;
}

// ---------------------------------------------------------------------------------------------------------
// The phase table. The mid-bosses explode and every phase but the overdrive card ends as soon as its seconds
// are out (not on the second's last frame).

using stage::EndTest;
constexpr EndTest kAtZero = EndTest::AnySecondsOut;

constexpr stage::CutIn kPortrait{.key = "KALVOPIC"};
constexpr stage::CutIn kOverdrivePortrait{.file = kOverdriveCutIn};
// The mid-bosses slide in from (224, 0) in 45 frames and keep their pose through the attack.
constexpr stage::Counted kMidBossIntro{
    .frames = 45, .move = {224, 240, 45}, .place = {224, 0}, .beat = &midBossPose};
constexpr stage::Drops kDevazuzuDrops{
    .scatter = {30, 90, 179, 195}, .items = {{ItemConnect, 224, 180}}, .itemCount = 1};
constexpr stage::Drops kInterceptorDrops{
    .scatter = {40, 120, 164, 180}, .items = {{ItemLife, 224, 210}, {ItemConnect, 224, 150}}, .itemCount = 2};
constexpr stage::Counted kFirstIntro{.frames = 90, .waitsForTalk = true};
constexpr stage::Counted kRingIntro{.frames = 90, .move = {224, 240, 90}};
// The dive cards stay untouchable until attack frame 120; lap 1's moves the boss in only in practice, lap 2's
// is the untouchable card entry to (224, 300).
constexpr stage::Tested kDiveIntroLap1{.frames = 180,
                                       .move = {.x = 224, .y = 240, .frames = 180, .practiceOnly = true},
                                       .staysInvulnerable = true};
// The last card waits 180 frames undeclared, its bar full at 750 and its clock at 70, then declares and
// attacks 120 frames later; lap 1 moves the boss in only in practice.
constexpr stage::Wait kAirTableWait{.frames = 180, .hp = 750, .stepsNextFrame = true};
constexpr stage::Waiting kAirTableIntroLap1{
    .frames = 120, .move = {.x = 224, .y = 240, .frames = 180, .practiceOnly = true}, .wait = kAirTableWait};
constexpr stage::Waiting kAirTableIntroLap2{
    .frames = 120, .move = {.x = 224, .y = 240, .frames = 180}, .wait = kAirTableWait};

// A mid-boss: its one phase, with no cue, ends in its explosion and its drops.
constexpr stage::Row kMidBoss{.phase = 1,
                              .bar = stage::kMidBossBar,
                              .intro = kMidBossIntro,
                              .cue = stage::kNoCue,
                              .endTest = kAtZero,
                              .end = &stage::endExplosion};
constexpr stage::Row kNonSpell{
    .hp = 950, .cue = stage::kNonSpellCue, .endTest = kAtZero, .end = &stage::endNonSpell};
// A card: its own bar in spell practice.
constexpr stage::Row kCard{
    .bar = stage::kCardBarInPractice, .cutIn = kPortrait, .endTest = kAtZero, .end = &stage::endCard};

// clang-format off
constexpr PhaseDef kPhases[] = {
    // Lap 1.
    stage::row(kMidBoss, {.kind = "MIDDLE1", .hp = 700, .seconds = 40, .start = &stage::randomDirection,
                          .attack = &devazuzu, .drops = kDevazuzuDrops}),
    stage::row(kMidBoss, {.kind = "MIDDLE2", .hp = 700, .seconds = 80, .start = &interceptorStart,
                          .attack = &interceptor, .drops = kInterceptorDrops}),
    stage::row(kNonSpell, {.phase = 5, .seconds = 80, .intro = kFirstIntro, .start = &curtainsStart,
                           .attack = &curtains}),
    stage::row(kCard, {.phase = 4, .hp = 950, .seconds = 80, .bonus = 2000000,
                       .name = "緊急「エンジンルーム・イナデーション」", .record = 22,
                       .intro = stage::cardEntry(136), .start = &wideningFansStart, .cue = stage::kCardCue,
                       .attack = &wideningFans}),
    stage::row(kNonSpell, {.phase = 3, .seconds = 80, .bonus = stage::kBonusUnchanged, .radii = {45.0, 25.0},
                           .intro = kRingIntro, .start = &pulsingRingsStart, .attack = &pulsingRings}),
    stage::row(kCard, {.phase = 2, .hp = 600, .seconds = 80, .bonus = 2200000,
                       .name = "泳符「船渠への素潜り」", .record = 23, .intro = kDiveIntroLap1,
                       .start = &dockDiveStart, .cue = stage::cardCue(4), .attack = &dockDive}),
    stage::row(kCard, {.phase = 1, .hp = 1000, .seconds = 70, .bonus = 2750000,
                       .bar = {BarRule::None, stage::kCardBar, 2}, .name = "新技術「河童のエアーテーブル」",
                       .record = 24, .intro = kAirTableIntroLap1, .start = &airTableStart,
                       .cue = stage::kCardCue, .attack = &airTable, .end = &stage::endLastCard}),
    // Lap 2.
    stage::row(kMidBoss, {.lap2 = true, .kind = "MIDDLE1", .hp = 700, .seconds = 40,
                          .start = &stage::randomDirection, .attack = &devazuzu, .drops = kDevazuzuDrops}),
    stage::row(kMidBoss, {.lap2 = true, .kind = "MIDDLE2", .hp = 500, .seconds = 80,
                          .start = &interceptorStart, .attack = &interceptor, .drops = kInterceptorDrops}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 5, .seconds = 80, .intro = kFirstIntro,
                           .start = &curtainsStart, .attack = &curtains}),
    stage::row(kCard, {.lap2 = true, .phase = 4, .hp = 950, .seconds = 80, .bonus = 3000000,
                       .name = "覆水「機関室完全水没」", .record = 25, .intro = stage::cardEntry(136),
                       .start = &wideningFansStart, .cue = stage::kCardCue, .attack = &wideningFans}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 3, .seconds = 40, .bonus = stage::kBonusUnchanged,
                           .radii = {45.0, 25.0}, .intro = kRingIntro, .start = &pulsingRingsStart,
                           .attack = &pulsingRings}),
    stage::row(kCard, {.lap2 = true, .phase = 2, .hp = 750, .seconds = 80, .bonus = 3200000,
                       .name = "泳符「船渠への素潜り」", .record = 26,
                       .intro = stage::cardEntryStaysInvulnerable(300), .start = &dockDiveStart,
                       .cue = stage::cardCue(4), .attack = &dockDive}),
    stage::row(kCard, {.lap2 = true, .phase = 1, .hp = 1000, .seconds = 70, .bonus = 3750000,
                       .bar = {BarRule::None, stage::kCardBar, 2}, .name = "水符「サブマージエイディング」",
                       .record = 27, .intro = kAirTableIntroLap2, .start = &airTableStart,
                       .cue = stage::kCardCue, .attack = &airTable, .end = &stage::endLastCard}),
    // The overdrive card (spell practice only) stays untouchable until attack frame 120 and ends on the
    // second's last frame, as every other stage's cards.
    stage::row(kCard, {.lap2 = true, .phase = 99, .hp = 825, .seconds = 99, .bonus = 9999999999LL,
                       .bar = stage::kCardBarAlways, .name = "「命懸けディープシュノーケリング」",
                       .record = 150, .cutIn = kOverdrivePortrait,
                       .intro = stage::cardEntryStaysInvulnerable(300),
                       .start = &deepSnorkelStart, .cue = stage::cardCue(4), .attack = &deepSnorkel,
                       .endTest = EndTest::HpOrTimeOut, .end = &stage::endOverdrive}),
};
// clang-format on

}  // namespace

std::span<const PhaseDef> phaseTable() {
    return kPhases;
}

void bossBattle(BossManager& b) {
    stage::runBossBattle(b, kPhases);
}

}  // namespace stage05
