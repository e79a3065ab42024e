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
// The cues of the programs that open with a sound and a charge glow (the others open in their programs).
constexpr AttackCue kShortCardCue{"CONB", false, -1};
constexpr AttackCue kLongCardCue{"CONB", true, -1};
constexpr AttackCue kShortNonSpellCue{"CONS", false, -1};
// An extra life in the middle of the field after the score items.
constexpr Drops kExtraLife{.items = {{ItemLife, 224, 240}}, .itemCount = 1};

// The non-spells: 50 seconds, 90 frames of entry to (224, y).
constexpr stage::Row kNonSpell{
    .seconds = 50, .bonus = stage::kBonusUnchanged, .radii = kWideBody, .end = &stage::endNonSpell};
constexpr stage::Counted nonSpellEntry(double y, bool staysInvulnerable = false) {
    return {.frames = 90, .move = {224, y, 90}, .staysInvulnerable = staysInvulnerable};
}
// Phase 15: 60 frames after the talk, where the boss stands; it stays untouchable until its first fan.
constexpr stage::Counted kFirstIntro{.frames = 60, .waitsForTalk = true, .staysInvulnerable = true};

// A card with the standard intro: 181 frames of entry to (224, y), the bar of its own only in spell
// practice, untouchable until its program says.
constexpr stage::Row kCard{.seconds = 70,
                           .bar = stage::kCardBarInPractice,
                           .cutIn = kPortrait,
                           .radii = kWideBody,
                           .end = &stage::endCard};
constexpr stage::Tested (&cardEntry)(double) = stage::untouchableCardEntry;

// A long card: `frames` frames with the timer held and a provisional bar of `hp`, then the declaration and
// 180 frames more before the attack.
constexpr stage::Row kLongCard{.bar = stage::kCardBarAlways, .cutIn = kPortrait, .radii = kSmallBody};
constexpr stage::Waiting longWait(int frames, int hp, int seconds, stage::Move move) {
    return {.frames = 180,
            .move = move,
            .staysInvulnerable = true,
            .wait = {.frames = frames, .hp = hp, .provisionalSeconds = seconds}};
}
// Phase 3: the boss flies off the top of the field in the second stage; the first lasts 30 frames in spell
// practice; the card ends by its time alone, with its own end.
constexpr stage::Waiting kCorridorWait{
    .frames = 180,
    .move = {224, -500, 180},
    .wait = {.frames = 120, .hp = 9999, .practiceFrames = 30, .movesAfter = true, .provisionalSeconds = 50}};

// clang-format off
constexpr PhaseDef kPhases[] = {
    // Lap 1.
    stage::row(kNonSpell, {.phase = 15, .hp = 500, .bonus = 0, .intro = kFirstIntro, .start = &frontPose,
                           .attack = &bombRings}),
    stage::row(kCard, {.phase = 14, .hp = 500, .bonus = 15000000, .name = "機符「デューティ・レシオ25%」",
                       .record = 128, .intro = cardEntry(136), .start = &dutyStart, .cue = kShortCardCue,
                       .attack = &dutyRatio}),
    stage::row(kNonSpell, {.phase = 13, .hp = 850, .intro = nonSpellEntry(136), .start = &stopAndGoStart,
                           .cue = kShortNonSpellCue, .attack = &stopAndGoFans}),
    stage::row(kCard, {.phase = 12, .hp = 900, .bonus = 17000000, .name = "水力「レイニーエレベーター」",
                       .record = 129, .intro = cardEntry(136), .start = &frontPose, .attack = &rainyElevator,
                       .drops = kExtraLife}),
    stage::row(kNonSpell, {.phase = 11, .hp = 800, .intro = nonSpellEntry(136), .start = &miniBombStart,
                           .cue = kShortNonSpellCue, .attack = &miniBombs}),
    stage::row(kCard, {.phase = 10, .hp = 700, .bonus = 19000000, .name = "風力「ゲイルサーファー」",
                       .record = 130, .intro = cardEntry(240), .start = &frontPose, .attack = &windCard}),
    stage::row(kNonSpell, {.phase = 9, .hp = 800, .intro = nonSpellEntry(136), .start = &zigzagStart,
                           .cue = kShortNonSpellCue, .attack = &zigzagFans}),
    stage::row(kCard, {.phase = 8, .hp = 1000, .bonus = 21000000, .name = "廠符「カントリーファクトリー」",
                       .record = 131, .intro = cardEntry(136), .start = &factoryStart, .attack = &factory}),
    stage::row(kNonSpell, {.phase = 7, .hp = 900, .intro = nonSpellEntry(166, true),
                           .start = &bombCircleStart, .attack = &bombCircles}),
    stage::row(kCard, {.phase = 6, .hp = 850, .bonus = 23000000, .name = "明滅「フリッカーフェノメノン」",
                       .record = 132, .intro = cardEntry(136), .start = &frontPose, .cue = kShortNonSpellCue,
                       .attack = &flickerCard, .drops = kExtraLife}),
    stage::row(kNonSpell, {.phase = 5, .hp = 850, .intro = nonSpellEntry(136), .start = &spiralStart,
                           .cue = kShortNonSpellCue, .attack = &spiralArms}),
    stage::row(kCard, {.phase = 4, .hp = 900, .bonus = 25000000, .name = "兵器「エヴァッカニア・トランプ」",
                       .record = 133, .intro = cardEntry(136), .start = &frontPose, .cue = kLongCardCue,
                       .attack = &evacuationCard}),
    stage::row(kLongCard, {.phase = 3, .hp = 9999, .seconds = 50, .bonus = 40000000,
                           .name = "「あべこべ重力閉回廊」", .record = 134, .intro = kCorridorWait,
                           .declared = &corridorBonusFixed, .start = &frontPose, .attack = &corridorCard,
                           .endTest = stage::EndTest::TimeOnly, .end = &endCorridorCard}),
    stage::row(kLongCard, {.phase = 2, .hp = 1000, .seconds = 99, .bonus = 45000000, .name = "「波動砲」",
                           .record = 135, .intro = longWait(180, 900, 99, {224, 344, 180}),
                           .start = &frontPose, .attack = &cannonCard, .end = &stage::endCard}),
    stage::row(kLongCard, {.phase = 1, .hp = 3750, .seconds = 200, .bonus = 50000000,
                           .name = "「ヴァンガードストリーム」", .record = 136,
                           .intro = longWait(120, 3750, 200, {224, 240, 120, true}), .start = &lastStart,
                           .attack = &lastCard, .end = &stage::endLastCard}),
    // Lap 2.
    stage::row(kNonSpell, {.lap2 = true, .phase = 15, .hp = 500, .bonus = 0, .bar = kFirstBarLap2,
                           .intro = kFirstIntro, .start = &frontPose, .attack = &bombRings}),
    stage::row(kCard, {.lap2 = true, .phase = 14, .hp = 500, .bonus = 25000000,
                       .name = "機符「デューティ・レシオ75%」", .record = 137, .intro = cardEntry(136),
                       .start = &dutyStart, .cue = kShortCardCue, .attack = &dutyRatio}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 13, .hp = 850, .intro = nonSpellEntry(136),
                           .start = &stopAndGoStart, .cue = kShortNonSpellCue, .attack = &stopAndGoFans}),
    stage::row(kCard, {.lap2 = true, .phase = 12, .hp = 900, .bonus = 27000000,
                       .name = "水力「アーティフィシャルカスケード」", .record = 138, .intro = cardEntry(136),
                       .start = &frontPose, .attack = &rainyElevator, .drops = kExtraLife}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 11, .hp = 800, .intro = nonSpellEntry(136),
                           .start = &miniBombStart, .cue = kShortNonSpellCue, .attack = &miniBombs}),
    stage::row(kCard, {.lap2 = true, .phase = 10, .hp = 700, .bonus = 29000000,
                       .name = "風力「ストームライダー」", .record = 139, .intro = cardEntry(240),
                       .start = &frontPose, .attack = &windCard}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 9, .hp = 800, .intro = nonSpellEntry(136),
                           .start = &zigzagStart, .cue = kShortNonSpellCue, .attack = &zigzagFans}),
    stage::row(kCard, {.lap2 = true, .phase = 8, .hp = 1000, .bonus = 31000000,
                       .name = "廠符「カントリーファクトリー」", .record = 140, .intro = cardEntry(136),
                       .start = &factoryStart, .attack = &factory}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 7, .hp = 900, .intro = nonSpellEntry(166, true),
                           .start = &bombCircleStart, .attack = &bombCircles}),
    stage::row(kCard, {.lap2 = true, .phase = 6, .hp = 850, .bonus = 33000000,
                       .name = "遭逢「レーザーランデブー」", .record = 141, .intro = cardEntry(136),
                       .start = &frontPose, .cue = kShortNonSpellCue, .attack = &flickerCard,
                       .drops = kExtraLife}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 5, .hp = 850, .intro = nonSpellEntry(136),
                           .start = &spiralStart, .cue = kShortNonSpellCue, .attack = &spiralArms}),
    stage::row(kCard, {.lap2 = true, .phase = 4, .hp = 900, .bonus = 35000000,
                       .name = "兵器「エヴァッカニア・トランプ」", .record = 142, .intro = cardEntry(136),
                       .start = &frontPose, .cue = kLongCardCue, .attack = &evacuationCard}),
    stage::row(kLongCard, {.lap2 = true, .phase = 3, .hp = 9999, .seconds = 50, .bonus = 80000000,
                           .name = "「あべこべ重力閉回廊」", .record = 143, .intro = kCorridorWait,
                           .declared = &corridorBonusFixed, .start = &frontPose, .attack = &corridorCard,
                           .endTest = stage::EndTest::TimeOnly, .end = &endCorridorCard}),
    stage::row(kLongCard, {.lap2 = true, .phase = 2, .hp = 750, .seconds = 99, .bonus = 90000000,
                           .name = "「銀河帝国製ブラスター」", .record = 144,
                           .intro = longWait(180, 1000, 99, {224, 344, 180}), .start = &frontPose,
                           .attack = &cannonCard, .end = &stage::endCard}),
    stage::row(kLongCard, {.lap2 = true, .phase = 1, .hp = 3750, .seconds = 200, .bonus = 100000000,
                           .name = "「溢れ出る未見の力」", .record = 145,
                           .intro = longWait(120, 3750, 200, {224, 240, 120, true}), .start = &lastStart,
                           .attack = &lastCard, .end = &stage::endLastCard}),
    // The overdrive card of the lap-2 set (spell practice only).
    stage::row(kCard, {.lap2 = true, .phase = 99, .hp = 3750, .seconds = 99, .bonus = 9999999999,
                       .bar = stage::kCardBarAlways, .name = "「究極兵器の暴走」", .record = 161,
                       .radii = kSmallBody, .intro = cardEntry(240), .start = &lastStart, .attack = &lastCard,
                       .end = &stage::endOverdrive}),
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

BulletParams bullet(int image, int colour, double x, double y) {
    return {.image = image, .colour = colour, .x = x, .y = y};
}

BulletFanParams fanAt(int image, int colour, double x, double y, int count, int step) {
    return {.image = image, .colour = colour, .count = count, .angleStep = step, .x = x, .y = y};
}

void effect(const char* key, int layer, double x, double y, double param, int image) {
    effectManager.addEffect(image, layer, 0, x, y, key, param);
}

}  // namespace stage16
