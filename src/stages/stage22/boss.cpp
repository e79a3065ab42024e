// Vexley's phase table of both laps and the two practice-only cards, played by the phase runner with the boss
// challenge's ends, and the pieces her programs share. Lap 1 runs phases 18 to 2; lap 2 the same and the
// practice-only cards 99 and 100, found through a table of 99 entries from phase 2. Random draws stay one per
// statement in the order below: replays depend on it.
#include "core/boss.h"

#include <cmath>

#include "core/anglemath.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/talk.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/challenge.h"
#include "stages/common/phase_rows.h"
#include "stages/common/stage_common.h"
#include "stages/stage22/boss_programs.h"
#include "stages/stage22/stage22.h"

namespace stage22 {

namespace {

using stage::EndTest;
using stage::Radii;

constexpr Radii kSmall{18.5, 25.0};
constexpr Radii kLarge{250.0, 188.0};
constexpr Radii kNone{0.0, 0.0};

// The intro beats and declaration steps of the rows.
void smallPose(BossManager& b, const PhaseDef&) {
    b.spriteMode = 8;
}
void titleCutIn(BossManager&, const PhaseDef&) {
    effectManager.addEffect(pictureManager.handle<"BCNAME">(), 8, 0, 0.0, 0.0, "BCCUTIN", 5.0);
}
// Phase 9 starts the talk of the large form near the end of its intro.
void talkBeat(BossManager&, const PhaseDef&) {
    if (bossManager.phaseFrame == 89) talkManager.begin(1, false);
}
// Phase 10's lead-in warps on its first frame.
void leadInWarp(BossManager& b, const PhaseDef&) {
    if (b.phaseStep == 0 && b.phaseFrame == 0) stage::warpTo(b, 256, 272);
}

// Card names as the spell-card records list them.
constexpr const char* kDisplayMining = "解析「ディスプレイマイニング」";
constexpr const char* kPlayerDrillDown = "深掘「プレイヤードリルダウン」";
constexpr const char* kParallelIndexer = "同次「パラレルインデクサー」";
constexpr const char* kMirrorSnippet = "照合「鏡映羅列のスニペット」";
constexpr const char* kRoundRobin = "制御「ラウンドロビンスケジューラ」";
constexpr const char* kBusyAndIdling = "制御「ビジーアンドアイドリング」";
constexpr const char* kPhilosophers = "拘束「哲学者の円卓」";
constexpr const char* kGimbal = "虚軸「低自由度ジンバル」";
constexpr const char* kMatrixSwitch = "「妖体反応マトリクススイッチ」";
constexpr const char* kConvergentRings = "破滅「超収束環体群」";
constexpr const char* kCollapseAnnulation = "破滅「コラプスアニュレーション」";
constexpr const char* kDistributedAttack = "死滅「ディストリビューテッドアタック」";
constexpr const char* kDistributedReflection = "死滅「ディストリビューテッドリフレクション」";
constexpr const char* kSpinningDevastator = "掃滅「スピニングデヴァステイター」";
constexpr const char* kHomingJamming = "「ホーミング・ジャミング」";
constexpr const char* kDivergence = "「ダイバージェンス・オブ・フォース」";
constexpr const char* kRedStorm = "「赤き大狂飆」";
constexpr const char* kPromiscuousAnalyzer = "「プロミスキャスアナライザ」";
constexpr const char* kDeadSmurfReflector = "「デッドスマーフリフレクター」";

// Intros. The small form warps; the large form moves with a pulse. The boss stays untouchable into every
// attack: its program or the row's gate makes it touchable.
constexpr stage::Counted kOpening18{
    .frames = 180, .waitsForTalk = true, .staysInvulnerable = true, .beat = &smallPose};
constexpr stage::Counted kSmallNonSpellIntro{.frames = 90, .staysInvulnerable = true, .beat = &smallPose};
constexpr stage::Counted kOpening9{
    .frames = 90, .waitsForTalk = true, .talkHoldSeconds = 40, .staysInvulnerable = true, .beat = &talkBeat};
constexpr stage::Counted kLargeNonSpellIntro{.frames = 90, .staysInvulnerable = true};
constexpr stage::Tested kSmallCardIntro{.frames = 180, .staysInvulnerable = true};
constexpr stage::Counted largeCard(double y) {
    return {
        .frames = 180, .move = {.x = 224, .y = y, .frames = 120, .pulse = true}, .staysInvulnerable = true};
}
// The timed cards' lead-ins: the timer stands, a provisional bar of 9999 points, then the card at the
// lead-in's frame 120; phase 10 warps in, phase 3 leaves the field upwards.
constexpr stage::Waiting kLeadIn10{
    .frames = 180,
    .staysInvulnerable = true,
    .wait = {.frames = 120, .hp = 9999, .provisionalSeconds = 60, .provisionalNoRadii = true},
    .beat = &leadInWarp};
constexpr stage::Waiting kLeadIn3{.frames = 180,
                                  .move = {.x = 224, .y = -284, .frames = 120, .pulse = true},
                                  .staysInvulnerable = true,
                                  .wait = {.frames = 120, .hp = 9999, .provisionalSeconds = 60}};
// The last card's lead-in shows 750 points undeclared while the boss comes to the centre (half as long in
// spell practice), then the card.
constexpr stage::Waiting kLeadIn2{.frames = 180,
                                  .move = {.x = 224, .y = 240, .frames = 240, .pulse = true},
                                  .staysInvulnerable = true,
                                  .practiceMoveFrames = 120,
                                  .wait = {.frames = 241, .hp = 750, .practiceFrames = 121}};

constexpr stage::AttackCue kChargeLarge = stage::cardCue(12);
// The charge that starts the boss drawing's animation over, in the pose of the mirror and gimbal cards.
constexpr stage::AttackCue kChargeAnew{
    .sound = "CONB", .longCharge = true, .pose = 9, .restartsAnimation = true};

constexpr stage::CutIn kPortrait{.key = "VEXLEYPIC"};
constexpr stage::CutIn kLastPortrait{.key = "VEXPLEYPIC"};

// Phase 10 leaves an extra life.
constexpr stage::Drops kExtraLife{.items = {{ItemLife, 224, 240}}, .itemCount = 1};

// The non-spells: 40 seconds, the two-part bar, the current bonus; the small form's radii unless named.
constexpr stage::Row kNonSpell{.seconds = 40,
                               .bonus = stage::kBonusUnchanged,
                               .bar = stage::kNonSpellBar,
                               .radii = kSmall,
                               .end = &stage::endChallengeNonSpell};
// The drum volleys of phases 18, 16, 14 and 12: 800 points, the warp in above the centre.
constexpr stage::Row kDrumVolley = stage::over(kNonSpell, {.hp = 800,
                                                           .intro = kSmallNonSpellIntro,
                                                           .declared = &stage::warpIn<224, 136>,
                                                           .start = &startDrumVolley,
                                                           .attack = &drumVolley});
constexpr stage::Row kLargeNonSpell = stage::over(kNonSpell, {.radii = kLarge, .intro = kLargeNonSpellIntro});
// A card: its own bar only in spell practice, the challenge score as its bonus, the portrait cut-in.
constexpr stage::Row kCard{.seconds = 70,
                           .bonus = stage::kChallengeBonus,
                           .bar = stage::kCardBarInPractice,
                           .cutIn = kPortrait,
                           .radii = kSmall,
                           .end = &stage::endChallengeCard};
// The small form's cards warp in and stand 181 frames.
constexpr stage::Row kSmallCard = stage::over(kCard, {.intro = kSmallCardIntro});
// The large form's cards: the large radii, a direction drawn at the intro's end unless named.
constexpr stage::Row kLargeCard = stage::over(kCard, {.radii = kLarge, .start = &stage::randomDirection});
// A timed card ends by its time alone, with the player's shot and sight back; its bonus is fixed at its
// declaration.
constexpr stage::Row kTimedCard = stage::over(kCard, {.hp = 1000,
                                                      .declared = &stage::freezeBonus,
                                                      .endTest = EndTest::TimeOnly,
                                                      .end = &stage::endChallengeTimedCard});
constexpr stage::Row kTimedMatrix = stage::over(
    kTimedCard,
    {.phase = 10, .set = 5, .seconds = 30, .name = kMatrixSwitch, .intro = kLeadIn10, .drops = kExtraLife});
constexpr stage::Row kTimedJamming = stage::over(kTimedCard, {.phase = 3,
                                                              .set = 9,
                                                              .seconds = 57,
                                                              .name = kHomingJamming,
                                                              .radii = kNone,
                                                              .intro = kLeadIn3,
                                                              .start = &stage::plainPose,
                                                              .attack = &phase3});
// The last card: the other portrait, the lead-in to the centre, the long charge.
constexpr stage::Row kLastCard = stage::over(kCard, {.phase = 2,
                                                     .set = 10,
                                                     .hp = 1750,
                                                     .seconds = 150,
                                                     .cutIn = kLastPortrait,
                                                     .radii = {188.0, 250.0},
                                                     .intro = kLeadIn2,
                                                     .start = &startLastCard,
                                                     .cue = kChargeLarge,
                                                     .end = &stage::endChallengeLastCard});

// Card records k: attempts at 2k, captures at 2k + 1 (indices 434 to 477).
// clang-format off
constexpr PhaseDef kPhases[] = {
    // Lap 1.
    stage::row(kDrumVolley, {.phase = 18, .set = 1, .intro = kOpening18, .declared = &titleCutIn}),
    stage::row(kSmallCard, {.phase = 17, .set = 1, .hp = 850, .seconds = 60, .name = kDisplayMining,
                            .record = 217, .declared = &stage::warpIn<224, 166>, .start = &start17,
                            .cue = kChargeAnew, .attack = &phase17}),
    stage::row(kDrumVolley, {.phase = 16, .set = 2}),
    stage::row(kSmallCard, {.phase = 15, .set = 2, .hp = 900, .name = kParallelIndexer, .record = 218,
                            .declared = &stage::warpIn<224, 136>, .cue = kChargeAnew, .attack = &phase15}),
    stage::row(kDrumVolley, {.phase = 14, .set = 3}),
    stage::row(kSmallCard, {.phase = 13, .set = 3, .hp = 900, .name = kRoundRobin, .record = 219,
                            .declared = &stage::warpIn<224, 240>, .start = &start13, .attack = &phase13}),
    stage::row(kDrumVolley, {.phase = 12, .set = 4}),
    stage::row(kSmallCard, {.phase = 11, .set = 4, .hp = 900, .name = kPhilosophers, .record = 220,
                            .declared = &stage::warpIn<224, 240>, .start = &start11, .cue = kChargeAnew,
                            .attack = &firstLap::phase11}),
    stage::row(kTimedMatrix, {.record = 221, .start = &stage::plainPoseRandomDirection,
                              .attack = &firstLap::phase10}),
    stage::row(kNonSpell, {.phase = 9, .set = 6, .hp = 900, .radii = kNone, .intro = kOpening9,
                           .declared = &stage::warpIn<224, 136>, .start = &start9, .attack = &phase9}),
    stage::row(kLargeCard, {.phase = 8, .set = 6, .hp = 1200, .name = kConvergentRings, .record = 222,
                            .intro = largeCard(136), .start = &start8, .cue = kChargeLarge,
                            .attack = &phase8}),
    stage::row(kLargeNonSpell, {.phase = 7, .set = 7, .hp = 700, .start = &start7, .cue = stage::kNonSpellCue,
                                .attack = &phase7}),
    stage::row(kLargeCard, {.phase = 6, .set = 7, .hp = 1000, .name = kDistributedAttack, .record = 223,
                            .intro = largeCard(240), .attack = &phase6}),
    stage::row(kLargeNonSpell, {.phase = 5, .set = 8, .hp = 1000, .start = &start5, .attack = &phase5}),
    stage::row(kLargeCard, {.phase = 4, .set = 8, .hp = 1200, .name = kSpinningDevastator, .record = 224,
                            .intro = largeCard(240), .attack = &phase4}),
    stage::row(kTimedJamming, {.record = 225}),
    stage::row(kLastCard, {.name = kDivergence, .record = 226, .attack = &firstLap::phase2}),
    // Lap 2.
    stage::row(kDrumVolley, {.lap2 = true, .phase = 18, .set = 1, .intro = kOpening18,
                             .declared = &titleCutIn}),
    stage::row(kSmallCard, {.lap2 = true, .phase = 17, .set = 1, .hp = 850, .seconds = 60,
                            .name = kPlayerDrillDown, .record = 227, .declared = &stage::warpIn<224, 166>,
                            .start = &start17, .cue = stage::kCardCue, .attack = &phase17}),
    stage::row(kDrumVolley, {.lap2 = true, .phase = 16, .set = 2}),
    stage::row(kSmallCard, {.lap2 = true, .phase = 15, .set = 2, .hp = 1000, .name = kMirrorSnippet,
                            .record = 228, .declared = &stage::warpIn<224, 136>, .cue = kChargeAnew,
                            .attack = &phase15}),
    stage::row(kDrumVolley, {.lap2 = true, .phase = 14, .set = 3}),
    stage::row(kSmallCard, {.lap2 = true, .phase = 13, .set = 3, .hp = 900, .name = kBusyAndIdling,
                            .record = 229, .declared = &stage::warpIn<224, 240>, .start = &start13,
                            .attack = &phase13}),
    stage::row(kDrumVolley, {.lap2 = true, .phase = 12, .set = 4}),
    stage::row(kSmallCard, {.lap2 = true, .phase = 11, .set = 4, .hp = 900, .name = kGimbal, .record = 230,
                            .declared = &stage::warpIn<224, 240>, .start = &start11, .cue = kChargeAnew,
                            .attack = &secondLap::phase11}),
    stage::row(kTimedMatrix, {.lap2 = true, .record = 231, .start = &secondLap::start10,
                              .attack = &secondLap::phase10}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 9, .set = 6, .hp = 900, .radii = kNone, .intro = kOpening9,
                           .declared = &stage::warpIn<224, 136>, .start = &start9, .attack = &phase9,
                           .gate = 240}),
    stage::row(kLargeCard, {.lap2 = true, .phase = 8, .set = 6, .hp = 1200, .name = kCollapseAnnulation,
                            .record = 232, .intro = largeCard(136), .start = &start8, .cue = kChargeLarge,
                            .attack = &phase8, .gate = 120}),
    stage::row(kLargeNonSpell, {.lap2 = true, .phase = 7, .set = 7, .hp = 700, .start = &start7,
                                .cue = stage::kNonSpellCue, .attack = &phase7, .gate = 180}),
    stage::row(kLargeCard, {.lap2 = true, .phase = 6, .set = 7, .hp = 1000, .name = kDistributedReflection,
                            .record = 233, .intro = largeCard(240), .attack = &phase6, .gate = 120}),
    stage::row(kLargeNonSpell, {.lap2 = true, .phase = 5, .set = 8, .hp = 1000, .start = &start5,
                                .attack = &phase5, .gate = 210}),
    stage::row(kLargeCard, {.lap2 = true, .phase = 4, .set = 8, .hp = 800, .name = kSpinningDevastator,
                            .record = 234, .intro = largeCard(240), .attack = &phase4, .gate = 180}),
    stage::row(kTimedJamming, {.lap2 = true, .record = 235}),
    stage::row(kLastCard, {.lap2 = true, .name = kRedStorm, .record = 236, .attack = &secondLap::phase2,
                           .gate = 211}),
    // The practice-only cards: 99 hands the ship over as after set 1; 100 changes nothing.
    stage::row(kSmallCard, {.lap2 = true, .phase = 99, .set = 1, .hp = 4000, .seconds = 99,
                            .name = kPromiscuousAnalyzer, .record = 237, .declared = &stage::warpIn<224, 166>,
                            .start = &secondLap::start99, .cue = stage::kCardCue,
                            .attack = &secondLap::phase99}),
    stage::row(kLargeCard, {.lap2 = true, .phase = 100, .hp = 1500, .seconds = 99,
                            .name = kDeadSmurfReflector, .record = 238, .intro = largeCard(240),
                            .attack = &phase100}),
};
// clang-format on

constexpr stage::PhaseIndex<17> kLap1{kPhases, false, "BOSS", 2};
constexpr stage::PhaseIndex<99> kLap2{kPhases, true, "BOSS", 2};

}  // namespace

std::span<const stage::PhaseDef> phaseTable() {
    return kPhases;
}

const PhaseDef* phaseOf(bool lap2, int phasesLeft) {
    return perLap(lap2, kLap1.find(phasesLeft), kLap2.find(phasesLeft));
}

void bossBattle(BossManager& b) {
    if (b.kind != "BOSS") return;
    if (stageManager.isLap2())
        stage::runBossBattle(b, kLap2, b.phasesLeft);
    else
        stage::runBossBattle(b, kLap1, b.phasesLeft);
}

// ---------------------------------------------------------------------------------------------------------
// Shared pieces.

double playerX() {
    return playerManager.x;
}
double playerY() {
    return playerManager.y;
}

void targetMark(BossManager& b) {
    soundManager.playSe<"LVUN">();
    b.work[4] = playerManager.x;
    b.work[5] = playerManager.y;
    effectManager.addEffect(pictureManager.handle<"TARGET">(), 3, 0, playerManager.x, playerManager.y,
                            "TARGETTIME2", 60.0);
}

void stopRing(const BossManager& b, int count, int angleStep, double radius, int life) {
    soundManager.playSe<"BVUN">();
    BulletRingParams p = noFadeRing<"SYOUDANG">(3, b.work[4], b.work[5], count, angleStep);
    p.uncancellable = true;
    p.additive = true;
    p.spinSprite = true;
    p.spinSpeed = 150;
    p.intParam = life;
    p.speed = 0.0;
    p.angle = 0.0;
    p.fadeFrames = 30.0;
    p.kind = "STOP";
    p.spawnAngle = 0.0;
    p.spawnRadius = radius;
    shotManager.addBulletRing(p);
}

void hideCycle(BossManager& b, bool randomSpot) {
    if (b.work[7] == 300) {
        soundManager.playSe<"LVUN">();
        stage::warpFlash(b.x, b.y);
        b.y = -9999;
    } else if (b.work[7] == 360) {
        soundManager.playSe<"LVUN">();
        if (randomSpot && b.work[6] == 0)
            b.x = randomInt(256) + 96;
        else
            b.x = playerManager.x;
        b.y = randomInt(75) + 112;
        stage::warpFlash(b.x, b.y);
        b.work[6] = 1 - b.work[6];
    }
    b.work[7] += 1;
    if (b.work[7] >= 420) b.work[7] = 0;
}

void placeOnGimbal(const BossManager& b) {
    playerManager.setX(224 + std::cos(b.work[0] * kDegToRad) * b.work[1]);
    playerManager.setY(240 + std::sin(b.work[0] * kDegToRad) * b.work[1]);
}

void steerGimbal(BossManager& b) {
    using stage::held;
    const double d = held(6) ? 1.5 : 3.0;
    if (held(1) && b.work[1] > 50) b.work[1] -= d;
    if (held(3) && b.work[1] < 180) b.work[1] += d;
    if (held(0)) b.work[0] += d / 2;
    if (held(2)) b.work[0] -= d / 2;
    placeOnGimbal(b);
}

void closeIn() {
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "DDOWN", 0.0);
    effectManager.addEffect(0, 1, 0, 0.0, 0.0, "DMFRAME", 0.0);
}

void drones(const char* key, double x, double y, int firstAngle) {
    const int image = pictureManager.handle<"KOGATAKI32">();
    for (int k = 0; k < 5; ++k)
        effectManager.addEffect(image, 8, 0, x, y, key, static_cast<double>(firstAngle + 72 * k));
}

}  // namespace stage22
