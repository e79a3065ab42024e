// Glowmaw Ω's phase table of both laps and the overdrive card, played by the phase runner: six non-spells
// and nine cards a lap (three of them long cards with a two-stage intro), extra lives after phases 12, 6
// and 3, and the pieces the programs share. Random draws stay one per statement in the order the programs
// make them: replays depend on it.
#include "core/boss.h"

#include "core/effect.h"
#include "core/item.h"
#include "frame/picture_manager.h"
#include "stages/stage16/boss_programs.h"
#include "stages/stage16/stage16.h"

namespace stage16 {

namespace {

using stage::AttackCue;
using stage::Drops;

constexpr stage::Radii kWideBody{40.0, 50.0};
constexpr stage::Radii kSmallBody{18.5, 25.0};
constexpr stage::CutIn kPortrait{.key = "GLOWMAWPIC"};
// Phase 15 of the lap-2 set shows its second bar part 10 pixels further right.
constexpr stage::BarLayout kFirstBarLap2{stage::BarRule::Always, {106, 50, 20, 250, 67, 1}, 1};
// The cues of the programs that open with a sound and a charge glow (the others open in their programs; the
// non-spells take the common cue): the card's sound with the short glow or the long one, the pose kept.
constexpr AttackCue kShortCardCue{.sound = "CONB"};
constexpr AttackCue kLongCardCue = stage::cardCue(-1);
// An extra life in the middle of the field after the score items.
constexpr Drops kExtraLife{.items = {{ItemLife, 224, 240}}, .itemCount = 1};

// The non-spells: 50 seconds, 90 frames of entry to (224, 136). Phase 7 comes to (224, 166) and stays
// untouchable until its program says; phase 15 starts 60 frames after the talk, where the boss stands, and
// stays untouchable until its first fan.
constexpr stage::Counted kNonSpellEntry{.frames = 90, .move = {224, 136, 90}};
constexpr stage::Counted kLowEntry{.frames = 90, .move = {224, 166, 90}, .staysInvulnerable = true};
constexpr stage::Counted kFirstIntro{.frames = 60, .waitsForTalk = true, .staysInvulnerable = true};
constexpr stage::Row kNonSpell{.seconds = 50,
                               .bonus = stage::kBonusUnchanged,
                               .radii = kWideBody,
                               .intro = kNonSpellEntry,
                               .end = &stage::endNonSpell};

// A card with the standard intro: the card entry to (224, 136) unless named, the bar of its own only in spell
// practice, untouchable until its program says; the front pose as its attack begins unless named.
constexpr stage::Row kCard{.seconds = 70,
                           .bar = stage::kCardBarInPractice,
                           .cutIn = kPortrait,
                           .radii = kWideBody,
                           .intro = stage::cardEntryStaysInvulnerable(136),
                           .start = &stage::plainPose,
                           .end = &stage::endCard};

// A long card: a first stage with the timer held and a provisional bar, then the declaration and 180 frames
// more before the attack.
constexpr stage::Row kLongCard{.bar = stage::kCardBarAlways, .cutIn = kPortrait, .radii = kSmallBody};
// Phase 3: the boss flies off the top of the field in the second stage; the first lasts 30 frames in spell
// practice; the card ends by its time alone, its bonus fixed at its declaration, with an extra life.
constexpr stage::Waiting kCorridorWait{
    .frames = 180,
    .move = {224, -500, 180},
    .wait = {.frames = 120, .practiceFrames = 30, .movesAfter = true, .provisionalSeconds = 50}};
constexpr stage::Row kCorridorCard = stage::over(kLongCard, {.phase = 3,
                                                             .hp = 9999,
                                                             .seconds = 50,
                                                             .intro = kCorridorWait,
                                                             .declared = &stage::freezeBonus,
                                                             .start = &stage::plainPose,
                                                             .attack = &corridorCard,
                                                             .endTest = stage::EndTest::TimeOnly,
                                                             .end = &stage::endSurvivalCard,
                                                             .drops = kExtraLife});
// Phase 2: 180 frames of a provisional bar (900 points in lap 1, 1000 in lap 2) while the boss comes down to
// (224, 344).
constexpr stage::Waiting kCannonWait{.frames = 180,
                                     .move = {224, 344, 180},
                                     .staysInvulnerable = true,
                                     .wait = {.frames = 180, .hp = 900, .provisionalSeconds = 99}};
constexpr stage::Waiting kCannonWaitLap2{.frames = 180,
                                         .move = {224, 344, 180},
                                         .staysInvulnerable = true,
                                         .wait = {.frames = 180, .hp = 1000, .provisionalSeconds = 99}};
constexpr stage::Row kCannonCard = stage::over(
    kLongCard,
    {.phase = 2, .seconds = 99, .start = &stage::plainPose, .attack = &cannonCard, .end = &stage::endCard});
// Phase 1: 120 frames of the full bar, the boss coming to the centre only in spell practice.
constexpr stage::Waiting kLastWait{.frames = 180,
                                   .move = {.x = 224, .y = 240, .frames = 120, .practiceOnly = true},
                                   .staysInvulnerable = true,
                                   .wait = {.frames = 120, .provisionalSeconds = 200}};
constexpr stage::Row kLastLongCard = stage::over(kLongCard, {.phase = 1,
                                                             .hp = 3750,
                                                             .seconds = 200,
                                                             .intro = kLastWait,
                                                             .start = &lastStart,
                                                             .attack = &lastCard,
                                                             .end = &stage::endLastCard});

// clang-format off
constexpr PhaseDef kPhases[] = {
    // Lap 1.
    stage::row(kNonSpell, {.phase = 15, .hp = 500, .bonus = 0, .intro = kFirstIntro,
                           .start = &stage::plainPose, .attack = &bombRings}),
    stage::row(kCard, {.phase = 14, .hp = 500, .bonus = 15000000, .name = "機符「デューティ・レシオ25%」",
                       .record = 128, .start = &dutyStart, .cue = kShortCardCue, .attack = &dutyRatio}),
    stage::row(kNonSpell, {.phase = 13, .hp = 850, .start = &stage::plainPoseRandomDirection,
                           .cue = stage::kNonSpellCue, .attack = &stopAndGoFans}),
    stage::row(kCard, {.phase = 12, .hp = 900, .bonus = 17000000, .name = "水力「レイニーエレベーター」",
                       .record = 129, .attack = &rainyElevator, .drops = kExtraLife}),
    stage::row(kNonSpell, {.phase = 11, .hp = 800, .start = &miniBombStart, .cue = stage::kNonSpellCue,
                           .attack = &miniBombs}),
    stage::row(kCard, {.phase = 10, .hp = 700, .bonus = 19000000, .name = "風力「ゲイルサーファー」",
                       .record = 130, .intro = stage::cardEntryStaysInvulnerable(240), .attack = &windCard}),
    stage::row(kNonSpell, {.phase = 9, .hp = 800, .start = &stage::plainPoseRandomDirection,
                           .cue = stage::kNonSpellCue, .attack = &zigzagFans}),
    stage::row(kCard, {.phase = 8, .hp = 1000, .bonus = 21000000, .name = "廠符「カントリーファクトリー」",
                       .record = 131, .start = &factoryStart, .attack = &factory}),
    stage::row(kNonSpell, {.phase = 7, .hp = 900, .intro = kLowEntry, .start = &bombCircleStart,
                           .attack = &bombCircles}),
    stage::row(kCard, {.phase = 6, .hp = 850, .bonus = 23000000, .name = "明滅「フリッカーフェノメノン」",
                       .record = 132, .cue = stage::kNonSpellCue, .attack = &flickerCard,
                       .drops = kExtraLife}),
    stage::row(kNonSpell, {.phase = 5, .hp = 850, .start = &stage::plainPoseRandomDirection,
                           .cue = stage::kNonSpellCue, .attack = &spiralArms}),
    stage::row(kCard, {.phase = 4, .hp = 900, .bonus = 25000000, .name = "兵器「エヴァッカニア・トランプ」",
                       .record = 133, .cue = kLongCardCue, .attack = &evacuationCard}),
    stage::row(kCorridorCard, {.bonus = 40000000, .name = "「あべこべ重力閉回廊」", .record = 134}),
    stage::row(kCannonCard, {.hp = 1000, .bonus = 45000000, .name = "「波動砲」", .record = 135,
                             .intro = kCannonWait}),
    stage::row(kLastLongCard, {.bonus = 50000000, .name = "「ヴァンガードストリーム」", .record = 136}),
    // Lap 2.
    stage::row(kNonSpell, {.lap2 = true, .phase = 15, .hp = 500, .bonus = 0, .bar = kFirstBarLap2,
                           .intro = kFirstIntro, .start = &stage::plainPose, .attack = &bombRings}),
    stage::row(kCard, {.lap2 = true, .phase = 14, .hp = 500, .bonus = 25000000,
                       .name = "機符「デューティ・レシオ75%」", .record = 137, .start = &dutyStart,
                       .cue = kShortCardCue, .attack = &dutyRatio}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 13, .hp = 850, .start = &stage::plainPoseRandomDirection,
                           .cue = stage::kNonSpellCue, .attack = &stopAndGoFans}),
    stage::row(kCard, {.lap2 = true, .phase = 12, .hp = 900, .bonus = 27000000,
                       .name = "水力「アーティフィシャルカスケード」", .record = 138,
                       .attack = &rainyElevator, .drops = kExtraLife}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 11, .hp = 800, .start = &miniBombStart,
                           .cue = stage::kNonSpellCue, .attack = &miniBombs}),
    stage::row(kCard, {.lap2 = true, .phase = 10, .hp = 700, .bonus = 29000000,
                       .name = "風力「ストームライダー」", .record = 139,
                       .intro = stage::cardEntryStaysInvulnerable(240), .attack = &windCard}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 9, .hp = 800, .start = &stage::plainPoseRandomDirection,
                           .cue = stage::kNonSpellCue, .attack = &zigzagFans}),
    stage::row(kCard, {.lap2 = true, .phase = 8, .hp = 1000, .bonus = 31000000,
                       .name = "廠符「カントリーファクトリー」", .record = 140, .start = &factoryStart,
                       .attack = &factory}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 7, .hp = 900, .intro = kLowEntry, .start = &bombCircleStart,
                           .attack = &bombCircles}),
    stage::row(kCard, {.lap2 = true, .phase = 6, .hp = 850, .bonus = 33000000,
                       .name = "遭逢「レーザーランデブー」", .record = 141, .cue = stage::kNonSpellCue,
                       .attack = &flickerCard, .drops = kExtraLife}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 5, .hp = 850, .start = &stage::plainPoseRandomDirection,
                           .cue = stage::kNonSpellCue, .attack = &spiralArms}),
    stage::row(kCard, {.lap2 = true, .phase = 4, .hp = 900, .bonus = 35000000,
                       .name = "兵器「エヴァッカニア・トランプ」", .record = 142, .cue = kLongCardCue,
                       .attack = &evacuationCard}),
    stage::row(kCorridorCard, {.lap2 = true, .bonus = 80000000, .name = "「あべこべ重力閉回廊」",
                               .record = 143}),
    stage::row(kCannonCard, {.lap2 = true, .hp = 750, .bonus = 90000000, .name = "「銀河帝国製ブラスター」",
                             .record = 144, .intro = kCannonWaitLap2}),
    stage::row(kLastLongCard, {.lap2 = true, .bonus = 100000000, .name = "「溢れ出る未見の力」",
                               .record = 145}),
    // The overdrive card of the lap-2 set (spell practice only).
    stage::row(kCard, {.lap2 = true, .phase = 99, .hp = 3750, .seconds = 99, .bonus = 9999999999,
                       .bar = stage::kCardBarAlways, .name = "「究極兵器の暴走」", .record = 161,
                       .radii = kSmallBody, .intro = stage::cardEntryStaysInvulnerable(240),
                       .start = &lastStart, .attack = &lastCard, .end = &stage::endOverdrive}),
};
// clang-format on

}  // namespace

std::span<const stage::PhaseDef> phaseTable() {
    return kPhases;
}

void bossBattle(BossManager& b) {
    stage::runBossBattle(b, kPhases);
}

// ---------------------------------------------------------------------------------------------------------
// Shared pieces.

BulletParams shotAt(int image, int colour, double x, double y) {
    return {.image = image, .colour = colour, .x = x, .y = y};
}

BulletFanParams fanAt(int image, int colour, double x, double y, int count, int step) {
    return {.image = image, .colour = colour, .count = count, .angleStep = step, .x = x, .y = y};
}

void effect(const char* key, int layer, double x, double y, double param, int image) {
    effectManager.addEffect(image, layer, 0, x, y, key, param);
}

}  // namespace stage16
