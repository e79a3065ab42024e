// The Harrowe sisters. Both share the one boss record and take turns: Hesk fights the first non-spell and
// the first card, Quillet the second of each, both together the last card and the overdrive card. Between
// the turns the battle swaps the sprite and the display name, puts the player back at the start point and
// changes the slow-movement rule. Every random draw below is its own statement, in the order of play.
#include "core/boss.h"

#include <cmath>

#include "core/anglemath.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/laser.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "core/talk.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/laser_presets.h"
#include "stages/stage03/stage03.h"

namespace stage03 {

using stage::PhaseDef;

namespace {

// ---------------------------------------------------------------------------------------------------------
// Pattern values by lap.

struct HeskRings {
    int r0, r1, every, count, step;
    double speed, turn;
    int pairsEnd;
    double pairSpeed, pairLimit;
};
constexpr HeskRings kHeskRingsLap1{180, 240, 10, 8, 45, 1.0, 2.0, 360, 6.0, 2.0};
constexpr HeskRings kHeskRingsLap2{180, 300, 5, 20, 18, 1.25, 1.5, 420, 8.0, 3.5};

struct HeskBeams {
    int columns, columnGap, rays, rayStep;
    double raySpeed;
    int raySegments, rayStrip;
};
constexpr HeskBeams kHeskBeamsLap1{10, 48, 12, 30, 3.5, 40, 20};
constexpr HeskBeams kHeskBeamsLap2{21, 25, 40, 9, 6.0, 20, 16};

struct QuilletFans {
    double minInterval;
    int wedgeGap, wedgeRows;
    double speed, speedDrop;
    int grains, grainStep;
    double intervalDrop, startInterval;
};
constexpr QuilletFans kQuilletFansLap1{60.0, 180, 5, 2.0, 0.25, 8, 45, 6.0, 120.0};
constexpr QuilletFans kQuilletFansLap2{10.0, 120, 8, 4.0, 0.3, 16, 22, 3.3333, 60.0};

// ---------------------------------------------------------------------------------------------------------
// Small steps.

void screenFade(const char* key, double frames) {
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, key, frames);
}

void playerToStart() {
    playerManager.setX(kPlayerStartX);
    playerManager.setY(kPlayerStartY);
}

// The boss battle's bullet (fan) at the boss: "NORMAL" with everything at rest; each pattern sets what it
// changes.
template <class P>
P atBoss(const char* image, int colour, double hit, double graze) {
    P p;
    copyBulletFields(p, stage::bulletOf(image));
    p.colour = colour;
    p.hitRadius = hit;
    p.grazeRadius = graze;
    p.spinSprite = false;
    p.spinSpeed = 0;
    p.x = bossManager.x;
    p.y = bossManager.y;
    return p;
}
BulletParams bossShot(const char* image, int colour, double hit, double graze) {
    return atBoss<BulletParams>(image, colour, hit, graze);
}
BulletFanParams bossFan(const char* image, int colour, double hit, double graze) {
    return atBoss<BulletFanParams>(image, colour, hit, graze);
}

// ---------------------------------------------------------------------------------------------------------
// Intros.

// Hesk steps in: on the 120th intro frame she stands at (224, 136) and slow movement is barred.
void heskEntry(BossManager& b, const PhaseDef&) {
    if (b.phaseFrame != 120) return;
    b.x = 224.0;
    b.y = 136.0;
    playerManager.setNoSlow(true);
    playerToStart();
    b.image = pictureManager.handle<"HESKDOT">();
    b.setDisplayName("Harrowe Hesk");
}
void heskStart(BossManager& b, const PhaseDef&) {
    b.work[0] = 0.0;
    b.work[1] = randomInt(360);
    b.work[2] = b.work[3] = 0.0;
}

// Quillet takes over behind a fade: slow movement allowed again, and forced.
void quilletEntry(BossManager& b, const PhaseDef&) {
    if (b.phaseFrame == 31) screenFade("FADEOUT", 120.0);
    if (b.phaseFrame == 151) {
        screenFade("FADEIN", 120.0);
        b.x = 224.0;
        b.y = 166.0;
        playerManager.setNoSlow(false);
        playerManager.setForceSlow(true);
        playerToStart();
        b.image = pictureManager.handle<"QUILLETDOT">();
        b.setDisplayName("Harrowe Quillet");
    }
}
void quilletStart(BossManager& b, const PhaseDef& p) {
    b.work[0] = randomInt(360);
    b.work[1] = perLapRef(p.lap2, kQuilletFansLap1, kQuilletFansLap2).startInterval;
    b.work[2] = 0.0;
}

void heskCardStart(BossManager& b, const PhaseDef&) {
    b.work[0] = randomInt(360);
    b.work[2] = randomInt(30);
}

// The joint intros, before the late declaration: the screen fades, both sisters appear, and the forced slow
// movement ends.
struct JointFades {
    int fadeOut, fadeIn;
    double fadeFrames;
};
void jointEntry(BossManager& b, const JointFades& j) {
    const int f = b.phaseFrame;
    if (f == j.fadeOut) screenFade("FADEOUT", j.fadeFrames);
    if (f == j.fadeIn) {
        screenFade("FADEIN", j.fadeFrames);
        b.x = 224.0;
        b.y = 196.0;
        playerManager.setForceSlow(false);
        playerToStart();
        effectManager.addEffect(pictureManager.handle<"HESKDOT">(), 3, 0, 224.0, 116.0, "HARROWE2", 0.0);
        playerShotManager.clear();
        b.setDisplayName("Harrowe sisters");
    }
}
void sistersEntry(BossManager& b, const PhaseDef&) {
    jointEntry(b, {31, 151, 120.0});
}
void overdriveEntry(BossManager& b, const PhaseDef&) {
    jointEntry(b, {0, 60, 60.0});
}
void jointStart(BossManager& b, const PhaseDef&) {
    b.work[1] = b.work[2] = 0.0;
}

// ---------------------------------------------------------------------------------------------------------
// Attacks.

// Hesk's non-spell: turning rings, then pairs of decelerating aimed shots from two spiralling points.
void heskRings(BossManager& b, const PhaseDef& phase) {
    const bool lap2 = phase.lap2;
    const HeskRings& k = perLapRef(lap2, kHeskRingsLap1, kHeskRingsLap2);
    double* w = b.work;
    int t = b.phaseFrame;
    if (t >= k.r0 && t < k.r1 && t % k.every == 0) {
        soundManager.playSe<"SHOT">();
        BulletFanParams p = bossFan("WAKUDANB", 5, 3.5, 5.25);
        p.count = k.count;
        p.angle = w[0] + w[1];
        p.angleStep = k.step;
        p.speed = k.speed;
        p.fadeFrames = 10.0;
        p.spinSprite = true;
        p.spinSpeed = 150;
        shotManager.addBulletFan(p);
        if (w[2] == 0.0)
            w[0] += k.turn;
        else
            w[0] -= k.turn;
    }
    if (t == 270) b.spriteMode = 3;
    if (t >= 300 && t < k.pairsEnd) {
        soundManager.playSe<"SHOT">();
        for (int side = 0; side < 2; ++side) {
            const double a = side == 0 ? 8.0 * w[3] : 8.0 * w[3] + 180.0;
            const double r = 10.0 + 1.5 * w[3];
            w[4] = b.x + r * std::cos(radians(a));
            w[5] = b.y + r * std::sin(radians(a));
            BulletParams p = bossShot("KOMEDANR", 0, 3.0, 4.5);
            p.x = w[4];
            p.y = w[5];
            p.angle = stage::aimDegrees(w[4], w[5]);
            p.speed = k.pairSpeed;
            p.speedLimit = k.pairLimit;
            p.acceleration = -0.25;
            p.fadeFrames = 5.0;
            if (side == 1) p.brightR = p.brightG = p.brightB = 192;
            shotManager.addBullet(p);
        }
        w[3] += 1.0;
    }
    t += 1;
    b.phaseFrame = t;
    if (t >= 390) b.wanderTowardPlayer(1.5, 45);
    if (t >= 425 && !b.moving) {
        b.phaseFrame = 180;
        w[0] = 0.0;
        w[1] = randomInt(360);
        w[2] = w[2] == 0.0 ? 1.0 : 0.0;
        w[3] = 0.0;
    }
}

// Hesk's card: a curtain of falling beams, then a fan of beams stretching out from her.
void heskBeams(BossManager& b, const PhaseDef& phase) {
    const bool lap2 = phase.lap2;
    const HeskBeams& k = perLapRef(lap2, kHeskBeamsLap1, kHeskBeamsLap2);
    double* w = b.work;
    const int t = b.phaseFrame;
    if (t == 180) {
        soundManager.playSe<"BLASER">();
        for (int i = 0; i < k.columns; ++i) {
            shotManager.addLaser(stage::WideBeam{.image = pictureManager.handle<"BLASERR">(),
                                                 .segmentCount = 40,
                                                 .stacked = false,
                                                 .headX = w[2] + 32.0 + k.columnGap * i,
                                                 .speed = 6.0,
                                                 .speedLimit = 2.0,
                                                 .angle = 270.0,
                                                 .acceleration = -0.075,
                                                 .kind = "TATE"});
        }
    }
    if (t == 240) {
        soundManager.playSe<"BLASER">();
        shotManager.addLaserFan(stage::WideBeamFan{.image = pictureManager.handle<"BLASERY">(),
                                                   .colour = 2,
                                                   .segmentCount = k.raySegments,
                                                   .stripWidth = k.rayStrip,
                                                   .count = k.rays,
                                                   .angleStep = k.rayStep,
                                                   .headX = b.x,
                                                   .headY = b.y,
                                                   .speed = k.raySpeed,
                                                   .angle = w[0],
                                                   .kind = "STRAIGHT"});
    }
    b.phaseFrame = t + 1;
    if (b.phaseFrame == 300) {
        b.phaseFrame = 0;
        b.attackCuePlayed = false;
        w[0] = randomInt(360);
        w[2] = randomInt(30);
    }
}

// Quillet's non-spell: wedges and a grain fan at a quickening rhythm; when the interval runs out she moves
// away from the player and starts over from a new angle.
void quilletFans(BossManager& b, const PhaseDef& phase) {
    const bool lap2 = phase.lap2;
    const QuilletFans& k = perLapRef(lap2, kQuilletFansLap1, kQuilletFansLap2);
    double* w = b.work;
    const int t = b.phaseFrame;
    if (t == 120) b.spriteMode = 3;
    // The interval is cut to a whole number before the test; the volleys of both laps depend on it.
    const int interval = static_cast<int>(w[1]);
    if (t >= 120 && interval != 0 && t % interval == 0 && w[1] >= k.minInterval && !b.moving) {
        soundManager.playSe<"SHOT">();
        for (int o = 0; o < 360; o += k.wedgeGap) {
            for (int i = 0; i < k.wedgeRows; ++i) {
                BulletFanParams p = bossFan("KOORIDANR", 0, 3.0, 4.5);
                p.count = 2;
                p.angle = w[0] - 5.0 * i + o + w[2];
                p.angleStep = 10 * i;
                p.speed = k.speed - k.speedDrop * i;
                p.fadeFrames = 10.0;
                shotManager.addBulletFan(p);
            }
        }
        BulletFanParams p = bossFan("TSUBUDANY", 2, 3.0, 4.5);
        p.count = k.grains;
        p.angle = w[0] + w[2];
        p.angleStep = k.grainStep;
        p.speed = 1.75;
        p.fadeFrames = 10.0;
        shotManager.addBulletFan(p);
        w[2] += 27.5;
        w[1] -= k.intervalDrop;
    }
    b.phaseFrame = t + 1;
    if (w[1] < k.minInterval) {
        b.wanderTowardPlayer(1.5, 45);
        if (!b.moving) {
            b.phaseFrame = 120;
            w[0] = randomInt(360);
            w[1] = k.startInterval;
            w[2] = 0.0;
        }
    }
}

// Quillet's card: leaves of three colours fall from the top edge.
void quilletLeaves(BossManager& b, const PhaseDef& phase) {
    const bool lap2 = phase.lap2;
    const int t = b.phaseFrame;
    const bool window =
        perLap(lap2, t > 180 && t < 210, (t > 180 && t < 270) || (t > 330 && t <= 600 && t % 3 == 0));
    if (window) {
        soundManager.playSe<"BELL">();
        struct Leaf {
            const char* image;
            int colour;
        };
        static constexpr Leaf kLeaves[3] = {{"KOMEDANR", 0}, {"KOMEDANY", 2}, {"KOMEDANO", 1}};
        for (const Leaf& leaf : kLeaves) {
            const int angle = randomInt(180);
            const int speed = randomInt(75);
            const int x = randomInt(384);
            const int blue = randomInt(31);
            const int green = randomInt(31);
            const int red = randomInt(31);
            BulletParams p = bossShot(leaf.image, leaf.colour, 3.0, 4.5);
            p.x = 32 + x;
            p.y = 14.0;
            p.angle = angle;
            p.speed = 0.5 + speed / 100.0;
            p.speedLimit = perLap(lap2, 4.0, 5.0);
            p.acceleration = 0.075;
            p.fadeFrames = 5.0;
            p.brightR = 224 + red;
            p.brightG = 224 + green;
            p.brightB = 224 + blue;
            p.kind = "FALL";
            shotManager.addBullet(p);
        }
    }
    b.phaseFrame = t + 1;
    if (b.phaseFrame > (perLap(lap2, 330, 630))) {
        b.phaseFrame = 0;
        b.attackCuePlayed = false;
    }
}

// A warning line from the point 80 pixels above the boss, harmless until its kind arms it.
void warningLine(BossManager& b, const char* kind, const char* image, int colour, double angle,
                 int turnSense) {
    shotManager.addLaser(stage::ThinLine{.image = pictureManager.getHandle(image),
                                         .colour = colour,
                                         .intParam = turnSense,
                                         .segmentCount = 64,
                                         .headX = b.x,
                                         .headY = b.y - 80.0,
                                         .angle = angle,
                                         .kind = kind});
}

// One pair of lines: the first angle drawn in the upper half-turn, the second past it.
void linePair(BossManager& b, const char* kind, const char* image, int colour, int turnSense) {
    const int first = randomInt(180);
    warningLine(b, kind, image, colour, first, turnSense);
    const int second = randomInt(360);
    warningLine(b, kind, image, colour, 180 + second, turnSense);
}

void ball(const char* image, int colour, double angle, double hit, double graze) {
    BulletParams p = bossShot(image, colour, hit, graze);
    p.angle = angle;
    p.speed = 0.0;
    p.speedLimit = 6.0;
    p.acceleration = 0.075;
    p.fadeFrames = 0.0;
    p.uncancellable = true;
    p.additive = true;
    p.spinSprite = true;
    p.spinSpeed = 150;
    p.scaled = true;
    p.scale = 1.0;
    p.kind = "BRAST";
    shotManager.addBullet(p);
}

// The sisters' card: bursts of warning lines every 240 frames, bursting balls every 180.
void sistersCard(BossManager& b, const PhaseDef& phase) {
    const bool lap2 = phase.lap2;
    const int t = b.phaseFrame;
    if (t > 60 && t % 240 == 0) {
        if (!lap2) {
            for (int g = 0; g < 4; ++g) linePair(b, "SET", "SLASERY", 2, 0);
        } else {
            for (int g = 0; g < 2; ++g) {
                linePair(b, "SETR", "SLASERY", 2, 0);
                linePair(b, "SETR", "SLASERY", 2, 1);
            }
        }
    }
    if (t >= 120) {
        if (t % 210 == 0)
            b.spriteMode = 0;
        else if (t % 150 == 0)
            b.spriteMode = 3;
        if (t % 180 == 0) {
            soundManager.playSe<"BBREAK">();
            if (!lap2) {
                ball("OODAMAR", 0, stage::aimDegrees(b.x, b.y), 15.0, 22.5);
            } else {
                for (int k = -1; k <= 1; ++k)
                    ball("OODAMAR", 0, stage::aimDegrees(b.x, b.y) + 60.0 * k, 15.0, 22.5);
            }
        }
    }
    b.phaseFrame = t + 1;
}

// The overdrive card: twelve warning lines every 240 frames; from t = 220 two windows of nine balls that
// sweep across the aim, first from its left, then from its right.
void overdriveCard(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    const int t = b.phaseFrame;
    if (t > 60 && t % 240 == 0) {
        for (int g = 0; g < 6; ++g) linePair(b, "SET", "SLASERO", 1, 0);
    }
    if (t >= 220) {
        b.invulnerable = false;
        const int u = t % 220;
        if (u == 0) b.spriteMode = 3;
        if (u == 160) b.spriteMode = 0;
        const auto window = [&](const char* image, int colour, double base, double sense) {
            if (static_cast<int>(w[0]) % 5 == 0) {
                soundManager.playSe<"BBREAK">();
                ball(image, colour, stage::aimDegrees(b.x, b.y) + base + sense * 27.0 * w[1], 11.25, 16.875);
                w[1] += 1.0;
            }
            w[0] += 1.0;
        };
        if (u >= 30 && u <= 70) window("OODAMAO", 1, 45.0, -1.0);
        if (u == 80) w[0] = w[1] = 0.0;
        if (u >= 90 && u <= 130) window("OODAMAY", 2, -45.0, 1.0);
        if (u == 140) w[0] = w[1] = 0.0;
    }
    b.phaseFrame = t + 1;
}

// ---------------------------------------------------------------------------------------------------------
// Phases.

using stage::cardCue;
using stage::CutIn;
using stage::kBonusUnchanged;
using stage::kNoCue;
using stage::kNonSpellCue;

// The sisters' intros hold the timer while the boss is not there yet.
constexpr stage::Counted kHeskIntro{
    .frames = 240, .waitsForTalk = true, .holdsTimer = true, .beat = &heskEntry};
constexpr stage::Counted kQuilletIntro{.frames = 271, .holdsTimer = true, .beat = &quilletEntry};
// The joint cards: the timer and a full bar of 750 held while the screen fades, then the declaration with the
// cut-in of both sisters and 119 frames before the attack.
constexpr stage::Waiting kSistersIntro{
    .frames = 120, .wait = {.frames = 300, .hp = 750}, .beat = &sistersEntry};
// The overdrive stays untouchable until t = 220.
constexpr stage::Waiting kOverdriveIntro{
    .frames = 120, .staysInvulnerable = true, .wait = {.frames = 120, .hp = 750}, .beat = &overdriveEntry};
constexpr CutIn kHesk{.key = "HESKPIC"};
constexpr CutIn kQuillet{.key = "QUILLETPIC"};
constexpr CutIn kSisters{.key = "HESKPIC", .partnerKey = "QUILLETPIC"};
// The overdrive's own pictures (the partner's loaded first).
constexpr CutIn kSistersOverdrive{.file = "GameData/img/enemy/boss/char/hesk04.png",
                                  .partnerFile = "GameData/img/enemy/boss/char/quillet02.png"};

constexpr stage::Row kNonSpell{.seconds = 40, .cue = kNonSpellCue, .end = &stage::endNonSpell};
// A solo card: 70 seconds, its own bar in spell practice, declared on the first frame and 180 frames to
// (224, 136).
constexpr stage::Row kCard{.seconds = 70,
                           .bar = stage::kCardBarInPractice,
                           .intro = stage::cardEntry(136),
                           .cue = cardCue(4),
                           .end = &stage::endCard};
// The joint last card of each lap: 900 points in 70 seconds, its own bar, no cue.
constexpr stage::Row kSistersCard{.hp = 900,
                                  .seconds = 70,
                                  .bar = stage::kCardBarAlways,
                                  .cutIn = kSisters,
                                  .intro = kSistersIntro,
                                  .start = &jointStart,
                                  .cue = kNoCue,
                                  .attack = &sistersCard,
                                  .end = &stage::endLastCard};

// clang-format off
constexpr PhaseDef kPhases[] = {
    // Lap 1.
    stage::row(kNonSpell, {.phase = 5, .hp = 450, .intro = kHeskIntro, .start = &heskStart,
                           .attack = &heskRings}),
    stage::row(kCard, {.phase = 4, .hp = 450, .bonus = 1500000, .name = "穣符「忘れられたCorvenna」",
                       .record = 10, .cutIn = kHesk, .start = &heskCardStart, .attack = &heskBeams}),
    stage::row(kNonSpell, {.phase = 3, .hp = 1100, .bonus = kBonusUnchanged, .intro = kQuilletIntro,
                           .start = &quilletStart, .attack = &quilletFans}),
    stage::row(kCard, {.phase = 2, .hp = 1000, .bonus = 1500000, .name = "落葉「紅時雨」", .record = 11,
                       .cutIn = kQuillet, .attack = &quilletLeaves}),
    stage::row(kSistersCard, {.phase = 1, .bonus = 2000000, .name = "「Pallidorの祭り」", .record = 12}),
    // Lap 2.
    stage::row(kNonSpell, {.lap2 = true, .phase = 5, .hp = 450, .intro = kHeskIntro, .start = &heskStart,
                           .attack = &heskRings}),
    stage::row(kCard, {.lap2 = true, .phase = 4, .hp = 450, .bonus = 2500000, .name = "豊穣「Corvenna降臨」",
                       .record = 13, .cutIn = kHesk, .start = &heskCardStart, .attack = &heskBeams}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 3, .hp = 900, .bonus = kBonusUnchanged,
                           .intro = kQuilletIntro, .start = &quilletStart, .attack = &quilletFans}),
    stage::row(kCard, {.lap2 = true, .phase = 2, .hp = 900, .bonus = 2500000,
                       .name = "紅符「フォーリンスコール」", .record = 14, .cutIn = kQuillet,
                       .attack = &quilletLeaves}),
    stage::row(kSistersCard, {.lap2 = true, .phase = 1, .bonus = 3000000, .name = "「Pallidorの聖寵」",
                              .record = 15}),
    stage::row(kCard, {.lap2 = true, .phase = 99, .hp = 1000, .seconds = 99, .bonus = 9999999999LL,
                       .bar = stage::kCardBarAlways, .name = "「オータムナルフューリー」", .record = 148,
                       .cutIn = kSistersOverdrive, .intro = kOverdriveIntro, .start = &jointStart,
                       .cue = kNoCue, .attack = &overdriveCard, .end = &stage::endOverdrive}),
};
// clang-format on

}  // namespace

std::span<const PhaseDef> phaseTable() {
    return kPhases;
}

void bossBattle(BossManager& b) {
    stage::runBossBattle(b, kPhases);
}

}  // namespace stage03
