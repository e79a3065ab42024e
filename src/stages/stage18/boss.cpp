// Drizzlow Brisquel's phase table of both laps and the practice-only card, played by the phase runner with
// the boss challenge's ends (stages/common/challenge.h) and the ends of her own: the non-spells break their
// familiars, the survival card settles inline and leaves her above the field. Also the pieces her programs,
// familiars, bullets and objects share.
#include "core/boss.h"

#include <cmath>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/status.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/challenge.h"
#include "stages/common/packed_place.h"
#include "stages/stage18/boss_programs.h"
#include "stages/stage18/stage18.h"

namespace stage18 {

// ---------------------------------------------------------------------------------------------------------
// Shared pieces.

BulletParams star(const char* imageKey, int colour, double x, double y) {
    BulletParams p = stage::shot(imageKey, colour, x, y);
    p.spinSprite = true;
    p.spinSpeed = 4;
    return p;
}

void bulletSpark(double x, double y, int colour) {
    effectManager.addEffect(pictureManager.handle<"BULLETEFFECT">(), 0, 0, x, y, "BULLETEFFECT",
                            static_cast<double>(colour));
}

void sinMove(double x, double y, double frames, int layer) {
    effectManager.addEffect(-1, layer, 0, x, y, "WEMBRY_SINMOVE", frames);
}

double bossXi() {
    return static_cast<double>(KitTruncate(bossManager.x));
}
double bossYi() {
    return static_cast<double>(KitTruncate(bossManager.y));
}

const FamiliarLook& familiarLook(int k) {
    static constexpr FamiliarLook kLooks[4] = {
        {{"ZAKOBREAKR", nullptr}, 1, "STARR", 0, "STARO", 1},
        {{"ZAKOBREAKR", "ZAKOBREAKB"}, 2, "STARPU", 7, "STARPI", 8},
        {{"ZAKOBREAKB", nullptr}, 1, "STARDB", 6, "STARB", 5},
        {{"ZAKOBREAKG", nullptr}, 1, "STARG", 3, "STARLB", 4},
    };
    return kLooks[k >= 1 && k <= 4 ? k - 1 : 0];
}

void burstFamiliar(int k, double x, double y) {
    const FamiliarLook& look = familiarLook(k);
    for (int i = 0; i < look.breakCount; ++i)
        effectManager.addEffect(pictureManager.getHandle(look.breaks[i]), 8, 0, x, y, "ZAKOBREAK", 0.0);
}

namespace {

using stage::Intro;
using stage::IntroForm;
using stage::PhaseScript;
using stage::PhaseStep;

// ---------------------------------------------------------------------------------------------------------
// Ends.

// The non-spell end: the familiars burst where the ring puts them about the boss's exact position (each
// familiar places itself from the truncated one), and leave with the field.
void endFormation(BossManager& b, const PhaseDef&) {
    soundManager.playSe<"BBREAK">();
    b.phasesLeft -= 1;
    if (b.work[0] >= 0) {
        const int mask = KitTruncate(b.work[0]);
        for (int k = 1; k <= 4; ++k) {
            if ((mask & (1 << (k - 1))) == 0) continue;
            const stage::RingPlace place = stage::unpackRingPlace(b.work[k]);
            const double a = (place.angle + b.work[6]) * kDegToRad;
            burstFamiliar(k, b.x + place.radius * std::cos(a), b.y + place.radius * std::sin(a));
        }
    }
    zakoManager.clear();
    b.cancelBullets = true;
    shotManager.clear();
    b.cancelBullets = false;
    b.resetPhase();
    b.applyChallengeMultiplier();
}

// The survival card's own settlement: the capture and its ring of items about the field's middle, then the
// break, the set end, and the boss put above the field, where the last card's glide fetches her.
void endStarElement(BossManager& b, const PhaseDef& p) {
    stage::captureSurvivalCard(b, 2 * p.record + 1, 224.0, 240.0);
    b.isSpell = false;
    if (statusManager.practice) {
        soundManager.playSe<"BFBREAK">();
        effectManager.addEffect(pictureManager.handle<"BOSSBREAK">(), 8, 0, 224.0, 240.0, "BOSSBREAKB", 0.0);
        b.present = false;
        b.defeated = true;
    } else {
        soundManager.playSe<"BBREAK">();
        b.resetPhase();
    }
    b.applyChallengeMultiplier();
    statusManager.setsLeft -= 1;
    stage::changeTeamForSet(p.set);
    b.invulnerable = true;
    b.x = 224.0;
    b.y = -84.0;
}

// ---------------------------------------------------------------------------------------------------------
// Intros.

// Every intro frame of a ring phase: no formation yet, the places cleared.
void formationBeat(BossManager& b, const PhaseDef&) {
    b.work[0] = -1000.0;
    for (int i = 1; i <= 6; ++i) b.work[i] = 0.0;
}
void glideToTop(BossManager&, const PhaseDef&) {
    sinMove(224.0, 136.0, 90.0);
}
// Phase 3 walks in by moveTo and waits for its formation from the attack's start.
void lastFormationStart(BossManager& b, const PhaseDef&) {
    b.work[0] = -1000.0;
    b.work[7] = 0.0;
}

void showerDeclared(BossManager&, const PhaseDef&) {
    sinMove(224.0, 136.0, 180.0);
}
void sparkStart(BossManager& b, const PhaseDef&) {
    b.work[1] = 0.0;
    effectManager.addEffect(-1, 2, 0, -1.0, -1.0, "WEMBRY_DRAWBULLET", 0.0);
    effectManager.addEffect(-1, 7, 0, -1.0, -1.0, "WEMBRY_ANNIHILATION", 0.0);
}
// The black holes' card glides to the middle from its second intro frame and plays its own charge.
void blackHoleBeat(BossManager& b, const PhaseDef&) {
    if (b.phaseFrame != 1) return;
    sinMove(224.0, 240.0, 150.0);
    effectManager.addEffect(-1, 7, 0, -1.0, -1.0, "WEMBRY_DRAWBULLET", 0.0);
}
void noCueStart(BossManager& b, const PhaseDef&) {
    b.attackCuePlayed = true;
}
void survivalBeat(BossManager& b, const PhaseDef&) {
    if (b.phaseFrame == 0) sinMove(224.0, 136.0, 180.0);
    b.attackCuePlayed = true;
}
void lastCardBeat(BossManager& b, const PhaseDef&) {
    if (b.phaseFrame == 0) sinMove(224.0, 136.0, 180.0);
}
// The last card's attack sees 0 first: the runner's count after the start makes -1 into 0.
void lastCardStart(BossManager& b, const PhaseDef&) {
    b.work[0] = 0.0;
    if (stage::lap2()) b.work[2] = 0.0;
    b.attackCuePlayed = true;
    effectManager.addEffect(pictureManager.handle<"AURAWAKU">(), 3, 0, b.x, b.y, "WEMBRY_BOMBBARRIER", 0.0);
    b.phaseFrame = -1;
}
void galaxyBeat(BossManager& b, const PhaseDef&) {
    if (b.phaseFrame == 0) sinMove(224.0, 136.0, 120.0);
}
void galaxyStart(BossManager& b, const PhaseDef&) {
    b.work[0] = 0.0;
    b.attackCuePlayed = true;
    soundManager.playSe<"LVUN">();
    effectManager.addEffect(-1, 12, 0, b.x, b.y, "WEMBRY_NONSTANDARD_SLAVECIRCLE", 0.0);
    for (int k = 1; k <= 4; ++k)
        effectManager.addEffect(-1, 12, 0, b.x, b.y, "WEMBRY_NONSTANDARD_SLAVE", static_cast<double>(k));
}

// ---------------------------------------------------------------------------------------------------------
// The table.

constexpr const char* kCutIn = "BRISQUELPIC";
// Card k's attempts at Spells.svd 2k: the lap-1 cards at 346, 348, ...; lap 2 from 356; card 99 at 366.
constexpr int kFirstRecord = 173;

// A ring phase: 300 hit points, 40 seconds, untouchable until its attack frame 221.
constexpr PhaseDef ringPhase(bool lap2, int phase, int set, Intro intro, PhaseStep declared, PhaseStep start,
                             PhaseStep attack) {
    return {.lap2 = lap2,
            .kind = "BOSS",
            .phasesLeft = phase,
            .spell = false,
            .retreat = false,
            .hp = 300,
            .seconds = 40,
            .bonus = stage::kBonusUnchanged,
            .bar = stage::kNonSpellBar,
            .script = {.intro = intro,
                       .declared = declared,
                       .start = start,
                       .cue = stage::nonSpellCue(0),
                       .attack = attack,
                       .end = &endFormation},
            .set = set};
}

constexpr Intro gliding(int frames) {
    return {.form = IntroForm::Counted, .frames = frames, .staysInvulnerable = true, .beat = &formationBeat};
}
constexpr Intro kWalkIn{
    .form = IntroForm::Counted, .frames = 90, .move = {224, 136, 90}, .staysInvulnerable = true};

constexpr PhaseDef glidingRing(bool lap2, int phase, int set, int frames, PhaseStep attack) {
    return ringPhase(lap2, phase, set, gliding(frames), &glideToTop, nullptr, attack);
}

constexpr PhaseDef card(bool lap2, int phase, int set, int hp, int seconds, const char* name, int record,
                        PhaseScript script) {
    script.cue = stage::cardCue(4);
    return {.lap2 = lap2,
            .kind = "BOSS",
            .phasesLeft = phase,
            .spell = true,
            .retreat = false,
            .hp = hp,
            .seconds = seconds,
            .bonus = stage::kChallengeBonus,
            .bar = stage::kCardBarInPractice,
            .cardName = name,
            .record = record,
            .cutIn = {.key = kCutIn},
            .script = script,
            .set = set};
}

constexpr Intro tested(int frames, stage::Move move = {}, PhaseStep beat = nullptr) {
    return {
        .form = IntroForm::Tested, .frames = frames, .move = move, .staysInvulnerable = true, .beat = beat};
}

constexpr PhaseScript kShower{.intro = tested(180), .declared = &showerDeclared, .attack = &cosmicShower};
constexpr PhaseScript kSpark{
    .intro = tested(180, {224, 136, 180}), .start = &sparkStart, .attack = &antiSpark};
constexpr PhaseScript kBlackHoles{
    .intro = tested(150, {}, &blackHoleBeat), .start = &noCueStart, .attack = &blackHoles};
constexpr PhaseScript kStarElement{.intro = tested(180, {}, &survivalBeat),
                                   .start = &noCueStart,
                                   .attack = &starElement,
                                   .endTest = stage::EndTest::TimeOnly,
                                   .end = &endStarElement};
constexpr PhaseScript lastCard(int waitHp, PhaseStep attack) {
    return {.intro = {.form = IntroForm::Waiting,
                      .frames = 120,
                      .staysInvulnerable = true,
                      .wait = {.frames = 180, .hp = waitHp},
                      .beat = &lastCardBeat},
            .start = &lastCardStart,
            .attack = attack,
            .end = &stage::endChallengeLastCard};
}
// Lap 1's last card plays its charge cue itself, without the charge glow (its first stage sets that).
constexpr PhaseDef cuedByProgram(PhaseDef p) {
    p.script.cue = stage::kNoCue;
    return p;
}
constexpr PhaseScript kGalaxy{
    .intro = tested(180, {}, &galaxyBeat), .start = &galaxyStart, .attack = &galaxy};

// Both laps fight the same non-spells; the cards differ by lap.
constexpr PhaseDef kPhases[] = {
    // Lap 1.
    glidingRing(false, 9, 1, 180, &formationAttack<1>),
    card(false, 8, 1, 800, 70, "星粒「コズミックシャワー」", kFirstRecord, kShower),
    glidingRing(false, 7, 2, 90, &formationAttack<2>),
    card(false, 6, 2, 1000, 70, "恋符「アンチスパーク」", kFirstRecord + 1, kSpark),
    glidingRing(false, 5, 3, 90, &formationAttack<3>),
    card(false, 4, 3, 1000, 70, "黒魔「ブラックエヴァポレイション」", kFirstRecord + 2, kBlackHoles),
    ringPhase(false, 3, 4, kWalkIn, nullptr, &lastFormationStart, &formationAttack<4>),
    card(false, 2, 4, 1000, 32, "詠唱「スターエレメント」", kFirstRecord + 3, kStarElement),
    cuedByProgram(card(false, 1, 5, 2800, 150, "「Quorrendelユニバース」", kFirstRecord + 4,
                       lastCard(2800, &quorrendel))),
    // Lap 2.
    glidingRing(true, 9, 1, 180, &formationAttack<1>),
    card(true, 8, 1, 800, 70, "粒子「ルナヘリウム」", kFirstRecord + 5, kShower),
    glidingRing(true, 7, 2, 90, &formationAttack<2>),
    card(true, 6, 2, 1000, 70, "恋符「アニヒレートスパーク」", kFirstRecord + 6, kSpark),
    glidingRing(true, 5, 3, 90, &formationAttack<3>),
    card(true, 4, 3, 1000, 70, "黒魔「マルチクエーサー」", kFirstRecord + 7, kBlackHoles),
    ringPhase(true, 3, 4, kWalkIn, nullptr, &lastFormationStart, &formationAttack<4>),
    card(true, 2, 4, 1000, 32, "詠唱「スターエレメント」", kFirstRecord + 8, kStarElement),
    card(true, 1, 5, 2500, 120, "「泡宇宙に浮かぶVeilhaven」", kFirstRecord + 9, lastCard(750, &veilhaven)),
    // The practice-only card hands the ship to the team of set 1 after it.
    card(true, 99, 1, 2500, 120, "星符「超準ギャラクシー」", kFirstRecord + 10, kGalaxy),
};

}  // namespace

std::span<const stage::PhaseDef> phaseTable() {
    return kPhases;
}

void bossBattle(BossManager& b) {
    stage::runBossBattle(b, kPhases);
}

}  // namespace stage18
