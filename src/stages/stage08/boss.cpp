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
    return {lap2,
            "MIDDLE",
            2,
            false,
            false,
            800,
            40,
            0,
            BarRule::Always,
            kTwoPartBar,
            1,
            nullptr,
            -1,
            {},
            {.intro = {.frames = 30, .waitsForTalk = true},
             .start = &dashStart,
             .cue = stage::nonSpellCue(0),
             .attack = &area4::program<dashes>},
            area4::kMidBossRadii};
}
constexpr PhaseDef midCard(bool lap2) {
    return {lap2,
            "MIDDLE",
            1,
            true,
            false,
            lap2 ? 1000 : 1350,
            70,
            lap2 ? 5000000 : 3000000,
            BarRule::PracticeOnly,
            kCardBar,
            2,
            lap2 ? "大忌符「血滴る金花祟り」" : "忌符「Hobbleckの会稽」",
            lap2 ? 48 : 44,
            {.key = "TAVIPIC"},
            {.intro = {.frames = 180, .move = {224, 240, 180}},
             .start = &bloodStart,
             .cue = stage::kNoCue,
             .attack = &area4::program<bloodRings>,
             .drops = area4::kMidBossCardDrops}};
}
constexpr PhaseDef boss6(bool lap2) {
    return {lap2,
            "BOSS",
            6,
            false,
            false,
            800,
            99,
            0,
            BarRule::Always,
            kTwoPartBar,
            1,
            nullptr,
            -1,
            {},
            {.intro = {.frames = 60, .waitsForTalk = true},
             .start = &rhythmStart,
             .cue = stage::kNonSpellCue,
             .attack = &area4::program<kunaiFans>}};
}
constexpr PhaseDef boss5(bool lap2) {
    return {lap2,
            "BOSS",
            5,
            true,
            false,
            600,
            70,
            lap2 ? 5200000 : 3200000,
            BarRule::PracticeOnly,
            kCardBar,
            2,
            "式神「神獣檜橋往来」",
            lap2 ? 49 : 45,
            {.key = "ORUSEPIC"},
            {.intro = {.frames = 180, .move = {224, 240, 180}},
             .start = &raidStart,
             .cue = stage::cardCue(3),
             .attack = &area4::program<raid>}};
}
constexpr PhaseDef boss4(bool lap2) {
    return {lap2,
            "BOSS",
            4,
            false,
            false,
            800,
            lap2 ? 99 : 40,
            kBonusUnchanged,
            BarRule::Always,
            kTwoPartBar,
            1,
            nullptr,
            -1,
            {},
            {.intro = {.frames = lap2 ? 60 : 90, .move = {224, 136, lap2 ? 60 : 90}},
             .start = &rhythmStartStill,
             .cue = lap2 ? stage::kNonSpellCue : stage::kNoCue,
             .attack = &area4::program<crossFans>}};
}
constexpr PhaseDef boss3(bool lap2) {
    return {lap2,
            "BOSS",
            3,
            true,
            false,
            1000,
            70,
            lap2 ? 5400000 : 3400000,
            BarRule::PracticeOnly,
            kCardBar,
            2,
            lap2 ? "反象「力宿りし瑞相」" : "象符「吉祥喜旋発現す」",
            lap2 ? 50 : 46,
            {.key = "ORUSEPIC"},
            {.intro = {.frames = 180, .move = {224, 240, 180}},
             .start = &talismanStart,
             .cue = stage::cardCue(4),
             .attack = &area4::program<talismans>}};
}
constexpr PhaseDef boss2(bool lap2) {
    return {lap2,
            "BOSS",
            2,
            false,
            false,
            800,
            40,
            kBonusUnchanged,
            BarRule::Always,
            kTwoPartBar,
            1,
            nullptr,
            -1,
            {},
            {.intro = {.frames = 90, .move = {224, 136, 90}},
             .start = &rhythmStartStill,
             .cue = stage::kNoCue,
             .attack = &area4::program<pairedFans>}};
}
constexpr PhaseDef boss1(bool lap2) {
    return {lap2,
            "BOSS",
            1,
            true,
            false,
            9999,
            65,
            lap2 ? 7000000 : 6000000,
            BarRule::None,
            kCardBar,
            2,
            lap2 ? "式畏「センシティブマリグナント」" : "Voskarn「満ち満ちる有毒気体」",
            lap2 ? 51 : 47,
            {.key = "ORUSEPIC"},
            {.intro = {.form = stage::IntroForm::NamedLater,
                       .frames = 180,
                       .move = {224, 240, 180},
                       .nameAfter = 120,
                       .practiceNameAfter = 30},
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
    {true,
     "BOSS",
     99,
     true,
     false,
     1250,
     99,
     9999999999LL,
     BarRule::Always,
     kCardBar,
     2,
     "「弐式神速誅罰」",
     153,
     {.file = kOverdriveTavi, .partnerFile = kOverdriveOruse},
     {.intro = {.frames = 180, .move = {224, 136, 180}, .staysInvulnerable = true},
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
