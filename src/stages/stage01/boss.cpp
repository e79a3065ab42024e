// Stage type 1's boss battle (the mid-boss and the boss, both Lumbri Glimmerfly): the phase table of both
// laps, played by the phase runner, and the attack programs, which run on the phase frame counter t
// (b.phaseFrame). The boss's work values w[0]..w[7] are shared with the bullet kinds "SHOOTER" and "BUGS"
// and with the light objects, so their meaning per phase is part of the pattern.
#include "core/boss.h"

#include <cmath>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/talk.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/save_data.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/laser_presets.h"
#include "stages/common/stage_common.h"
#include "stages/stage01/stage01.h"

namespace stage01 {

namespace {

using stage::BarRule;
using stage::kBonusUnchanged;
using stage::kCardBar;
using stage::kMidBar;
using stage::kTwoPartBar;
using stage::PhaseDef;

// The overdrive card turns its fans forward on one cycle and back on the next. The battle's only state
// outside the boss record; the card sets it when its attack begins.
bool overdriveTurnBack = false;

// A bullet, fan or ring of the given image that starts at the boss.
BulletParams fromBoss(const BossManager& b, const char* key) {
    BulletParams p = stage::bulletOf(key);
    p.x = b.x;
    p.y = b.y;
    return p;
}
BulletFanParams fanFromBoss(const BossManager& b, const char* key, int count, int step) {
    BulletFanParams f;
    copyBulletFields(f, fromBoss(b, key));
    f.count = count;
    f.angleStep = step;
    return f;
}

void light(const char* key, double x, double y, double life) {
    effectManager.addEffect(0, 7, 0, KitTruncate(x), KitTruncate(y), key, life);
}

// ---------------------------------------------------------------------------------------------------------
// Mid-boss.

// The non-spell of both laps: fans of five shedding rice bullets, green ones turning one way, then yellow
// ones turning the other.
struct MidFanRule {
    int first, every, switchAfter, wrapAt, wrapTo;
    double turn;
};
constexpr MidFanRule kMidFanLap1{120, 90, 300, 526, 76, 0.5};
constexpr MidFanRule kMidFanLap2{120, 60, 276, 433, 124, 0.75};

void midNonSpell(BossManager& b, const MidFanRule& r) {
    int& t = b.phaseFrame;
    double* w = b.work;
    if (t >= r.first && t % r.every == 0) {
        soundManager.playSe<"SHOT">();
        const bool green = t <= r.switchAfter;
        const double base = green ? w[0] + w[1] : w[0] - w[1];
        for (int i = 0; i < 5; ++i) {
            BulletParams p = fromBoss(b, green ? "KOMEDANG" : "KOMEDANY");
            p.kind = "MIDDLESHOT";
            p.killOffscreen = false;
            p.speed = 2.0;
            p.angle = 72 * i + base;
            p.angularVelocity = green ? r.turn : -r.turn;
            p.turnLimit = green ? 90 : -90;
            shotManager.addBullet(p);
        }
        w[1] += 27.5;
    }
    t += 1;
    if (t == r.wrapAt) t = r.wrapTo;
}

void midFans(BossManager& b, const PhaseDef& p) {
    midNonSpell(b, perLapRef(p.lap2, kMidFanLap1, kMidFanLap2));
}

// 落星「異郷土蛍」: sensor beams hanging from the top edge, homing beams and paired rings.
void midCard(BossManager& b, const PhaseDef&) {
    int& t = b.phaseFrame;
    double* w = b.work;
    if (t == 120) {
        soundManager.playSe<"BVUN">();
        const int beam = pictureManager.handle<"SLASERY">();
        for (int i = 0; i < 10; ++i) {
            shotManager.addLaser(stage::ThinLine{.image = beam,
                                                 .colour = 2,
                                                 .segmentCount = 64,
                                                 .stacked = true,
                                                 .headX = 44.0 * i,
                                                 .speed = 14,
                                                 .angle = 90,
                                                 .kind = "SENSOR"});
        }
    }
    if (t > 240 && t <= 480) {
        if (t % 48 == 0) {
            soundManager.playSe<"BLASER">();
            shotManager.addLaser({.image = pictureManager.handle<"HLASERG">(),
                                  .colour = 3,
                                  .segmentCount = 26,
                                  .stacked = true,
                                  .headX = b.x,
                                  .headY = b.y,
                                  .speed = 5,
                                  .angle = 225 + 18 * w[0],
                                  .halfWidth = 10,
                                  .hitRadius = 5,
                                  .grazeRadius = 34,
                                  .kind = "HOMING"});
            w[0] += 1;
        }
        if (t % 60 == 0) {
            soundManager.playSe<"SHOT">();
            BulletFanParams fast = fanFromBoss(b, "SYOUDANLB", 6, 60);
            fast.speed = 6.0;
            fast.acceleration = -0.1;
            fast.speedLimit = 1.0;
            fast.angle = w[1];
            fast.fadeFrames = 15;
            fast.killOffscreen = false;
            shotManager.addBulletFan(fast);
            BulletFanParams slow = fanFromBoss(b, "SYOUDANDB", 6, 60);
            slow.speed = 2.0;
            slow.speedLimit = 1.0;
            slow.angle = w[1] + 30;
            slow.fadeFrames = 15;
            slow.killOffscreen = false;
            shotManager.addBulletFan(slow);
            w[1] = randomInt(360);
        }
    }
    if (t >= 510) {
        b.wanderTowardPlayer(1.5, 60);
        if (!b.moving) {
            w[0] = 0;
            t = 180;
        }
    }
    t += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Boss non-spells: rings of belled bullets that wait, then speed up and shed grains.

void bossRing(const BossManager& b, const char* key, int count, int step, double radius, double spawnAngle,
              double angle, double limit) {
    BulletRingParams r = stage::ringOf(key);
    r.kind = "BOSSSHOT";
    r.additive = true;
    r.x = b.x;
    r.y = b.y;
    r.count = count;
    r.angleStep = step;
    r.spawnRadius = radius;
    r.spawnAngle = spawnAngle;
    r.angle = angle;
    r.speedLimit = limit;
    r.fadeFrames = 15;
    shotManager.addBulletRing(r);
}

// The end of a non-spell cycle: wander from `from` on; once the move has ended the cycle starts again.
void wanderThenRestart(BossManager& b, int from) {
    int& t = b.phaseFrame;
    double* w = b.work;
    if (t < from) return;
    b.wanderTowardPlayer(1.5, 45);
    if (!b.moving) {
        t = 0;
        w[0] = randomInt(360);
        w[2] = stage::flipped(w[2]);
        b.attackCuePlayed = false;
    }
}

void bossPhase4(BossManager& b, const PhaseDef& p) {
    int& t = b.phaseFrame;
    double* w = b.work;
    const bool lap2 = p.lap2;
    if (t == 120) {
        b.spriteMode = 3;
        soundManager.playSe<"SHOT">();
        const double angle = w[2] == 0 ? w[0] - 135 : w[0] + 135;
        bossRing(b, "SYOUDANY", 12, 30, 150, w[0], angle, perLap(lap2, 3.0, 6.0));
    }
    t += 1;
    wanderThenRestart(b, perLap(lap2, 290, 180));
}

void bossPhase2(BossManager& b, const PhaseDef& p) {
    int& t = b.phaseFrame;
    double* w = b.work;
    const bool lap2 = p.lap2;
    const double limit = perLap(lap2, 3.0, 6.0);
    if (t == 120) {
        b.spriteMode = 3;
        soundManager.playSe<"SHOT">();
        bossRing(b, "SYOUDANY", 6, 60, 87.5, w[0], w[2] == 0 ? w[0] - 135 : w[0] + 135, limit);
    }
    if (t == 150) {
        soundManager.playSe<"SHOT">();
        bossRing(b, "SYOUDANLB", 6, 60, 175, w[0] + 30, (w[2] == 0 ? w[0] + 135 : w[0] - 135) + 30, limit);
    }
    t += 1;
    wanderThenRestart(b, perLap(lap2, 290, 180));
}

// ---------------------------------------------------------------------------------------------------------
// 蛍符「オポジット・トラップライト」: turrets that fire while the player stands near the marked point.

void turret(const BossManager& b, const char* key, double x, double y) {
    BulletParams p = stage::bulletOf(key);
    p.kind = "SHOOTER";
    p.additive = true;
    p.uncancellable = true;
    p.x = x;
    p.y = y;
    p.speedLimit = 6.0;
    p.angle = b.work[0] - 135;
    p.fadeFrames = 15;
    shotManager.addBullet(p);
}

// The mark on the player's position at T 300 and the light on it at T 390, which arms the turrets.
void markAndLight(BossManager& b, int markAt, int lightAt) {
    int& t = b.phaseFrame;
    double* w = b.work;
    if (t == markAt) {
        w[3] = playerManager.x;
        w[4] = playerManager.y;
        w[2] = 0;
        soundManager.playSe<"LVUN">();
        light("LIGHT2", w[3], w[4], 0.0);
    }
    if (t == lightAt) {
        w[0] = w[3];
        w[1] = w[4];
        soundManager.playSe<"BVUN">();
        light("LIGHT1", w[0], w[1], 180.0);
    }
}

void butterflyFan(const BossManager& b, const char* key, double turn) {
    BulletFanParams f = fanFromBoss(b, key, 8, 45);
    f.angle = randomInt(360);
    f.speedLimit = 5.0;
    f.acceleration = 0.025;
    f.angularVelocity = turn;
    f.turnLimit = turn > 0 ? 9999 : -9999;
    shotManager.addBulletFan(f);
}

void trapLight(BossManager& b, const PhaseDef& p) {
    int& t = b.phaseFrame;
    double* w = b.work;
    const bool lap2 = p.lap2;
    if (t == 180) {
        b.spriteMode = 4;
        soundManager.playSe<"LVUN">();
        turret(b, "TYUUDANG", 96, 48);
        turret(b, "TYUUDANG", 352, 48);
        if (lap2) {
            turret(b, "TYUUDANG", 96, 432);
            turret(b, "TYUUDANG", 352, 432);
        }
    }
    markAndLight(b, 300, 390);
    if (t >= 240 && t < 600 && t % perLap(lap2, 60, 30) == 0) {
        soundManager.playSe<"SHOT">();
        if (lap2) {
            butterflyFan(b, "TYOUDANDB", 0.5);
            butterflyFan(b, "TYOUDANLB", -0.5);
        } else if (w[5] == 0) {
            butterflyFan(b, "TYOUDANDB", 0.5);
        } else {
            butterflyFan(b, "TYOUDANLB", -0.5);
        }
    }
    if (t >= 570) {
        w[0] = 999;
        w[1] = 999;
    }
    if (t >= 600) {
        b.wanderTowardPlayer(1.5, 60);
        if (!b.moving) {
            if (!lap2) w[5] = stage::flipped(w[5]);
            t = 240;
        }
    }
    t += 1;
}

// ---------------------------------------------------------------------------------------------------------
// The last cards: insect swarms that home on the marked point for a while.

void swarmFan(const BossManager& b, int count, int step) {
    BulletFanParams f = fanFromBoss(b, "KOMEDANO", count, step);
    f.kind = "BUGS";
    f.angle = randomInt(360);
    f.speed = 1.5;
    f.fadeFrames = 15;
    shotManager.addBulletFan(f);
}

void insect(double x, double y, int angle) {
    BulletParams p = stage::bulletOf("KOMEDANG");
    p.kind = "BUGS";
    p.x = x;
    p.y = y;
    p.angle = angle;
    p.speed = 1.0;
    p.fadeFrames = 60;
    shotManager.addBullet(p);
}

bool farFromPlayer(double x, double y) {
    const double dx = x - playerManager.x, dy = y - playerManager.y;
    return dx * dx + dy * dy > 4096;
}

void summerInsects(BossManager& b, const PhaseDef& p) {
    int& t = b.phaseFrame;
    double* w = b.work;
    const bool lap2 = p.lap2;
    if (!lap2) {
        if (t >= 180 && t % 120 == 0) {
            soundManager.playSe<"SHOT">();
            for (int i = 0; i < 3; ++i) {
                w[0] = 32 + randomInt(384);
                w[1] = 16 + randomInt(448);
                if (farFromPlayer(w[0], w[1])) {
                    const int angle = randomInt(360);
                    insect(w[0], w[1], angle);
                }
            }
        }
        if (t % 90 == 0) {
            soundManager.playSe<"SHOT">();
            swarmFan(b, 5, 72);
        }
    } else {
        if (t >= 180 && t % 90 == 0) {
            soundManager.playSe<"SHOT">();
            for (int i = 0; i < 25; ++i) {
                w[0] = 32 + randomInt(384);
                w[1] = 16 + randomInt(448);
                if (farFromPlayer(w[0], w[1])) {
                    // The test looked at one point and the bullet goes to a fresh one; kept as the game
                    // plays it (recorded plays depend on the draws).
                    const int angle = randomInt(360);
                    const int y = 16 + randomInt(448);
                    const int x = 32 + randomInt(384);
                    insect(x, y, angle);
                }
            }
        }
        if (t % 60 == 0) swarmFan(b, 15, 24);
    }
    if (t == 210) {
        stage::shortCharge(b);
        w[4] = playerManager.x;
        w[5] = playerManager.y;
        w[3] = 0;
        soundManager.playSe<"LVUN">();
        light("LIGHT2", w[4], w[5], 0.0);
    }
    if (t == 300) {
        w[0] = 1;
        w[1] = w[4];
        w[2] = w[5];
        soundManager.playSe<"BVUN">();
        light("LIGHT1", w[1], w[2], 90.0);
    }
    t += 1;
    if (t > 390) w[0] = 0;
    if (t == 510) {
        t = 0;
        b.attackCuePlayed = false;
    }
}

// ---------------------------------------------------------------------------------------------------------
// 「ルミネフォートレス」, the practice-only card: eight turrets, two circling lights and turning butterflies.

void fortress(BossManager& b, const PhaseDef&) {
    int& t = b.phaseFrame;
    double* w = b.work;
    if (t == 180) {
        b.spriteMode = 4;
        soundManager.playSe<"LVUN">();
        constexpr double kBlue[4][2] = {{48, 32}, {400, 32}, {48, 448}, {400, 448}};
        constexpr double kPurple[4][2] = {{224, 32}, {224, 448}, {48, 240}, {400, 240}};
        for (const auto& p : kBlue) turret(b, "TYUUDANLB", p[0], p[1]);
        for (const auto& p : kPurple) turret(b, "TYUUDANPU", p[0], p[1]);
        soundManager.playSe<"BVUN">();
        effectManager.addEffect(0, 7, 0, 0.0, 0.0, "LIGHT3", 0.0);
        effectManager.addEffect(0, 7, 0, 0.0, 0.0, "LIGHT3", 1.0);
    }
    if (t == 300) {
        b.invulnerable = false;
        w[3] = playerManager.x;
        w[4] = playerManager.y;
        w[2] = 0;
        soundManager.playSe<"LVUN">();
        light("LIGHT2", w[3], w[4], 0.0);
    }
    if (t == 390) {
        w[0] = w[3];
        w[1] = w[4];
        soundManager.playSe<"BVUN">();
        light("LIGHT1", w[0], w[1], 180.0);
    }
    if (t >= 240 && t < 600 && t % 10 == 0) {
        soundManager.playSe<"SHOT">();
        for (const auto& [key, turn] : {std::pair{"TYOUDANR", 0.5}, std::pair{"TYOUDANPI", -0.5}}) {
            BulletFanParams f = fanFromBoss(b, key, 10, 36);
            f.additive = true;
            f.angle = w[5];
            f.speedLimit = 5.0;
            f.acceleration = 0.01;
            f.angularVelocity = turn;
            f.turnLimit = turn > 0 ? 9999 : -9999;
            shotManager.addBulletFan(f);
        }
        w[5] += overdriveTurnBack ? -7.5 : 7.5;
    }
    if (t >= 570) {
        w[0] = 999;
        w[1] = 999;
    }
    if (t >= 600) {
        overdriveTurnBack = !overdriveTurnBack;
        t = 240;
    }
    t += 1;
}

// ---------------------------------------------------------------------------------------------------------
// The phases.

// The marks of the trap light start cleared (999: no light armed).
void trapLightStart(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    w[0] = w[1] = 999;
    for (int i = 2; i <= 5; ++i) w[i] = 0;
}
void midCardStart(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    w[0] = 0;
    w[1] = randomInt(360);
}
void fortressStart(BossManager& b, const PhaseDef&) {
    double* w = b.work;
    w[0] = w[1] = 999;
    w[2] = 0;
    overdriveTurnBack = false;
    w[5] = randomInt(360);
}

// This boss's history line counts the attempt under way (the stored count is already written).
void countAttemptUnderWay(BossManager& b, const PhaseDef&) {
    if (!statusManager.replaying) b.spellAttempts = savefile::countUp(b.spellAttempts);
}

using stage::cardCue;
using stage::CutIn;
using stage::kCardCue;
using stage::kNonSpellCue;
using stage::nonSpellCue;

constexpr CutIn kPortrait{.key = "LUMBRIPIC"};
// The practice-only card shows its own portrait, loaded for the card.
constexpr CutIn kFortressPortrait{.file = "GameData/img/enemy/boss/char/lumbri02.png"};
// The mid-boss flies in from the left edge; the boss's first phase waits for the talk, which places it.
constexpr stage::Counted kMidIntro{.frames = 90, .move = {224, 180, 90}, .place = {-100, 0}};
constexpr stage::Counted kFirstIntro{.frames = 90, .waitsForTalk = true};
constexpr stage::Counted kNonSpellIntro{.frames = 90, .move = {224, 180, 90}};

// The mid-boss's non-spell of both laps: 700 points in 40 seconds.
constexpr stage::Row kMidNonSpell{.kind = "MIDDLE",
                                  .hp = 700,
                                  .seconds = 40,
                                  .intro = kMidIntro,
                                  .start = &stage::randomDirection,
                                  .cue = nonSpellCue(3),
                                  .attack = &midFans,
                                  .end = &stage::endNonSpell};
// The mid-boss leaving: 90 frames still, then off the top right; the bar it had stays.
constexpr stage::Row kRetreat{.kind = "MIDDLE",
                              .hp = 625,
                              .seconds = 40,
                              .bar = {BarRule::None, kMidBar, 2},
                              .intro = stage::Retreat{.frames = 180, .move = {416, -100, 90}}};
// The boss's non-spells: 750 points in 40 seconds.
constexpr stage::Row kNonSpell{.hp = 750, .seconds = 40, .cue = kNonSpellCue, .end = &stage::endNonSpell};
// A card: 70 seconds, its own bar in spell practice, the portrait, the attempt counted as it is declared.
constexpr stage::Row kCard{.seconds = 70,
                           .bar = stage::kCardBarInPractice,
                           .cutIn = kPortrait,
                           .intro = stage::cardEntry(136),
                           .declared = &countAttemptUnderWay,
                           .end = &stage::endCard};

// The non-spells begin at a random angle w0; the second faces front again. Lap 1's mid-boss leaves its items
// with its only attack; lap 2's with the card after it.
// clang-format off
constexpr PhaseDef kPhases[] = {
    // Lap 1.
    stage::row(kMidNonSpell, {.phase = 2, .bar = stage::kMidBossBar, .midBossItems = true}),
    stage::row(kRetreat, {.phase = 1}),
    stage::row(kNonSpell, {.phase = 4, .intro = kFirstIntro, .start = &stage::randomDirection,
                           .attack = &bossPhase4}),
    stage::row(kCard, {.phase = 3, .hp = 900, .bonus = 1000000, .name = "蛍符「オポジット・トラップライト」",
                       .record = 0, .start = &trapLightStart, .cue = kCardCue, .attack = &trapLight}),
    stage::row(kNonSpell, {.phase = 2, .bonus = kBonusUnchanged, .intro = kNonSpellIntro,
                           .start = &stage::plainPoseRandomDirection, .attack = &bossPhase2}),
    stage::row(kCard, {.phase = 1, .hp = 1000, .bonus = 1200000, .name = "光符「飛んで火に入る夏の虫」",
                       .record = 1, .cue = cardCue(4), .attack = &summerInsects, .end = &stage::endLastCard}),
    // Lap 2.
    stage::row(kMidNonSpell, {.lap2 = true, .phase = 3}),
    stage::row(kCard, {.lap2 = true, .kind = "MIDDLE", .phase = 2, .hp = 700, .bonus = 1500000,
                       .name = "落星「異郷土蛍」", .record = 2, .intro = stage::cardEntry(196),
                       .start = &midCardStart, .cue = kCardCue, .attack = &midCard, .midBossItems = true}),
    stage::row(kRetreat, {.lap2 = true, .phase = 1, .bonus = kBonusUnchanged}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 4, .intro = kFirstIntro,
                           .start = &stage::randomDirection, .attack = &bossPhase4}),
    stage::row(kCard, {.lap2 = true, .phase = 3, .hp = 900, .bonus = 2000000,
                       .name = "蛍符「オポジット・トラップライト」", .record = 3, .start = &trapLightStart,
                       .cue = kCardCue, .attack = &trapLight}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 2, .bonus = kBonusUnchanged, .intro = kNonSpellIntro,
                           .start = &stage::plainPoseRandomDirection, .attack = &bossPhase2}),
    stage::row(kCard, {.lap2 = true, .phase = 1, .hp = 1000, .bonus = 2200000, .name = "蟲符「蚊柱包囲網」",
                       .record = 4, .cue = cardCue(4), .attack = &summerInsects, .end = &stage::endLastCard}),
    // The fortress, in spell practice only, takes its pose with its turrets and stays untouchable until its
    // lights are out.
    stage::row(kCard, {.lap2 = true, .phase = 99, .hp = 750, .seconds = 99, .bonus = 9999999999LL,
                       .bar = stage::kCardBarAlways, .name = "「ルミネフォートレス」", .record = 146,
                       .cutIn = kFortressPortrait, .intro = stage::cardEntryStaysInvulnerable(136),
                       .start = &fortressStart, .cue = cardCue(-1), .attack = &fortress,
                       .end = &stage::endOverdrive}),
};
// clang-format on

}  // namespace

std::span<const PhaseDef> phaseTable() {
    return kPhases;
}

bool overdriveTurnsBack() {
    return overdriveTurnBack;
}

void resetState() {
    overdriveTurnBack = false;
}

std::uint64_t hashState() {
    return overdriveTurnBack ? 1 : 0;
}

void bossBattle(BossManager& boss) {
    stage::runBossBattle(boss, kPhases);
}

}  // namespace stage01
