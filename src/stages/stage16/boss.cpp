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
using stage::IntroForm;
using stage::LifeBar;
using stage::PhaseStep;

constexpr stage::Radii kWideBody{40.0, 50.0};
constexpr stage::Radii kSmallBody{18.5, 25.0};
// Phase 15 of the lap-2 set shows its second bar part 10 pixels further right.
constexpr LifeBar kTwoPartBarLap2{106, 50, 20, 250, 67, 1};
// The cues of the programs that open with a sound and a charge glow (the others open in their programs).
constexpr AttackCue kShortCardCue{"CONB", false, -1};
constexpr AttackCue kLongCardCue{"CONB", true, -1};
constexpr AttackCue kShortNonSpellCue{"CONS", false, -1};
// An extra life in the middle of the field after the score items.
constexpr Drops kExtraLife{.items = {{ItemLife, 224, 240}}, .itemCount = 1};

constexpr PhaseDef nonSpell(bool lap2, int phase, int hp, double y, PhaseStep start, AttackCue cue,
                            PhaseStep attack, bool staysInvulnerable = false) {
    return {.lap2 = lap2,
            .kind = "BOSS",
            .phasesLeft = phase,
            .spell = false,
            .retreat = false,
            .hp = hp,
            .seconds = 50,
            .bonus = stage::kBonusUnchanged,
            .bar = stage::kNonSpellBar,
            .script = {.intro = {.form = IntroForm::Counted,
                                 .frames = 90,
                                 .move = {224, y, 90},
                                 .staysInvulnerable = staysInvulnerable},
                       .start = start,
                       .cue = cue,
                       .attack = attack},
            .radii = kWideBody};
}

// Phase 15: 60 frames after the talk, where the boss stands; it stays untouchable until its first fan.
constexpr PhaseDef firstPhase(bool lap2) {
    PhaseDef p = nonSpell(lap2, 15, 500, 0, &frontPose, stage::kNoCue, &bombRings, true);
    p.bonus = 0;
    p.bar.life = stage::perLap(lap2, stage::kTwoPartBar, kTwoPartBarLap2);
    p.script.intro.frames = 60;
    p.script.intro.move = {};
    p.script.intro.waitsForTalk = true;
    return p;
}

// A card with the standard intro: 181 frames of entry to (224, y), the bar of its own only in spell
// practice, untouchable until its program says.
constexpr PhaseDef card(bool lap2, int phase, int hp, std::int64_t bonus, const char* name, int record,
                        double y, PhaseStep start, AttackCue cue, PhaseStep attack, Drops drops = {}) {
    return {.lap2 = lap2,
            .kind = "BOSS",
            .phasesLeft = phase,
            .spell = true,
            .retreat = false,
            .hp = hp,
            .seconds = 70,
            .bonus = bonus,
            .bar = stage::kCardBarInPractice,
            .cardName = name,
            .record = record,
            .cutIn = {.key = "GLOWMAWPIC"},
            .script = {.intro = {.form = IntroForm::Tested,
                                 .frames = 180,
                                 .move = {224, y, 180},
                                 .staysInvulnerable = true},
                       .start = start,
                       .cue = cue,
                       .attack = attack,
                       .drops = drops},
            .radii = kWideBody};
}

// A long card: `wait` frames with the timer held and a provisional bar of `placeholderHp`, then the
// declaration and 180 frames more before the attack.
constexpr PhaseDef longCard(bool lap2, int phase, int hp, int placeholderHp, int seconds, std::int64_t bonus,
                            const char* name, int record, int wait, stage::Move move, PhaseStep start,
                            PhaseStep attack) {
    return {
        .lap2 = lap2,
        .kind = "BOSS",
        .phasesLeft = phase,
        .spell = true,
        .retreat = false,
        .hp = hp,
        .seconds = seconds,
        .bonus = bonus,
        .bar = stage::kCardBarAlways,
        .cardName = name,
        .record = record,
        .cutIn = {.key = "GLOWMAWPIC"},
        .script = {.intro = {.form = IntroForm::Waiting,
                             .frames = 180,
                             .move = move,
                             .staysInvulnerable = true,
                             .wait = {.frames = wait, .hp = placeholderHp, .provisionalSeconds = seconds}},
                   .start = start,
                   .attack = attack},
        .radii = kSmallBody};
}

// Phase 3: the boss flies off the top of the field in the second stage; the first lasts 30 frames in spell
// practice; the card ends by its time alone, with its own end.
constexpr PhaseDef corridor(bool lap2, std::int64_t bonus, int record) {
    PhaseDef p = longCard(lap2, 3, 9999, 9999, 50, bonus, "「あべこべ重力閉回廊」", record, 120,
                          {224, -500, 180}, &frontPose, &corridorCard);
    p.script.intro.wait.movesAfter = true;
    p.script.intro.wait.practiceFrames = 30;
    p.script.intro.staysInvulnerable = false;
    p.script.declared = &corridorBonusFixed;
    p.script.endTest = stage::EndTest::TimeOnly;
    p.script.end = &endCorridorCard;
    return p;
}

// The overdrive card of the lap-2 set (spell practice only).
constexpr PhaseDef overdrive() {
    PhaseDef p = card(true, 99, 3750, 9999999999, "「究極兵器の暴走」", 161, 240, &lastStart, stage::kNoCue,
                      &lastCard);
    p.seconds = 99;
    p.bar = stage::kCardBarAlways;
    p.radii = kSmallBody;
    return p;
}

constexpr PhaseDef kPhases[] = {
    // Lap 1.
    firstPhase(false),
    card(false, 14, 500, 15000000, "機符「デューティ・レシオ25%」", 128, 136, &dutyStart, kShortCardCue,
         &dutyRatio),
    nonSpell(false, 13, 850, 136, &stopAndGoStart, kShortNonSpellCue, &stopAndGoFans),
    card(false, 12, 900, 17000000, "水力「レイニーエレベーター」", 129, 136, &frontPose, stage::kNoCue,
         &rainyElevator, kExtraLife),
    nonSpell(false, 11, 800, 136, &miniBombStart, kShortNonSpellCue, &miniBombs),
    card(false, 10, 700, 19000000, "風力「ゲイルサーファー」", 130, 240, &frontPose, stage::kNoCue,
         &windCard),
    nonSpell(false, 9, 800, 136, &zigzagStart, kShortNonSpellCue, &zigzagFans),
    card(false, 8, 1000, 21000000, "廠符「カントリーファクトリー」", 131, 136, &factoryStart, stage::kNoCue,
         &factory),
    nonSpell(false, 7, 900, 166, &bombCircleStart, stage::kNoCue, &bombCircles, true),
    card(false, 6, 850, 23000000, "明滅「フリッカーフェノメノン」", 132, 136, &frontPose, kShortNonSpellCue,
         &flickerCard, kExtraLife),
    nonSpell(false, 5, 850, 136, &spiralStart, kShortNonSpellCue, &spiralArms),
    card(false, 4, 900, 25000000, "兵器「エヴァッカニア・トランプ」", 133, 136, &frontPose, kLongCardCue,
         &evacuationCard),
    corridor(false, 40000000, 134),
    longCard(false, 2, 1000, 900, 99, 45000000, "「波動砲」", 135, 180, {224, 344, 180}, &frontPose,
             &cannonCard),
    longCard(false, 1, 3750, 3750, 200, 50000000, "「ヴァンガードストリーム」", 136, 120,
             {224, 240, 120, true}, &lastStart, &lastCard),
    // Lap 2.
    firstPhase(true),
    card(true, 14, 500, 25000000, "機符「デューティ・レシオ75%」", 137, 136, &dutyStart, kShortCardCue,
         &dutyRatio),
    nonSpell(true, 13, 850, 136, &stopAndGoStart, kShortNonSpellCue, &stopAndGoFans),
    card(true, 12, 900, 27000000, "水力「アーティフィシャルカスケード」", 138, 136, &frontPose, stage::kNoCue,
         &rainyElevator, kExtraLife),
    nonSpell(true, 11, 800, 136, &miniBombStart, kShortNonSpellCue, &miniBombs),
    card(true, 10, 700, 29000000, "風力「ストームライダー」", 139, 240, &frontPose, stage::kNoCue, &windCard),
    nonSpell(true, 9, 800, 136, &zigzagStart, kShortNonSpellCue, &zigzagFans),
    card(true, 8, 1000, 31000000, "廠符「カントリーファクトリー」", 140, 136, &factoryStart, stage::kNoCue,
         &factory),
    nonSpell(true, 7, 900, 166, &bombCircleStart, stage::kNoCue, &bombCircles, true),
    card(true, 6, 850, 33000000, "遭逢「レーザーランデブー」", 141, 136, &frontPose, kShortNonSpellCue,
         &flickerCard, kExtraLife),
    nonSpell(true, 5, 850, 136, &spiralStart, kShortNonSpellCue, &spiralArms),
    card(true, 4, 900, 35000000, "兵器「エヴァッカニア・トランプ」", 142, 136, &frontPose, kLongCardCue,
         &evacuationCard),
    corridor(true, 80000000, 143),
    longCard(true, 2, 750, 1000, 99, 90000000, "「銀河帝国製ブラスター」", 144, 180, {224, 344, 180},
             &frontPose, &cannonCard),
    longCard(true, 1, 3750, 3750, 200, 100000000, "「溢れ出る未見の力」", 145, 120, {224, 240, 120, true},
             &lastStart, &lastCard),
    overdrive(),
};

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
