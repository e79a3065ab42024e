// The phase table of Ripplan Kalvo (the mid-boss, five phases) and Delmarch Solvine (the boss, ten phases,
// and the overdrive card of spell practice), both laps, played by the phase runner; and the pieces their
// programs share. Every card end makes the ship hittable again, whether or not a moved hit point was still
// there to do it. Random draws stay one per statement in the order below: replays depend on it.
#include "core/boss.h"

#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/player.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/laser_presets.h"
#include "stages/stage15/boss_programs.h"
#include "stages/stage15/stage15.h"

namespace stage15 {

namespace {

using stage::BarRule;
using stage::EndTest;

// ---------------------------------------------------------------------------------------------------------
// Declarations and ends.

// The survival card warps on its first intro frame, after the holding declaration: a flash where the boss
// stood, a flash where it lands.
void survivalWarp(BossManager& b, const PhaseDef&) {
    if (b.phaseStep == 0 && b.phaseFrame == 0) stage::warpTo(b, 224, 240);
}

// The last card and the overdrive card land at (224, 166) with only the flash where the boss lands: the last
// card on its first intro frame, the overdrive card after its announcement.
void landHigh(BossManager& b) {
    soundManager.playSe<"LVUN">();
    b.x = 224;
    b.y = 166;
    warpFlash(b.x, b.y, 60);
}
void lastCardLanding(BossManager& b, const PhaseDef&) {
    if (b.phaseStep == 0 && b.phaseFrame == 0) landHigh(b);
}
void overdriveDeclared(BossManager& b, const PhaseDef&) {
    landHigh(b);
}

// The second portrait of the survival and last cards, over the field.
void secondCutIn(BossManager&, const PhaseDef&) {
    effectManager.addEffect(pictureManager.handle<"SOLVINEPIC">(), 12, 0, 0.0, 0.0, "CUTIN", 0.0);
}

// The survival card's bonus is fixed at its declaration.
void survivalDeclared(BossManager& b, const PhaseDef& p) {
    secondCutIn(b, p);
    stage::freezeBonus(b, p);
}

void cardEnd(BossManager& b, const PhaseDef& p) {
    stage::endCard(b, p);
    playerManager.setHittable(true);
}

void lastCardEnd(BossManager& b, const PhaseDef& p) {
    stage::endLastCard(b, p);
    playerManager.setHittable(true);
}

void overdriveEnd(BossManager& b, const PhaseDef& p) {
    stage::endOverdrive(b, p);
    playerManager.setHittable(true);
}

// The survival card ends by its time: the capture with its score items and a life item around the field's
// centre; in practice that is the end of the battle.
void survivalCardEnd(BossManager& b, const PhaseDef& p) {
    stage::endSurvivalCard(b, p);
    playerManager.setHittable(true);
}

constexpr stage::Drops kLifeItem{.items = {{.kind = ItemLife, .x = 224, .y = 180}}, .itemCount = 1};
constexpr stage::Drops kLifeAtCentre{.items = {{.kind = ItemLife, .x = 224, .y = 240}}, .itemCount = 1};

// ---------------------------------------------------------------------------------------------------------
// The rows.

// The late cards' bar is set through their intro; the declaration leaves it.
constexpr stage::BarLayout kCardBarHeld{BarRule::None, stage::kCardBar, 2};
constexpr stage::CutIn kKalvoPortrait{.key = "KALVOPIC"};
constexpr stage::CutIn kSolvinePortrait{.key = "SOLVINEPIC"};
// The survival and last cards show the second portrait.
constexpr stage::CutIn kSolvineSecondPortrait{.key = "SOLVINEPICA"};
constexpr stage::CutIn kOverdrivePortrait{.file = "GameData/img/enemy/boss/char/solvine05.png"};
// Kalvo's ring phase has a wide body; Solvine's cards of shape B have none to touch.
constexpr stage::Radii kWideBody{.body = 45.0};
constexpr stage::Radii kNoBody{.body = 0.0};

// Ripplan Kalvo: counted non-spells (the first shows its full bar and timer while the talk before it runs),
// cards that move in over 180 frames, and the last card that holds its bar and timer through its intro and
// declares late.
constexpr stage::Counted kLatticeIntro{.frames = 90, .waitsForTalk = true, .talkShowsRow = true};
constexpr stage::Counted kWaveRingsIntro{.frames = 90, .move = {224, 240, 90}, .staysInvulnerable = true};
constexpr stage::Waiting kMidLastIntro{
    .frames = 180,
    .move = {.x = 224, .y = 166, .frames = 180, .practiceOnly = true},
    .wait = {.frames = 180, .hp = 750, .practiceFrames = 30, .movesAfter = true}};

// Her non-spells: 950 points and the non-spell cue; they end as soon as no second is left.
constexpr stage::Row kMidNonSpell{.kind = "MIDDLE",
                                  .hp = 950,
                                  .cue = stage::kNonSpellCue,
                                  .endTest = EndTest::AnySecondsOut,
                                  .end = &stage::endNonSpell};
// Her cards: 70 seconds, her portrait, the plain pose and the card cue.
constexpr stage::Row kMidCard{.kind = "MIDDLE",
                              .seconds = 70,
                              .bar = stage::kCardBarInPractice,
                              .cutIn = kKalvoPortrait,
                              .start = &stage::plainPose,
                              .cue = stage::cardCue(4),
                              .end = &cardEnd};
// Her last card, the same in both laps but for its bonus, name and record.
constexpr stage::Row kMidLastCard = stage::over(kMidCard, {.phase = 1,
                                                           .hp = 1000,
                                                           .bar = kCardBarHeld,
                                                           .intro = kMidLastIntro,
                                                           .start = &mineFieldStart,
                                                           .cue = stage::kNoCue,
                                                           .attack = &mineField,
                                                           .end = &lastCardEnd,
                                                           .drops = kLifeItem});

// Delmarch Solvine: shape A (counted, 90 frames, a warp in the declaration where the row has one), shape B
// (the card at once, 181 frames), shape C (a holding declaration, 121 frames, 61 in practice, then the card
// and 180 frames). Every attack begins with the boss untouchable but the survival card's; its program clears
// it.
constexpr stage::Counted kBossNonSpellIntro{.frames = 90, .staysInvulnerable = true};
constexpr stage::Counted kBossFirstIntro{.frames = 90, .waitsForTalk = true, .staysInvulnerable = true};
constexpr stage::Tested kBossCardIntro{.frames = 180, .staysInvulnerable = true};
// Shape C's holds: the survival card shows 9999 points and its 75 seconds, the last card 3750 points and its
// 200 seconds.
constexpr stage::Waiting kSurvivalLeadIn{
    .frames = 180,
    .wait = {.frames = 120, .practiceFrames = 60, .provisionalSeconds = 75},
    .beat = &survivalWarp};
constexpr stage::Waiting kLastLeadIn{
    .frames = 180,
    .staysInvulnerable = true,
    .wait = {.frames = 120, .hp = 3750, .practiceFrames = 60, .provisionalSeconds = 200},
    .beat = &lastCardLanding};

// Shape A: 60 seconds.
constexpr stage::Row kNonSpell{
    .seconds = 60, .bonus = stage::kBonusUnchanged, .intro = kBossNonSpellIntro, .end = &stage::endNonSpell};
// Shape B: 70 seconds, her portrait, the plain pose and the card cue.
constexpr stage::Row kCard{.seconds = 70,
                           .bar = stage::kCardBarInPractice,
                           .cutIn = kSolvinePortrait,
                           .radii = kNoBody,
                           .intro = kBossCardIntro,
                           .start = &stage::plainPose,
                           .cue = stage::cardCue(4),
                           .end = &cardEnd};
// Shape C: the held bar and the second portrait; the survival card that only its time ends, and the last
// card.
constexpr stage::Row kLateCard{.bar = kCardBarHeld, .cutIn = kSolvineSecondPortrait};
constexpr stage::Row kSurvivalCard = stage::over(kLateCard, {.phase = 2,
                                                             .hp = 9999,
                                                             .seconds = 75,
                                                             .intro = kSurvivalLeadIn,
                                                             .declared = &survivalDeclared,
                                                             .attack = &starCluster,
                                                             .endTest = EndTest::TimeOnly,
                                                             .end = &survivalCardEnd,
                                                             .drops = kLifeAtCentre});
constexpr stage::Row kLastCard = stage::over(kLateCard, {.phase = 1,
                                                         .hp = 3000,
                                                         .seconds = 200,
                                                         .intro = kLastLeadIn,
                                                         .declared = &secondCutIn,
                                                         .attack = &projection,
                                                         .end = &lastCardEnd});

// clang-format off
constexpr PhaseDef kPhases[] = {
    // Lap 1: the mid-boss's five phases, then the boss's ten.
    stage::row(kMidNonSpell, {.phase = 5, .seconds = 80, .intro = kLatticeIntro, .attack = &lattice}),
    stage::row(kMidCard, {.phase = 4, .hp = 900, .bonus = 15000000, .name = "兵器「フローティングマイン」",
                          .record = 110, .intro = stage::cardEntry(136), .attack = &floatingMines}),
    stage::row(kMidNonSpell, {.phase = 3, .seconds = 40, .bonus = stage::kBonusUnchanged, .radii = kWideBody,
                              .intro = kWaveRingsIntro, .start = &stage::plainPose, .attack = &waveRings}),
    stage::row(kMidCard, {.phase = 2, .hp = 1050, .bonus = 16500000,
                          .name = "光学「モザイクのかかった弾幕ごっこ」", .record = 111,
                          .intro = stage::cardEntryStaysInvulnerable(166), .attack = &mosaicCard}),
    stage::row(kMidLastCard, {.bonus = 18000000, .name = "「接触感知型機雷原」", .record = 112}),
    stage::row(kNonSpell, {.phase = 10, .hp = 800, .bonus = 0, .intro = kBossFirstIntro,
                           .start = &cornerPairsStart, .attack = &cornerPairs,
                           .endTest = EndTest::AnySecondsOut}),
    stage::row(kCard, {.phase = 9, .hp = 700, .bonus = 20000000,
                       .name = "軌道制御「フィードバックスナイパー」", .record = 113,
                       .declared = &stage::warpIn<224, 240>, .attack = &sniper}),
    stage::row(kNonSpell, {.phase = 8, .hp = 1000, .declared = &stage::warpIn<224, 166>,
                           .start = &loopingLasersStart, .attack = &loopingLasers}),
    stage::row(kCard, {.phase = 7, .hp = 1000, .bonus = 22000000, .name = "力学「慣性系の完成形」",
                       .record = 114, .declared = &stage::warpIn<224, 136>, .start = &inertialFrameStart,
                       .attack = &inertialFrame}),
    stage::row(kNonSpell, {.phase = 6, .hp = 600, .start = &stage::randomDirection, .attack = &rotatingCross,
                           .endTest = EndTest::AnySecondsOut}),
    stage::row(kCard, {.phase = 5, .hp = 800, .bonus = 24000000,
                       .name = "空間制御「フィールドエスカレーション」", .record = 115,
                       .declared = &stage::warpIn<224, 106>, .attack = &fieldControl, .drops = kLifeItem}),
    stage::row(kNonSpell, {.phase = 4, .hp = 1000, .declared = &stage::warpIn<224, 166>,
                           .start = &loopingLasersStart, .attack = &loopingLasers}),
    stage::row(kCard, {.phase = 3, .hp = 800, .bonus = 26000000, .name = "電磁「妖体寄生サイリスタ」",
                       .record = 116, .declared = &stage::warpIn<224, 136>, .cue = stage::kNoCue,
                       .attack = &spiritColumns}),
    stage::row(kSurvivalCard, {.bonus = 40000000, .name = "「弾幕星団の引力圏」", .record = 117}),
    stage::row(kLastCard, {.bonus = 50000000, .name = "「プロジェクションLattimer」", .record = 118}),
    // Lap 2.
    stage::row(kMidNonSpell, {.lap2 = true, .phase = 5, .seconds = 80, .intro = kLatticeIntro,
                              .attack = &lattice}),
    stage::row(kMidCard, {.lap2 = true, .phase = 4, .hp = 850, .bonus = 20000000,
                          .name = "兵器「鏖殺機械空雷」", .record = 119, .intro = stage::cardEntry(136),
                          .attack = &floatingMines}),
    stage::row(kMidNonSpell, {.lap2 = true, .phase = 3, .seconds = 40, .bonus = stage::kBonusUnchanged,
                              .radii = kWideBody, .intro = kWaveRingsIntro, .start = &stage::plainPose,
                              .attack = &waveRings}),
    stage::row(kMidCard, {.lap2 = true, .phase = 2, .hp = 1050, .bonus = 21500000,
                          .name = "「モザイキングバレットヘル」", .record = 120,
                          .intro = stage::cardEntryStaysInvulnerable(166), .attack = &mosaicCard}),
    stage::row(kMidLastCard, {.lap2 = true, .bonus = 23000000, .name = "「接触感知型機雷原」",
                              .record = 121}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 10, .hp = 1000, .bonus = 0, .intro = kBossFirstIntro,
                           .start = &cornerPairsStart, .attack = &cornerPairs,
                           .endTest = EndTest::AnySecondsOut}),
    stage::row(kCard, {.lap2 = true, .phase = 9, .hp = 700, .bonus = 25000000,
                       .name = "軌道制御「フィードフォワードスナイパー」", .record = 122,
                       .declared = &stage::warpIn<224, 240>, .attack = &sniper}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 8, .hp = 1000, .declared = &stage::warpIn<224, 166>,
                           .start = &loopingLasersStart, .attack = &loopingLasers}),
    stage::row(kCard, {.lap2 = true, .phase = 7, .hp = 1000, .bonus = 27000000,
                       .name = "力学「慣性系の完成形」", .record = 123, .declared = &stage::warpIn<224, 136>,
                       .start = &inertialFrameStart, .attack = &inertialFrame}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 6, .hp = 600, .start = &stage::randomDirection,
                           .attack = &rotatingCross, .endTest = EndTest::AnySecondsOut}),
    stage::row(kCard, {.lap2 = true, .phase = 5, .hp = 700, .bonus = 29000000,
                       .name = "空間制御「フィールドフラクチュエーション」", .record = 124,
                       .declared = &stage::warpIn<224, 106>, .attack = &fieldControl, .drops = kLifeItem}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 4, .hp = 1000, .declared = &stage::warpIn<224, 166>,
                           .start = &loopingLasersStart, .attack = &loopingLasers}),
    stage::row(kCard, {.lap2 = true, .phase = 3, .hp = 800, .bonus = 31000000,
                       .name = "電磁「妖体寄生サイリスタ」", .record = 125,
                       .declared = &stage::warpIn<224, 136>, .cue = stage::kNoCue, .attack = &spiritColumns}),
    stage::row(kSurvivalCard, {.lap2 = true, .bonus = 80000000, .name = "「宇宙項が存在する世界」",
                               .record = 126}),
    stage::row(kLastCard, {.lap2 = true, .bonus = 100000000, .name = "「魂と肉体の分波」", .record = 127}),
    // Spell practice's overdrive card.
    stage::row({.lap2 = true, .phase = 99, .hp = 3000, .seconds = 99, .bonus = 9999999999,
                .bar = stage::kCardBarAlways, .name = "「N次元生命体射影分散術」", .record = 160,
                .cutIn = kOverdrivePortrait, .intro = kBossCardIntro, .declared = &overdriveDeclared,
                .attack = &overdrive, .end = &overdriveEnd}),
};
// clang-format on

}  // namespace

std::span<const PhaseDef> phaseTable() {
    return kPhases;
}

void bossBattle(BossManager& b) {
    stage::runBossBattle(b, kPhases);
}

// ---------------------------------------------------------------------------------------------------------
// Shared pieces.

void landAtRandom(BossManager& b, int yRange, double frames) {
    const int x = randomInt(256);
    b.x = 96 + x;
    const int y = randomInt(yRange);
    b.y = 80 + y;
    warpFlash(b.x, b.y, frames);
}

void warpAround(BossManager& b, int yRange, double frames) {
    soundManager.playSe<"LVUN">();
    warpFlash(b.x, b.y, frames);
    landAtRandom(b, yRange, frames);
}

void vanish(BossManager& b) {
    soundManager.playSe<"LVUN">();
    warpFlash(b.x, b.y, 60);
    b.y = -9999;
}

void sightLine(const char* kind, int side, double x, double y, double angle, int segments) {
    shotManager.addLaser(stage::ThinLine{.brightR = 224,
                                         .brightG = 224,
                                         .brightB = 224,
                                         .image = pictureManager.handle<"SLASERW">(),
                                         .colour = 9,
                                         .intParam = side,
                                         .segmentCount = segments,
                                         .headX = x,
                                         .headY = y,
                                         .angle = angle,
                                         .kind = kind});
}

}  // namespace stage15
