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
using stage::IntroForm;
using stage::PhaseDef;
using stage::PhaseScript;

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
    const double speed = c.speed == 0 ? b.work[1] + 1 : (two ? c.speedLap2 : c.speed);
    shotManager.addBulletRing({.image = pictureManager.getHandle(key),
                               .colour = colour,
                               .intParam = intParam,
                               .count = c.count,
                               .angleStep = c.step,
                               .x = b.x,
                               .y = b.y,
                               .speed = speed,
                               .speedLimit = two ? c.speedLimitLap2 : c.speedLimit,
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
        se("CONS");
        b.chargeShort = true;
        b.attackCuePlayed = true;
        b.spriteMode = 3;
    }
    if (c == 240) {
        se("BVUN");
        effectManager.addEffect(pictureManager.getHandle("FIRERING"), 8, 0, b.x, b.y, "FIRERING", 0);
    }
    if (two && c == 330) {
        se("BVUN");
        effectManager.addEffect(pictureManager.getHandle("FIRERING"), 8, 0, b.x, b.y, "FIRERING", 1);
    }
    if (c > 240 && c < 300) w[kFireRingWork] += 6.5;
    if (two && c > 330 && c < 390) w[kSecondRingWork] += 6.5;
}

void charmRings(BossManager& b, const PhaseDef& p) {
    const Charms& c = charmsOf(p.phasesLeft);
    const bool two = lap2();
    double* w = b.work;
    const int t = b.phaseFrame;
    if (t > 60 && t % (two ? c.periodLap2 : c.period) == 0) {
        se("SHOT");
        const double turn = two ? c.turnLap2 : c.turn;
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
    effectManager.addEffect(pictureManager.getHandle("SPELLFRAME"), 8, 0, 0.0, 0.0, "REFRAME", frameEnd);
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

constexpr PhaseScript nonSpell(stage::Intro intro) {
    return {.intro = intro, .start = &nonSpellStart, .cue = stage::kNoCue, .attack = &charmRings};
}
constexpr stage::Intro kRevival{.frames = 180, .beat = &revivalIntro};

constexpr PhaseDef entryPhase(bool two) {
    return {.lap2 = two,
            .kind = "BOSS",
            .phasesLeft = 10,
            .hp = 500,
            .seconds = 40,
            .bar = {.rule = BarRule::Always, .life = kEntryBar, .mode = 1},
            .script = nonSpell({.frames = 60, .move = {224, 136, 60}, .place = {-168, 0}}),
            .radii = kNonSpellRadii};
}
constexpr PhaseDef secondPhase(bool two) {
    return {.lap2 = two,
            .kind = "BOSS",
            .phasesLeft = 9,
            .hp = 800,
            .seconds = 40,
            .bar = {.rule = BarRule::None, .life = kEntryBar, .mode = 2},
            .script = nonSpell({.frames = 60}),
            .radii = kNonSpellRadii};
}
constexpr PhaseDef laterNonSpell(bool two, int phase, int hp, stage::Intro intro) {
    return {.lap2 = two,
            .kind = "BOSS",
            .phasesLeft = phase,
            .hp = hp,
            .seconds = 40,
            .bonus = stage::kBonusUnchanged,
            .script = nonSpell(intro),
            .radii = kNonSpellRadii};
}

// A card that brings her to (x, y) over its 181 intro frames.
constexpr PhaseDef card(bool two, int phase, int hp, std::int64_t bonus, BarRule bar, const char* name,
                        int record, double x, double y, stage::PhaseStep attack,
                        stage::AttackCue cue = stage::kNoCue) {
    return {.lap2 = two,
            .kind = "BOSS",
            .phasesLeft = phase,
            .spell = true,
            .hp = hp,
            .seconds = 70,
            .bonus = bonus,
            .bar = {.rule = bar, .life = stage::kCardBar, .mode = 2},
            .cardName = name,
            .record = record,
            .cutIn = kPortrait,
            .script = {.intro = {.frames = 180, .move = {x, y, 180}},
                       .cue = cue,
                       .attack = attack,
                       .end = &endAndLeave}};
}

// The last card: 242 frames of revival, undeclared with a full bar of 750 and its clock held at 70, then the
// declaration on the next frame and the attack 180 frames later; it ends the battle.
constexpr PhaseDef lastCard(bool two, std::int64_t bonus, int record) {
    return {.lap2 = two,
            .kind = "BOSS",
            .phasesLeft = 1,
            .spell = true,
            .hp = 1200,
            .seconds = 70,
            .bonus = bonus,
            .bar = stage::kCardBarAlways,
            .cardName = "「Drisselwade　-Ostrellineイラプション-」",
            .record = record,
            .cutIn = kPortrait,
            .script = {.intro = {.form = IntroForm::Waiting,
                                 .frames = 180,
                                 .wait = {.frames = 241, .hp = 750, .stepsNextFrame = true},
                                 .beat = &lastCardRevival},
                       .cue = stage::cardCue(4),
                       .attack = &mountain}};
}

// The card names are the spell-card table's, so that practice, play and the records show one name.
constexpr PhaseDef kPhases[] = {
    entryPhase(false),
    secondPhase(false),
    card(false, 8, 550, 5000000, BarRule::Always, "炎符「サラマンドラブレス」", 52, 224, 240, &breathSweep,
         stage::cardCue(4)),
    laterNonSpell(false, 7, 800, {.frames = 60, .waitsForTalk = true}),
    card(false, 6, 950, 5200000, BarRule::PracticeOnly, "不滅「フェニックスの魂」", 53, 224, 136,
         &phoenixRain),
    laterNonSpell(false, 5, 800, kRevival),
    card(false, 4, 1000, 5400000, BarRule::PracticeOnly, "廻符「Quenharrowに迫る兵火」", 54, 224, 240,
         &frogEdges),
    laterNonSpell(false, 3, 650, kRevival),
    card(false, 2, 950, 5750000, BarRule::PracticeOnly, "焔符「Moorvaleパイロキネシス」", 55, 224, 136,
         &fireWalls),
    lastCard(false, 6000000, 56),

    entryPhase(true),
    secondPhase(true),
    card(true, 8, 500, 7000000, BarRule::Always, "炎符「ピュラリスブレイズ」", 57, 224, 240, &breathSweep,
         stage::cardCue(4)),
    laterNonSpell(true, 7, 800, {.frames = 60, .waitsForTalk = true}),
    card(true, 6, 950, 7200000, BarRule::PracticeOnly, "魔天「Vorrantの魂」", 58, 224, 136, &phoenixRain),
    laterNonSpell(true, 5, 800, kRevival),
    card(true, 4, 1000, 7400000, BarRule::PracticeOnly, "廻符「フォニーフロギストン」", 59, 224, 240,
         &frogEdges),
    laterNonSpell(true, 3, 650, kRevival),
    card(true, 2, 950, 7750000, BarRule::PracticeOnly, "焔符「リアルレイヤ・ファイアウォール」", 60, 224, 136,
         &fireWalls),
    lastCard(true, 8000000, 61),
    // The overdrive card (spell practice only) stays untouchable after its intro until its first walls.
    {.lap2 = true,
     .kind = "BOSS",
     .phasesLeft = 99,
     .spell = true,
     .hp = 950,
     .seconds = 99,
     .bonus = 9999999999LL,
     .bar = stage::kCardBarAlways,
     .cardName = "「焦熱地獄牆壁」",
     .record = 154,
     .cutIn = {.file = kOverdriveCutIn},
     .script = {.intro = {.frames = 180, .move = {224, 136, 180, true}, .staysInvulnerable = true},
                .attack = &scorchingWalls}},
};

}  // namespace

std::span<const PhaseDef> phaseTable() {
    return kPhases;
}

void bossBattle(BossManager& b) {
    stage::runBossBattle(b, kPhases);
}

}  // namespace stage09
