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

// Card k's attempts at Spells.svd 2k: lap 1 from 368, lap 2 from 378, the practice-only card 388.
constexpr int kFirstRecord = 184;

constexpr stage::CutIn kPortrait{.key = "UMBRETTEPIC"};

// The non-spells count their entry to (224, 136). The first of a lap can be hurt while it enters; the
// others stay untouchable until their program fires.
constexpr stage::Counted kFirstEntry{.frames = 180, .move = {224, 136, 180}, .vulnerableInIntro = true};
constexpr stage::Counted kNonSpellEntry{.frames = 90, .move = {224, 136, 90}, .staysInvulnerable = true};
constexpr stage::Row kNonSpell{.seconds = 40,
                               .bonus = stage::kBonusUnchanged,
                               .bar = stage::kNonSpellBar,
                               .cue = stage::kNoCue,
                               .end = &stage::endChallengeNonSpell};

constexpr stage::Row kCard{.seconds = 70,
                           .bonus = stage::kChallengeBonus,
                           .bar = stage::kCardBarInPractice,
                           .cutIn = kPortrait,
                           .intro = stage::cardEntryStaysInvulnerable(136),
                           .end = &stage::endChallengeCard};

// The card of set 4 waits (timer at 80, a provisional full bar of 9999) where the boss stands, declares and
// leaves the field upwards; at its attack the view turns 3-D. It ends by its time alone.
constexpr stage::Row kThrownCard{.hp = 9999,
                                 .seconds = 65,
                                 .bonus = stage::kChallengeBonus,
                                 .bar = stage::kCardBarNone,
                                 .cutIn = kPortrait,
                                 .intro = stage::Waiting{.frames = 180,
                                                         .move = {224, -500, 180},
                                                         .wait = {.frames = 120,
                                                                  .practiceFrames = 30,
                                                                  .movesAfter = true,
                                                                  .seconds = 80,
                                                                  .provisionalSeconds = 60}},
                                 .declared = &stage::cardWithFrozenBonus,
                                 .start = &cameraStart,
                                 .attack = &thrownObjects,
                                 .endTest = stage::EndTest::TimeOnly,
                                 .end = &stage::endChallengeSurvival};

// The barrier cards against the hidden boss: it glides to the field's centre in 300 frames (60 in spell
// practice) under a provisional full bar, then declares, hides and waits 180 frames. They end by their time
// alone.
constexpr stage::Row kBarrierCard{
    .hp = 9999,
    .bonus = stage::kChallengeBonus,
    .bar = stage::kCardBarNone,
    .cutIn = kPortrait,
    .radii = {0.0, 0.0},
    .intro = stage::Waiting{.frames = 180,
                            .move = {224, 240, 300},
                            .practiceMoveFrames = 60,
                            .wait = {.frames = 300, .practiceFrames = 60, .provisionalSeconds = 60}},
    .declared = &stage::hiddenCardWithFrozenBonus,
    .attack = &barriers,
    .endTest = stage::EndTest::TimeOnly,
    .end = &stage::endChallengeHiddenCard};
// The practice-only card glides in over 60 frames in every run.
constexpr stage::Waiting kShortBarrierGlide{
    .frames = 180,
    .move = {224, 240, 60},
    .practiceMoveFrames = 60,
    .wait = {.frames = 60, .practiceFrames = 60, .provisionalSeconds = 60}};

constexpr stage::AttackCue kLongCue = stage::cardCue(4);

// Set 2's card in both laps: the lattice, from a direction drawn as its attack begins, without a cue.
constexpr stage::Row kLattice = stage::over(kCard, {.phase = 5,
                                                    .set = 2,
                                                    .hp = 1100,
                                                    .start = &stage::randomDirectionClearing<1>,
                                                    .cue = stage::kNoCue,
                                                    .attack = &lattice});

constexpr const char* kCorridor = "罔両「流と滞の隘路」";
constexpr const char* kShackles = "「桎梏結界」";

// clang-format off
constexpr PhaseDef kPhases[] = {
    // Lap 1.
    stage::row(kNonSpell, {.phase = 8, .set = 1, .hp = 800, .intro = kFirstEntry, .start = &gapRingStart,
                           .attack = &gapRing}),
    stage::row(kCard, {.phase = 7, .set = 1, .hp = 1200, .name = "罔両「セーフとアウトの矛夾」",
                       .record = kFirstRecord, .start = &ballsStart, .cue = kLongCue,
                       .attack = &growingBalls}),
    stage::row(kNonSpell, {.phase = 6, .set = 2, .hp = 800, .intro = kNonSpellEntry, .start = &sweepStart,
                           .attack = &sweep}),
    stage::row(kLattice, {.name = "境符「Brassenwick・セル」", .record = kFirstRecord + 1}),
    stage::row(kNonSpell, {.phase = 4, .set = 3, .hp = 550, .intro = kNonSpellEntry, .start = &crossingStart,
                           .attack = &crossing}),
    stage::row(kCard, {.phase = 3, .set = 3, .hp = 800, .name = kCorridor, .record = kFirstRecord + 2,
                       .start = &corridorStart, .cue = kLongCue, .attack = &corridor}),
    stage::row(kThrownCard, {.phase = 2, .set = 4, .name = "「有限の高速飛行物体」",
                             .record = kFirstRecord + 3}),
    stage::row(kBarrierCard, {.phase = 1, .set = 5, .seconds = 99, .name = kShackles,
                              .record = kFirstRecord + 4}),
    // Lap 2.
    stage::row(kNonSpell, {.lap2 = true, .phase = 8, .set = 1, .hp = 800, .intro = kFirstEntry,
                           .start = &gapRingStart, .attack = &gapRing}),
    stage::row(kCard, {.lap2 = true, .phase = 7, .set = 1, .hp = 1200, .name = "罔両「大玉と粒弾の境界」",
                       .record = kFirstRecord + 5, .start = &ballsStart, .cue = kLongCue,
                       .attack = &shrinkingBalls}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 6, .set = 2, .hp = 500, .intro = kNonSpellEntry,
                           .start = &sweepStart, .attack = &sweep}),
    stage::row(kLattice, {.lap2 = true, .name = "境界「四次元時空の歪」", .record = kFirstRecord + 6}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 4, .set = 3, .hp = 550, .intro = kNonSpellEntry,
                           .start = &crossingStart, .attack = &crossing}),
    stage::row(kCard, {.lap2 = true, .phase = 3, .set = 3, .hp = 900, .name = kCorridor,
                       .record = kFirstRecord + 7, .start = &corridorStart, .cue = kLongCue,
                       .attack = &corridor}),
    stage::row(kThrownCard, {.lap2 = true, .phase = 2, .set = 4, .name = "「幽現の超高速飛行体」",
                             .record = kFirstRecord + 8}),
    stage::row(kBarrierCard, {.lap2 = true, .phase = 1, .set = 5, .seconds = 99, .name = kShackles,
                              .record = kFirstRecord + 9}),
    // The practice-only card: no set.
    stage::row(kBarrierCard, {.lap2 = true, .phase = 99, .seconds = 220, .name = "「覊束大結界　-桎梏の楔-」",
                              .record = kFirstRecord + 10, .intro = kShortBarrierGlide}),
};
// clang-format on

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
