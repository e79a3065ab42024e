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
using stage::Intro;
using stage::kBonusUnchanged;
using stage::PhaseScript;

// The mid-boss's two-part bar (its second part in colour 2), and the boss's.
constexpr stage::LifeBar kMidTwoPartBar{
    .x1 = 198.5, .x2 = 40, .y = 20, .length1 = 158.5, .length2 = 158.5, .colour = 2};
constexpr stage::Radii kMidRadii{.body = 45.0, .shot = 25.0};

constexpr Intro counted(int frames, bool moves) {
    return {.frames = frames, .move = moves ? stage::Move{224, 136, frames} : stage::Move{}};
}

// A mid-boss non-spell. Phases 5 and 3 set the two-part bar, 4 and 2 keep it and drain one bar.
constexpr PhaseDef midPhase(bool lap2, int phase, int hp, int seconds, PhaseScript script) {
    const bool twoPart = phase == 5 || phase == 3;
    return {.lap2 = lap2,
            .kind = "MIDDLE",
            .phasesLeft = phase,
            .spell = false,
            .retreat = false,
            .hp = hp,
            .seconds = seconds,
            .bonus = 0,
            .bar = {.rule = twoPart ? BarRule::Always : BarRule::None,
                    .life = kMidTwoPartBar,
                    .mode = twoPart ? 1 : 2},
            .cardName = nullptr,
            .record = -1,
            .script = script,
            .radii = kMidRadii};
}

// The mid-boss's leave: 60 frames still, then up off the field; gone at frame 90.
constexpr PhaseDef midLeave(bool lap2) {
    return {.lap2 = lap2,
            .kind = "MIDDLE",
            .phasesLeft = 1,
            .spell = false,
            .retreat = true,
            .hp = 625,
            .seconds = 40,
            .bonus = 0,
            .bar = {.rule = BarRule::None, .life = stage::kTwoPartBar, .mode = 2},
            .cardName = nullptr,
            .record = -1,
            .script = {.intro = {.frames = 90, .move = {224, -100, 30}, .stillFrames = 60}}};
}

// A boss non-spell: the two-part bar, the current bonus passed on after phase 8.
constexpr PhaseDef nonSpell(bool lap2, int phase, int hp, int seconds, PhaseScript script) {
    return {.lap2 = lap2,
            .kind = "BOSS",
            .phasesLeft = phase,
            .spell = false,
            .retreat = false,
            .hp = hp,
            .seconds = seconds,
            .bonus = phase == 8 ? 0 : kBonusUnchanged,
            .bar = stage::kNonSpellBar,
            .cardName = nullptr,
            .record = -1,
            .script = script};
}

// A card: its own bar only in spell practice, the boss's portrait as cut-in, 180 intro frames moving to
// (224, 136).
constexpr PhaseDef card(bool lap2, int phase, int hp, int seconds, std::int64_t bonus, const char* name,
                        int record, PhaseScript script) {
    if (script.intro.frames == 0) script.intro = {.frames = 180, .move = {224, 136, 180}};
    return {.lap2 = lap2,
            .kind = "BOSS",
            .phasesLeft = phase,
            .spell = true,
            .retreat = false,
            .hp = hp,
            .seconds = seconds,
            .bonus = bonus,
            .bar = stage::kCardBarInPractice,
            .cardName = name,
            .record = record,
            .cutIn = {.key = "REVETTEPIC"},
            .script = script};
}

constexpr stage::Drops kLifeAndBomb{.items = {{ItemLife, 128, 180}, {ItemBomb, 320, 180}}, .itemCount = 2};

constexpr PhaseScript kClosingRings{.intro = counted(60, true),
                                    .start = &closingRingsStart,
                                    .cue = stage::kNonSpellCue,
                                    .attack = &closingRings};
constexpr PhaseScript kAlternatingFans{.intro = counted(60, true),
                                       .start = &alternatingFansStart,
                                       .cue = stage::kNonSpellCue,
                                       .attack = &alternatingFans};
constexpr PhaseScript kLoopingStreams{
    .intro = counted(60, false), .start = &loopingStreamsStart, .attack = &loopingStreams};
// The life and bomb items come between the field's cancel and the phase reset, by damage or by time.
constexpr PhaseScript kRisingArrows{
    .intro = counted(60, true), .start = &risingArrowsStart, .attack = &risingArrows, .drops = kLifeAndBomb};

constexpr PhaseScript kFirstRings{.intro = {.frames = 60, .waitsForTalk = true},
                                  .start = &twoRingsStart,
                                  .cue = stage::kNonSpellCue,
                                  .attack = &twoRings};
constexpr PhaseScript kShearedRings{
    .intro = counted(90, true), .start = &twoRingsStart, .cue = stage::kNonSpellCue, .attack = &twoRings};
constexpr PhaseScript kFourWayFans{.intro = counted(90, false),
                                   .start = &fourWayFansStart,
                                   .cue = stage::kNonSpellCue,
                                   .attack = &fourWayFans};
constexpr PhaseScript kWrappingArrows{
    .intro = counted(90, true), .start = &wrappingArrowsStart, .attack = &wrappingArrows};

constexpr PhaseScript kTurnOver{.start = &turnOverStart, .attack = &turnOver};
constexpr PhaseScript kInvertedSlow{
    .start = &invertedSlowStart, .attack = &invertedSlow, .end = &invertedSlowEnd};
// In the story the boss stays where phase 4 left her; in spell practice she first comes to (224, 136).
constexpr PhaseScript kControlSwap{.intro = {.frames = 180, .move = {224, 136, 180, true}},
                                   .start = &controlSwapStart,
                                   .cue = stage::cardCue(4),
                                   .attack = &controlSwap,
                                   .end = &stage::endCardTwice};
constexpr PhaseScript kFinalTurn{.start = &finalTurnStart, .attack = &finalTurn};
// The overdrive card: its red bar in every mode and a cut-in of its own.
constexpr PhaseDef overdrive(PhaseDef p) {
    p.bar.rule = BarRule::Always;
    p.cutIn = {.file = kOverdriveCutIn};
    return p;
}

constexpr PhaseDef kPhases[] = {
    // The mid-boss, both laps.
    midPhase(false, 5, 600, 40, kClosingRings),
    midPhase(false, 4, 500, 40, kAlternatingFans),
    midPhase(false, 3, 700, 40, kLoopingStreams),
    midPhase(false, 2, 1000, 60, kRisingArrows),
    midLeave(false),
    midPhase(true, 5, 600, 40, kClosingRings),
    midPhase(true, 4, 500, 40, kAlternatingFans),
    midPhase(true, 3, 700, 40, kLoopingStreams),
    midPhase(true, 2, 1000, 60, kRisingArrows),
    midLeave(true),
    // The boss, lap 1.
    nonSpell(false, 8, 700, 40, kFirstRings),
    card(false, 7, 1000, 70, 12000000, "逆境「必殺のエリクサー」", 90, kTurnOver),
    nonSpell(false, 6, 700, 40, kShearedRings),
    card(false, 5, 1000, 70, 12500000, "逆則「反転物理場」", 91, kInvertedSlow),
    nonSpell(false, 4, 1000, 50, kFourWayFans),
    card(false, 3, 950, 70, 13000000, "逆符「リバースロールプレイング」", 92, kControlSwap),
    nonSpell(false, 2, 900, 40, kWrappingArrows),
    card(false, 1, 1800, 90, 13500000, "翻転「天声阻礙の小鬼」", 93, kFinalTurn),
    // The boss, lap 2.
    nonSpell(true, 8, 700, 40, kFirstRings),
    card(true, 7, 1000, 70, 15000000, "逆境「虐殺のラストエリクサー」", 94, kTurnOver),
    nonSpell(true, 6, 700, 40, kShearedRings),
    card(true, 5, 1000, 70, 15500000, "逆符「インバーテッドベロシティ」", 95, kInvertedSlow),
    nonSpell(true, 4, 1000, 50, kFourWayFans),
    card(true, 3, 950, 70, 16000000, "逆則「逆動力学求解」", 96, kControlSwap),
    nonSpell(true, 2, 900, 40, kWrappingArrows),
    card(true, 1, 1800, 90, 16500000, "翻転「神託阻礙の邪鬼」", 97, kFinalTurn),
    overdrive(card(true, 99, 1000, 99, 9999999999LL, "「トランスミッションジャマー」", 158,
                   {.start = &invertedSlowStart, .attack = &invertedSlow})),
};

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
