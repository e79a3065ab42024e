// Hopsley Nubbi, the boss of stage type 4: the phase table of both laps and the overdrive card, the phase
// frame (fade intros that put the boss and the player back on their start points, card intros, the last
// card's long pre-intro) and the attack programs. Random draws stay one per statement in the order below:
// replays depend on it.
#include "core/boss.h"

#include <cmath>
#include <iterator>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "core/talk.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/laser_presets.h"
#include "stages/stage04/stage04.h"

namespace stage04 {

namespace {

using stage::PhaseDef;

void fade(const char* key) {
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, key, 120.0);
}

void putPlayerOnStart() {
    playerManager.setX(209.0);
    playerManager.setY(404.0);
}

// ---------------------------------------------------------------------------------------------------------
// Spawns.

// A hopping rabbit: leaves from its edge along `angle`.
void hopper(const char* image, double x, double y, double angle, int side) {
    BulletParams p;
    p.image = pictureManager.getHandle(image);
    p.colour = 9;
    p.intParam = side;
    p.animated = true;
    p.x = x;
    p.y = y;
    p.speed = 3.0;
    p.angle = angle;
    p.fadeFrames = 0.0;
    p.hitRadius = 5.0;
    p.grazeRadius = 7.5;
    p.scale = 0.0;
    p.kind = "JUMP";
    shotManager.addBullet(p);
}

// A bouncing ball at the boss: number 0 is ball A, anything else ball B.
void ball(const BossManager& b, const char* image, int colour, int number, double speedLimit, double angle) {
    BulletParams p;
    p.uncancellable = true;
    p.image = pictureManager.getHandle(image);
    p.colour = colour;
    p.additive = true;
    p.spinSprite = true;
    p.spinSpeed = 150;
    p.scaled = true;
    p.intParam = number;
    p.killOffscreen = false;
    p.x = b.x;
    p.y = b.y;
    p.speed = 0.0;
    p.speedLimit = speedLimit;
    p.angle = angle;
    p.fadeFrames = 15.0;
    p.acceleration = 0.025;
    p.hitRadius = 15.0;
    p.grazeRadius = 22.5;
    p.scale = 1.5;
    p.kind = "REFLECTLUNA";
    shotManager.addBullet(p);
}

struct RabbitRing {
    const char* image;
    int colour;
    int count;
    double spawnRadius;
    int orbit;
    double speedLimit;
    double angularVelocity;
    double ballSelector;  // 0.0 circles ball A, else ball B
};

// A ring of rabbits around the boss that then circles its ball at the orbit radius.
void rabbitRing(const BossManager& b, const RabbitRing& r) {
    BulletRingParams p;
    p.uncancellable = true;
    p.image = pictureManager.getHandle(r.image);
    p.colour = r.colour;
    p.additive = true;
    p.intParam = r.orbit;
    p.animated = true;
    p.killOffscreen = false;
    p.count = r.count;
    p.angleStep = 360 / r.count;
    p.x = b.x;
    p.y = b.y;
    p.speed = 0.0;
    p.speedLimit = r.speedLimit;
    p.angle = b.work[2];
    p.fadeFrames = 60.0;
    p.angularVelocity = r.angularVelocity;
    p.hitRadius = 5.0;
    p.grazeRadius = 7.5;
    p.scale = r.ballSelector;
    p.kind = "RABBIT";
    p.spawnAngle = b.work[2];
    p.spawnRadius = r.spawnRadius;
    shotManager.addBulletRing(p);
}

// ---------------------------------------------------------------------------------------------------------
// Non-spell 1: rabbits hopping in from the right (lap 2: from both sides).

// The intro: the screen comes back at its 120th frame with the boss and the player on their start points.
void firstEntry(BossManager& b, const PhaseDef&) {
    if (b.phaseFrame != 120) return;
    b.x = 224.0;
    b.y = 136.0;
    playerManager.setNoSlow(true);
    putPlayerOnStart();
    fade("FADEIN");
}

void firstNonSpell(BossManager& b, const PhaseDef&) {
    int& t = b.phaseFrame;
    if (!stageManager.lap2) {
        if (t >= 120 && t % 45 == 0) {
            const int r = randomInt(120);
            hopper("USAGIW", 432.0, 404 + r, 180.0, 1);
        }
        if (t >= 120 && t % 90 == 0) {
            const int r1 = randomInt(179);
            hopper("USAGIW", 432.0, 16 + r1, 180.0, 1);
            const int r2 = randomInt(179);
            hopper("USAGIW", 432.0, 195 + r2, 180.0, 1);
        }
    } else {
        if (t >= 120 && t % 20 == 0) {
            // The left lane draws 464, not 120: most of its rabbits start below the field and are removed at
            // once. Kept on purpose; the random stream of recorded plays depends on it.
            const int rl = randomInt(464);
            hopper("USAGIW2", 16.0, 404 + rl, 0.0, 0);
            const int rr = randomInt(120);
            hopper("USAGIW", 432.0, 404 + rr, 180.0, 1);
        }
        if (t >= 120 && t % 60 == 0) {
            const int r1 = randomInt(179);
            hopper("USAGIW2", 16.0, 16 + r1, 0.0, 0);
            const int r2 = randomInt(179);
            hopper("USAGIW2", 16.0, 195 + r2, 0.0, 0);
            const int r3 = randomInt(179);
            hopper("USAGIW", 432.0, 16 + r3, 180.0, 1);
            const int r4 = randomInt(179);
            hopper("USAGIW", 432.0, 195 + r4, 180.0, 1);
        }
    }
    t += 1;
    if (t >= 360) b.wanderTowardPlayer(1.5, 60);
    if (t >= 420 && !b.moving) t = 120;
}

// ---------------------------------------------------------------------------------------------------------
// Ball cards.

void ballStart(BossManager& b, const PhaseDef&) {
    b.work[2] = randomInt(360);
    b.work[3] = 0.0;
    b.work[4] = 0.0;
}

// Phase 4: a ball circled by rings of rabbits, made once per card.
void ballCard(BossManager& b, const PhaseDef&) {
    int& t = b.phaseFrame;
    if (t == 120) {
        soundManager.playSe<"BVUN">();
        if (!stageManager.lap2) {
            ball(b, "OODAMAY", 2, 0, 2.0, 292.5);
            for (int i = 0; i <= 180; i += 180) {
                BulletParams r;
                r.uncancellable = true;
                r.image = pictureManager.handle<"USAGIY">();
                r.colour = 2;
                r.additive = true;
                r.intParam = 48;
                r.animated = true;
                r.killOffscreen = false;
                const double a = (b.work[2] + i) * kDegToRad;
                r.x = b.x + 48.0 * std::cos(a);
                r.y = b.y + 48.0 * std::sin(a);
                r.speed = 0.0;
                r.speedLimit = 1.0;
                r.angle = b.work[2] + i;
                r.fadeFrames = 60.0;
                r.angularVelocity = 0.15;
                r.hitRadius = 5.0;
                r.grazeRadius = 7.5;
                r.scale = 0.0;
                r.kind = "RABBIT";
                shotManager.addBullet(r);
            }
            for (int j = 0; j <= 6; ++j) {
                const int c = 4 + j;
                const bool even = c % 2 == 0;
                rabbitRing(b, {even ? "USAGIW2" : "USAGIW", 9, c, 112.0 + 64 * j, 112 + 64 * j,
                               static_cast<double>(c - 2), even ? -0.15 : 0.15, 0.0});
            }
        } else {
            ball(b, "OODAMAY", 2, 0, 3.0, 247.5);
            rabbitRing(b, {"USAGIY", 2, 6, 48.0, 48, 1.0, 0.5, 0.0});
            for (int j = 0; j <= 9; ++j) {
                const int c = 8 + 2 * j;
                const bool even = j % 2 == 0;
                rabbitRing(b, {even ? "USAGIW2" : "USAGIW", 9, c, 112.0 + 64 * j, 112 + 64 * j,
                               static_cast<double>(j + 2), even ? -0.5 : 0.5, 0.0});
            }
        }
    }
    t += 1;
    if (t >= 360) b.wanderTowardPlayer(1.5, 60);
    if (t >= 480 && !b.moving) t = 121;  // the volley comes once per card
}

// ---------------------------------------------------------------------------------------------------------
// Non-spell 2: fans aimed at the player that bounce off the walls, in forced slow movement.

// The intro behind a fade: the boss and the player back on their start points, slow movement forced.
void secondEntry(BossManager& b, const PhaseDef&) {
    if (b.phaseFrame == 31) fade("FADEOUT");
    if (b.phaseFrame == 151) {
        fade("FADEIN");
        b.x = 224.0;
        b.y = 166.0;
        playerManager.setNoSlow(false);
        playerManager.setForceSlow(true);
        putPlayerOnStart();
    }
}

void clearWork1(BossManager& b, const PhaseDef&) {
    b.work[1] = 0.0;
}

void secondNonSpell(BossManager& b, const PhaseDef&) {
    int& t = b.phaseFrame;
    if (t == 105) b.spriteMode = 3;
    if (t == 180) b.spriteMode = 0;
    if (t == 120) b.work[0] = stage::aimDegrees(b.x, b.y);
    if (t >= 120 && t < 180 && t % 5 == 0) {
        soundManager.playSe<"SHOT">();
        const bool green = b.work[1] == 0.0;
        const bool two = stageManager.lap2;
        BulletFanParams f;
        f.image = pictureManager.getHandle(green ? "DAENG" : "DAENY");
        f.colour = green ? 3 : 2;
        f.intParam = perLap(two, 1, 3);
        f.killOffscreen = two;
        f.count = 8;
        f.angleStep = 45;
        f.x = b.x;
        f.y = b.y;
        f.speed = 2.5;
        f.angle = b.work[0];
        f.fadeFrames = 10.0;
        f.angularVelocity = green ? 0.5 : -0.5;
        f.hitRadius = 5.0;
        f.grazeRadius = 7.5;
        f.scale = 0.0;
        f.kind = "POIFUL";
        shotManager.addBulletFan(f);
    }
    t += 1;
    if (t > 390) {
        b.wanderTowardPlayer(1.5, 30);
        if (!b.moving) {
            t = 120;
            b.work[1] = b.work[1] == 0.0 ? 1.0 : 0.0;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Phase 2: beams that bounce and come back to the boss, then two waves of fans.

void laserFan(const BossManager& b, int bounces) {
    const bool white = b.work[1] == 0.0;
    shotManager.addLaserFan(
        stage::NarrowBeamFan{.image = pictureManager.getHandle(white ? "HLASERW" : "HLASERY"),
                             .colour = white ? 9 : 2,
                             .intParam = bounces,
                             .segmentCount = 26,
                             .count = 8,
                             .angleStep = 45,
                             .headX = b.x,
                             .headY = b.y,
                             .speed = 5.0,
                             .angle = stage::aimDegrees(b.x, b.y),
                             .turnRateStep = white ? 1.0 : -1.0,
                             .kind = "RABBITLASER"});
}

void spiritFan(const BossManager& b, const char* image, int colour, int count, int step, double speed,
               double angle, double turnLimit, double angularVelocity) {
    BulletFanParams f;
    f.image = pictureManager.getHandle(image);
    f.colour = colour;
    f.additive = true;
    f.spinSprite = true;
    f.spinSpeed = 150;
    f.count = count;
    f.angleStep = step;
    f.x = b.x;
    f.y = b.y;
    f.speed = speed;
    f.angle = angle;
    f.turnLimit = turnLimit;
    f.fadeFrames = 10.0;
    f.angularVelocity = angularVelocity;
    f.hitRadius = 14.0;
    f.grazeRadius = 21.0;
    f.scale = 0.0;
    f.kind = "NORMAL";
    shotManager.addBulletFan(f);
}

void laserCardStart(BossManager& b, const PhaseDef&) {
    b.work[1] = 0.0;
    if (stageManager.lap2) b.work[2] = 0.0;
}

void laserCard(BossManager& b, const PhaseDef&) {
    const bool two = stageManager.lap2;
    int& t = b.phaseFrame;
    if (t == 120) {
        soundManager.playSe<"BLASER">();
        laserFan(b, perLap(two, 1, 2));
    }
    if (t == 180) {
        b.work[0] = randomInt(360);
        if (two) b.work[2] = 0.0;
    }
    if (!two) {
        if (t > 180 && t < 240 && t % 5 == 0) {
            soundManager.playSe<"SHOT">();
            spiritFan(b, "SHINREILB", 4, 10, 36, 1.75, b.work[0], 0.0, 0.0);
        }
        if (t > 300 && t < 360 && t % 5 == 0) {
            soundManager.playSe<"SHOT">();
            spiritFan(b, "SHINREIDB", 6, 10, 36, 1.75, b.work[0] + 22.5, 0.0, 0.0);
        }
    } else {
        if (t > 180 && t < 240 && t % 5 == 0) {
            soundManager.playSe<"SHOT">();
            spiritFan(b, "SHINREILB", 4, 12, 30, 2.0, b.work[0] + 1.75 * b.work[2], 9999.0, 0.25);
            b.work[2] += 1.0;
        }
        if (t == 300) b.work[2] = 0.0;
        if (t > 300 && t < 360 && t % 5 == 0) {
            soundManager.playSe<"SHOT">();
            spiritFan(b, "SHINREIDB", 6, 12, 30, 2.0, b.work[0] + 15.0 - 1.75 * b.work[2], -9999.0, -0.25);
            b.work[2] += 1.0;
        }
    }
    t += 1;
    if (t > 390) {
        t = 120;
        b.work[1] = b.work[1] == 0.0 ? 1.0 : 0.0;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Phase 1, the last card: moons around (224, 136), behind a 301-frame pre-intro with the screen faded.

void moonRing(const BossManager& b, const char* image, int colour, int count, double radius,
              double acceleration, double angularVelocity) {
    BulletRingParams r;
    r.image = pictureManager.getHandle(image);
    r.colour = colour;
    r.additive = true;
    r.spinSprite = true;
    r.spinSpeed = 150;
    r.intParam = 60;
    r.killOffscreen = false;
    r.count = count;
    r.angleStep = 360 / count;
    r.x = b.x;
    r.y = b.y;
    r.speed = 0.0;
    r.angle = b.work[0];
    r.fadeFrames = 5.0;
    r.angularVelocity = angularVelocity;
    r.acceleration = acceleration;
    r.hitRadius = 14.0;
    r.grazeRadius = 21.0;
    r.scale = radius;  // the moon's base radius; not drawn scaled
    r.kind = "MOON";
    r.spawnAngle = b.work[0];
    r.spawnRadius = radius;
    shotManager.addBulletRing(r);
}

// The pre-intro behind a fade: the boss and the player back on their start points, the player's shots gone.
void moonEntry(BossManager& b, const PhaseDef&) {
    if (b.phaseFrame == 31) fade("FADEOUT");
    if (b.phaseFrame == 151) {
        fade("FADEIN");
        b.x = 224.0;
        b.y = 136.0;
        playerManager.setForceSlow(false);
        putPlayerOnStart();
        playerShotManager.clear();
    }
}

void moonCard(BossManager& b, const PhaseDef&) {
    const bool two = stageManager.lap2;
    int& t = b.phaseFrame;
    if (t == 165) {
        b.spriteMode = 3;
    } else if (t == 205) {
        b.spriteMode = 0;
    } else if (t > 180 && t < 205 && t % 5 == 0) {
        soundManager.playSe<"SHOT">();
        const double r = perLap(two, 93.75 - 18.75 * b.work[1], 468.75 - 18.75 * b.work[1]);
        const int count = perLap(two, 3, 4);
        const double acceleration = perLap(two, 0.075, -0.075);
        moonRing(b, "SHINREIY", 2, count, r, acceleration, 0.5);
        moonRing(b, "SHINREIW", 9, count, r, acceleration, -0.5);
        b.work[0] += 27.5;
        b.work[1] += 1.0;
    }
    t += 1;
    if (t > 420) {
        t = 180;
        b.work[0] = randomInt(360);
        b.work[1] = 0.0;
    }
}

// ---------------------------------------------------------------------------------------------------------
// The overdrive card: two balls, each with seventeen rings of rabbits.

void overdriveRings(const BossManager& b, bool ballB) {
    // The inner ring, then sixteen rings whose spawn radius is inside their orbit: the rabbits jump out to
    // their orbit on their first frame.
    if (!ballB) {
        rabbitRing(b, {"USAGIY", 2, 6, 48.0, 48, 1.0, 0.5, 0.0});
    } else {
        rabbitRing(b, {"USAGIW2", 9, 6, 48.0, 48, 1.0, -0.5, 1.0});
    }
    for (int j = 0; j <= 15; ++j) {
        const int c = 8 + 2 * j;
        const bool even = j % 2 == 0;
        const char* image = ballB ? (even ? "USAGIY" : "USAGIY2") : (even ? "USAGIW2" : "USAGIW");
        const double spin = ballB ? (even ? 0.5 : -0.5) : (even ? -0.5 : 0.5);
        rabbitRing(b, {image, ballB ? 2 : 9, c, 93.0 + 45 * j, 112 + 64 * j, static_cast<double>(j + 2), spin,
                       ballB ? 1.0 : 0.0});
    }
}

void overdrive(BossManager& b, const PhaseDef&) {
    int& t = b.phaseFrame;
    if (t == 120) {
        soundManager.playSe<"BVUN">();
        ball(b, "OODAMAY", 2, 0, 3.0, 337.5);
        overdriveRings(b, false);
    }
    if (t == 240) {
        b.invulnerable = false;
        soundManager.playSe<"BVUN">();
        ball(b, "OODAMAR", 0, 1, 3.0, 517.5);
        overdriveRings(b, true);
    }
    t += 1;
    if (t >= 480) b.wanderTowardPlayer(1.0, 60);
    if (t >= 600 && !b.moving) t = 241;  // each ball comes once
}

// ---------------------------------------------------------------------------------------------------------
// The phases.

using stage::BarRule;
using stage::cardCue;
using stage::CutIn;
using stage::kBonusUnchanged;
using stage::kCardBar;
using stage::kNonSpellCue;

constexpr CutIn kPortrait{.key = "NUBBIPIC"};
// The overdrive card's own cut-in picture; a picture that cannot be loaded gives the kit's failure handle,
// which the cut-in draws as nothing.
constexpr CutIn kOverdrivePortrait{.file = kOverdriveCutIn};
// The non-spells hold the timer through their fades.
constexpr stage::Counted kFirstIntro{
    .frames = 240, .waitsForTalk = true, .holdsTimer = true, .beat = &firstEntry};
constexpr stage::Counted kSecondIntro{.frames = 271, .holdsTimer = true, .beat = &secondEntry};
// The laser card counts its intro as a non-spell does: its attack starts at t = 0.
constexpr stage::Counted kLaserIntro{.frames = 180, .move = {224.0, 136.0, 180}};
// The last cards show their full bar in a 301-frame pre-intro with the screen faded, before they declare.
constexpr stage::Waiting kMoonIntro{.frames = 120, .wait = {.frames = 300}, .beat = &moonEntry};

constexpr stage::Row kNonSpell{.seconds = 40, .cue = kNonSpellCue, .end = &stage::endNonSpell};
// A card: its own bar in spell practice.
constexpr stage::Row kCard{
    .bar = stage::kCardBarInPractice, .cutIn = kPortrait, .cue = cardCue(4), .end = &stage::endCard};
// The last card of each lap: 1250 points in 70 seconds; its bar was set in the pre-intro.
constexpr stage::Row kMoonCard{.hp = 1250,
                               .seconds = 70,
                               .bar = {BarRule::None, kCardBar, 2},
                               .cutIn = kPortrait,
                               .intro = kMoonIntro,
                               .start = &stage::randomDirectionClearing<1>,
                               .cue = cardCue(4),
                               .attack = &moonCard,
                               .end = &stage::endLastCard};

// A card's record k counts its attempts at 2k and its captures at 2k + 1 in the spell files.
// clang-format off
constexpr PhaseDef kPhases[] = {
    // Lap 1.
    stage::row(kNonSpell, {.phase = 5, .hp = 750, .intro = kFirstIntro, .attack = &firstNonSpell}),
    stage::row(kCard, {.phase = 4, .hp = 1000, .seconds = 70, .bonus = 1500000,
                       .name = "群符「月の兎と地上の兎」", .record = 16, .intro = stage::cardEntry(240),
                       .start = &ballStart, .attack = &ballCard}),
    stage::row(kNonSpell, {.phase = 3, .hp = 750, .bonus = kBonusUnchanged, .intro = kSecondIntro,
                           .start = &clearWork1, .attack = &secondNonSpell}),
    stage::row(kCard, {.phase = 2, .hp = 900, .seconds = 60, .bonus = 1500000,
                       .name = "武装兎「サイバートリックスター」", .record = 17, .intro = kLaserIntro,
                       .start = &laserCardStart, .attack = &laserCard}),
    // Lap 1's last card keeps its pose at the cue.
    stage::row(kMoonCard, {.phase = 1, .bonus = 2000000, .name = "「Orrinvastの月移し」", .record = 18,
                           .cue = cardCue(-1)}),
    // Lap 2.
    stage::row(kNonSpell, {.lap2 = true, .phase = 5, .hp = 750, .intro = kFirstIntro,
                           .attack = &firstNonSpell}),
    stage::row(kCard, {.lap2 = true, .phase = 4, .hp = 1000, .seconds = 70, .bonus = 2500000,
                       .name = "注視「刺繍の中にSollenmere在り」", .record = 19,
                       .intro = stage::cardEntry(240), .start = &ballStart, .attack = &ballCard}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 3, .hp = 900, .bonus = kBonusUnchanged,
                           .intro = kSecondIntro, .start = &clearWork1, .attack = &secondNonSpell}),
    stage::row(kCard, {.lap2 = true, .phase = 2, .hp = 900, .seconds = 60, .bonus = 2500000,
                       .name = "巧符「有用兎兵法」", .record = 20, .intro = kLaserIntro,
                       .start = &laserCardStart, .attack = &laserCard}),
    stage::row(kMoonCard, {.lap2 = true, .phase = 1, .bonus = 3000000, .name = "「Orrinvastの月移し」",
                           .record = 21}),
    // The overdrive stays untouchable until its second ball.
    stage::row(kCard, {.lap2 = true, .phase = 99, .hp = 1000, .seconds = 99, .bonus = 9999999999LL,
                       .bar = stage::kCardBarAlways, .name = "「真実の月と贋物の月」", .record = 149,
                       .cutIn = kOverdrivePortrait, .intro = stage::cardEntryStaysInvulnerable(240),
                       .start = &ballStart, .attack = &overdrive, .end = &stage::endOverdrive}),
};
// clang-format on

}  // namespace

std::span<const PhaseDef> phaseTable() {
    return kPhases;
}

void bossBattle(BossManager& b) {
    stage::runBossBattle(b, kPhases);
}

}  // namespace stage04
