// Tarrick Revette's phase table, as mid-boss (phases 5 to 1, the same in both laps) and as boss (phases 8 to
// 1 of each lap and the overdrive card 99), played by the phase runner: the intros, the talk wait, the card
// declarations with their attempt counts, the cues, the end test and the ends.
#include "core/boss.h"

#include "core/item.h"
#include "core/player.h"
#include "stages/stage13/boss_programs.h"
#include "stages/stage13/stage13.h"

namespace stage13 {

namespace {

using stage::BarRule;
using stage::kBonusUnchanged;

// The mid-boss's two-part bar (its second part in colour 2), and the boss's.
constexpr stage::LifeBar kMidTwoPartBar{
    .x1 = 198.5, .x2 = 40, .y = 20, .length1 = 158.5, .length2 = 158.5, .colour = 2};
constexpr stage::Radii kMidRadii{.body = 45.0, .shot = 25.0};

// The mid-boss's non-spells: 40 seconds on its wide body; phases 5 and 3 set the two-part bar, 4 and 2 keep
// it and drain one bar.
constexpr stage::Row kMidPhase{
    .kind = "MIDDLE", .seconds = 40, .radii = kMidRadii, .end = &stage::endNonSpell};
constexpr stage::BarLayout kMidBarSet{BarRule::Always, kMidTwoPartBar, 1};
constexpr stage::BarLayout kMidBarKept{BarRule::None, kMidTwoPartBar, 2};
// The mid-boss's leave: 60 frames still, then up off the field; gone at frame 90.
constexpr stage::Row kMidLeave{
    .kind = "MIDDLE",
    .hp = 625,
    .seconds = 40,
    .bar = stage::BarLayout{BarRule::None, stage::kTwoPartBar, 2},
    .intro = stage::Retreat{.frames = 90, .move = {224, -100, 30}, .stillFrames = 60}};
// The boss's non-spells: the two-part bar, the current bonus passed on after phase 8.
constexpr stage::Row kNonSpell{.seconds = 40, .bonus = kBonusUnchanged, .end = &stage::endNonSpell};
// A card: its own bar only in spell practice, the boss's portrait as cut-in, the card entry to (224, 136).
constexpr stage::Row kCard{.seconds = 70,
                           .bar = stage::kCardBarInPractice,
                           .cutIn = stage::CutIn{.key = "REVETTEPIC"},
                           .intro = stage::cardEntry(136),
                           .end = &stage::endCard};

// The non-spells' intros: the mid-boss's 60 frames and the boss's 90, coming to (224, 136) or standing where
// the phase before left her.
constexpr stage::Counted kMidEntry{.frames = 60, .move = {224, 136, 60}};
constexpr stage::Counted kMidInPlace{.frames = 60};
constexpr stage::Counted kEntry{.frames = 90, .move = {224, 136, 90}};
constexpr stage::Counted kInPlace{.frames = 90};
constexpr stage::Counted kOpening{.frames = 60, .waitsForTalk = true};
// In the story the boss stays where phase 4 left her; in spell practice she first comes to (224, 136).
constexpr stage::Tested kPracticeEntry{.frames = 180,
                                       .move = {.x = 224, .y = 136, .frames = 180, .practiceOnly = true}};

// The life and bomb items come between the field's cancel and the phase reset, by damage or by time.
constexpr stage::Drops kLifeAndBomb{.items = {{ItemLife, 128, 180}, {ItemBomb, 320, 180}}, .itemCount = 2};

// clang-format off
constexpr PhaseDef kPhases[] = {
    // The mid-boss, both laps.
    stage::row(kMidPhase, {.phase = 5, .hp = 600, .bar = kMidBarSet, .intro = kMidEntry,
                           .start = &closingRingsStart, .cue = stage::kNonSpellCue, .attack = &closingRings}),
    stage::row(kMidPhase, {.phase = 4, .hp = 500, .bar = kMidBarKept, .intro = kMidEntry,
                           .start = &alternatingFansStart, .cue = stage::kNonSpellCue,
                           .attack = &alternatingFans}),
    stage::row(kMidPhase, {.phase = 3, .hp = 700, .bar = kMidBarSet, .intro = kMidInPlace,
                           .start = &stage::plainPoseCounterCleared, .attack = &loopingStreams}),
    stage::row(kMidPhase, {.phase = 2, .hp = 1000, .seconds = 60, .bar = kMidBarKept,
                           .intro = kMidEntry, .start = &stage::plainPoseCounterCleared,
                           .attack = &risingArrows, .drops = kLifeAndBomb}),
    stage::row(kMidLeave, {.phase = 1}),
    stage::row(kMidPhase, {.lap2 = true, .phase = 5, .hp = 600, .bar = kMidBarSet, .intro = kMidEntry,
                           .start = &closingRingsStart, .cue = stage::kNonSpellCue, .attack = &closingRings}),
    stage::row(kMidPhase, {.lap2 = true, .phase = 4, .hp = 500, .bar = kMidBarKept,
                           .intro = kMidEntry, .start = &alternatingFansStart,
                           .cue = stage::kNonSpellCue, .attack = &alternatingFans}),
    stage::row(kMidPhase, {.lap2 = true, .phase = 3, .hp = 700, .bar = kMidBarSet,
                           .intro = kMidInPlace, .start = &stage::plainPoseCounterCleared,
                           .attack = &loopingStreams}),
    stage::row(kMidPhase, {.lap2 = true, .phase = 2, .hp = 1000, .seconds = 60, .bar = kMidBarKept,
                           .intro = kMidEntry, .start = &stage::plainPoseCounterCleared,
                           .attack = &risingArrows, .drops = kLifeAndBomb}),
    stage::row(kMidLeave, {.lap2 = true, .phase = 1}),
    // The boss, lap 1.
    stage::row(kNonSpell, {.phase = 8, .hp = 700, .bonus = 0, .intro = kOpening, .start = &twoRingsStart,
                           .cue = stage::kNonSpellCue, .attack = &twoRings}),
    stage::row(kCard, {.phase = 7, .hp = 1000, .bonus = 12000000, .name = "逆境「必殺のエリクサー」",
                       .record = 90, .start = &turnOverStart, .attack = &turnOver}),
    stage::row(kNonSpell, {.phase = 6, .hp = 700, .intro = kEntry, .start = &twoRingsStart,
                           .cue = stage::kNonSpellCue, .attack = &twoRings}),
    stage::row(kCard, {.phase = 5, .hp = 1000, .bonus = 12500000, .name = "逆則「反転物理場」", .record = 91,
                       .start = &invertedSlowStart, .attack = &invertedSlow, .end = &invertedSlowEnd}),
    stage::row(kNonSpell, {.phase = 4, .hp = 1000, .seconds = 50, .intro = kInPlace,
                           .start = &fourWayFansStart, .cue = stage::kNonSpellCue, .attack = &fourWayFans}),
    stage::row(kCard, {.phase = 3, .hp = 950, .bonus = 13000000, .name = "逆符「リバースロールプレイング」",
                       .record = 92, .intro = kPracticeEntry, .start = &controlSwapStart,
                       .cue = stage::cardCue(4), .attack = &controlSwap, .end = &stage::endCardTwice}),
    stage::row(kNonSpell, {.phase = 2, .hp = 900, .intro = kEntry, .start = &stage::plainPoseCounterCleared,
                           .attack = &wrappingArrows}),
    stage::row(kCard, {.phase = 1, .hp = 1800, .seconds = 90, .bonus = 13500000,
                       .name = "翻転「天声阻礙の小鬼」", .record = 93, .start = &finalTurnStart,
                       .attack = &finalTurn, .end = &stage::endLastCard}),
    // The boss, lap 2.
    stage::row(kNonSpell, {.lap2 = true, .phase = 8, .hp = 700, .bonus = 0, .intro = kOpening,
                           .start = &twoRingsStart, .cue = stage::kNonSpellCue, .attack = &twoRings}),
    stage::row(kCard, {.lap2 = true, .phase = 7, .hp = 1000, .bonus = 15000000,
                       .name = "逆境「虐殺のラストエリクサー」", .record = 94, .start = &turnOverStart,
                       .attack = &turnOver}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 6, .hp = 700, .intro = kEntry,
                           .start = &twoRingsStart, .cue = stage::kNonSpellCue, .attack = &twoRings}),
    stage::row(kCard, {.lap2 = true, .phase = 5, .hp = 1000, .bonus = 15500000,
                       .name = "逆符「インバーテッドベロシティ」", .record = 95, .start = &invertedSlowStart,
                       .attack = &invertedSlow, .end = &invertedSlowEnd}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 4, .hp = 1000, .seconds = 50, .intro = kInPlace,
                           .start = &fourWayFansStart, .cue = stage::kNonSpellCue, .attack = &fourWayFans}),
    stage::row(kCard, {.lap2 = true, .phase = 3, .hp = 950, .bonus = 16000000, .name = "逆則「逆動力学求解」",
                       .record = 96, .intro = kPracticeEntry, .start = &controlSwapStart,
                       .cue = stage::cardCue(4), .attack = &controlSwap, .end = &stage::endCardTwice}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 2, .hp = 900, .intro = kEntry,
                           .start = &stage::plainPoseCounterCleared, .attack = &wrappingArrows}),
    stage::row(kCard, {.lap2 = true, .phase = 1, .hp = 1800, .seconds = 90, .bonus = 16500000,
                       .name = "翻転「神託阻礙の邪鬼」", .record = 97, .start = &finalTurnStart,
                       .attack = &finalTurn, .end = &stage::endLastCard}),
    // The overdrive card (spell practice only): its red bar in every mode and a cut-in of its own.
    stage::row(kCard, {.lap2 = true, .phase = 99, .hp = 1000, .seconds = 99, .bonus = 9999999999LL,
                       .bar = stage::kCardBarAlways, .name = "「トランスミッションジャマー」", .record = 158,
                       .cutIn = stage::CutIn{.file = kOverdriveCutIn}, .start = &invertedSlowStart,
                       .attack = &invertedSlow, .end = &stage::endOverdrive}),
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
// The turning arrows: out at speed 3, slowing to 0.5, back at frame 45 and out again at 90.

namespace {
template <class P>
P arrows(P p) {
    p.kind = "REVERSE";
    p.intParam = 45;
    p.speed = 3.0;
    p.speedLimit = 0.5;
    p.acceleration = -0.05;
    p.fadeFrames = 2.0;
    p.hitRadius = 3.0;
    p.grazeRadius = 4.5;
    return p;
}
}  // namespace

BulletRingParams arrowRing(const BossManager& b, bool red, int count, int step) {
    return arrows(stage::ring(red ? "HANTENR" : "HANTENB", red ? 0 : 5, b.x, b.y, count, step));
}
BulletFanParams arrowFan(const BossManager& b, bool red, int count, int step) {
    return arrows(stage::fan(red ? "HANTENR" : "HANTENB", red ? 0 : 5, b.x, b.y, count, step));
}

}  // namespace stage13
