// The battles of stage type 8: Tavi (two phases) and Haverel Oruse (six phases, and the overdrive card with
// Tavi beside in the lap-2 set). The phase table of both laps; the survival cards, which declare late, keep
// their timer standing until their name comes up, cannot be ended by damage and end the battle themselves;
// the starts that set each attack's work values. The attack programs are in boss_mid.cpp and
// boss_attacks.cpp.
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
    zakoManager.addZako(KitTruncate(b.x), KitTruncate(b.y), pictureManager.getHandle("ETAVIDOT"), 9, 0, 0, 0,
                        0, "TAVIOD");
}

// ---------------------------------------------------------------------------------------------------------
// The survival cards (phase 1): declared at once with their timer standing at 65 seconds, named after 120
// frames (30 in practice) with the bonus frozen, then the boss moves in and the attack begins. Only the
// time ends them, and they end the battle themselves.

void survivalStart(BossManager& b, const PhaseDef&) {
    b.work[0] = 0.0;
}

// No "FAILED" sound and no phase reset; the score ring lies around the field's centre, not the boss (which
// is far off the field).
void survivalEnd(BossManager& b, const PhaseDef& p) {
    soundManager.playSe("BFBREAK");
    stage::captureSurvivalCard(b, 2 * p.record + 1, 224.0, 240.0);
    effectManager.addEffect(pictureManager.getHandle("BOSSBREAK"), 8, 0, 224.0, 240.0, "BOSSBREAKB", 0.0);
    b.present = false;
    b.defeated = true;
    b.isSpell = false;
    b.addConnectBonusToScore();
}

// ---------------------------------------------------------------------------------------------------------
// The table.

constexpr PhaseDef midDashes(bool lap2) {
    return {.lap2 = lap2,
            .kind = "MIDDLE",
            .phasesLeft = 2,
            .hp = 800,
            .seconds = 40,
            .script = {.intro = {.frames = 30, .waitsForTalk = true},
                       .start = &dashStart,
                       .cue = stage::nonSpellCue(0),
                       .attack = &area4::program<dashes>},
            .radii = area4::kMidBossRadii};
}
constexpr PhaseDef midCard(bool lap2) {
    return {.lap2 = lap2,
            .kind = "MIDDLE",
            .phasesLeft = 1,
            .spell = true,
            .hp = perLap(lap2, 1350, 1000),
            .seconds = 70,
            .bonus = perLap(lap2, 3000000, 5000000),
            .bar = stage::kCardBarInPractice,
            .cardName = perLap(lap2, "忌符「Hobbleckの会稽」", "大忌符「血滴る金花祟り」"),
            .record = perLap(lap2, 44, 48),
            .cutIn = {.key = "TAVIPIC"},
            .script = {.intro = {.frames = 180, .move = {224, 240, 180}},
                       .start = &bloodStart,
                       .cue = stage::kNoCue,
                       .attack = &area4::program<bloodRings>,
                       .drops = area4::kMidBossCardDrops}};
}
constexpr PhaseDef boss6(bool lap2) {
    return {.lap2 = lap2,
            .kind = "BOSS",
            .phasesLeft = 6,
            .hp = 800,
            .seconds = 99,
            .script = {.intro = {.frames = 60, .waitsForTalk = true},
                       .start = &rhythmStart,
                       .cue = stage::kNonSpellCue,
                       .attack = &area4::program<kunaiFans>}};
}
constexpr PhaseDef boss5(bool lap2) {
    return {.lap2 = lap2,
            .kind = "BOSS",
            .phasesLeft = 5,
            .spell = true,
            .hp = 600,
            .seconds = 70,
            .bonus = perLap(lap2, 3200000, 5200000),
            .bar = stage::kCardBarInPractice,
            .cardName = "式神「神獣檜橋往来」",
            .record = perLap(lap2, 45, 49),
            .cutIn = {.key = "ORUSEPIC"},
            .script = {.intro = {.frames = 180, .move = {224, 240, 180}},
                       .start = &raidStart,
                       .cue = stage::cardCue(3),
                       .attack = &area4::program<raid>}};
}
constexpr PhaseDef boss4(bool lap2) {
    return {.lap2 = lap2,
            .kind = "BOSS",
            .phasesLeft = 4,
            .hp = 800,
            .seconds = perLap(lap2, 40, 99),
            .bonus = kBonusUnchanged,
            .script = {.intro = {.frames = perLap(lap2, 90, 60), .move = {224, 136, perLap(lap2, 90, 60)}},
                       .start = &rhythmStartStill,
                       .cue = perLap(lap2, stage::kNoCue, stage::kNonSpellCue),
                       .attack = &area4::program<crossFans>}};
}
constexpr PhaseDef boss3(bool lap2) {
    return {.lap2 = lap2,
            .kind = "BOSS",
            .phasesLeft = 3,
            .spell = true,
            .hp = 1000,
            .seconds = 70,
            .bonus = perLap(lap2, 3400000, 5400000),
            .bar = stage::kCardBarInPractice,
            .cardName = perLap(lap2, "象符「吉祥喜旋発現す」", "反象「力宿りし瑞相」"),
            .record = perLap(lap2, 46, 50),
            .cutIn = {.key = "ORUSEPIC"},
            .script = {.intro = {.frames = 180, .move = {224, 240, 180}},
                       .start = &talismanStart,
                       .cue = stage::cardCue(4),
                       .attack = &area4::program<talismans>}};
}
constexpr PhaseDef boss2(bool lap2) {
    return {.lap2 = lap2,
            .kind = "BOSS",
            .phasesLeft = 2,
            .hp = 800,
            .seconds = 40,
            .bonus = kBonusUnchanged,
            .script = {.intro = {.frames = 90, .move = {224, 136, 90}},
                       .start = &rhythmStartStill,
                       .cue = stage::kNoCue,
                       .attack = &area4::program<pairedFans>}};
}
constexpr PhaseDef boss1(bool lap2) {
    return {.lap2 = lap2,
            .kind = "BOSS",
            .phasesLeft = 1,
            .spell = true,
            .hp = 9999,
            .seconds = 65,
            .bonus = perLap(lap2, 6000000, 7000000),
            .bar = {.rule = BarRule::None, .life = kCardBar, .mode = 2},
            .cardName = perLap(lap2, "Voskarn「満ち満ちる有毒気体」", "式畏「センシティブマリグナント」"),
            .record = perLap(lap2, 47, 51),
            .cutIn = {.key = "ORUSEPIC"},
            .script = {.intro = {.form = stage::IntroForm::NamedLater,
                                 .frames = 180,
                                 .move = {224, 240, 180},
                                 .naming = {.after = 120, .practiceAfter = 30}},
                       .start = &survivalStart,
                       .cue = stage::cardCue(4),
                       .attack = &area4::program<poisonStones>,
                       .endTest = stage::EndTest::TimeOnly,
                       .end = &survivalEnd}};
}

constexpr PhaseDef kPhases[] = {
    midDashes(false),
    midCard(false),
    boss6(false),
    boss5(false),
    boss4(false),
    boss3(false),
    boss2(false),
    boss1(false),
    midDashes(true),
    midCard(true),
    boss6(true),
    boss5(true),
    boss4(true),
    boss3(true),
    boss2(true),
    boss1(true),
    {.lap2 = true,
     .kind = "BOSS",
     .phasesLeft = 99,
     .spell = true,
     .hp = 1250,
     .seconds = 99,
     .bonus = 9999999999LL,
     .bar = stage::kCardBarAlways,
     .cardName = "「弐式神速誅罰」",
     .record = 153,
     .cutIn = {.file = kOverdriveTavi, .partnerFile = kOverdriveOruse},
     .script = {.intro = {.frames = 180, .move = {224, 136, 180}, .staysInvulnerable = true},
                .declared = &overdriveDeclared,
                .start = &swiftStart,
                .cue = stage::cardCue(3),
                .attack = &area4::program<swiftRaid>}},
};

}  // namespace

std::span<const PhaseDef> phaseTable() {
    return kPhases;
}

void bossBattle(BossManager& b) {
    stage::runBossBattle(b, kPhases);
}

}  // namespace stage08
