// The battles of stage type 8: Tavi (two phases) and Haverel Oruse (six phases, and the overdrive card with
// Tavi beside in the lap-2 set). The phase table of both laps; the survival cards, which declare late, keep
// their timer standing until their name comes up, cannot be ended by damage and end the battle themselves;
// the starts that set each attack's work values. The attack programs are in midboss.cpp and boss_attacks.cpp.
#include "core/boss.h"

#include <cmath>

#include "core/effect.h"
#include "core/item.h"
#include "core/status.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/area4/area4.h"
#include "stages/stage08/boss_programs.h"
#include "stages/stage08/stage08.h"

namespace stage08 {

namespace {

using stage::BarRule;
using stage::kBonusUnchanged;
using stage::kCardBar;
using stage::kTwoPartBar;
using stage::PhaseDef;

// ---------------------------------------------------------------------------------------------------------
// The mid-boss.

void dashStart(BossManager& b, const PhaseDef&) {
    for (int i = 0; i <= 3; ++i) b.work[i] = 0.0;
    b.spriteMode = 0;
}

void bloodStart(BossManager& b, const PhaseDef&) {
    for (int i = 0; i <= 3; ++i) b.work[i] = 0.0;
    b.work[4] = 1.0;
    b.work[5] = 0.0;
}

// ---------------------------------------------------------------------------------------------------------
// The boss.

// The wander rhythm's clock starts at 1, standing.
void rhythmStart(BossManager& b, const PhaseDef&) {
    b.work[0] = 0.0;
    b.work[1] = 1.0;
    b.work[2] = 0.0;
}
void rhythmStartStill(BossManager& b, const PhaseDef& p) {
    rhythmStart(b, p);
    b.work[3] = 0.0;
    b.spriteMode = 0;
}

void raidStart(BossManager& b, const PhaseDef&) {
    b.work[0] = 0.0;
    if (area4::lap2()) b.work[1] = 0.0;
}

// The only random draw of the battle outside an attack program: the seeds' base angle.
void talismanStart(BossManager& b, const PhaseDef&) {
    b.work[0] = 0.0;
    b.work[1] = randomInt(360);
    b.work[2] = 0.0;
}

void swiftStart(BossManager& b, const PhaseDef&) {
    b.work[0] = 0.0;
    b.work[1] = 0.0;
}

// Tavi joins as an enemy, spawned where the boss stands (before it moves in).
void overdriveDeclared(BossManager& b, const PhaseDef&) {
    zakoManager.addZako(KitTruncate(b.x), KitTruncate(b.y), pictureManager.handle<"ETAVIDOT">(), 9, 0, 0, 0,
                        0, "TAVIOD");
}

// ---------------------------------------------------------------------------------------------------------
// The survival cards (phase 1): declared at once with their timer standing at 65 seconds, named after 120
// frames (30 in practice) with the bonus frozen, then the boss moves in and the attack begins. Only the
// time ends them, and they end the battle themselves.

void survivalStart(BossManager& b, const PhaseDef&) {
    b.work[0] = 0.0;
}

// ---------------------------------------------------------------------------------------------------------
// The table.

constexpr stage::CutIn kTavi{.key = "TAVIPIC"};
constexpr stage::CutIn kOruse{.key = "ORUSEPIC"};
// The overdrive card's own pictures.
constexpr stage::CutIn kOverdrivePortraits{.file = kOverdriveTavi, .partnerFile = kOverdriveOruse};

// The first phase of each block waits for the talk.
constexpr stage::Counted kMidIntro{.frames = 30, .waitsForTalk = true};
constexpr stage::Counted kFirstIntro{.frames = 60, .waitsForTalk = true};
// The later non-spells come to (224, 136) in 90 frames; lap 2's phase 4 in 60.
constexpr stage::Counted kHighEntry{.frames = 90, .move = {224, 136, 90}};
constexpr stage::Counted kQuickHighEntry{.frames = 60, .move = {224, 136, 60}};
// Named after 120 frames (30 in spell practice); then the boss moves in and the attack begins.
constexpr stage::NamedLater kSurvivalIntro{
    .frames = 180, .move = {224, 240, 180}, .naming = {.after = 120, .practiceAfter = 30}};

constexpr stage::Row kNonSpell{.hp = 800, .end = &stage::endNonSpell};
// A card of the boss: 70 seconds, its own bar in spell practice.
constexpr stage::Row kCard{
    .seconds = 70, .bar = stage::kCardBarInPractice, .cutIn = kOruse, .end = &stage::endCard};
// A survival card: 9999 points and 65 seconds that only the time ends; it ends the battle itself.
constexpr stage::Row kSurvivalCard{.hp = 9999,
                                   .seconds = 65,
                                   .bar = {BarRule::None, kCardBar, 2},
                                   .cutIn = kOruse,
                                   .intro = kSurvivalIntro,
                                   .start = &survivalStart,
                                   .cue = stage::cardCue(4),
                                   .attack = &area4::program<poisonStones>,
                                   .endTest = stage::EndTest::TimeOnly,
                                   .end = &stage::endLastSurvivalCard};

// clang-format off
constexpr PhaseDef kPhases[] = {
    // Lap 1.
    stage::row(kNonSpell, {.kind = "MIDDLE", .phase = 2, .seconds = 40, .radii = area4::kMidBossRadii,
                           .intro = kMidIntro, .start = &dashStart, .cue = stage::nonSpellCue(0),
                           .attack = &area4::program<dashes>}),
    stage::row(kCard, {.kind = "MIDDLE", .phase = 1, .hp = 1350, .bonus = 3000000,
                       .name = "忌符「Hobbleckの会稽」", .record = 44, .cutIn = kTavi,
                       .intro = stage::cardEntry(240), .start = &bloodStart, .cue = stage::kNoCue,
                       .attack = &area4::program<bloodRings>, .end = &stage::endLastCard,
                       .drops = area4::kMidBossCardDrops}),
    stage::row(kNonSpell, {.phase = 6, .seconds = 99, .intro = kFirstIntro, .start = &rhythmStart,
                           .cue = stage::kNonSpellCue, .attack = &area4::program<kunaiFans>}),
    stage::row(kCard, {.phase = 5, .hp = 600, .bonus = 3200000, .name = "式神「神獣檜橋往来」", .record = 45,
                       .intro = stage::cardEntry(240), .start = &raidStart, .cue = stage::cardCue(3),
                       .attack = &area4::program<raid>}),
    stage::row(kNonSpell, {.phase = 4, .seconds = 40, .bonus = kBonusUnchanged, .intro = kHighEntry,
                           .start = &rhythmStartStill, .cue = stage::kNoCue,
                           .attack = &area4::program<crossFans>}),
    stage::row(kCard, {.phase = 3, .hp = 1000, .bonus = 3400000, .name = "象符「吉祥喜旋発現す」",
                       .record = 46, .intro = stage::cardEntry(240), .start = &talismanStart,
                       .cue = stage::cardCue(4), .attack = &area4::program<talismans>}),
    stage::row(kNonSpell, {.phase = 2, .seconds = 40, .bonus = kBonusUnchanged, .intro = kHighEntry,
                           .start = &rhythmStartStill, .cue = stage::kNoCue,
                           .attack = &area4::program<pairedFans>}),
    stage::row(kSurvivalCard, {.phase = 1, .bonus = 6000000, .name = "Voskarn「満ち満ちる有毒気体」",
                               .record = 47}),
    // Lap 2.
    stage::row(kNonSpell, {.lap2 = true, .kind = "MIDDLE", .phase = 2, .seconds = 40,
                           .radii = area4::kMidBossRadii, .intro = kMidIntro, .start = &dashStart,
                           .cue = stage::nonSpellCue(0), .attack = &area4::program<dashes>}),
    stage::row(kCard, {.lap2 = true, .kind = "MIDDLE", .phase = 1, .hp = 1000, .bonus = 5000000,
                       .name = "大忌符「血滴る金花祟り」", .record = 48, .cutIn = kTavi,
                       .intro = stage::cardEntry(240), .start = &bloodStart, .cue = stage::kNoCue,
                       .attack = &area4::program<bloodRings>, .end = &stage::endLastCard,
                       .drops = area4::kMidBossCardDrops}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 6, .seconds = 99, .intro = kFirstIntro,
                           .start = &rhythmStart, .cue = stage::kNonSpellCue,
                           .attack = &area4::program<kunaiFans>}),
    stage::row(kCard, {.lap2 = true, .phase = 5, .hp = 600, .bonus = 5200000, .name = "式神「神獣檜橋往来」",
                       .record = 49, .intro = stage::cardEntry(240), .start = &raidStart,
                       .cue = stage::cardCue(3), .attack = &area4::program<raid>}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 4, .seconds = 99, .bonus = kBonusUnchanged,
                           .intro = kQuickHighEntry, .start = &rhythmStartStill, .cue = stage::kNonSpellCue,
                           .attack = &area4::program<crossFans>}),
    stage::row(kCard, {.lap2 = true, .phase = 3, .hp = 1000, .bonus = 5400000, .name = "反象「力宿りし瑞相」",
                       .record = 50, .intro = stage::cardEntry(240), .start = &talismanStart,
                       .cue = stage::cardCue(4), .attack = &area4::program<talismans>}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 2, .seconds = 40, .bonus = kBonusUnchanged,
                           .intro = kHighEntry, .start = &rhythmStartStill, .cue = stage::kNoCue,
                           .attack = &area4::program<pairedFans>}),
    stage::row(kSurvivalCard, {.lap2 = true, .phase = 1, .bonus = 7000000,
                               .name = "式畏「センシティブマリグナント」", .record = 51}),
    stage::row(kCard, {.lap2 = true, .phase = 99, .hp = 1250, .seconds = 99, .bonus = 9999999999LL,
                       .bar = stage::kCardBarAlways, .name = "「弐式神速誅罰」", .record = 153,
                       .cutIn = kOverdrivePortraits, .intro = stage::cardEntryStaysInvulnerable(136),
                       .declared = &overdriveDeclared, .start = &swiftStart, .cue = stage::cardCue(3),
                       .attack = &area4::program<swiftRaid>, .end = &stage::endOverdrive}),
};
// clang-format on

}  // namespace

std::span<const PhaseDef> phaseTable() {
    return kPhases;
}

void bossBattle(BossManager& b) {
    stage::runBossBattle(b, kPhases);
}

}  // namespace stage08
