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
#include "core/talk.h"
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
using stage::Intro;
using stage::kBonusUnchanged;
using stage::kCardBar;
using stage::kTwoPartBar;
using stage::PhaseScript;
using stage::PhaseStep;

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

// The attack begins in the plain pose; the first phases of a boss aim first.
constexpr auto& plainStart = stage::plainPose;
void aimStart(BossManager& b, const PhaseDef&) {
    b.spriteMode = 0;
    b.work[0] = aim(b);
}
void virusStart(BossManager& b, const PhaseDef&) {
    b.spriteMode = 0;
    b.work[0] = b.work[1] = 0;
    b.work[2] = aim(b);
    b.work[3] = 0;
}
// The streams begin in the plain pose at a random direction.
constexpr auto& streamStart = stage::plainPoseRandomDirection;
// The head cards' counters start from 0.
constexpr auto& headsStart = stage::plainPoseCounterCleared;

constexpr AttackCue kNonSpellCue = stage::nonSpellCue(3);
constexpr AttackCue kMidCardCue = stage::cardCue(4);

constexpr Intro counted(int frames, stage::Move move = {}) {
    return {.frames = frames, .move = move};
}
constexpr Intro talkWait(int frames) {
    return {.frames = frames, .waitsForTalk = true};
}
// The cards' intro: 180 frames; the boss stays untouchable until the program lets her be hit, except
// where the row says otherwise.
constexpr Intro cardIntro(stage::Move move, bool hittableAtOnce = false) {
    return {.frames = 180, .move = move, .staysInvulnerable = !hittableAtOnce};
}
constexpr stage::Move kMidCardMove{224, 136, 180, true};

constexpr PhaseDef midNonSpell(bool lap2, int phase, std::int64_t bonus, Intro intro, PhaseStep attack) {
    PhaseDef p{.lap2 = lap2, .kind = "MIDDLE", .phasesLeft = phase, .hp = 900, .seconds = 40, .bonus = bonus};
    p.script = {.intro = intro, .start = &aimStart, .cue = kNonSpellCue, .attack = attack};
    p.radii = {45.0, 25.0};
    return p;
}

constexpr PhaseDef card(bool lap2, const char* kind, int phase, int hp, int seconds, std::int64_t bonus,
                        const char* name, int record, CutIn cutIn, PhaseScript script) {
    PhaseDef p{.lap2 = lap2,
               .kind = kind,
               .phasesLeft = phase,
               .spell = true,
               .hp = hp,
               .seconds = seconds,
               .bonus = bonus,
               .bar = stage::kCardBarInPractice,
               .cardName = name,
               .record = record};
    p.cutIn = cutIn;
    p.script = script;
    return p;
}

constexpr CutIn kArakel{.key = "ARAKELPIC"};
constexpr CutIn kCravvet{.key = "CRAVVETPIC"};
constexpr CutIn kDuo{.key = "ARAKELPIC", .partnerKey = "CRAVVETPIC"};
constexpr CutIn kOverdriveDuo{.file = "GameData/img/enemy/boss/char/arakel03.png",
                              .partnerFile = "GameData/img/enemy/boss/char/cravvet03.png"};

constexpr PhaseDef midCard(bool lap2, int phase, std::int64_t bonus, const char* name, int record,
                           PhaseStep start, PhaseStep attack, bool extraItems) {
    PhaseDef p =
        card(lap2, "MIDDLE", phase, 1000, 70, bonus, name, record, kArakel,
             {.intro = cardIntro(kMidCardMove), .start = start, .cue = kMidCardCue, .attack = attack});
    // The last card leaves a life and a bomb after its score ring.
    if (extraItems) p.script.drops = {{}, {{ItemLife, 128, 180}, {ItemBomb, 320, 180}}, 2};
    return p;
}

// The exit: declared with the carried bonus, 60 frames still, then off the field; gone at frame 90.
constexpr PhaseDef midExit(bool lap2) {
    PhaseDef p{.lap2 = lap2,
               .kind = "MIDDLE",
               .phasesLeft = 1,
               .retreat = true,
               .hp = 625,
               .seconds = 40,
               .bonus = kBonusUnchanged,
               .bar = {.rule = BarRule::None, .life = kCardBar, .mode = 2}};
    p.script.intro = {.frames = 90, .move = {320, -100, 30}, .stillFrames = 60};
    return p;
}

constexpr PhaseDef nonSpell(bool lap2, int phase, int hp, int seconds, std::int64_t bonus,
                            PhaseScript script) {
    PhaseDef p{
        .lap2 = lap2, .kind = "BOSS", .phasesLeft = phase, .hp = hp, .seconds = seconds, .bonus = bonus};
    p.script = script;
    return p;
}

constexpr PhaseDef overdrive(PhaseDef p) {
    p.bar.rule = BarRule::Always;  // its own bar in every mode
    return p;
}

constexpr PhaseDef kPhases[] = {
    // Webbly Arakel, lap 1.
    midNonSpell(false, 5, 0, talkWait(60), &swayingSpray),
    midCard(false, 4, 9750000, kSmallpox, 98, &virusStart, &virusCard, false),
    midNonSpell(false, 3, kBonusUnchanged, counted(60, {224, 136, 60}), &crossingFans),
    midCard(false, 2, 10000000, kMustard, 99, &aimStart, &mustardCard, true),
    midExit(false),
    // Webbly Arakel, lap 2.
    midNonSpell(true, 5, 0, talkWait(60), &swayingSpray),
    midCard(true, 4, 14750000, kAnthrax, 104, &virusStart, &virusCard, false),
    midNonSpell(true, 3, kBonusUnchanged, counted(60, {224, 136, 60}), &crossingFans),
    midCard(true, 2, 15000000, kVx, 105, &aimStart, &mustardCard, true),
    midExit(true),
    // Cravvet, lap 1.
    nonSpell(false, 8, 900, 40, 0,
             {.intro = talkWait(60), .start = &headsStart, .cue = kNonSpellCue, .attack = &headRings}),
    card(false, "BOSS", 7, 900, 70, 12000000, kFlyingCamera, 100, kCravvet,
         {.intro = cardIntro({224, 166, 180}, true),
          .start = &plainStart,
          .attack = &cameraHead,
          .end = &endHeadCard}),
    nonSpell(false, 6, 1000, 40, kBonusUnchanged,
             {.intro = counted(60, {224, 136, 60}),
              .start = &streamStart,
              .cue = kNonSpellCue,
              .attack = &headStream}),
    card(false, "BOSS", 5, 1500, 70, 14000000, kMultiplicative, 101, kCravvet,
         {.intro = cardIntro({224, 330, 180}),
          .start = &headsStart,
          .attack = &flyingHeads,
          .end = &endHeadCard}),
    nonSpell(false, 4, 1000, 50, kBonusUnchanged,
             {.intro = {.frames = 90, .move = {224, 240, 89}, .waitsForTalk = true, .beat = &duoTalkBeat},
              .start = &duoStart,
              .attack = &headCircle}),
    card(false, "BOSS", 3, 800, 70, 13000000, kDuoGuardian, 102, kDuo,
         {.intro = cardIntro({224, 330, 180}),
          .declared = &partnerForPractice,
          .start = &plainStart,
          .attack = &guardingHeads,
          .end = &endHeadCardTwice}),
    nonSpell(false, 2, 1000, 40, kBonusUnchanged,
             {.intro = counted(60, {128, 136, 60}), .cue = kNonSpellCue, .attack = &headRingsWander}),
    card(false, "BOSS", 1, 1400, 90, 13500000, kSkyGuards, 103, kDuo,
         {.intro = cardIntro({320, 136, 180}, true),
          .declared = &partnerForPractice,
          .start = &plainStart,
          .attack = &skyGuards,
          .end = &endLastHeadCard}),
    // Cravvet, lap 2.
    nonSpell(true, 8, 900, 40, 0,
             {.intro = talkWait(60), .start = &headsStart, .cue = kNonSpellCue, .attack = &headRings}),
    card(true, "BOSS", 7, 900, 70, 15000000, kCameraArrives, 106, kCravvet,
         {.intro = cardIntro({224, 166, 180}, true),
          .start = &plainStart,
          .attack = &cameraHead,
          .end = &endHeadCard}),
    nonSpell(true, 6, 1000, 40, kBonusUnchanged,
             {.intro = counted(60, {224, 136, 60}),
              .start = &streamStart,
              .cue = kNonSpellCue,
              .attack = &headStream}),
    card(true, "BOSS", 5, 1500, 70, 17000000, kNines, 107, kCravvet,
         {.intro = cardIntro({224, 330, 180}),
          .start = &headsStart,
          .attack = &flyingHeads,
          .end = &endHeadCard}),
    nonSpell(true, 4, 1000, 50, kBonusUnchanged,
             {.intro = {.frames = 90, .move = {224, 240, 89}, .waitsForTalk = true, .beat = &duoTalkBeat},
              .start = &duoStart,
              .attack = &headCircle}),
    card(true, "BOSS", 3, 800, 70, 16000000, kSynergy, 108, kDuo,
         {.intro = cardIntro({224, 330, 180}),
          .declared = &partnerForPractice,
          .start = &plainStart,
          .attack = &guardingHeads,
          .end = &endHeadCardTwice}),
    nonSpell(true, 2, 1000, 40, kBonusUnchanged,
             {.intro = counted(60, {128, 136, 60}), .cue = kNonSpellCue, .attack = &headRingsWander}),
    card(true, "BOSS", 1, 1400, 90, 16500000, kSkyGuards, 109, kDuo,
         {.intro = cardIntro({320, 136, 180}, true),
          .declared = &partnerForPractice,
          .start = &plainStart,
          .attack = &skyGuards,
          .end = &endLastHeadCard}),
    overdrive(card(true, "BOSS", 99, 1450, 99, 9999999999LL, kAlterEgoism, 159, kOverdriveDuo,
                   {.intro = cardIntro({224, 330, 180}),
                    .declared = &partnerForOverdrive,
                    .start = &plainStart,
                    .attack = &alterEgoCard})),
};

// 40 + 40 sin f (15 + 15 sin f), in single precision as the cards compute it.
double swell(int f, float base) {
    return static_cast<double>(base + base * std::sin(static_cast<float>(f) * kDegToRadF));
}

}  // namespace

void bossBattle(BossManager& b) {
    // The talk before the duo finale holds the phase clock at 40 seconds.
    if (b.kind == "BOSS" && b.phasesLeft == 4 && talkManager.isTalking()) b.secondsLeft = 40;
    stage::runBossBattle(b, kPhases);
}

std::span<const stage::PhaseDef> phaseTable() {
    return kPhases;
}

// ---------------------------------------------------------------------------------------------------------
// Shared pieces.

BulletParams bossShot(const BossManager& b, const char* key, int colour) {
    BulletParams p;
    p.image = pictureManager.getHandle(key);
    p.colour = colour;
    p.x = b.x;
    p.y = b.y;
    return p;
}

BulletFanParams bossFan(const BossManager& b, const char* key, int colour) {
    BulletFanParams p;
    p.image = pictureManager.getHandle(key);
    p.colour = colour;
    p.x = b.x;
    p.y = b.y;
    return p;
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
    soundManager.playSe("BVUN");
    const int image = pictureManager.handle<"CRAVVETHDOT">();
    for (int i = 0; i < count; ++i) {
        const float radians = static_cast<float>(i * stepDegrees) * kDegToRadF;
        effectManager.addEffect(image, 7, 0, b.x, b.y - 30, key, static_cast<double>(radians));
    }
    b.image = pictureManager.handle<"CRAVVETNHDOT">();
}

void stopAndGoFans(const BossManager& b, const StopFans& s) {
    soundManager.playSe("BELL");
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
        f.angle = aim(b) - s.start;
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
    if (f > 120 && (two ? f % 2 == 0 : f % 5 == 0)) {
        soundManager.playSe("SHOT");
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
    if (f > 120 && (two ? f % 2 == 0 : f % 5 == 0)) {
        soundManager.playSe("SHOT");
        w[1] = 60 * s + w[0];
        w[4] = 30 * s + w[0];
        BulletFanParams fan = bossFan(b, "SYOUDANDB", 6);
        fan.spinSprite = true;
        fan.spinSpeed = 150;
        fan.count = 8;
        fan.angleStep = 45;
        fan.speed = 5;
        fan.speedLimit = 1.5;
        fan.angle = two ? w[1] - w[2] : w[1] + w[2];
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
        red.angle = two ? w[4] + w[5] : w[4] - w[5];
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
        soundManager.playSe("SHOT");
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
        soundManager.playSe("LVUN");
        constexpr int kRings[5][2] = {{8, 5}, {10, 10}, {12, 15}, {14, 20}, {16, 25}};
        for (const auto& ring : kRings) {
            const int n = ring[0];
            const double r = ring[1];
            for (int s = 0; s < n; ++s) {
                const double a = s * 360.0 / n;
                shotManager.addBullet(virusBullet(b, "VIRUSO", 1, b.x + r * std::cos(radians(a)),
                                                  b.y + r * std::sin(radians(a)), 2.0, aim(b)));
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
        soundManager.playSe("SHOT");
        w[0] = swell(f, 15.0f);
        w[1] = 30;
        const double R = w[0], r = w[1];
        const int count = perLap(two, 8, 12);
        const int step = perLap(two, 45, 30);
        for (int i = 0; i < count; ++i) {
            const double t = step * i + w[3];
            const double x = b.x + (R + r) * std::cos(radians(t)) - r * std::cos(radians((R / r + 1) * t));
            const double y = b.y + (R + r) * std::sin(radians(t)) - r * std::sin(radians((R / r + 1) * t));
            BulletParams p = two ? bossShot(b, "SKULLPU", 7) : bossShot(b, "SKULLR", 0);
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
        soundManager.playSe("BELL");
        BulletFanParams fan = bossFan(b, "SKULLDB", 6);
        fan.count = 8;
        fan.angleStep = 45;
        fan.speed = 2.5;
        fan.angle = aim(b) - 22.5;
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
