// The phase table of Ripplan Kalvo (the mid-boss, five phases) and Delmarch Solvine (the boss, ten phases,
// and the overdrive card of spell practice), both laps, played by the phase runner; and the pieces their
// programs share. Every card end makes the ship hittable again, whether or not a moved hit point was still
// there to do it. Random draws stay one per statement in the order below: replays depend on it.
#include "core/boss.h"

#include "core/effect.h"
#include "core/item.h"
#include "core/player.h"
#include "core/status.h"
#include "core/talk.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/stage15/boss_programs.h"
#include "stages/stage15/stage15.h"

namespace stage15 {

namespace {

using stage::BarRule;
using stage::EndTest;
using stage::Intro;
using stage::IntroForm;
using stage::PhaseStep;

// ---------------------------------------------------------------------------------------------------------
// Declarations and ends.

// The boss's warp to a phase's start point: a flash where it stood, a flash where it lands.
using stage::warpIn;

// The survival and last cards warp on their first intro frame, after the holding declaration; the last card
// shows only the flash where the boss lands.
template <int X, int Y, bool BothFlashes>
void landOnce(BossManager& b, const PhaseDef& p) {
    if (b.phaseStep != 0 || b.phaseFrame != 0) return;
    if constexpr (BothFlashes) {
        warpIn<X, Y>(b, p);
    } else {
        soundManager.playSe<"LVUN">();
        b.x = X;
        b.y = Y;
        warpFlash(b.x, b.y, 60);
    }
}

// The second portrait of the survival and last cards, over the field.
void secondCutIn(BossManager&, const PhaseDef&) {
    effectManager.addEffect(pictureManager.handle<"SOLVINEPIC">(), 12, 0, 0.0, 0.0, "CUTIN", 0.0);
}

void survivalDeclared(BossManager& b, const PhaseDef& p) {
    secondCutIn(b, p);
    b.bonusFrozen = true;
}

// The overdrive card lands with one flash after its announcement.
void overdriveDeclared(BossManager& b, const PhaseDef&) {
    soundManager.playSe<"LVUN">();
    b.x = 224;
    b.y = 166;
    warpFlash(b.x, b.y, 60);
}

// A card's first attack frame: the plain pose (the shapes that clear nothing else).
using stage::plainPose;

void cardEnd(BossManager& b, const PhaseDef& p) {
    stage::endCard(b, p);
    playerManager.setHittable(true);
}

void lastCardEnd(BossManager& b, const PhaseDef& p) {
    stage::endLastCard(b, p);
    playerManager.setHittable(true);
}

void overdriveEnd(BossManager& b, const PhaseDef& p) {
    stage::endOverdrive(b, p);
    playerManager.setHittable(true);
}

// The survival card ends by its time: the capture, 16 score items and a life item around the field's centre,
// the field cleared; in practice that is the end of the battle.
void survivalEnd(BossManager& b, const PhaseDef& p) {
    soundManager.playSe(statusManager.practice ? "BFBREAK" : "BBREAK");
    stage::captureSurvivalCard(b, 2 * p.record + 1, 224.0, 240.0,
                               {.items = {{.kind = ItemLife, .x = 224, .y = 240}}, .itemCount = 1});
    b.isSpell = false;
    if (statusManager.practice) {
        b.present = false;
        b.defeated = true;
    } else {
        b.resetPhase();
    }
    b.addConnectBonusToScore();
    playerManager.setHittable(true);
}

constexpr stage::Drops kLifeItem{.items = {{.kind = ItemLife, .x = 224, .y = 180}}, .itemCount = 1};

// ---------------------------------------------------------------------------------------------------------
// Row shapes.

struct Card {
    bool lap2 = false;
    const char* kind = "BOSS";
    int phase = 0;
    int hp = 0;
    int seconds = 0;
    std::int64_t bonus = 0;
    const char* name = nullptr;
    int record = -1;
    const char* cutIn = nullptr;
    double body = 18.5;
};

constexpr PhaseDef nonSpell(bool lap2, const char* kind, int phase, int hp, int seconds, std::int64_t bonus,
                            Intro intro, stage::PhaseScript script, double body = 18.5) {
    script.intro = intro;
    return {.lap2 = lap2,
            .kind = kind,
            .phasesLeft = phase,
            .spell = false,
            .retreat = false,
            .hp = hp,
            .seconds = seconds,
            .bonus = bonus,
            .bar = stage::kNonSpellBar,
            .cardName = nullptr,
            .record = -1,
            .script = script,
            .radii = {.body = body}};
}

constexpr PhaseDef card(const Card& c, stage::BarLayout bar, stage::PhaseScript script) {
    if (!script.end) script.end = &cardEnd;
    return {.lap2 = c.lap2,
            .kind = c.kind,
            .phasesLeft = c.phase,
            .spell = true,
            .retreat = false,
            .hp = c.hp,
            .seconds = c.seconds,
            .bonus = c.bonus,
            .bar = bar,
            .cardName = c.name,
            .record = c.record,
            .cutIn = {.key = c.cutIn},
            .script = script,
            .radii = {.body = c.body}};
}

// The mid-boss: a counted non-spell, cards that move in over 180 frames, and the last card that holds its
// bar and timer through its intro and declares late.
constexpr Intro midNonSpellIntro(double x, double y, int frames, bool staysInvulnerable) {
    return {.form = IntroForm::Counted,
            .frames = frames,
            .move = {x, y, frames},
            .staysInvulnerable = staysInvulnerable};
}
constexpr Intro midCardIntro(double y, bool staysInvulnerable) {
    return {.form = IntroForm::Tested,
            .frames = 180,
            .move = {224, y, 180},
            .staysInvulnerable = staysInvulnerable};
}
constexpr Intro kMidLastIntro{.form = IntroForm::Waiting,
                              .frames = 180,
                              .move = {224, 166, 180, true},
                              .staysInvulnerable = false,
                              .wait = {.frames = 180, .hp = 750, .practiceFrames = 30, .movesAfter = true}};

using stage::perLap;

// The late cards' bar is set through their intro; the declaration leaves it.
constexpr stage::BarLayout kCardBarHeld{BarRule::None, stage::kCardBar, 2};

// Ripplan Kalvo.

constexpr PhaseDef midLattice(bool two) {
    Intro in = midNonSpellIntro(0, 0, 90, false);
    in.move = {};
    in.waitsForTalk = true;
    return nonSpell(two, "MIDDLE", 5, 950, 80, 0, in,
                    {.cue = stage::kNonSpellCue, .attack = &lattice, .endTest = EndTest::AnySecondsOut});
}

constexpr PhaseDef midFloatingMines(bool two) {
    return card({.lap2 = two,
                 .kind = "MIDDLE",
                 .phase = 4,
                 .hp = perLap(two, 900, 850),
                 .seconds = 70,
                 .bonus = perLap<std::int64_t>(two, 15000000, 20000000),
                 .name = perLap(two, "兵器「フローティングマイン」", "兵器「鏖殺機械空雷」"),
                 .record = perLap(two, 110, 119),
                 .cutIn = "KALVOPIC"},
                stage::kCardBarInPractice,
                {.intro = midCardIntro(136, false),
                 .start = &plainPose,
                 .cue = stage::cardCue(4),
                 .attack = &floatingMines});
}

constexpr PhaseDef midWaveRings(bool two) {
    return nonSpell(two, "MIDDLE", 3, 950, 40, stage::kBonusUnchanged, midNonSpellIntro(224, 240, 90, true),
                    {.start = &plainPose,
                     .cue = stage::kNonSpellCue,
                     .attack = &waveRings,
                     .endTest = EndTest::AnySecondsOut},
                    45.0);
}

constexpr PhaseDef midMosaic(bool two) {
    return card({.lap2 = two,
                 .kind = "MIDDLE",
                 .phase = 2,
                 .hp = 1050,
                 .seconds = 70,
                 .bonus = perLap<std::int64_t>(two, 16500000, 21500000),
                 .name = perLap(two, "光学「モザイクのかかった弾幕ごっこ」", "「モザイキングバレットヘル」"),
                 .record = perLap(two, 111, 120),
                 .cutIn = "KALVOPIC"},
                stage::kCardBarInPractice,
                {.intro = midCardIntro(166, true),
                 .start = &plainPose,
                 .cue = stage::cardCue(4),
                 .attack = &mosaicCard});
}

constexpr PhaseDef midMineField(bool two) {
    return card({.lap2 = two,
                 .kind = "MIDDLE",
                 .phase = 1,
                 .hp = 1000,
                 .seconds = 70,
                 .bonus = perLap<std::int64_t>(two, 18000000, 23000000),
                 .name = "「接触感知型機雷原」",
                 .record = perLap(two, 112, 121),
                 .cutIn = "KALVOPIC"},
                kCardBarHeld,
                {.intro = kMidLastIntro,
                 .start = &mineFieldStart,
                 .attack = &mineField,
                 .end = &lastCardEnd,
                 .drops = kLifeItem});
}

// Delmarch Solvine: shape A (counted, 90 frames, a warp in the declaration where the row has one), shape B
// (the card at once, 181 frames), shape C (a holding declaration, 121 frames, 61 in practice, then the card
// and 180 frames). Every attack begins with the boss untouchable but the survival card's; its program clears
// it.
constexpr Intro kBossNonSpellIntro{.form = IntroForm::Counted, .frames = 90, .staysInvulnerable = true};
constexpr Intro kBossCardIntro{.form = IntroForm::Tested, .frames = 180, .staysInvulnerable = true};
constexpr Intro bossLateIntro(int holdHp, int seconds, bool staysInvulnerable, PhaseStep land) {
    return {.form = IntroForm::Waiting,
            .frames = 180,
            .staysInvulnerable = staysInvulnerable,
            .wait = {.frames = 120, .hp = holdHp, .practiceFrames = 60, .provisionalSeconds = seconds},
            .beat = land};
}

constexpr PhaseDef bossCard(const Card& c, PhaseStep declared, PhaseStep attack, stage::Drops drops = {}) {
    return card(c, stage::kCardBarInPractice,
                {.intro = kBossCardIntro,
                 .declared = declared,
                 .start = &plainPose,
                 .cue = stage::cardCue(4),
                 .attack = attack,
                 .drops = drops});
}

constexpr PhaseDef cornerPairsPhase(bool two) {
    Intro in = kBossNonSpellIntro;
    in.waitsForTalk = true;
    return nonSpell(two, "BOSS", 10, perLap(two, 800, 1000), 60, 0, in,
                    {.start = &cornerPairsStart, .attack = &cornerPairs, .endTest = EndTest::AnySecondsOut});
}

constexpr PhaseDef sniperCard(bool two) {
    return bossCard({.lap2 = two,
                     .kind = "BOSS",
                     .phase = 9,
                     .hp = 700,
                     .seconds = 70,
                     .bonus = perLap<std::int64_t>(two, 20000000, 25000000),
                     .name = perLap(two, "軌道制御「フィードバックスナイパー」",
                                    "軌道制御「フィードフォワードスナイパー」"),
                     .record = perLap(two, 113, 122),
                     .cutIn = "SOLVINEPIC",
                     .body = 0.0},
                    &warpIn<224, 240>, &sniper);
}

constexpr PhaseDef loopingLasersPhase(bool two, int phase) {
    return nonSpell(two, "BOSS", phase, 1000, 60, stage::kBonusUnchanged, kBossNonSpellIntro,
                    {.declared = &warpIn<224, 166>, .start = &loopingLasersStart, .attack = &loopingLasers});
}

constexpr PhaseDef inertialCard(bool two) {
    PhaseDef p = bossCard({.lap2 = two,
                           .kind = "BOSS",
                           .phase = 7,
                           .hp = 1000,
                           .seconds = 70,
                           .bonus = perLap<std::int64_t>(two, 22000000, 27000000),
                           .name = "力学「慣性系の完成形」",
                           .record = perLap(two, 114, 123),
                           .cutIn = "SOLVINEPIC",
                           .body = 0.0},
                          &warpIn<224, 136>, &inertialFrame);
    p.script.start = &inertialFrameStart;
    return p;
}

constexpr PhaseDef rotatingCrossPhase(bool two) {
    return nonSpell(
        two, "BOSS", 6, 600, 60, stage::kBonusUnchanged, kBossNonSpellIntro,
        {.start = &rotatingCrossStart, .attack = &rotatingCross, .endTest = EndTest::AnySecondsOut});
}

constexpr PhaseDef fieldControlCard(bool two) {
    return bossCard({.lap2 = two,
                     .kind = "BOSS",
                     .phase = 5,
                     .hp = perLap(two, 800, 700),
                     .seconds = 70,
                     .bonus = perLap<std::int64_t>(two, 24000000, 29000000),
                     .name = perLap(two, "空間制御「フィールドエスカレーション」",
                                    "空間制御「フィールドフラクチュエーション」"),
                     .record = perLap(two, 115, 124),
                     .cutIn = "SOLVINEPIC",
                     .body = 0.0},
                    &warpIn<224, 106>, &fieldControl, kLifeItem);
}

constexpr PhaseDef spiritCard(bool two) {
    PhaseDef p = bossCard({.lap2 = two,
                           .kind = "BOSS",
                           .phase = 3,
                           .hp = 800,
                           .seconds = 70,
                           .bonus = perLap<std::int64_t>(two, 26000000, 31000000),
                           .name = "電磁「妖体寄生サイリスタ」",
                           .record = perLap(two, 116, 125),
                           .cutIn = "SOLVINEPIC",
                           .body = 0.0},
                          &warpIn<224, 136>, &spiritColumns);
    p.script.cue = stage::kNoCue;
    return p;
}

constexpr PhaseDef survivalCard(bool two) {
    return card({.lap2 = two,
                 .kind = "BOSS",
                 .phase = 2,
                 .hp = 9999,
                 .seconds = 75,
                 .bonus = perLap<std::int64_t>(two, 40000000, 80000000),
                 .name = perLap(two, "「弾幕星団の引力圏」", "「宇宙項が存在する世界」"),
                 .record = perLap(two, 117, 126),
                 .cutIn = "SOLVINEPICA"},
                kCardBarHeld,
                {.intro = bossLateIntro(9999, 75, false, &landOnce<224, 240, true>),
                 .declared = &survivalDeclared,
                 .attack = &starCluster,
                 .endTest = EndTest::TimeOnly,
                 .end = &survivalEnd});
}

constexpr PhaseDef projectionCard(bool two) {
    return card({.lap2 = two,
                 .kind = "BOSS",
                 .phase = 1,
                 .hp = 3000,
                 .seconds = 200,
                 .bonus = perLap<std::int64_t>(two, 50000000, 100000000),
                 .name = perLap(two, "「プロジェクションLattimer」", "「魂と肉体の分波」"),
                 .record = perLap(two, 118, 127),
                 .cutIn = "SOLVINEPICA"},
                kCardBarHeld,
                {.intro = bossLateIntro(3750, 200, true, &landOnce<224, 166, false>),
                 .declared = &secondCutIn,
                 .attack = &projection,
                 .end = &lastCardEnd});
}

constexpr PhaseDef overdriveCard() {
    PhaseDef p = card({.lap2 = true,
                       .kind = "BOSS",
                       .phase = 99,
                       .hp = 3000,
                       .seconds = 99,
                       .bonus = 9999999999LL,
                       .name = "「N次元生命体射影分散術」",
                       .record = 160},
                      stage::kCardBarAlways,
                      {.intro = kBossCardIntro,
                       .declared = &overdriveDeclared,
                       .attack = &overdrive,
                       .end = &overdriveEnd});
    p.cutIn = {.file = "GameData/img/enemy/boss/char/solvine05.png"};
    return p;
}

constexpr PhaseDef kPhases[] = {
    // Lap 1: the mid-boss's five phases, then the boss's ten.
    midLattice(false),
    midFloatingMines(false),
    midWaveRings(false),
    midMosaic(false),
    midMineField(false),
    cornerPairsPhase(false),
    sniperCard(false),
    loopingLasersPhase(false, 8),
    inertialCard(false),
    rotatingCrossPhase(false),
    fieldControlCard(false),
    loopingLasersPhase(false, 4),
    spiritCard(false),
    survivalCard(false),
    projectionCard(false),
    // Lap 2.
    midLattice(true),
    midFloatingMines(true),
    midWaveRings(true),
    midMosaic(true),
    midMineField(true),
    cornerPairsPhase(true),
    sniperCard(true),
    loopingLasersPhase(true, 8),
    inertialCard(true),
    rotatingCrossPhase(true),
    fieldControlCard(true),
    loopingLasersPhase(true, 4),
    spiritCard(true),
    survivalCard(true),
    projectionCard(true),
    // Spell practice's overdrive card.
    overdriveCard(),
};

}  // namespace

std::span<const PhaseDef> phaseTable() {
    return kPhases;
}

void bossBattle(BossManager& b) {
    // While the talk before the fight runs, the mid-boss's first phase shows its full bar and timer.
    if (b.kind == "MIDDLE" && b.phasesLeft == 5 && talkManager.isTalking()) {
        b.hp = 950;
        b.secondsLeft = 80;
    }
    stage::runBossBattle(b, kPhases);
}

// ---------------------------------------------------------------------------------------------------------
// Shared pieces.

void landAtRandom(BossManager& b, int yRange, double frames) {
    const int x = randomInt(256);
    b.x = 96 + x;
    const int y = randomInt(yRange);
    b.y = 80 + y;
    warpFlash(b.x, b.y, frames);
}

void warpAround(BossManager& b, int yRange, double frames) {
    soundManager.playSe<"LVUN">();
    warpFlash(b.x, b.y, frames);
    landAtRandom(b, yRange, frames);
}

void vanish(BossManager& b) {
    soundManager.playSe<"LVUN">();
    warpFlash(b.x, b.y, 60);
    b.y = -9999;
}

}  // namespace stage15
