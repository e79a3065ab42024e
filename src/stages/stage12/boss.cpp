// Drumlin Dunmara's and Redazoderev's phase table of both laps and the overdrive card, played by the phase
// runner (the intros, the talk wait, the card declaration with its attempt count, the cue, the end test and
// the ends), the ends of stage type 12's own (the mid-boss's explosion, the rhythm card's double end), and
// the mid-boss's attack programs. Random draws stay one per statement in the order below: replays depend on
// it.
#include "core/boss.h"

#include <cmath>

#include "core/anglemath.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/player.h"
#include "core/playhash.h"
#include "core/stage.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/laser_presets.h"
#include "stages/common/wander.h"
#include "stages/stage12/boss_programs.h"
#include "stages/stage12/shots.h"
#include "stages/stage12/stage12.h"

namespace stage12 {

CardState cardState{};

void resetCardState() {
    cardState = CardState{};
}

namespace {

using stage::AttackCue;
using stage::BarRule;
using stage::EndTest;
using stage::kBonusUnchanged;
using stage::LifeBar;

// Phase 2 of lap 1 draws its red segment from x 50, over the white one.
constexpr LifeBar kTwoPartBar50{106, 50, 20, 250, 67, 1};

// Card names as the spell-card records list them.
constexpr const char* kChangeUpBeat = "律動「チェンジアップビート」";
constexpr const char* kStroke = "鼓符「激昂のストローク」";
constexpr const char* kThunderMachine = "Dunmara「サンダーマシーン」";
constexpr const char* kDrumMaster = "「Dunmaraの達人」";
constexpr const char* kRhythmicLightning = "律符「リズミカルライトニング」";
constexpr const char* kLightningRod = "雷符「避雷Mellowfen」";
constexpr const char* kAntiStreamer = "雷符「Caldonaアンチストリーマ」";
constexpr const char* kIonisation = "「Brannicイオニザシオン」";

// The mid-boss's last phase explodes and leaves 40 score items, a life and a bomb after everything else.
constexpr stage::Drops kMidBossDrops{.scatter = {40, 120, 164, 180},
                                     .items = {{ItemLife, 320, 180}, {ItemBomb, 128, 180}},
                                     .itemCount = 2,
                                     .afterExplosion = true};

// The mid-boss's phases: its own bar, a wide body and a long reach for the player's shots.
constexpr stage::Row kMidPhase{
    .kind = "MIDDLE", .bar = stage::kMidBossBar, .radii = {45.0, 100.0}, .end = &stage::endNonSpell};
// The boss's non-spells: the later ones pass the bonus on and begin in the plain pose.
constexpr stage::Row kNonSpell{.bonus = kBonusUnchanged,
                               .start = &stage::plainPose,
                               .cue = stage::kNonSpellCue,
                               .end = &stage::endNonSpell};
// The cards: their own bar only in spell practice, the boss's portrait as cut-in.
constexpr stage::Row kCard{
    .bar = stage::kCardBarInPractice, .cutIn = stage::CutIn{.key = "DUNMARAPIC"}, .end = &stage::endCard};

constexpr stage::BarLayout kBar50{BarRule::Always, kTwoPartBar50, 1};
constexpr AttackCue kPoseCue = stage::cardCue(5);

// The mid-boss shows its wandering pose through every intro; it enters from above the field.
constexpr stage::Counted kMidEntry{
    .frames = 120, .move = {224, 136, 120}, .place = {224, -200}, .beat = &stage::midBossPose};
constexpr stage::Counted kMidStill{.frames = 60, .beat = &stage::midBossPose};
constexpr stage::Counted kMidLast{
    .frames = 60, .move = {224, 136, 60}, .staysInvulnerable = true, .beat = &stage::midBossPose};
constexpr stage::Counted kOpening{.frames = 60, .waitsForTalk = true};
// The later non-spells count 60 frames: after the drum card the boss moves to (224, 166) over 90 (the move
// goes on into the attack), after the other cards to (224, 136) in 60; lap 2's phase 2 stands still.
constexpr stage::Counted kAfterDrums{.frames = 60, .move = {224, 166, 90}};
constexpr stage::Counted kAfterCard{.frames = 60, .move = {224, 136, 60}};
constexpr stage::Counted kStill{.frames = 60};
// The rhythm card comes in over 120 frames, not the card entry's 180.
constexpr stage::Tested kRhythmEntry{.frames = 120, .move = {224, 136, 120}};

// clang-format off
constexpr PhaseDef kPhases[] = {
    // The mid-boss.
    stage::row(kMidPhase, {.phase = 3, .hp = 800, .seconds = 50, .intro = kMidEntry,
                           .attack = &midAimedFans}),
    stage::row(kMidPhase, {.phase = 2, .hp = 800, .seconds = 50, .intro = kMidStill, .attack = &midStreams}),
    stage::row(kMidPhase, {.phase = 1, .hp = 1200, .seconds = 40, .intro = kMidLast, .attack = &midWalls,
                           .end = &stage::endExplosion, .drops = kMidBossDrops}),
    stage::row(kMidPhase, {.lap2 = true, .phase = 3, .hp = 800, .seconds = 50, .intro = kMidEntry,
                           .attack = &midPincers}),
    stage::row(kMidPhase, {.lap2 = true, .phase = 2, .hp = 800, .seconds = 40, .intro = kMidStill,
                           .attack = &midFiveWayStreams}),
    stage::row(kMidPhase, {.lap2 = true, .phase = 1, .hp = 1200, .seconds = 40, .intro = kMidLast,
                           .attack = &midWalls, .end = &stage::endExplosion, .drops = kMidBossDrops}),
    // The boss, lap 1. The opening non-spell sets no pose at its start.
    stage::row(kNonSpell, {.phase = 8, .hp = 800, .seconds = 50, .bonus = 0, .intro = kOpening,
                           .start = nullptr, .attack = &shellFans}),
    // The drum cards stay untouchable until their program lets the boss be hit.
    stage::row(kCard, {.phase = 7, .hp = 1200, .seconds = 70, .bonus = 8000000, .name = kChangeUpBeat,
                       .record = 82, .intro = stage::cardEntryStaysInvulnerable(180), .start = &drumCardStart,
                       .cue = kPoseCue, .attack = &drumCard}),
    stage::row(kNonSpell, {.phase = 6, .hp = 800, .seconds = 40, .intro = kAfterDrums,
                           .attack = &shellsAndNotes}),
    stage::row(kCard, {.phase = 5, .hp = 1200, .seconds = 70, .bonus = 8400000, .name = kThunderMachine,
                       .record = 83, .intro = stage::cardEntry(136), .declared = &thunderDeclared,
                       .cue = kPoseCue, .attack = &thunderMachine}),
    stage::row(kNonSpell, {.phase = 4, .hp = 800, .seconds = 50, .intro = kAfterCard,
                           .attack = &shellFanRings}),
    stage::row(kCard, {.phase = 3, .hp = 1200, .seconds = 70, .bonus = 8750000, .name = kRhythmicLightning,
                       .record = 84, .intro = kRhythmEntry, .attack = &rhythmCard,
                       .end = &stage::endCardTwice}),
    stage::row(kNonSpell, {.phase = 2, .hp = 900, .seconds = 60, .bar = kBar50,
                           .intro = kAfterCard, .attack = &tripleShells}),
    stage::row(kCard, {.phase = 1, .hp = 2000, .seconds = 70, .bonus = 9000000, .name = kLightningRod,
                       .record = 85, .intro = stage::cardEntry(136), .start = &lightningStart,
                       .attack = &lightningCard, .end = &stage::endLastCard}),
    // The boss, lap 2.
    stage::row(kNonSpell, {.lap2 = true, .phase = 8, .hp = 900, .seconds = 50, .bonus = 0, .intro = kOpening,
                           .start = nullptr, .attack = &shellFans}),
    stage::row(kCard, {.lap2 = true, .phase = 7, .hp = 1200, .seconds = 70, .bonus = 10000000,
                       .name = kStroke, .record = 86, .intro = stage::cardEntryStaysInvulnerable(180),
                       .start = &drumCardStart, .cue = kPoseCue, .attack = &drumCard}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 6, .hp = 800, .seconds = 40,
                           .intro = kAfterDrums, .attack = &shellsAndNotes}),
    // A survival card: the boss leaves the field above, and it ends by its time alone.
    stage::row(kCard, {.lap2 = true, .phase = 5, .hp = 1200, .seconds = 100, .bonus = 11000000,
                       .name = kDrumMaster, .record = 87, .intro = stage::cardEntry(-284),
                       .declared = &survivalDeclared, .attack = &drumMaster, .endTest = EndTest::TimeOnly,
                       .end = &survivalEnd}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 4, .hp = 800, .seconds = 40,
                           .intro = kAfterCard, .attack = &shellFanRings}),
    stage::row(kCard, {.lap2 = true, .phase = 3, .hp = 1200, .seconds = 70, .bonus = 10750000,
                       .name = kRhythmicLightning, .record = 88, .intro = kRhythmEntry,
                       .attack = &rhythmCard, .end = &stage::endCardTwice}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 2, .hp = 900, .seconds = 50, .intro = kStill,
                           .attack = &tripleShells}),
    stage::row(kCard, {.lap2 = true, .phase = 1, .hp = 2000, .seconds = 70, .bonus = 10400000,
                       .name = kAntiStreamer, .record = 89, .intro = stage::cardEntry(136),
                       .start = &lightningStart, .attack = &lightningCard, .end = &stage::endLastCard}),
    // The overdrive card (spell practice only): its red bar in every mode, a cut-in of its own; it stays
    // untouchable until its program lets the boss be hit.
    stage::row({.lap2 = true, .phase = 99, .hp = 1000, .seconds = 99, .bonus = 9999999999LL,
                .bar = stage::kCardBarAlways, .name = kIonisation, .record = 157,
                .cutIn = stage::CutIn{.file = kOverdriveCutIn},
                .intro = stage::cardEntryStaysInvulnerable(136),
                .start = &overdriveStart, .cue = kPoseCue, .attack = &overdriveBox,
                .end = &stage::endOverdrive}),
};
// clang-format on

void midWander(BossManager& b, double speed, int frames) {
    b.wanderTowardPlayer(speed, frames);
    b.spriteMode = 6;
}

// A widening aimed fan of "DANGANPU" centred on the aim.
void aimedFan(const BossManager& b, double& counter, double extra, double offset) {
    soundManager.playSe<"SHOT">();
    BulletFanParams f = fanAtBoss(b, "DANGANPU");
    f.count = static_cast<int>(counter + extra);
    f.angleStep = 10;
    f.speed = 3.0;
    f.angle = aimDegrees(bossManager) - offset - 5.0 * counter;
    shotManager.addBulletFan(f);
    counter += 1.0;
}

// A burst of "KOUDANPU" fans of n, each volley 0.5 faster.
void burst(const BossManager& b, double& counter, int n) {
    soundManager.playSe<"SHOT">();
    BulletFanParams f = fanAtBoss(b, "KOUDANPU");
    f.additive = true;
    f.animated = true;
    f.count = n;
    f.angleStep = 10;
    f.speed = 2.0 + 0.5 * counter;
    f.angle = aimDegrees(bossManager) - 5.0 * (n - 1);
    shotManager.addBulletFan(f);
    counter += 1.0;
}

}  // namespace

std::span<const PhaseDef> phaseTable() {
    return kPhases;
}

// Each of the three cards that read the card state sets it afresh as it begins, so the state counts only
// while one of them is the boss's phase.
std::uint64_t hashCardState() {
    const BossManager& b = bossManager;
    if (!b.present) return 0;
    const PhaseDef* p = stage::findPhase(kPhases, stageManager.lap2, b.kind, b.phasesLeft);
    if (!p || (p->script.attack != &thunderMachine && p->script.attack != &drumMaster &&
               p->script.attack != &overdriveBox))
        return 0;
    std::uint64_t h = 0;
    for (bool u : cardState.thunderBallUsed) h = mixStateHash(h, u);
    for (bool u : cardState.drumUsed) h = mixStateHash(h, u);
    for (int o : cardState.drumOrder) h = mixStateHash(h, static_cast<std::uint32_t>(o));
    for (bool u : cardState.overdriveBallUsed) h = mixStateHash(h, u);
    return h;
}

void bossBattle(BossManager& b) {
    stage::runBossBattle(b, kPhases);
}

int drawUnused(bool* used, int max) {
    bool anyFree = false;
    for (int i = 0; i <= max; ++i) anyFree = anyFree || !used[i];
    if (!anyFree) return -1;
    int r = 0;
    do {
        r = randomInt(max);
    } while (used[r]);
    used[r] = true;
    return r;
}

// ---------------------------------------------------------------------------------------------------------
// Shared pieces of the programs.

void wanderSwitch(BossManager& b, int a, int bPeriod, double speed, int frames, bool midBoss) {
    if (!stage::wanderSwitch(b, a, bPeriod, 4, 5)) return;
    if (midBoss)
        midWander(b, speed, frames);
    else
        b.wanderTowardPlayer(speed, frames);
}

void wallBox() {
    soundManager.playSe<"SLASER">();
    struct Wall {
        double x, y, angle;
    };
    static constexpr Wall kWalls[] = {{32, 16, 90}, {416, 16, 90}, {32, 16, 0}, {32, 464, 0}};
    stage::ThinLine p{.brightR = 224,
                      .brightG = 224,
                      .brightB = 224,
                      .image = pictureManager.handle<"SLASERW">(),
                      .colour = 9,
                      .segmentCount = 80,
                      .kind = "SET"};
    for (const Wall& w : kWalls) {
        p.headX = w.x;
        p.headY = w.y;
        p.angle = w.angle;
        shotManager.addLaser(p);
    }
}

void launchBall(BossManager& b, const BallRule& rule) {
    double* w = b.work;
    const double c = w[3];
    if (c < 0.0 || c > rule.last * rule.spacing || std::fmod(c, rule.spacing) != 0.0) return;
    soundManager.playSe<"DON">();
    const int r = drawUnused(rule.used, rule.last);
    if (r < 0) return;
    w[0] = r;
    w[1] = rule.first + rule.step * r;
    BulletParams p = spinning(shapedShot(rule.image));
    p.uncancellable = true;
    p.additive = true;
    p.x = b.x;
    p.y = b.y;
    p.speed = 0.0;
    p.angle = w[1];
    p.fadeFrames = 10.0;
    p.hitRadius = 15.0;
    p.grazeRadius = 22.5;
    p.kind = rule.kind;
    shotManager.addBullet(p);
}

// ---------------------------------------------------------------------------------------------------------
// Mid-boss phase 3, lap 1: aimed fans that widen by one bullet a volley, then bursts that speed up; the
// cycle restarts at 60 after a wander.

void midAimedFans(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    if (f >= 60 && f <= 150 && f % 30 == 0) aimedFan(b, w[0], 4.0, 15.0);
    if (f >= 75 && f <= 165 && f % 30 == 15) aimedFan(b, w[1], 5.0, 20.0);
    if (f == 205) w[0] = w[1] = 0.0;
    if (f % 3 == 0) {
        if (f >= 255 && f < 267) burst(b, w[0], 4);
        if (f >= 277 && f < 292) burst(b, w[1], 5);
        if (f >= 302 && f < 320) burst(b, w[2], 6);
        if (f >= 330 && f < 351) burst(b, w[3], 7);
        if (f >= 361 && f < 385) burst(b, w[4], 8);
    }
    f += 1;
    if (f >= 415) midWander(b, 2.0, 30);
    if (f >= 445 && !b.moving) {
        f = 60;
        for (int i = 0; i <= 4; ++i) w[i] = 0.0;
    }
}

// Mid-boss phase 3, lap 2: closing pincers, alternating aimed fans and an aimed spread.
void midPincers(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    if (f == 60) w[0] = aimDegrees(bossManager);
    if (f > 60 && f < 220 && f % 2 == 0) {
        BulletParams p = shapedShot("TYUUDANPU");
        p.x = b.x;
        p.y = b.y;
        p.speed = 4.0;
        for (int k = 0; k <= 90; k += 30) {
            p.angle = w[0] - 70.0 + w[5] - k;
            shotManager.addBullet(p);
            p.angle = w[0] + 70.0 - w[5] + k;
            shotManager.addBullet(p);
        }
        if (w[5] < 60.0) w[5] += 2.0;
    }
    if (f >= 120 && f < 220 && f % 10 == 0) {
        soundManager.playSe<"SHOT">();
        BulletFanParams s = fanAtBoss(b, "KOUDANPU");
        s.additive = true;
        s.animated = true;
        s.angleStep = 6;
        s.speed = 4.0;
        if (w[1] == 0.0) {
            s.count = 8;
            s.angle = aimDegrees(bossManager) - 21.0;
            shotManager.addBulletFan(s);
            w[1] = 1.0;
        } else {
            s.count = 9;
            s.angle = aimDegrees(bossManager) - 24.0;
            shotManager.addBulletFan(s);
            w[1] = 0.0;
        }
    }
    if (f >= 150 && f < 220 && f % 2 == 0) {
        soundManager.playSe<"SHOT">();
        BulletParams p = shapedShot("KOORIDANPU");
        p.x = b.x;
        p.y = b.y;
        p.speed = 3.0 + 0.1 * w[2];
        p.angle = aimDegrees(bossManager);
        shotManager.addBullet(p);
        for (int k = 10; k <= 40; k += 10) {
            p.angle = aimDegrees(bossManager) - k - 0.25 * w[2];
            shotManager.addBullet(p);
            p.angle = aimDegrees(bossManager) + k + 0.25 * w[2];
            shotManager.addBullet(p);
        }
        w[2] += 1.0;
    }
    f += 1;
    if (f >= 220) midWander(b, 1.5, 15);
    if (f >= 250 && !b.moving) {
        f = 60;
        w[5] = 0.0;
        w[2] = 0.0;
    }
}

// Mid-boss phase 2, lap 1: two streams sweeping round from behind, fans of small bullets, a closing fan.
void midStreams(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    if (f >= 60 && f <= 285 && f % 10 == 0) {
        BulletFanParams s = fanAtBoss(b, "DANGANW");
        s.count = 20;
        s.angleStep = 1;
        s.speed = 2.0;
        s.angle = aimDegrees(bossManager) - 189.0 + w[0];
        shotManager.addBulletFan(s);
        s.angle = aimDegrees(bossManager) + 171.0 - w[0];
        shotManager.addBulletFan(s);
        w[0] += 7.5;
    }
    if (f >= 60 && f <= 285 && f % 30 == 0) {
        soundManager.playSe<"SHOT">();
        const int r = randomInt(20);
        BulletFanParams s = spinning(fanAtBoss(b, "SYOUDANW"));
        s.count = 24;
        s.angleStep = 7;
        s.speed = 1.5;
        s.angle = aimDegrees(bossManager) - 100.0 + r;
        shotManager.addBulletFan(s);
    }
    if (f == 315) {
        soundManager.playSe<"DON">();
        const int r = randomInt(20);
        BulletFanParams s = spinning(fanAtBoss(b, "TYUUDANW"));
        s.count = 20;
        s.angleStep = 9;
        s.speed = 2.0;
        s.angle = aimDegrees(bossManager) - 100.0 + r;
        shotManager.addBulletFan(s);
    }
    wanderSwitch(b, 61, 91, 2.0, 30, true);
    f += 1;
    b.work[4] += 1.0;
    if (f >= 375) {
        f = 60;
        w[0] = w[1] = w[2] = 0.0;
    }
}

// Mid-boss phase 2, lap 2: five-way double streams, then a fan sweeping one way and, next cycle, the other.
void midFiveWayStreams(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    if (f >= 60 && f <= 285 && f % 15 == 0) {
        soundManager.playSe<"SHOT">();
        BulletFanParams s = fanAtBoss(b, "DANGANW");
        s.count = static_cast<int>(w[0] + 5.0);
        s.angleStep = 1;
        for (int k = 0; k <= 288; k += 72) {
            s.angle = aimDegrees(bossManager) - 2.0 - w[0] + k;
            s.speed = 0.5 + 0.2 * w[0];
            shotManager.addBulletFan(s);
            s.speed = 4.5 - 0.2 * w[0];
            shotManager.addBulletFan(s);
        }
        w[0] += 1.0;
    }
    if (f >= 345 && f <= 405 && f % 2 == 0) {
        soundManager.playSe<"SHOT">();
        BulletFanParams s = spinning(fanAtBoss(b, "SYOUDANW"));
        s.count = 9;
        s.angleStep = 10;
        s.speed = 3.75 - w[2];
        s.angle = aimDegrees(bossManager) - 60.0 + w[1];
        shotManager.addBulletFan(s);
        w[1] += w[3] != 0.0 ? -15.0 : 15.0;
        w[2] += 0.1;
    }
    wanderSwitch(b, 61, 91, 2.0, 30, true);
    f += 1;
    b.work[4] += 1.0;
    if (f >= 465) {
        f = 60;
        w[0] = w[1] = 0.0;
        w[2] = 0.0;
        w[3] = w[3] == 0.0 ? 1.0 : 0.0;
    }
}

// Mid-boss phase 1, both laps: walls of bullets rising from the bottom and falling from the top, their
// gaps shifting faster as the hit points fall.
void midWalls(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    const int period = perLap(45, 30);
    if (f == 60) {
        soundManager.playSe<"CONS">();
        for (int x = 32; x <= 416; x += 32) effectManager.addEffect(0, 2, 0, x, 464.0, "POWER", 60.0);
    }
    if (f == 180) b.invulnerable = false;
    const double band = b.hp > 800 ? 1.0 : (b.hp > 400 ? 2.0 : 4.0);
    if (f > 120 && f % period == 0) {
        soundManager.playSe<"SHOT">();
        BulletParams p = spinning(shapedShot("SYOUDANR"));
        p.fadeFrames = 0.0;
        p.speed = 2.0;
        p.angle = 270.0;
        p.y = 474.0;
        for (int x0 = 32; x0 <= 416; x0 += 48) {
            p.x = x0 + w[1];
            shotManager.addBullet(p);
        }
        w[1] += 4.0 * band;
        if (w[1] >= 48.0) w[1] = 0.0;
    }
    if (f > 300 && f % period == 0) {
        BulletParams p = spinning(shapedShot("SYOUDANB"));
        p.fadeFrames = 0.0;
        p.speed = 3.0;
        p.angle = 90.0;
        p.y = 6.0;
        for (int x0 = 416; x0 >= 32; x0 -= 48) {
            p.x = x0 - w[2];
            shotManager.addBullet(p);
        }
        w[2] += 3.0 * band;
        if (w[2] >= 48.0) w[2] = 0.0;
    }
    f += 1;
}

}  // namespace stage12
