// The battles of stage type 7: Mirel (two phases) and the pair Valka and Prunia (six phases, and the
// overdrive card in the lap-2 set). The phase table of both laps; the intros' extras (the partners that the
// card declarations spawn, the picture switch of the opening non-spell); the starts that set each attack's
// work values. The attack programs are in midboss.cpp and boss_attacks.cpp.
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
    if (b.phaseFrame < p.script.intro.frames()) b.moveTo(224.0, 136.0, 30);
}
void kunaiStart(BossManager& b, const PhaseDef&) {
    b.work[4] = 16.0;
    b.spriteMode = 0;
    b.moveTo(224.0, 136.0, 30);
}

// Phase 5: Valka's picture back, Prunia spawned where the boss stood, and the boss sent above the field.
void shieldDeclared(BossManager& b, const PhaseDef&) {
    zakoManager.clear();
    b.image = pictureManager.handle<"EVALKADOT">();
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

// Mirel's card and the last card charge long with the short sound.
constexpr stage::AttackCue kLongCueShortSound = stage::shortSoundCardCue(4);
constexpr stage::AttackCue kLastCardCue = stage::shortSoundCardCue(0);

constexpr stage::CutIn kMirel{.key = "MIRELPIC"};
constexpr stage::CutIn kValka{.key = "VALKAPIC"};
constexpr stage::CutIn kPrunia{.key = "PRUNIAPIC"};
constexpr stage::CutIn kPruniaAndValka{.key = "PRUNIAPIC", .partnerKey = "VALKAPIC"};
// The overdrive card's own pictures.
constexpr stage::CutIn kOverdrivePortraits{.file = kOverdriveMirel, .partnerFile = kOverdrivePrunia};

// The first phase of each block waits for the talk.
constexpr stage::Counted kMidIntro{.frames = 60, .waitsForTalk = true};
constexpr stage::Counted kKunaiIntro{.frames = 60, .waitsForTalk = true, .beat = &approachAfterCount};
// Valka's card enters at the left, higher in lap 1.
constexpr stage::Tested kShieldIntroLap1{.frames = 180, .move = {.x = 128, .y = 136, .frames = 180}};
constexpr stage::Tested kShieldIntroLap2{.frames = 180, .move = {.x = 128, .y = 240, .frames = 180}};
constexpr stage::Counted kWallsIntro{.frames = 90, .move = {224, 240, 90}};
// The puppet card and the overdrive card begin untouchable: their programs decide when the boss can be hurt.
constexpr stage::Tested kPuppetIntro{.frames = 180, .move = {128, 136, 180}, .staysInvulnerable = true};
constexpr stage::Counted kFansIntro{.frames = 120, .move = {224, 76, 120}};

constexpr stage::Row kNonSpell{.seconds = 40, .end = &stage::endNonSpell};
// A card: 70 seconds and its own bar in spell practice.
constexpr stage::Row kCard{.seconds = 70, .bar = stage::kCardBarInPractice, .end = &stage::endCard};

// clang-format off
constexpr PhaseDef kPhases[] = {
    // Lap 1.
    stage::row(kNonSpell, {.kind = "MIDDLE", .phase = 2, .hp = 750, .radii = area4::kMidBossRadii,
                           .intro = kMidIntro, .start = &bandStart, .cue = stage::nonSpellCue(0),
                           .attack = &area4::program<stage07::midBand>}),
    stage::row(kCard, {.kind = "MIDDLE", .phase = 1, .hp = 1000, .bonus = 3000000,
                       .name = "響符「スケーリングエコー」", .record = 36, .cutIn = kMirel,
                       .intro = stage::cardEntry(240), .start = &echoStart, .cue = kLongCueShortSound,
                       .attack = &area4::program<midEchoCard>, .end = &stage::endLastCard,
                       .drops = area4::kMidBossCardDrops}),
    stage::row(kNonSpell, {.phase = 6, .hp = 1000, .intro = kKunaiIntro, .start = &kunaiStart,
                           .cue = stage::kNonSpellCue, .attack = &area4::program<creepingKunai>}),
    stage::row(kCard, {.phase = 5, .hp = 300, .bonus = 3200000, .name = "屏蔽「スゥチナチートゥエン」",
                       .record = 37, .cutIn = kValka, .intro = kShieldIntroLap1,
                       .declared = &shieldDeclared, .start = &raidStart, .cue = stage::cardCue(4),
                       .attack = &area4::program<auraRaid>}),
    // Lap 1 leaves the bar of the card before in place.
    stage::row(kNonSpell, {.phase = 4, .hp = 800, .bonus = kBonusUnchanged,
                           .bar = {BarRule::None, kTwoPartBar, 1}, .intro = kWallsIntro, .start = &wallsStart,
                           .cue = stage::nonSpellCue(3), .attack = &area4::program<circlingWalls>}),
    stage::row(kCard, {.phase = 3, .hp = 200, .bonus = 3500000, .name = "操符「傀儡モーファン」",
                       .record = 38, .cutIn = kPrunia, .intro = kPuppetIntro, .declared = &puppetDeclared,
                       .start = &puppetStart, .cue = stage::kNoCue, .attack = &area4::program<puppetRain>}),
    stage::row(kNonSpell, {.phase = 2, .hp = 800, .seconds = 60, .bonus = kBonusUnchanged,
                           .intro = kFansIntro, .start = &fansStart, .cue = stage::nonSpellCue(0),
                           .attack = &area4::program<pairFans>}),
    stage::row(kCard, {.phase = 1, .hp = 700, .seconds = 99, .bonus = 4000000,
                       .name = "邪道「左建外易タオイズム」", .record = 39, .cutIn = kPruniaAndValka,
                       .intro = stage::cardEntry(240), .declared = &circleDeclared, .start = &circleStart,
                       .cue = kLastCardCue, .attack = &area4::program<taoCircle>,
                       .end = &stage::endLastCard}),
    // Lap 2.
    stage::row(kNonSpell, {.lap2 = true, .kind = "MIDDLE", .phase = 2, .hp = 750,
                           .radii = area4::kMidBossRadii, .intro = kMidIntro, .start = &bandStart,
                           .cue = stage::nonSpellCue(0), .attack = &area4::program<stage07::midBand>}),
    stage::row(kCard, {.lap2 = true, .kind = "MIDDLE", .phase = 1, .hp = 1000, .bonus = 5000000,
                       .name = "超響符「ダイナミックスケールエコー」", .record = 40, .cutIn = kMirel,
                       .intro = stage::cardEntry(240), .start = &echoStart, .cue = kLongCueShortSound,
                       .attack = &area4::program<midEchoCard>, .end = &stage::endLastCard,
                       .drops = area4::kMidBossCardDrops}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 6, .hp = 1000, .intro = kKunaiIntro, .start = &kunaiStart,
                           .cue = stage::kNonSpellCue, .attack = &area4::program<creepingKunai>}),
    stage::row(kCard, {.lap2 = true, .phase = 5, .hp = 300, .bonus = 5200000,
                       .name = "貼壁「ワンジェチィチャン」", .record = 41, .cutIn = kValka,
                       .intro = kShieldIntroLap2, .declared = &shieldDeclared, .start = &raidStart,
                       .cue = stage::cardCue(4), .attack = &area4::program<auraRaid>}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 4, .hp = 800, .bonus = kBonusUnchanged,
                           .intro = kWallsIntro, .start = &wallsStart, .cue = stage::kNonSpellCue,
                           .attack = &area4::program<circlingWalls>}),
    stage::row(kCard, {.lap2 = true, .phase = 3, .hp = 200, .bonus = 5500000, .name = "教示「神獣鏡前灯」",
                       .record = 42, .cutIn = kPrunia, .intro = kPuppetIntro, .declared = &puppetDeclared,
                       .start = &puppetStart, .cue = stage::kNoCue, .attack = &area4::program<puppetRain>}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 2, .hp = 800, .seconds = 60, .bonus = kBonusUnchanged,
                           .intro = kFansIntro, .start = &fansStart, .cue = stage::nonSpellCue(0),
                           .attack = &area4::program<pairFans>}),
    stage::row(kCard, {.lap2 = true, .phase = 1, .hp = 700, .seconds = 99, .bonus = 6000000,
                       .name = "邪道「左建外易タオイズム」", .record = 43, .cutIn = kPruniaAndValka,
                       .intro = stage::cardEntry(240), .declared = &circleDeclared, .start = &circleStart,
                       .cue = kLastCardCue, .attack = &area4::program<taoCircle>,
                       .end = &stage::endLastCard}),
    stage::row(kCard, {.lap2 = true, .phase = 99, .hp = 150, .seconds = 99, .bonus = 9999999999LL,
                       .bar = stage::kCardBarAlways, .name = "「邪仙組神丹限界突破」", .record = 152,
                       .cutIn = kOverdrivePortraits, .intro = kPuppetIntro, .declared = &overdriveDeclared,
                       .start = &puppetStart, .cue = stage::kNoCue, .attack = &area4::program<overdrive>,
                       .end = &stage::endOverdrive}),
};
// clang-format on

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
        b.image = pictureManager.handle<"PRUNIA">();
        b.work[kPictureSwitchWork] += 1.0;
    }
    stage::runBossBattle(b, kPhases);
}

}  // namespace stage07
