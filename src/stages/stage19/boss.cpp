// Haverel Umbrette's phase table of both laps and the practice-only card, played by the phase runner with the
// boss challenge's ends (stages/common/challenge.h). Sets 1 to 3 pair a non-spell with a card; set 4 is a
// survival card thrown from the distance with the boss above the field, set 5 (and the practice-only card) a
// survival card against the hidden boss. Both survival cards end by their time alone.
#include "core/boss.h"

#include "core/player.h"
#include "stages/common/challenge.h"
#include "stages/stage19/boss_programs.h"
#include "stages/stage19/stage19.h"

namespace stage19 {

namespace {

using stage::BarRule;
using stage::Intro;
using stage::IntroForm;
using stage::PhaseScript;
using stage::PhaseStep;

constexpr const char* kCutIn = "UMBRETTEPIC";
// Card k's attempts at Spells.svd 2k: lap 1 from 368, lap 2 from 378, the practice-only card 388.
constexpr int kFirstRecord = 184;

// The non-spells count their entry to (224, 136). The first of a lap can be hurt while it enters; the
// others stay untouchable until their program fires.
constexpr PhaseDef nonSpell(bool lap2, int phase, int set, int hp, int frames, PhaseStep start,
                            PhaseStep attack) {
    const bool first = phase == 8;
    return {.lap2 = lap2,
            .phasesLeft = phase,
            .hp = hp,
            .seconds = 40,
            .bonus = stage::kBonusUnchanged,
            .bar = stage::kNonSpellBar,
            .script = {.intro = {.form = IntroForm::Counted,
                                 .frames = frames,
                                 .move = {224, 136, frames},
                                 .staysInvulnerable = !first,
                                 .touchable = first},
                       .start = start,
                       .cue = stage::kNoCue,
                       .attack = attack},
            .set = set};
}

constexpr PhaseDef card(bool lap2, int phase, int set, int hp, const char* name, int record,
                        PhaseScript script) {
    return {.lap2 = lap2,
            .phasesLeft = phase,
            .spell = true,
            .hp = hp,
            .seconds = 70,
            .bonus = stage::kChallengeBonus,
            .bar = stage::kCardBarInPractice,
            .cardName = name,
            .record = record,
            .cutIn = {.key = kCutIn},
            .script = script,
            .set = set};
}

constexpr Intro kCardIntro{
    .form = IntroForm::Tested, .frames = 180, .move = {224, 136, 180}, .staysInvulnerable = true};

constexpr PhaseScript cardScript(stage::AttackCue cue, PhaseStep start, PhaseStep attack) {
    return {.intro = kCardIntro, .start = start, .cue = cue, .attack = attack};
}

// The card of set 4 waits (timer at 80, a provisional full bar of 9999) where the boss stands, declares and
// leaves the field upwards; at its attack the view turns 3-D.
constexpr PhaseScript kThrown{.intro = {.form = IntroForm::Waiting,
                                        .frames = 180,
                                        .move = {224, -500, 180},
                                        .wait = {.frames = 120,
                                                 .hp = 9999,
                                                 .practiceFrames = 30,
                                                 .movesAfter = true,
                                                 .seconds = 80,
                                                 .provisionalSeconds = 60}},
                              .declared = &stage::freezeCardBonus,
                              .start = &cameraStart,
                              .attack = &thrownObjects,
                              .endTest = stage::EndTest::TimeOnly,
                              .end = &stage::endChallengeSurvival};

// The barrier cards: the boss glides to the field's centre under a provisional full bar, then declares,
// hides and waits 180 frames.
constexpr PhaseScript barrierScript(int moveFrames) {
    return {
        .intro = {.form = IntroForm::Waiting,
                  .frames = 180,
                  .move = {224, 240, moveFrames},
                  .practiceMoveFrames = 60,
                  .wait = {.frames = moveFrames, .hp = 9999, .practiceFrames = 60, .provisionalSeconds = 60}},
        .declared = &stage::freezeCardBonusHidden,
        .attack = &barriers,
        .endTest = stage::EndTest::TimeOnly,
        .end = &stage::endChallengeHiddenCard};
}

constexpr PhaseDef survival(bool lap2, int phase, int set, int seconds, const char* name, int record,
                            PhaseScript script) {
    PhaseDef p = card(lap2, phase, set, 9999, name, record, script);
    p.seconds = seconds;
    p.bar.rule = BarRule::None;  // step 0 has set the full bar
    return p;
}

constexpr PhaseDef hidden(PhaseDef p) {
    p.radii = {0.0, 0.0};
    return p;
}

constexpr stage::AttackCue kLongCue = stage::cardCue(4);

constexpr const char* kCorridor = "罔両「流と滞の隘路」";
constexpr const char* kShackles = "「桎梏結界」";

constexpr PhaseDef kPhases[] = {
    // Lap 1.
    nonSpell(false, 8, 1, 800, 180, &gapRingStart, &gapRing),
    card(false, 7, 1, 1200, "罔両「セーフとアウトの矛夾」", kFirstRecord,
         cardScript(kLongCue, &ballsStart, &growingBalls)),
    nonSpell(false, 6, 2, 800, 90, &sweepStart, &sweep),
    card(false, 5, 2, 1100, "境符「Brassenwick・セル」", kFirstRecord + 1,
         cardScript(stage::kNoCue, &latticeStart, &lattice)),
    nonSpell(false, 4, 3, 550, 90, &crossingStart, &crossing),
    card(false, 3, 3, 800, kCorridor, kFirstRecord + 2, cardScript(kLongCue, &corridorStart, &corridor)),
    survival(false, 2, 4, 65, "「有限の高速飛行物体」", kFirstRecord + 3, kThrown),
    hidden(survival(false, 1, 5, 99, kShackles, kFirstRecord + 4, barrierScript(300))),
    // Lap 2.
    nonSpell(true, 8, 1, 800, 180, &gapRingStart, &gapRing),
    card(true, 7, 1, 1200, "罔両「大玉と粒弾の境界」", kFirstRecord + 5,
         cardScript(kLongCue, &ballsStart, &shrinkingBalls)),
    nonSpell(true, 6, 2, 500, 90, &sweepStart, &sweep),
    card(true, 5, 2, 1100, "境界「四次元時空の歪」", kFirstRecord + 6,
         cardScript(stage::kNoCue, &latticeStart, &lattice)),
    nonSpell(true, 4, 3, 550, 90, &crossingStart, &crossing),
    card(true, 3, 3, 900, kCorridor, kFirstRecord + 7, cardScript(kLongCue, &corridorStart, &corridor)),
    survival(true, 2, 4, 65, "「幽現の超高速飛行体」", kFirstRecord + 8, kThrown),
    hidden(survival(true, 1, 5, 99, kShackles, kFirstRecord + 9, barrierScript(300))),
    // The practice-only card: no set; it always glides in over 60 frames.
    hidden(survival(true, 99, 0, 220, "「覊束大結界　-桎梏の楔-」", kFirstRecord + 10, barrierScript(60))),
};

}  // namespace

std::span<const stage::PhaseDef> phaseTable() {
    return kPhases;
}

void bossBattle(BossManager& b) {
    stage::runBossBattle(b, kPhases);
}

bool playerRecovering() {
    const PlayerManager& p = playerManager;
    return p.bombing || p.hit || p.invincible || p.dying;
}

}  // namespace stage19
