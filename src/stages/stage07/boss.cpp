// The battles of stage type 7: Mirel (two phases) and the pair Valka and Prunia (six phases, and the
// overdrive card in the lap-2 set). The phase table of both laps; the intros' extras (the partners that the
// card declarations spawn, the picture switch of the opening non-spell); the starts that set each attack's
// work values. The attack programs are in boss_mid.cpp and boss_attacks.cpp.
#include "core/boss.h"

#include "core/effect.h"
#include "core/item.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "kit/kit.h"
#include "stages/area4/area4.h"
#include "stages/stage07/boss_programs.h"
#include "stages/stage07/stage07.h"

namespace stage07 {

namespace {

using stage::BarRule;
using stage::IntroForm;
using stage::kBonusUnchanged;
using stage::kCardBar;
using stage::kTwoPartBar;
using stage::PhaseDef;

void zeroWork(BossManager& b, int from, int to) {
    for (int i = from; i <= to; ++i) b.work[i] = 0.0;
}

// ---------------------------------------------------------------------------------------------------------
// The mid-boss.

void bandStart(BossManager& b, const PhaseDef&) {
    b.work[0] = -184.0;
    b.work[1] = 16.0;
    b.spriteMode = 0;
    b.work[2] = 0.0;
    b.work[3] = randomInt(360);
    zeroWork(b, 4, 6);
}

void echoStart(BossManager& b, const PhaseDef&) {
    b.work[0] = b.work[1] = b.work[3] = b.work[4] = 0.0;
    if (area4::lap2()) b.work[5] = 0.0;
}

// ---------------------------------------------------------------------------------------------------------
// The boss.

// The opening non-spell moves after its count, so the move of its last intro frame starts afresh after the
// attack has begun and leaves `moving` set into the attack: kept as the game has it.
void approachAfterCount(BossManager& b, const PhaseDef& p) {
    if (b.phaseFrame < p.script.intro.frames) b.moveTo(224.0, 136.0, 30);
}
void kunaiStart(BossManager& b, const PhaseDef&) {
    b.work[4] = 16.0;
    b.spriteMode = 0;
    b.moveTo(224.0, 136.0, 30);
}

// Phase 5: Valka's picture back, Prunia spawned where the boss stood, and the boss sent above the field.
void shieldDeclared(BossManager& b, const PhaseDef&) {
    zakoManager.clear();
    b.image = pictureManager.getHandle("EVALKADOT");
    addPartner(b.x, b.y, "PRUNIA", "PRUNIA1");
    b.x = 224.0;
    b.y = -184.0;
}
void raidStart(BossManager& b, const PhaseDef&) {
    zeroWork(b, 0, 3);
}

void wallsStart(BossManager& b, const PhaseDef&) {
    b.work[0] = b.work[1] = 0.0;
    b.spriteMode = 0;
}

void puppetDeclared(BossManager&, const PhaseDef&) {
    addPartner(224.0, -184.0, "PRUNIA", "PRUNIA2");
}
void puppetStart(BossManager& b, const PhaseDef&) {
    zeroWork(b, 0, 4);
}

void fansStart(BossManager& b, const PhaseDef&) {
    zeroWork(b, 0, 2);
}

// In practice the last card brings its own partner; in the story PRUNIA3 turns into her.
void circleDeclared(BossManager& b, const PhaseDef&) {
    if (statusManager.practice) addPartner(b.x, b.y, "PRUNIA", "PRUNIA4");
}
void circleStart(BossManager& b, const PhaseDef&) {
    b.work[0] = b.work[1] = 0.0;
    if (!area4::lap2()) b.work[3] = 0.0;
}

// The overdrive card's third portrait (Valka's single cut-in, after the double one) and its two partners.
void overdriveDeclared(BossManager& b, const PhaseDef&) {
    ReleaseImageHandle(b.cutInImage[2]);
    b.cutInImage[2] = LoadImageFile(kOverdriveValka, 0);
    effectManager.addEffect(b.cutInImage[2], 5, 0, 0.0, 0.0, "CUTIN", 0.0);
    addPartner(224.0, -184.0, "PRUNIA", "PRUNIAOD");
    addPartner(224.0, -184.0, "EMIRELDOT", "MIRELOD");
}

// ---------------------------------------------------------------------------------------------------------
// The table.

constexpr stage::AttackCue kShortCue = stage::kNonSpellCue;
// Mirel's card and the last card charge long with the short sound.
constexpr stage::AttackCue kLongCueShortSound{"CONS", true, 4};
constexpr stage::AttackCue kLastCardCue{"CONS", true, 0};

constexpr PhaseDef midBand(bool lap2) {
    return {.lap2 = lap2,
            .kind = "MIDDLE",
            .phasesLeft = 2,
            .hp = 750,
            .seconds = 40,
            .script = {.intro = {.frames = 60, .waitsForTalk = true},
                       .start = &bandStart,
                       .cue = stage::nonSpellCue(0),
                       .attack = &area4::program<stage07::midBand>},
            .radii = area4::kMidBossRadii};
}
constexpr PhaseDef midCard(bool lap2) {
    return {.lap2 = lap2,
            .kind = "MIDDLE",
            .phasesLeft = 1,
            .spell = true,
            .hp = 1000,
            .seconds = 70,
            .bonus = perLap(lap2, 3000000, 5000000),
            .bar = stage::kCardBarInPractice,
            .cardName = perLap(lap2, "響符「スケーリングエコー」", "超響符「ダイナミックスケールエコー」"),
            .record = perLap(lap2, 36, 40),
            .cutIn = {.key = "MIRELPIC"},
            .script = {.intro = {.frames = 180, .move = {224, 240, 180}},
                       .start = &echoStart,
                       .cue = kLongCueShortSound,
                       .attack = &area4::program<midEchoCard>,
                       .drops = area4::kMidBossCardDrops}};
}
constexpr PhaseDef boss6(bool lap2) {
    return {.lap2 = lap2,
            .kind = "BOSS",
            .phasesLeft = 6,
            .hp = 1000,
            .seconds = 40,
            .script = {.intro = {.frames = 60, .waitsForTalk = true, .beat = &approachAfterCount},
                       .start = &kunaiStart,
                       .cue = kShortCue,
                       .attack = &area4::program<creepingKunai>}};
}
constexpr PhaseDef boss5(bool lap2) {
    return {.lap2 = lap2,
            .kind = "BOSS",
            .phasesLeft = 5,
            .spell = true,
            .hp = 300,
            .seconds = 70,
            .bonus = perLap(lap2, 3200000, 5200000),
            .bar = stage::kCardBarInPractice,
            .cardName = perLap(lap2, "屏蔽「スゥチナチートゥエン」", "貼壁「ワンジェチィチャン」"),
            .record = perLap(lap2, 37, 41),
            .cutIn = {.key = "VALKAPIC"},
            .script = {.intro = {.frames = 180, .move = {128, perLap(lap2, 136.0, 240.0), 180}},
                       .declared = &shieldDeclared,
                       .start = &raidStart,
                       .cue = stage::cardCue(4),
                       .attack = &area4::program<auraRaid>}};
}
constexpr PhaseDef boss4(bool lap2) {
    // Lap 1 leaves the bar of the card before in place.
    return {.lap2 = lap2,
            .kind = "BOSS",
            .phasesLeft = 4,
            .hp = 800,
            .seconds = 40,
            .bonus = kBonusUnchanged,
            .bar = {.rule = perLap(lap2, BarRule::None, BarRule::Always), .life = kTwoPartBar, .mode = 1},
            .script = {.intro = {.frames = 90, .move = {224, 240, 90}},
                       .start = &wallsStart,
                       .cue = lap2 ? kShortCue : stage::nonSpellCue(3),
                       .attack = &area4::program<circlingWalls>}};
}
constexpr PhaseDef boss3(bool lap2) {
    return {.lap2 = lap2,
            .kind = "BOSS",
            .phasesLeft = 3,
            .spell = true,
            .hp = 200,
            .seconds = 70,
            .bonus = perLap(lap2, 3500000, 5500000),
            .bar = stage::kCardBarInPractice,
            .cardName = perLap(lap2, "操符「傀儡モーファン」", "教示「神獣鏡前灯」"),
            .record = perLap(lap2, 38, 42),
            .cutIn = {.key = "PRUNIAPIC"},
            .script = {.intro = {.frames = 180, .move = {128, 136, 180}, .staysInvulnerable = true},
                       .declared = &puppetDeclared,
                       .start = &puppetStart,
                       .cue = stage::kNoCue,
                       .attack = &area4::program<puppetRain>}};
}
constexpr PhaseDef boss2(bool lap2) {
    return {.lap2 = lap2,
            .kind = "BOSS",
            .phasesLeft = 2,
            .hp = 800,
            .seconds = 60,
            .bonus = kBonusUnchanged,
            .script = {.intro = {.frames = 120, .move = {224, 76, 120}},
                       .start = &fansStart,
                       .cue = stage::nonSpellCue(0),
                       .attack = &area4::program<pairFans>}};
}
constexpr PhaseDef boss1(bool lap2) {
    return {.lap2 = lap2,
            .kind = "BOSS",
            .phasesLeft = 1,
            .spell = true,
            .hp = 700,
            .seconds = 99,
            .bonus = perLap(lap2, 4000000, 6000000),
            .bar = stage::kCardBarInPractice,
            .cardName = "邪道「左建外易タオイズム」",
            .record = perLap(lap2, 39, 43),
            .cutIn = {.key = "PRUNIAPIC", .partnerKey = "VALKAPIC"},
            .script = {.intro = {.frames = 180, .move = {224, 240, 180}},
                       .declared = &circleDeclared,
                       .start = &circleStart,
                       .cue = kLastCardCue,
                       .attack = &area4::program<taoCircle>}};
}

constexpr PhaseDef kPhases[] = {
    midBand(false),
    midCard(false),
    boss6(false),
    boss5(false),
    boss4(false),
    boss3(false),
    boss2(false),
    boss1(false),
    midBand(true),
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
     .hp = 150,
     .seconds = 99,
     .bonus = 9999999999LL,
     .bar = stage::kCardBarAlways,
     .cardName = "「邪仙組神丹限界突破」",
     .record = 152,
     .cutIn = {.file = kOverdriveMirel, .partnerFile = kOverdrivePrunia},
     .script = {.intro = {.frames = 180, .move = {128, 136, 180}, .staysInvulnerable = true},
                .declared = &overdriveDeclared,
                .start = &puppetStart,
                .cue = stage::kNoCue,
                .attack = &area4::program<overdrive>}},
};

}  // namespace

std::span<const PhaseDef> phaseTable() {
    return kPhases;
}

void bossBattle(BossManager& b) {
    // The opening non-spell is fought against Prunia's picture at x 320, where the talk's partner stood: the
    // switch comes on the first frame after the talk, before the intro.
    if (b.kind == "BOSS" && b.phasesLeft == 6 && b.work[kPictureSwitchWork] == 0.0 &&
        !talkManager.isTalking()) {
        b.x = 320.0;
        b.image = pictureManager.getHandle("PRUNIA");
        b.work[kPictureSwitchWork] += 1.0;
    }
    stage::runBossBattle(b, kPhases);
}

}  // namespace stage07
