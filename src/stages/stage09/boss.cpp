// Stage type 9's boss battle: Ashgrove no Pyrrel in ten phases a lap (five non-spells, five cards) and the
// overdrive card, on the phase runner. After every card but the last she leaves the field (y -9999) and the
// next phase brings her back: the talk after card 1, a revival intro before the third and fourth non-spells,
// and a revival step before the last card's declaration. The non-spells share one attack, two counter-turning
// rings of charms, and from the second on the fire ring that changes every charm it reaches. Random draws
// stay one per statement in the order below: replays depend on it.
#include "core/boss.h"

#include <span>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/talk.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/stage_common.h"
#include "stages/stage09/battle.h"
#include "stages/stage09/stage09.h"

namespace stage09 {

namespace {

using stage::BarRule;
using stage::PhaseDef;

// ---------------------------------------------------------------------------------------------------------
// The non-spells: two rings of charms, ring A turning one way and ring B the other, fired from a circle that
// shrinks from radius 100 to 4 over the 13 volleys of a sweep; each sweep starts 27.5 degrees further on.
// work: 0 fire ring radius, 1 speed increment, 2 base angle, 3 angle offset, 4 shrink, 5 volleys in the
// sweep, 6 fire-ring clock, 7 second ring radius (lap 2).

struct Charms {
    int phase;
    int period, periodLap2;
    const char* kind;
    const char* imageA;
    int colourA;
    const char* imageB;
    int colourB;
    int count, step;
    double speed, speedLap2;  // 0: the growing speed of the sweep (work 1 + 1)
    double speedLimit, speedLimitLap2;
    double acceleration;
    double turn, turnLap2;  // degrees a frame, ring A (ring B the other way)
    int intParamB;
    double speedStep;  // the sweep's speed growth per volley
    bool fireRing;
};

constexpr Charms kCharms[] = {
    {10, 5, 3, "NORMAL", "FUDAB", 5, "FUDAW", 9, 4, 90, 0, 0, 0, 0, 0, 0, 0, 0, 0.17, false},
    {9, 5, 3, "MFUDA1", "FUDAB", 5, "FUDAW", 9, 4, 90, 0, 0, 2.5, 2.5, 0, 0, 0, 0, 0.25, true},
    {7, 5, 3, "MFUDA2", "FUDALB", 4, "FUDAPU", 7, 3, 120, 2, 2, 0, 0, 0, 0.3, 0.35, 0, 0, true},
    {5, 5, 5, "MFUDA3", "FUDAG", 3, "FUDAPI", 8, 2, 180, 2, 2, 0, 0, 0, 0, 0, 1, 0, true},
    {3, 5, 3, "MFUDA4", "FUDAY", 2, "FUDADB", 6, 3, 120, 2, 2.5, 2, 2.5, 0.03, 0, 0, 0, 0, true},
};

const Charms& charmsOf(int phase) {
    for (const Charms& c : kCharms)
        if (c.phase == phase) return c;
    return kCharms[0];
}

void charmRing(const BossManager& b, const Charms& c, const char* key, int colour, double angle, double turn,
               int intParam) {
    const bool two = lap2();
    const double speed = c.speed == 0 ? b.work[1] + 1 : perLap(two, c.speed, c.speedLap2);
    shotManager.addBulletRing({.image = pictureManager.getHandle(key),
                               .colour = colour,
                               .intParam = intParam,
                               .count = c.count,
                               .angleStep = c.step,
                               .x = b.x,
                               .y = b.y,
                               .speed = speed,
                               .speedLimit = perLap(two, c.speedLimit, c.speedLimitLap2),
                               .angle = angle,
                               .fadeFrames = 5,
                               .angularVelocity = turn,
                               .acceleration = c.acceleration,
                               .hitRadius = 3,
                               .grazeRadius = 4.5,
                               .scale = 0,
                               .kind = c.kind,
                               .spawnAngle = angle,
                               .spawnRadius = 100 - b.work[4]});
}

// The fire ring: a charge at cycle frame 180, the ring at 240 growing for 59 frames by 6.5 and gone at 300;
// in lap 2 a second ring at 330 growing until 389, both gone at 390.
void fireRing(BossManager& b) {
    const bool two = lap2();
    double* w = b.work;
    const double c = w[6];
    if (c == 180) {
        stage::shortCharge(b);
        b.attackCuePlayed = true;
        b.spriteMode = 3;
    }
    if (c == 240) {
        soundManager.playSe<"BVUN">();
        effectManager.addEffect(pictureManager.handle<"FIRERING">(), 8, 0, b.x, b.y, "FIRERING", 0);
    }
    if (two && c == 330) {
        soundManager.playSe<"BVUN">();
        effectManager.addEffect(pictureManager.handle<"FIRERING">(), 8, 0, b.x, b.y, "FIRERING", 1);
    }
    if (c > 240 && c < 300) w[kFireRingWork] += 6.5;
    if (two && c > 330 && c < 390) w[kSecondRingWork] += 6.5;
}

void charmRings(BossManager& b, const PhaseDef& p) {
    const Charms& c = charmsOf(p.phasesLeft);
    const bool two = lap2();
    double* w = b.work;
    const int t = b.phaseFrame;
    if (t > 60 && t % perLap(two, c.period, c.periodLap2) == 0) {
        soundManager.playSe<"SHOT">();
        const double turn = perLap(two, c.turn, c.turnLap2);
        charmRing(b, c, c.imageA, c.colourA, w[2] + w[3], turn, 0);
        charmRing(b, c, c.imageB, c.colourB, w[2] - w[3], -turn, c.intParamB);
        w[1] += c.speedStep;
        w[3] += 18.3;
        w[4] += 8;
        w[5] += 1;
        if (w[5] > 12) {
            w[2] += 27.5;
            w[3] = w[4] = w[5] = 0;
            if (c.speedStep != 0) w[1] = 0;
        }
    }
    if (c.fireRing) fireRing(b);
    b.phaseFrame += 1;
    if (!c.fireRing) return;
    w[6] += 1;
    if (w[6] == perLap(two, 300, 390)) {
        w[6] = 0;
        w[kFireRingWork] = 0;
        if (two) w[kSecondRingWork] = 0;
    }
}

void nonSpellStart(BossManager& b, const PhaseDef&) {
    b.work[2] = randomInt(360);
    b.attackCuePlayed = false;
    b.spriteMode = 0;
}

// ---------------------------------------------------------------------------------------------------------
// Revivals.

// The card frame and name come back with the fixed name, and the charge flash marks where she reappears.
void revivalShow(double frameEnd, double y) {
    effectManager.addEffect(pictureManager.handle<"SPELLFRAME">(), 8, 0, 0.0, 0.0, "REFRAME", frameEnd);
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "RENAME", frameEnd);
    effectManager.addEffect(0, 2, 0, 224.0, y, "POWER", 120);
}

// Phases 5 and 3: after 180 intro frames off the field she stands at (224, 136) again.
void revivalIntro(BossManager& b, const PhaseDef&) {
    if (b.phaseFrame == 60) revivalShow(0, 136);
    if (b.phaseFrame == 180) {
        b.setX(224);
        b.setY(136);
    }
}

// The last card's first step (phase frames before their advance): back at (224, 180) from frame 181, its
// card declared 61 frames later.
void lastCardRevival(BossManager& b, const PhaseDef&) {
    if (b.phaseFrame == 60) revivalShow(160, 180);
    if (b.phaseFrame > 180) {
        b.setX(224);
        b.setY(180);
    }
}

// Cards 1 to 4: the card breaks, the score ring, and she leaves the field. Card 1 also leaves a life item and
// starts the mid-fight talk (not in practice, where the card ends the run).
void endAndLeave(BossManager& b, const PhaseDef& p) {
    b.endSpellCard(false, 2 * p.record + 1, true);
    stage::dropScoreRing();
    if (p.phasesLeft == 8) {
        stage::dropItem(224, 210, ItemLife, "EXTENDITEM");
        if (!statusManager.practice) talkManager.begin(1, false);
    }
    b.y = -9999.0;
}

// ---------------------------------------------------------------------------------------------------------
// The phase table.

// Segment A from 198.5 and segment B (blue) from 40, both 158.5 long: phase 9 keeps it and drains B.
constexpr stage::LifeBar kEntryBar{198.5, 40, 20, 158.5, 158.5, 2};
constexpr stage::Radii kNonSpellRadii{45, 25};
constexpr stage::CutIn kPortrait{.key = "PYRRELPIC"};

// The non-spells: 40 seconds on the wide body, her one attack; the later ones pass the bonus on.
constexpr stage::Row kNonSpell{.seconds = 40,
                               .bonus = stage::kBonusUnchanged,
                               .radii = kNonSpellRadii,
                               .start = &nonSpellStart,
                               .attack = &charmRings,
                               .end = &stage::endNonSpell};
// Cards 1 to 4: 70 seconds, their own bar only in spell practice, her cut-in; each ends with her leaving.
constexpr stage::Row kCard{
    .seconds = 70, .bar = stage::kCardBarInPractice, .cutIn = kPortrait, .end = &endAndLeave};
// The last card: 242 frames of revival, undeclared with a full bar of 750 and its clock held at 70, then the
// declaration on the next frame and the attack 180 frames later; it ends the battle.
constexpr stage::Row kLastCard{
    .hp = 1200,
    .seconds = 70,
    .bar = stage::kCardBarAlways,
    .cutIn = kPortrait,
    .intro = stage::Waiting{.frames = 180,
                            .wait = {.frames = 241, .hp = 750, .stepsNextFrame = true},
                            .beat = &lastCardRevival},
    .cue = stage::cardCue(4),
    .attack = &mountain,
    .end = &stage::endLastCard};

// Phase 10 comes in from the left of the field to (224, 136).
constexpr stage::Counted kEntry{.frames = 60, .move = {224, 136, 60}, .place = {-168, 0}};
constexpr stage::Counted kStill{.frames = 60};
constexpr stage::Counted kAfterTalk{.frames = 60, .waitsForTalk = true};
constexpr stage::Counted kRevival{.frames = 180, .beat = &revivalIntro};
// The overdrive card's entry: a spell-practice move, the only mode it is played in.
constexpr stage::Tested kOverdriveEntry{.frames = 180,
                                        .move = {.x = 224, .y = 136, .frames = 180, .practiceOnly = true},
                                        .staysInvulnerable = true};

// Phase 10 sets the entry bar; phase 9 keeps it, in one-bar mode.
constexpr stage::BarLayout kEntryBarSet{BarRule::Always, kEntryBar, 1};
constexpr stage::BarLayout kEntryBarKept{BarRule::None, kEntryBar, 2};

// The card names are the spell-card table's, so that practice, play and the records show one name.
constexpr const char* kEruption = "「Drisselwade　-Ostrellineイラプション-」";

// clang-format off
constexpr PhaseDef kPhases[] = {
    stage::row(kNonSpell, {.phase = 10, .hp = 500, .bonus = 0, .bar = kEntryBarSet, .intro = kEntry}),
    stage::row(kNonSpell, {.phase = 9, .hp = 800, .bonus = 0, .bar = kEntryBarKept, .intro = kStill}),
    stage::row(kCard, {.phase = 8, .hp = 550, .bonus = 5000000, .bar = stage::kCardBarAlways,
                       .name = "炎符「サラマンドラブレス」", .record = 52, .intro = stage::cardEntry(240),
                       .cue = stage::cardCue(4), .attack = &breathSweep}),
    stage::row(kNonSpell, {.phase = 7, .hp = 800, .intro = kAfterTalk}),
    stage::row(kCard, {.phase = 6, .hp = 950, .bonus = 5200000, .name = "不滅「フェニックスの魂」",
                       .record = 53, .intro = stage::cardEntry(136), .attack = &phoenixRain}),
    stage::row(kNonSpell, {.phase = 5, .hp = 800, .intro = kRevival}),
    stage::row(kCard, {.phase = 4, .hp = 1000, .bonus = 5400000, .name = "廻符「Quenharrowに迫る兵火」",
                       .record = 54, .intro = stage::cardEntry(240), .attack = &frogEdges}),
    stage::row(kNonSpell, {.phase = 3, .hp = 650, .intro = kRevival}),
    stage::row(kCard, {.phase = 2, .hp = 950, .bonus = 5750000, .name = "焔符「Moorvaleパイロキネシス」",
                       .record = 55, .intro = stage::cardEntry(136), .attack = &fireWalls}),
    stage::row(kLastCard, {.phase = 1, .bonus = 6000000, .name = kEruption, .record = 56}),

    stage::row(kNonSpell, {.lap2 = true, .phase = 10, .hp = 500, .bonus = 0, .bar = kEntryBarSet,
                           .intro = kEntry}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 9, .hp = 800, .bonus = 0, .bar = kEntryBarKept,
                           .intro = kStill}),
    stage::row(kCard, {.lap2 = true, .phase = 8, .hp = 500, .bonus = 7000000, .bar = stage::kCardBarAlways,
                       .name = "炎符「ピュラリスブレイズ」", .record = 57, .intro = stage::cardEntry(240),
                       .cue = stage::cardCue(4), .attack = &breathSweep}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 7, .hp = 800, .intro = kAfterTalk}),
    stage::row(kCard, {.lap2 = true, .phase = 6, .hp = 950, .bonus = 7200000, .name = "魔天「Vorrantの魂」",
                       .record = 58, .intro = stage::cardEntry(136), .attack = &phoenixRain}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 5, .hp = 800, .intro = kRevival}),
    stage::row(kCard, {.lap2 = true, .phase = 4, .hp = 1000, .bonus = 7400000,
                       .name = "廻符「フォニーフロギストン」", .record = 59, .intro = stage::cardEntry(240),
                       .attack = &frogEdges}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 3, .hp = 650, .intro = kRevival}),
    stage::row(kCard, {.lap2 = true, .phase = 2, .hp = 950, .bonus = 7750000,
                       .name = "焔符「リアルレイヤ・ファイアウォール」", .record = 60,
                       .intro = stage::cardEntry(136), .attack = &fireWalls}),
    stage::row(kLastCard, {.lap2 = true, .phase = 1, .bonus = 8000000, .name = kEruption, .record = 61}),
    // The overdrive card (spell practice only) stays untouchable after its intro until its first walls.
    stage::row({.lap2 = true, .phase = 99, .hp = 950, .seconds = 99, .bonus = 9999999999LL,
                .bar = stage::kCardBarAlways, .name = "「焦熱地獄牆壁」", .record = 154,
                .cutIn = stage::CutIn{.file = kOverdriveCutIn}, .intro = kOverdriveEntry,
                .attack = &scorchingWalls, .end = &stage::endOverdrive}),
};
// clang-format on

}  // namespace

std::span<const PhaseDef> phaseTable() {
    return kPhases;
}

void bossBattle(BossManager& b) {
    stage::runBossBattle(b, kPhases);
}

}  // namespace stage09
