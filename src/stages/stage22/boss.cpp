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
#include "frame/input_manager.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/challenge.h"
#include "stages/stage22/boss_programs.h"
#include "stages/stage22/stage22.h"

namespace stage22 {

namespace {

using stage::EndTest;
using stage::Intro;
using stage::IntroForm;
using stage::PhaseStep;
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
using stage::warpIn;
// Phase 9 starts the talk of the large form near the end of its intro.
void talkBeat(BossManager&, const PhaseDef&) {
    if (bossManager.phaseFrame == 89) talkManager.begin(1, false);
}
// Phase 10's lead-in warps on its first frame.
void leadInWarp(BossManager& b, const PhaseDef&) {
    if (b.phaseStep == 0 && b.phaseFrame == 0) warpTo(b, 256, 272);
}
// A timed card's bonus is fixed at its declaration.
constexpr auto& fixBonus = stage::freezeBonus;

// The small form's non-spells: the two-part bar, the current bonus, an untouchable counted intro.
constexpr PhaseDef nonSpell(bool lap2, int phase, int set, int hp, Intro intro, PhaseStep start,
                            PhaseStep attack, Radii radii = kSmall, int gate = 0) {
    intro.staysInvulnerable = true;
    return {.lap2 = lap2,
            .phasesLeft = phase,
            .hp = hp,
            .seconds = 40,
            .bonus = stage::kBonusUnchanged,
            .bar = stage::kNonSpellBar,
            .script = {.intro = intro,
                       .start = start,
                       .cue = stage::kNoCue,
                       .attack = attack,
                       .damageGateFrom = gate},
            .radii = radii,
            .set = set};
}

// A card: its own bar only in spell practice, the challenge score as its bonus, the portrait cut-in.
constexpr PhaseDef card(bool lap2, int phase, int set, int hp, int seconds, const char* name, int record,
                        Intro intro, PhaseStep start, stage::AttackCue cue, PhaseStep attack,
                        Radii radii = kSmall, int gate = 0) {
    intro.staysInvulnerable = true;
    return {.lap2 = lap2,
            .phasesLeft = phase,
            .spell = true,
            .hp = hp,
            .seconds = seconds,
            .bonus = stage::kChallengeBonus,
            .bar = stage::kCardBarInPractice,
            .cardName = name,
            .record = record,
            .cutIn = {.key = "VEXLEYPIC"},
            .script = {.intro = intro, .start = start, .cue = cue, .attack = attack, .damageGateFrom = gate},
            .radii = radii,
            .set = set};
}

// Intros. The small form warps; the large form moves with a pulse.
constexpr Intro opening18{
    .form = IntroForm::Counted, .frames = 180, .waitsForTalk = true, .beat = &smallPose};
constexpr Intro smallNonSpell{.form = IntroForm::Counted, .frames = 90, .beat = &smallPose};
constexpr Intro opening9{
    .form = IntroForm::Counted, .frames = 90, .waitsForTalk = true, .talkHoldSeconds = 40, .beat = &talkBeat};
constexpr Intro largeNonSpell{.form = IntroForm::Counted, .frames = 90};
constexpr Intro smallCard{.form = IntroForm::Tested, .frames = 180};
constexpr Intro largeCard(double y) {
    return {
        .form = IntroForm::Counted, .frames = 180, .move = {.x = 224, .y = y, .frames = 120, .pulse = true}};
}
// The timed cards' lead-ins: the timer stands, a provisional bar of 9999 points, then the card at the
// lead-in's frame 120; phase 10 warps in, phase 3 leaves the field upwards.
constexpr Intro leadIn10{
    .form = IntroForm::Waiting,
    .frames = 180,
    .wait = {.frames = 120, .hp = 9999, .provisionalSeconds = 60, .provisionalNoRadii = true},
    .beat = &leadInWarp};
constexpr Intro leadIn3{.form = IntroForm::Waiting,
                        .frames = 180,
                        .move = {.x = 224, .y = -284, .frames = 120, .pulse = true},
                        .wait = {.frames = 120, .hp = 9999, .provisionalSeconds = 60}};
// The last card's lead-in shows 750 points undeclared while the boss comes to the centre (half as long in
// spell practice), then the card.
constexpr Intro leadIn2{.form = IntroForm::Waiting,
                        .frames = 180,
                        .move = {.x = 224, .y = 240, .frames = 240, .pulse = true},
                        .practiceMoveFrames = 120,
                        .wait = {.frames = 241, .hp = 750, .practiceFrames = 121}};

// A non-spell whose program opens with the short charge on its first attack frame.
constexpr PhaseDef charging(PhaseDef p) {
    p.script.cue = stage::kNonSpellCue;
    return p;
}
constexpr PhaseDef declaring(PhaseDef p, PhaseStep declared) {
    p.script.declared = declared;
    return p;
}
// A timed card: it ends by its time alone, with the player's shot and sight back; phase 10 leaves an extra
// life.
constexpr PhaseDef timed(PhaseDef p, bool extraLife) {
    p.script.declared = &fixBonus;
    p.script.endTest = EndTest::TimeOnly;
    p.script.end = &stage::endChallengeTimedCard;
    if (extraLife) {
        p.script.drops.items[0] = {.kind = ItemLife, .x = 224, .y = 240};
        p.script.drops.itemCount = 1;
    }
    return p;
}
constexpr PhaseDef lastCard(PhaseDef p) {
    p.cutIn = {.key = "VEXPLEYPIC"};
    p.script.end = &stage::endChallengeLastCard;
    return p;
}

constexpr stage::AttackCue kCharge = stage::cardCue(0);
constexpr stage::AttackCue kChargeLarge = stage::cardCue(12);
// The charge that starts the boss drawing's animation over, in the pose of the mirror and gimbal cards.
constexpr stage::AttackCue kChargeAnew{"CONB", true, 9, true};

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

// Card records k: attempts at 2k, captures at 2k + 1 (indices 434 to 477).
constexpr PhaseDef kPhases[] = {
    // Lap 1.
    declaring(nonSpell(false, 18, 1, 800, opening18, &firstLap::start18, &firstLap::phase18), &titleCutIn),
    declaring(card(false, 17, 1, 850, 60, kDisplayMining, 217, smallCard, &firstLap::start17, kChargeAnew,
                   &firstLap::phase17),
              &warpIn<224, 166>),
    declaring(nonSpell(false, 16, 2, 800, smallNonSpell, &firstLap::start16, &firstLap::phase16),
              &warpIn<224, 136>),
    declaring(card(false, 15, 2, 900, 70, kParallelIndexer, 218, smallCard, nullptr, kChargeAnew,
                   &firstLap::phase15),
              &warpIn<224, 136>),
    declaring(nonSpell(false, 14, 3, 800, smallNonSpell, &firstLap::start14, &firstLap::phase14),
              &warpIn<224, 136>),
    declaring(card(false, 13, 3, 900, 70, kRoundRobin, 219, smallCard, &firstLap::start13, stage::kNoCue,
                   &firstLap::phase13),
              &warpIn<224, 240>),
    declaring(nonSpell(false, 12, 4, 800, smallNonSpell, &firstLap::start12, &firstLap::phase12),
              &warpIn<224, 136>),
    declaring(card(false, 11, 4, 900, 70, kPhilosophers, 220, smallCard, &firstLap::start11, kChargeAnew,
                   &firstLap::phase11),
              &warpIn<224, 240>),
    timed(card(false, 10, 5, 1000, 30, kMatrixSwitch, 221, leadIn10, &firstLap::start10, stage::kNoCue,
               &firstLap::phase10),
          true),
    declaring(nonSpell(false, 9, 6, 900, opening9, &firstLap::start9, &firstLap::phase9, kNone),
              &warpIn<224, 136>),
    card(false, 8, 6, 1200, 70, kConvergentRings, 222, largeCard(136), &firstLap::start8, kChargeLarge,
         &firstLap::phase8, kLarge),
    charging(nonSpell(false, 7, 7, 700, largeNonSpell, &firstLap::start7, &firstLap::phase7, kLarge)),
    card(false, 6, 7, 1000, 70, kDistributedAttack, 223, largeCard(240), &startRandomDirection, stage::kNoCue,
         &firstLap::phase6, kLarge),
    nonSpell(false, 5, 8, 1000, largeNonSpell, &firstLap::start5, &firstLap::phase5, kLarge),
    card(false, 4, 8, 1200, 70, kSpinningDevastator, 224, largeCard(240), &startRandomDirection,
         stage::kNoCue, &firstLap::phase4, kLarge),
    timed(
        card(false, 3, 9, 1000, 57, kHomingJamming, 225, leadIn3, &startPose0, stage::kNoCue, &phase3, kNone),
        false),
    lastCard(card(false, 2, 10, 1750, 150, kDivergence, 226, leadIn2, &startLastCard, kChargeLarge,
                  &firstLap::phase2, {188.0, 250.0})),
    // Lap 2.
    declaring(nonSpell(true, 18, 1, 800, opening18, &secondLap::start18, &secondLap::phase18), &titleCutIn),
    declaring(card(true, 17, 1, 850, 60, kPlayerDrillDown, 227, smallCard, &secondLap::start17, kCharge,
                   &secondLap::phase17),
              &warpIn<224, 166>),
    declaring(nonSpell(true, 16, 2, 800, smallNonSpell, &secondLap::start16, &secondLap::phase16),
              &warpIn<224, 136>),
    declaring(card(true, 15, 2, 1000, 70, kMirrorSnippet, 228, smallCard, nullptr, kChargeAnew,
                   &secondLap::phase15),
              &warpIn<224, 136>),
    declaring(nonSpell(true, 14, 3, 800, smallNonSpell, &secondLap::start14, &secondLap::phase14),
              &warpIn<224, 136>),
    declaring(card(true, 13, 3, 900, 70, kBusyAndIdling, 229, smallCard, &secondLap::start13, stage::kNoCue,
                   &secondLap::phase13),
              &warpIn<224, 240>),
    declaring(nonSpell(true, 12, 4, 800, smallNonSpell, &secondLap::start12, &secondLap::phase12),
              &warpIn<224, 136>),
    declaring(card(true, 11, 4, 900, 70, kGimbal, 230, smallCard, &secondLap::start11, kChargeAnew,
                   &secondLap::phase11),
              &warpIn<224, 240>),
    timed(card(true, 10, 5, 1000, 30, kMatrixSwitch, 231, leadIn10, &secondLap::start10, stage::kNoCue,
               &secondLap::phase10),
          true),
    declaring(nonSpell(true, 9, 6, 900, opening9, &secondLap::start9, &secondLap::phase9, kNone, 240),
              &warpIn<224, 136>),
    card(true, 8, 6, 1200, 70, kCollapseAnnulation, 232, largeCard(136), &secondLap::start8, kChargeLarge,
         &secondLap::phase8, kLarge, 120),
    charging(nonSpell(true, 7, 7, 700, largeNonSpell, &secondLap::start7, &secondLap::phase7, kLarge, 180)),
    card(true, 6, 7, 1000, 70, kDistributedReflection, 233, largeCard(240), &startRandomDirection,
         stage::kNoCue, &secondLap::phase6, kLarge, 120),
    nonSpell(true, 5, 8, 1000, largeNonSpell, &secondLap::start5, &secondLap::phase5, kLarge, 210),
    card(true, 4, 8, 800, 70, kSpinningDevastator, 234, largeCard(240), &startRandomDirection, stage::kNoCue,
         &secondLap::phase4, kLarge, 180),
    timed(
        card(true, 3, 9, 1000, 57, kHomingJamming, 235, leadIn3, &startPose0, stage::kNoCue, &phase3, kNone),
        false),
    lastCard(card(true, 2, 10, 1750, 150, kRedStorm, 236, leadIn2, &startLastCard, kChargeLarge,
                  &secondLap::phase2, {188.0, 250.0}, 211)),
    // The practice-only cards: 99 hands the ship over as after set 1; 100 changes nothing.
    declaring(card(true, 99, 1, 4000, 99, kPromiscuousAnalyzer, 237, smallCard, &secondLap::start99, kCharge,
                   &secondLap::phase99),
              &warpIn<224, 166>),
    card(true, 100, 0, 1500, 99, kDeadSmurfReflector, 238, largeCard(240), &startRandomDirection,
         stage::kNoCue, &secondLap::phase100, kLarge),
};

constexpr stage::PhaseIndex<17> kLap1{kPhases, false, "BOSS", 2};
constexpr stage::PhaseIndex<99> kLap2{kPhases, true, "BOSS", 2};

}  // namespace

std::span<const stage::PhaseDef> phaseTable() {
    return kPhases;
}

const PhaseDef* phaseOf(bool lap2, int phasesLeft) {
    return lap2 ? kLap2.find(phasesLeft) : kLap1.find(phasesLeft);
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
    BulletRingParams p = ring<"SYOUDANG">(3, b.work[4], b.work[5], count, angleStep);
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
        warpFlash(b.x, b.y);
        b.y = -9999;
    } else if (b.work[7] == 360) {
        soundManager.playSe<"LVUN">();
        if (randomSpot && b.work[6] == 0)
            b.x = randomInt(256) + 96;
        else
            b.x = playerManager.x;
        b.y = randomInt(75) + 112;
        warpFlash(b.x, b.y);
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
    const auto held = [](int row) { return inputManager.getHeldFrames(row) >= 1; };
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

double drumColumnX(const BossManager& b, int i) {
    // Lap 1 adds the offset and the margin one after the other, lap 2 their sum.
    if (stageManager.isLap2()) return 384 / b.work[1] * i + (b.work[0] + 24);
    return 384 / b.work[1] * i + b.work[0] + 24;
}

}  // namespace stage22
