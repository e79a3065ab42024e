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
    b.cancelField();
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

constexpr stage::CutIn kPortrait{.key = "BRISQUELPIC"};
// Card k's attempts at Spells.svd 2k: the lap-1 cards at 346, 348, ...; lap 2 from 356; card 99 at 366.
constexpr int kFirstRecord = 173;

// A ring phase: 300 hit points, 40 seconds, untouchable until its attack frame 221; it ends as the
// formation's rings do.
constexpr stage::Row kRing{.hp = 300,
                           .seconds = 40,
                           .bonus = stage::kBonusUnchanged,
                           .bar = stage::kNonSpellBar,
                           .cue = stage::nonSpellCue(0),
                           .end = &endFormation};
// The rings the boss glides to the top for, in `frames` frames.
constexpr stage::Row glidingRing(int frames) {
    return stage::over(
        kRing, {.intro = stage::Counted{.frames = frames, .staysInvulnerable = true, .beat = &formationBeat},
                .declared = &glideToTop});
}
constexpr stage::Counted kWalkIn{.frames = 90, .move = {224, 136, 90}, .staysInvulnerable = true};

constexpr stage::Row kCard{.bonus = stage::kChallengeBonus,
                           .bar = stage::kCardBarInPractice,
                           .cutIn = kPortrait,
                           .cue = stage::cardCue(4),
                           .end = &stage::endChallengeCard};

// The cards of both laps: each lap's card of a set plays the same program.
constexpr stage::Row kShower =
    stage::over(kCard, {.seconds = 70,
                        .intro = stage::Tested{.frames = 180, .staysInvulnerable = true},
                        .declared = &showerDeclared,
                        .attack = &cosmicShower});
constexpr stage::Row kSpark = stage::over(kCard, {.seconds = 70,
                                                  .intro = stage::cardEntryStaysInvulnerable(136),
                                                  .start = &sparkStart,
                                                  .attack = &antiSpark});
constexpr stage::Row kBlackHoles = stage::over(
    kCard, {.seconds = 70,
            .intro = stage::Tested{.frames = 150, .staysInvulnerable = true, .beat = &blackHoleBeat},
            .start = &noCueStart,
            .attack = &blackHoles});
constexpr stage::Row kStarElement = stage::over(
    kCard, {.hp = 1000,
            .seconds = 32,
            .intro = stage::Tested{.frames = 180, .staysInvulnerable = true, .beat = &survivalBeat},
            .start = &noCueStart,
            .attack = &starElement,
            .endTest = stage::EndTest::TimeOnly,
            .end = &endStarElement});
// The last cards wait 181 frames, untouchable, under a full bar shown undeclared while the boss glides to the
// top (lap 1 shows its card's 2800 points, lap 2 750 of its 2500), then declare and attack 120 frames on.
constexpr stage::Row kLastCard =
    stage::over(kCard, {.start = &lastCardStart, .end = &stage::endChallengeLastCard});
constexpr stage::Waiting kQuorrendelWait{
    .frames = 120, .staysInvulnerable = true, .wait = {.frames = 180}, .beat = &lastCardBeat};
constexpr stage::Waiting kVeilhavenWait{
    .frames = 120, .staysInvulnerable = true, .wait = {.frames = 180, .hp = 750}, .beat = &lastCardBeat};

// Both laps fight the same non-spells; the cards differ by lap.
// clang-format off
constexpr PhaseDef kPhases[] = {
    // Lap 1.
    stage::row(glidingRing(180), {.phase = 9, .set = 1, .attack = &formationAttack<1>}),
    stage::row(kShower, {.phase = 8, .set = 1, .hp = 800, .name = "星粒「コズミックシャワー」",
                         .record = kFirstRecord}),
    stage::row(glidingRing(90), {.phase = 7, .set = 2, .attack = &formationAttack<2>}),
    stage::row(kSpark, {.phase = 6, .set = 2, .hp = 1000, .name = "恋符「アンチスパーク」",
                        .record = kFirstRecord + 1}),
    stage::row(glidingRing(90), {.phase = 5, .set = 3, .attack = &formationAttack<3>}),
    stage::row(kBlackHoles, {.phase = 4, .set = 3, .hp = 1000, .name = "黒魔「ブラックエヴァポレイション」",
                             .record = kFirstRecord + 2}),
    stage::row(kRing, {.phase = 3, .set = 4, .intro = kWalkIn, .start = &lastFormationStart,
                       .attack = &formationAttack<4>}),
    stage::row(kStarElement, {.phase = 2, .set = 4, .name = "詠唱「スターエレメント」",
                              .record = kFirstRecord + 3}),
    // Lap 1's last card plays its charge cue itself, without the charge glow (its first stage sets that).
    stage::row(kLastCard, {.phase = 1, .set = 5, .hp = 2800, .seconds = 150,
                           .name = "「Quorrendelユニバース」", .record = kFirstRecord + 4,
                           .intro = kQuorrendelWait, .cue = stage::kNoCue, .attack = &quorrendel}),
    // Lap 2.
    stage::row(glidingRing(180), {.lap2 = true, .phase = 9, .set = 1, .attack = &formationAttack<1>}),
    stage::row(kShower, {.lap2 = true, .phase = 8, .set = 1, .hp = 800, .name = "粒子「ルナヘリウム」",
                         .record = kFirstRecord + 5}),
    stage::row(glidingRing(90), {.lap2 = true, .phase = 7, .set = 2, .attack = &formationAttack<2>}),
    stage::row(kSpark, {.lap2 = true, .phase = 6, .set = 2, .hp = 1000,
                        .name = "恋符「アニヒレートスパーク」", .record = kFirstRecord + 6}),
    stage::row(glidingRing(90), {.lap2 = true, .phase = 5, .set = 3, .attack = &formationAttack<3>}),
    stage::row(kBlackHoles, {.lap2 = true, .phase = 4, .set = 3, .hp = 1000,
                             .name = "黒魔「マルチクエーサー」", .record = kFirstRecord + 7}),
    stage::row(kRing, {.lap2 = true, .phase = 3, .set = 4, .intro = kWalkIn, .start = &lastFormationStart,
                       .attack = &formationAttack<4>}),
    stage::row(kStarElement, {.lap2 = true, .phase = 2, .set = 4, .name = "詠唱「スターエレメント」",
                              .record = kFirstRecord + 8}),
    stage::row(kLastCard, {.lap2 = true, .phase = 1, .set = 5, .hp = 2500, .seconds = 120,
                           .name = "「泡宇宙に浮かぶVeilhaven」", .record = kFirstRecord + 9,
                           .intro = kVeilhavenWait, .attack = &veilhaven}),
    // The practice-only card hands the ship to the team of set 1 after it.
    stage::row(kCard, {.lap2 = true, .phase = 99, .set = 1, .hp = 2500, .seconds = 120,
                       .name = "星符「超準ギャラクシー」", .record = kFirstRecord + 10,
                       .intro = stage::Tested{.frames = 180, .staysInvulnerable = true, .beat = &galaxyBeat},
                       .start = &galaxyStart, .attack = &galaxy}),
};
// clang-format on

}  // namespace

std::span<const stage::PhaseDef> phaseTable() {
    return kPhases;
}

void bossBattle(BossManager& b) {
    stage::runBossBattle(b, kPhases);
}

}  // namespace stage18
