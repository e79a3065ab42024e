// Cravvet's and Webbly Arakel's phase table of both laps and the overdrive card, played by the phase runner
// (the talk waits, the intros, the card declaration with its attempt count, the cue, the end test and the
// ends), the pieces the programs share, and the mid-boss's attack programs. Random draws stay one per
// statement in the order below: replays depend on it.
#include "core/boss.h"

#include <cmath>

#include "core/anglemath.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/stage.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/stage14/boss_programs.h"
#include "stages/stage14/stage14.h"

namespace stage14 {

namespace {

using stage::AttackCue;
using stage::BarRule;
using stage::CutIn;
using stage::kBonusUnchanged;
using stage::kCardBar;

// Card names as the spell-card records list them.
constexpr const char* kSmallpox = "生物兵器「培養天然痘」";
constexpr const char* kAnthrax = "生物兵器「炭疽菌エアロゾル」";
constexpr const char* kMustard = "化学兵器「サルファマスタードショット」";
constexpr const char* kVx = "化学兵器「VXビルトインバレット」";
constexpr const char* kFlyingCamera = "頭符「空飛ぶ監視カメラ」";
constexpr const char* kCameraArrives = "首符「監視カメラ飛来」";
constexpr const char* kMultiplicative = "飛頭「マルチプリケイティブカメラ」";
constexpr const char* kNines = "飛頭「ナインズカメラ」";
constexpr const char* kDuoGuardian = "警備「デュオガーディアン」";
constexpr const char* kSynergy = "警備「巡回と追跡のシナジー」";
constexpr const char* kSkyGuards = "「二人のSkyhull衛士」";
constexpr const char* kAlterEgoism = "「ペアオブアルタエゴイズム」";

// The first phases of a boss aim first (the others begin in the plain pose, some at a random direction or
// with the head counter cleared).
void aimStart(BossManager& b, const PhaseDef&) {
    b.spriteMode = 0;
    b.work[0] = aimDegrees(b);
}
void virusStart(BossManager& b, const PhaseDef&) {
    b.spriteMode = 0;
    b.work[0] = b.work[1] = 0;
    b.work[2] = aimDegrees(b);
    b.work[3] = 0;
}

// The non-spells' cue: the short charge in pose 3, the quicker of the two held poses (its three cells 7
// frames apart, against pose 4's 15).
constexpr AttackCue kQuickPoseCue = stage::nonSpellCue(3);
constexpr AttackCue kMidCardCue = stage::cardCue(4);

constexpr stage::Move kMidCardMove{.x = 224, .y = 136, .frames = 180, .practiceOnly = true};

constexpr CutIn kArakel{.key = "ARAKELPIC"};
constexpr CutIn kCravvet{.key = "CRAVVETPIC"};
constexpr CutIn kDuo{.key = "ARAKELPIC", .partnerKey = "CRAVVETPIC"};
constexpr CutIn kOverdriveDuo{.file = "GameData/img/enemy/boss/char/arakel03.png",
                              .partnerFile = "GameData/img/enemy/boss/char/cravvet03.png"};

// Webbly Arakel's non-spells: 900 points and 40 seconds on a wide body, aiming first; the later one passes
// the bonus on.
constexpr stage::Row kMidNonSpell{.kind = "MIDDLE",
                                  .hp = 900,
                                  .seconds = 40,
                                  .bonus = kBonusUnchanged,
                                  .radii = {45.0, 25.0},
                                  .start = &aimStart,
                                  .cue = kQuickPoseCue,
                                  .end = &stage::endNonSpell};
// Webbly Arakel's cards: 1000 points and 70 seconds, their own bar only in spell practice.
constexpr stage::Row kMidCard{
    .kind = "MIDDLE",
    .hp = 1000,
    .seconds = 70,
    .bar = stage::kCardBarInPractice,
    .cutIn = kArakel,
    .intro = stage::Tested{.frames = 180, .move = kMidCardMove, .staysInvulnerable = true},
    .cue = kMidCardCue,
    .end = &stage::endCard};
// The exit: declared with the carried bonus, 60 frames still, then off the field; gone at frame 90.
constexpr stage::Row kMidExit{
    .kind = "MIDDLE",
    .hp = 625,
    .seconds = 40,
    .bonus = kBonusUnchanged,
    .bar = stage::BarLayout{BarRule::None, kCardBar, 2},
    .intro = stage::Retreat{.frames = 90, .move = {320, -100, 30}, .stillFrames = 60}};
// Cravvet's non-spells: the later ones pass the bonus on.
constexpr stage::Row kNonSpell{
    .hp = 1000, .seconds = 40, .bonus = kBonusUnchanged, .end = &stage::endNonSpell};
// Cravvet's cards: their own bar only in spell practice, the plain pose; each ends with her small picture
// back. They enter as cards do, most staying untouchable until the program lets her be hit.
constexpr stage::Row kCard{
    .seconds = 70, .bar = stage::kCardBarInPractice, .start = &stage::plainPose, .end = &endHeadCard};

// The first phase of each boss waits for the talk, then 60 frames where she stands.
constexpr stage::Counted kAfterTalk{.frames = 60, .waitsForTalk = true};
// A non-spell's 60 frames to (224, 136), or to the left at (128, 136).
constexpr stage::Counted kEntry{.frames = 60, .move = {224, 136, 60}};
constexpr stage::Counted kEntryLeft{.frames = 60, .move = {128, 136, 60}};
// The duo finale's talk: the boss comes to (224, 240) while the intro runs, and the timer stands at 40
// seconds while the talk does.
constexpr stage::Counted kDuoTalk{
    .frames = 90, .move = {224, 240, 89}, .waitsForTalk = true, .talkHoldSeconds = 40, .beat = &duoTalkBeat};

// Webbly Arakel's last card leaves a life and a bomb after its score ring.
constexpr stage::Drops kLifeAndBomb{{}, {{ItemLife, 128, 180}, {ItemBomb, 320, 180}}, 2};

// clang-format off
constexpr PhaseDef kPhases[] = {
    // Webbly Arakel, lap 1.
    stage::row(kMidNonSpell, {.phase = 5, .bonus = 0, .intro = kAfterTalk, .attack = &swayingSpray}),
    stage::row(kMidCard, {.phase = 4, .bonus = 9750000, .name = kSmallpox, .record = 98, .start = &virusStart,
                          .attack = &virusCard}),
    stage::row(kMidNonSpell, {.phase = 3, .intro = kEntry, .attack = &crossingFans}),
    stage::row(kMidCard, {.phase = 2, .bonus = 10000000, .name = kMustard, .record = 99, .start = &aimStart,
                          .attack = &mustardCard, .drops = kLifeAndBomb}),
    stage::row(kMidExit, {.phase = 1}),
    // Webbly Arakel, lap 2.
    stage::row(kMidNonSpell, {.lap2 = true, .phase = 5, .bonus = 0, .intro = kAfterTalk,
                              .attack = &swayingSpray}),
    stage::row(kMidCard, {.lap2 = true, .phase = 4, .bonus = 14750000, .name = kAnthrax, .record = 104,
                          .start = &virusStart, .attack = &virusCard}),
    stage::row(kMidNonSpell, {.lap2 = true, .phase = 3, .intro = kEntry, .attack = &crossingFans}),
    stage::row(kMidCard, {.lap2 = true, .phase = 2, .bonus = 15000000, .name = kVx, .record = 105,
                          .start = &aimStart, .attack = &mustardCard, .drops = kLifeAndBomb}),
    stage::row(kMidExit, {.lap2 = true, .phase = 1}),
    // Cravvet, lap 1.
    stage::row(kNonSpell, {.phase = 8, .hp = 900, .bonus = 0, .intro = kAfterTalk,
                           .start = &stage::plainPoseCounterCleared, .cue = kQuickPoseCue,
                           .attack = &headRings}),
    stage::row(kCard, {.phase = 7, .hp = 900, .bonus = 12000000, .name = kFlyingCamera, .record = 100,
                       .cutIn = kCravvet, .intro = stage::cardEntry(166), .attack = &cameraHead}),
    stage::row(kNonSpell, {.phase = 6, .intro = kEntry, .start = &stage::plainPoseRandomDirection,
                           .cue = kQuickPoseCue, .attack = &headStream}),
    stage::row(kCard, {.phase = 5, .hp = 1500, .bonus = 14000000, .name = kMultiplicative, .record = 101,
                       .cutIn = kCravvet, .intro = stage::cardEntryStaysInvulnerable(330),
                       .start = &stage::plainPoseCounterCleared, .attack = &flyingHeads}),
    stage::row(kNonSpell, {.phase = 4, .seconds = 50, .intro = kDuoTalk, .start = &duoStart,
                           .attack = &headCircle}),
    stage::row(kCard, {.phase = 3, .hp = 800, .bonus = 13000000, .name = kDuoGuardian, .record = 102,
                       .cutIn = kDuo, .intro = stage::cardEntryStaysInvulnerable(330),
                       .declared = &partnerForPractice, .attack = &guardingHeads, .end = &endHeadCardTwice}),
    stage::row(kNonSpell, {.phase = 2, .intro = kEntryLeft, .cue = kQuickPoseCue,
                           .attack = &headRingsWander}),
    stage::row(kCard, {.phase = 1, .hp = 1400, .seconds = 90, .bonus = 13500000, .name = kSkyGuards,
                       .record = 103, .cutIn = kDuo, .intro = stage::cardEntry(320, 136),
                       .declared = &partnerForPractice, .attack = &skyGuards, .end = &endLastHeadCard}),
    // Cravvet, lap 2.
    stage::row(kNonSpell, {.lap2 = true, .phase = 8, .hp = 900, .bonus = 0, .intro = kAfterTalk,
                           .start = &stage::plainPoseCounterCleared, .cue = kQuickPoseCue,
                           .attack = &headRings}),
    stage::row(kCard, {.lap2 = true, .phase = 7, .hp = 900, .bonus = 15000000, .name = kCameraArrives,
                       .record = 106, .cutIn = kCravvet, .intro = stage::cardEntry(166),
                       .attack = &cameraHead}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 6, .intro = kEntry,
                           .start = &stage::plainPoseRandomDirection, .cue = kQuickPoseCue,
                           .attack = &headStream}),
    stage::row(kCard, {.lap2 = true, .phase = 5, .hp = 1500, .bonus = 17000000, .name = kNines, .record = 107,
                       .cutIn = kCravvet, .intro = stage::cardEntryStaysInvulnerable(330),
                       .start = &stage::plainPoseCounterCleared, .attack = &flyingHeads}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 4, .seconds = 50, .intro = kDuoTalk, .start = &duoStart,
                           .attack = &headCircle}),
    stage::row(kCard, {.lap2 = true, .phase = 3, .hp = 800, .bonus = 16000000, .name = kSynergy,
                       .record = 108, .cutIn = kDuo, .intro = stage::cardEntryStaysInvulnerable(330),
                       .declared = &partnerForPractice, .attack = &guardingHeads, .end = &endHeadCardTwice}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 2, .intro = kEntryLeft, .cue = kQuickPoseCue,
                           .attack = &headRingsWander}),
    stage::row(kCard, {.lap2 = true, .phase = 1, .hp = 1400, .seconds = 90, .bonus = 16500000,
                       .name = kSkyGuards, .record = 109, .cutIn = kDuo, .intro = stage::cardEntry(320, 136),
                       .declared = &partnerForPractice, .attack = &skyGuards, .end = &endLastHeadCard}),
    // The overdrive card (spell practice only): its own bar in every mode.
    stage::row(kCard, {.lap2 = true, .phase = 99, .hp = 1450, .seconds = 99, .bonus = 9999999999LL,
                       .bar = stage::kCardBarAlways, .name = kAlterEgoism, .record = 159,
                       .cutIn = kOverdriveDuo, .intro = stage::cardEntryStaysInvulnerable(330),
                       .declared = &partnerForOverdrive, .attack = &alterEgoCard,
                       .end = &stage::endOverdrive}),
};
// clang-format on

// 40 + 40 sin f (15 + 15 sin f), in single precision as the cards compute it.
double swell(int f, float base) {
    return static_cast<double>(base + base * std::sin(static_cast<float>(f) * kDegToRadF));
}

}  // namespace

void bossBattle(BossManager& b) {
    stage::runBossBattle(b, kPhases);
}

std::span<const stage::PhaseDef> phaseTable() {
    return kPhases;
}

// ---------------------------------------------------------------------------------------------------------
// Shared pieces.

namespace {
template <class P>
P atBoss(const BossManager& b, const char* key, int colour) {
    P p;
    p.image = pictureManager.getHandle(key);
    p.colour = colour;
    p.x = b.x;
    p.y = b.y;
    return p;
}
}  // namespace

BulletParams bossShot(const BossManager& b, const char* key, int colour) {
    return atBoss<BulletParams>(b, key, colour);
}
BulletFanParams bossFan(const BossManager& b, const char* key, int colour) {
    return atBoss<BulletFanParams>(b, key, colour);
}

BulletParams headBullet(const char* kind, int colour, int number, double x, double y, double angle,
                        double speedLimit) {
    return {.uncancellable = true,
            .image = -1,
            .colour = colour,
            .intParam = number,
            .grazeable = false,
            .x = x,
            .y = y,
            .speed = 1.5,
            .speedLimit = speedLimit,
            .angle = angle,
            .fadeFrames = 0,
            .hitRadius = 0,
            .grazeRadius = 0,
            .scale = 0,
            .kind = kind};
}

double streamLimit(double angle) {
    return static_cast<int>(angle) % 360 == 0 ? -1.0 : 0.0;
}

void sendHeads(BossManager& b, const char* key, int count, int stepDegrees) {
    soundManager.playSe<"BVUN">();
    const int image = pictureManager.handle<"CRAVVETHDOT">();
    for (int i = 0; i < count; ++i) {
        const float radians = static_cast<float>(i * stepDegrees) * kDegToRadF;
        effectManager.addEffect(image, 7, 0, b.x, b.y - 30, key, static_cast<double>(radians));
    }
    b.image = pictureManager.handle<"CRAVVETNHDOT">();
}

void stopAndGoFans(const BossManager& b, const StopFans& s) {
    soundManager.playSe<"BELL">();
    BulletFanParams f = bossFan(b, "TYUUDANPU", 7);
    f.spinSprite = true;
    f.spinSpeed = 150;
    f.count = s.bullets;
    f.angleStep = s.step;
    f.speedLimit = s.speedLimit;
    f.fadeFrames = 10;
    f.hitRadius = 5.0;
    f.grazeRadius = 7.5;
    f.kind = "STOPANDGO";
    for (int k = 1; k <= s.fans; ++k) {
        f.speed = k;
        f.angle = aimDegrees(b) - s.start;
        f.acceleration = -0.05 * k;
        shotManager.addBulletFan(f);
    }
}

void endHeadCard(BossManager& b, const PhaseDef& p) {
    stage::endCard(b, p);
    b.image = pictureManager.handle<"CRAVVETDOT">();
}
void endHeadCardTwice(BossManager& b, const PhaseDef& p) {
    stage::endCardTwice(b, p);
    b.image = pictureManager.handle<"CRAVVETDOT">();
}
void endLastHeadCard(BossManager& b, const PhaseDef& p) {
    stage::endLastCard(b, p);
    b.image = pictureManager.handle<"CRAVVETDOT">();
}

// ---------------------------------------------------------------------------------------------------------
// Webbly Arakel.

// Phase 5: a spray swaying with sin(10 work[3]) around the first aim, turning on while the sway is on one
// side.
void swayingSpray(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    const double s = std::sin(radians(10 * w[3]));
    const bool two = lap2();
    if (f > 120 && perLap(two, f % 5 == 0, f % 2 == 0)) {
        soundManager.playSe<"SHOT">();
        w[1] = 60 * s + w[0];
        BulletFanParams fan = bossFan(b, "SYOUDANDB", 6);
        fan.spinSprite = true;
        fan.spinSpeed = 150;
        fan.count = perLap(two, 9, 10);
        fan.angleStep = perLap(two, 40, 36);
        fan.speed = 5;
        fan.speedLimit = 1.5;
        fan.angle = w[1] + w[2];
        fan.fadeFrames = 2;
        fan.acceleration = -0.1;
        fan.hitRadius = 3.5;
        fan.grazeRadius = 5.25;
        shotManager.addBulletFan(fan);
        if (!two && 60 * s >= 0) w[2] += 7;
        if (two && 60 * s <= 0) w[2] -= 7;
        w[3] += 1;
    }
    f += 1;
}

// Phase 3: two fans swaying at different depths, each turning on its own side of the sway.
void crossingFans(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    const double s = std::sin(radians(10 * w[3]));
    const bool two = lap2();
    if (f > 120 && perLap(two, f % 5 == 0, f % 2 == 0)) {
        soundManager.playSe<"SHOT">();
        w[1] = 60 * s + w[0];
        w[4] = 30 * s + w[0];
        BulletFanParams fan = bossFan(b, "SYOUDANDB", 6);
        fan.spinSprite = true;
        fan.spinSpeed = 150;
        fan.count = 8;
        fan.angleStep = 45;
        fan.speed = 5;
        fan.speedLimit = 1.5;
        fan.angle = perLap(two, w[1] + w[2], w[1] - w[2]);
        fan.fadeFrames = 2;
        fan.acceleration = -0.1;
        fan.hitRadius = 3.5;
        fan.grazeRadius = 5.25;
        shotManager.addBulletFan(fan);
        BulletFanParams red = bossFan(b, "SYOUDANR", 0);
        red.spinSprite = true;
        red.spinSpeed = 150;
        red.count = 3;
        red.angleStep = 120;
        red.speed = 5;
        red.speedLimit = 0.75;
        red.angle = perLap(two, w[4] - w[5], w[4] + w[5]);
        red.fadeFrames = 2;
        red.acceleration = -0.1;
        red.hitRadius = 3.5;
        red.grazeRadius = 5.25;
        shotManager.addBulletFan(red);
        if (two) {
            if (60 * s <= 0) w[2] += 7;
            if (30 * s >= 0) w[5] += 3.5;
        } else {
            if (60 * s >= 0) w[2] += 7;
            if (30 * s <= 0) w[5] += 7;
        }
        w[3] += 1;
    }
    f += 1;
}

namespace {

BulletParams virusBullet(const BossManager& b, const char* key, int colour, double x, double y, double speed,
                         double angle) {
    BulletParams p = bossShot(b, key, colour);
    p.spinSprite = true;
    p.spinSpeed = 4;
    p.x = x;
    p.y = y;
    p.speed = speed;
    p.angle = angle;
    p.fadeFrames = 5;
    p.hitRadius = 3.0;
    p.grazeRadius = 4.5;
    return p;
}

}  // namespace

// Phase 4: hypotrochoid bursts of viruses while the virus counter around the player counts what reaches it;
// lap 2 adds five rings thrown at the player every three seconds.
void virusCard(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    const bool two = lap2();
    if (f == 1) effectManager.addEffect(0, 8, 0, 0.0, 0.0, "VIRUS", 0.0);
    if (f > 120 && f % 2 == 0) {
        b.invulnerable = false;
        soundManager.playSe<"SHOT">();
        w[0] = swell(f, 40.0f);
        w[1] = std::sqrt(1000.0);
        const double R = w[0], r = w[1];
        if (!two) {
            for (int i = 0; i <= 288; i += 72) {
                const double t = i + w[3];
                const double x =
                    b.x + (R - r) * std::cos(radians(t)) + r * std::cos(radians((R / r - 1) * t));
                const double y =
                    b.y + (R - r) * std::sin(radians(t)) - r * std::sin(radians((R / r - 1) * t));
                shotManager.addBullet(virusBullet(b, "VIRUSPU", 7, x, y, 1.0, w[2] + w[3]));
            }
        } else {
            for (int k = 0; k < 10; ++k) {
                const double tx = 36 * k + w[3];
                const double ty = 72 * k + w[3];
                const double x =
                    b.x + (R - r) * std::cos(radians(tx)) + r * std::cos(radians((R / r - 1) * tx));
                const double y =
                    b.y + (R - r) * std::sin(radians(ty)) - r * std::sin(radians((R / r - 1) * ty));
                shotManager.addBullet(virusBullet(b, "VIRUSO", 1, x, y, 1.0, w[2] + w[3]));
            }
        }
        w[3] += 3;
    }
    if (two && f > 120 && f % 2 == 1 && f % 180 == 179) {
        soundManager.playSe<"LVUN">();
        constexpr int kRings[5][2] = {{8, 5}, {10, 10}, {12, 15}, {14, 20}, {16, 25}};
        for (const auto& ring : kRings) {
            const int n = ring[0];
            const double r = ring[1];
            for (int s = 0; s < n; ++s) {
                const double a = s * 360.0 / n;
                shotManager.addBullet(virusBullet(b, "VIRUSO", 1, b.x + r * std::cos(radians(a)),
                                                  b.y + r * std::sin(radians(a)), 2.0, aimDegrees(b)));
            }
        }
    }
    if (f > 450) b.wanderTowardPlayer(1.5, 60);
    f += 1;
    if (f > 510) {
        f = 121;
        b.spriteMode = 0;
    }
}

// Phase 2: epicycloid bursts of lethal skulls; lap 2 adds aimed skull fans.
void mustardCard(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    const bool two = lap2();
    if (f > 120 && f % perLap(two, 6, 4) == 0) {
        b.invulnerable = false;
        soundManager.playSe<"SHOT">();
        w[0] = swell(f, 15.0f);
        w[1] = 30;
        const double R = w[0], r = w[1];
        const int count = perLap(two, 8, 12);
        const int step = perLap(two, 45, 30);
        for (int i = 0; i < count; ++i) {
            const double t = step * i + w[3];
            const double x = b.x + (R + r) * std::cos(radians(t)) - r * std::cos(radians((R / r + 1) * t));
            const double y = b.y + (R + r) * std::sin(radians(t)) - r * std::sin(radians((R / r + 1) * t));
            BulletParams p = bossShot(b, perLap(two, "SKULLR", "SKULLPU"), perLap(two, 0, 7));
            p.x = x;
            p.y = y;
            p.speed = 1.5;
            p.angle = w[2] + w[3] + 15 * i;
            p.fadeFrames = 5;
            p.hitRadius = 5.0;
            p.grazeRadius = 7.5;
            p.kind = "DEATH";
            shotManager.addBullet(p);
        }
        w[3] -= 12.5;
    }
    if (two && f > 120 && f % 10 == 9) {
        soundManager.playSe<"BELL">();
        BulletFanParams fan = bossFan(b, "SKULLDB", 6);
        fan.count = 8;
        fan.angleStep = 45;
        fan.speed = 2.5;
        fan.angle = aimDegrees(b) - 22.5;
        fan.fadeFrames = 5;
        fan.hitRadius = 5.0;
        fan.grazeRadius = 7.5;
        fan.kind = "DEATH";
        shotManager.addBulletFan(fan);
    }
    if (f > 450) b.wanderTowardPlayer(1.5, 30);
    f += 1;
    if (f > 480) {
        f = 121;
        b.spriteMode = 0;
    }
}

}  // namespace stage14
