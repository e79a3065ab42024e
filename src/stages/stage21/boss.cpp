// Pellam's phase table of both laps and the practice-only card, played by the phase runner with the boss
// challenge's ends, the float of her non-spells and the pieces her programs share. Random draws stay one per
// statement in the order below: replays depend on it.
#include "core/boss.h"

#include <cmath>
#include <cstdlib>

#include "core/anglemath.h"
#include "core/status.h"
#include "frame/random.h"
#include "stages/common/challenge.h"
#include "stages/stage21/boss_programs.h"
#include "stages/stage21/stage21.h"

namespace stage21 {

namespace {

using stage::AttackCue;
using stage::PhaseStep;

// The middle of the float by lap: her non-spells enter to (224, y) and float about it.
constexpr double kFloatCentreLap1 = 166.0;
constexpr double kFloatCentreLap2 = 240.0;

// The intro's end of a non-spell: the work values cleared; phases 7, 5 and 3 face front.
void nonSpellStart(BossManager& b, const PhaseDef& p) {
    for (double& w : b.work) w = 0.0;
    if (p.phasesLeft != 9) b.spriteMode = 0;
}
// Lap 2's laser spirals start towards the player of the last intro frame.
void spiralLaserStart(BossManager& b, const PhaseDef& p) {
    nonSpellStart(b, p);
    b.work[7] = aimDegrees(b);
}

// In spell practice the boss glides in while the final card waits; in a challenge she stays where phase 2
// left her.
void practiceGlide(BossManager& b, const PhaseDef&) {
    if (statusManager.practice) b.moveTo(224, 136, 180);
}

// The intro ends of the cards: the work values and draws each program starts from.
void flockPairStart(BossManager& b, const PhaseDef&) {
    b.work[0] = randomInt(360);
    b.work[1] = b.work[2] = 0.0;
    b.work[3] = b.work[0];
}
void dashStart(BossManager& b, const PhaseDef&) {
    for (int i = 0; i <= 4; ++i) b.work[i] = 0.0;
    b.work[5] = randomInt(360);
}
void danceStart(BossManager& b, const PhaseDef&) {
    b.work[0] = b.work[1] = b.work[2] = 0.0;
    b.work[3] = aimDegrees(b);
    b.work[4] = 0.0;
}
void finalStart(BossManager& b, const PhaseDef&) {
    for (int i = 0; i <= 4; ++i) b.work[i] = 0.0;
}

constexpr stage::CutIn kPortrait{.key = "PELLAMPIC"};

// The non-spells: 800 points and 60 seconds, the two-part bar, untouchable until the float begins.
constexpr stage::Row kNonSpell{.hp = 800,
                               .seconds = 60,
                               .bonus = stage::kBonusUnchanged,
                               .bar = stage::kNonSpellBar,
                               .start = &nonSpellStart,
                               .cue = stage::kNonSpellCue,
                               .end = &stage::endChallengeNonSpell};
// A card: the one-bar layout in spell practice (in a challenge the bar of the non-spell before stays), the
// challenge score as its bonus, her cut-in; the program makes her touchable at a frame of its own.
constexpr stage::Row kCard{.bonus = stage::kChallengeBonus,
                           .bar = stage::kCardBarInPractice,
                           .cutIn = kPortrait,
                           .end = &stage::endChallengeCard};
// The final cards wait 181 frames showing 750 points and 256 seconds held, undeclared and untouchable, then
// declare (their bar was set while they waited) and enter to (224, y).
constexpr stage::Row kFinalCard{.hp = 3000,
                                .seconds = 256,
                                .bonus = stage::kChallengeBonus,
                                .bar = stage::kCardBarNone,
                                .cutIn = kPortrait,
                                .start = &finalStart,
                                .end = &stage::endChallengeLastCard};

// The non-spells' entries to the middle of their lap's float: set 1's in 180 frames, the others' in 90.
constexpr stage::Counted kFirstFloatEntryLap1{
    .frames = 180, .move = {224, kFloatCentreLap1, 180}, .staysInvulnerable = true};
constexpr stage::Counted kFloatEntryLap1{
    .frames = 90, .move = {224, kFloatCentreLap1, 90}, .staysInvulnerable = true};
constexpr stage::Counted kFirstFloatEntryLap2{
    .frames = 180, .move = {224, kFloatCentreLap2, 180}, .staysInvulnerable = true};
constexpr stage::Counted kFloatEntryLap2{
    .frames = 90, .move = {224, kFloatCentreLap2, 90}, .staysInvulnerable = true};
// The final cards' wait and entry to (224, y), in spell practice with the glide in.
constexpr stage::Waiting waitingFinal(double y) {
    return {.frames = 180,
            .move = {224, y, 180},
            .staysInvulnerable = true,
            .wait = {.frames = 180, .hp = 750, .movesAfter = true},
            .beat = &practiceGlide};
}
// Card 99: 61 frames of a provisional 9999-point non-spell on a 60-second timer held at 75 while the boss
// comes to the middle, then the card, 180 frames untouchable and still.
constexpr stage::Waiting kEtemWait{
    .frames = 180, .move = {224, 240, 60}, .wait = {.frames = 60, .provisionalSeconds = 60}};

// Card names as the spell-card records list them.
constexpr const char* kMansionVisitors = "騒霊「洋館訪問者への洗礼」";
constexpr const char* kOverkillPoltergeist = "投符「オーバーキル・ポルターガイスト」";
constexpr const char* kTwinkleFlock = "鳥符「トゥインクルフロック」";
constexpr const char* kAggregator = "化身「Zephraneアグリゲーター」";
constexpr const char* kPhysicalRap = "家鳴「フィジカルラップサウンド」";
constexpr const char* kGirlsSpiritSong = "鳴符「少女の霊に捧ぐ歌声」";
constexpr const char* kQuicksilverStep = "霊踊「クイックシルバーステップ」";
constexpr const char* kQuicksilverDance = "霊踊「クイックシルバーダンス」";
constexpr const char* kPhantomRoc = "「幻想の大怪鳥ルフ」";
constexpr const char* kLegendaryBird = "「伝説の巨大怪鳥Talvarre」";
constexpr const char* kEtem = "「晦冥に舞うエテム」";

constexpr AttackCue kBlockCue = stage::cardCue(4);
constexpr AttackCue kDanceCue = stage::nonSpellCue(3);
constexpr AttackCue kFrontNonSpellCue = stage::nonSpellCue(0);

// clang-format off
constexpr PhaseDef kPhases[] = {
    // Lap 1.
    stage::row(kNonSpell, {.phase = 9, .set = 1, .intro = kFirstFloatEntryLap1, .attack = &cloud}),
    stage::row(kCard, {.phase = 8, .set = 1, .hp = 1000, .seconds = 70, .name = kMansionVisitors,
                       .record = 206, .intro = stage::cardEntryStaysInvulnerable(180), .cue = kBlockCue,
                       .attack = &stoneBlocks}),
    stage::row(kNonSpell, {.phase = 7, .set = 2, .intro = kFloatEntryLap1, .cue = kFrontNonSpellCue,
                           .attack = &orbRings}),
    stage::row(kCard, {.phase = 6, .set = 2, .hp = 1400, .seconds = 70, .name = kTwinkleFlock, .record = 207,
                       .intro = stage::cardEntryStaysInvulnerable(106),
                       .start = &stage::randomDirectionClearing<3>, .cue = stage::kCardCue, .attack = &flocks}),
    stage::row(kNonSpell, {.phase = 5, .set = 3, .intro = kFloatEntryLap1, .cue = kFrontNonSpellCue,
                           .attack = &spiral}),
    stage::row(kCard, {.phase = 4, .set = 3, .hp = 1300, .seconds = 70, .name = kPhysicalRap, .record = 208,
                       .intro = stage::cardEntryStaysInvulnerable(136),
                       .start = &stage::randomDirectionClearing<3>, .cue = kBlockCue, .attack = &noteRings}),
    stage::row(kNonSpell, {.phase = 3, .set = 4, .intro = kFloatEntryLap1, .attack = &laserFans}),
    stage::row(kCard, {.phase = 2, .set = 4, .hp = 1500, .seconds = 90, .name = kQuicksilverStep,
                       .record = 209, .intro = stage::cardEntryStaysInvulnerable(136), .start = &dashStart,
                       .cue = kDanceCue, .attack = &dash}),
    stage::row(kFinalCard, {.phase = 1, .set = 5, .name = kPhantomRoc, .record = 210,
                            .intro = waitingFinal(166), .cue = kBlockCue, .attack = &giantBirds}),
    // Lap 2.
    stage::row(kNonSpell, {.lap2 = true, .phase = 9, .set = 1, .intro = kFirstFloatEntryLap2,
                           .attack = &cloud}),
    stage::row(kCard, {.lap2 = true, .phase = 8, .set = 1, .hp = 1000, .seconds = 70,
                       .name = kOverkillPoltergeist, .record = 211,
                       .intro = stage::cardEntryStaysInvulnerable(180),
                       .cue = stage::kCardCue, .attack = &stoneBlocks}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 7, .set = 2, .intro = kFloatEntryLap2,
                           .attack = &orbRings}),
    stage::row(kCard, {.lap2 = true, .phase = 6, .set = 2, .hp = 1500, .seconds = 70, .name = kAggregator,
                       .record = 212, .intro = stage::cardEntryStaysInvulnerable(106),
                       .start = &flockPairStart, .cue = stage::kCardCue, .attack = &flockPairs}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 5, .set = 3, .intro = kFloatEntryLap2,
                           .attack = &spiral}),
    stage::row(kCard, {.lap2 = true, .phase = 4, .set = 3, .hp = 1300, .seconds = 70,
                       .name = kGirlsSpiritSong, .record = 213,
                       .intro = stage::cardEntryStaysInvulnerable(106),
                       .start = &stage::randomDirectionClearing<3>, .cue = kBlockCue, .attack = &noteRings}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 3, .set = 4, .intro = kFloatEntryLap2,
                           .start = &spiralLaserStart, .attack = &spiralLasers}),
    stage::row(kCard, {.lap2 = true, .phase = 2, .set = 4, .hp = 1500, .seconds = 90,
                       .name = kQuicksilverDance, .record = 214,
                       .intro = stage::cardEntryStaysInvulnerable(240),
                       .start = &danceStart, .cue = kDanceCue, .attack = &circleDance}),
    stage::row(kFinalCard, {.lap2 = true, .phase = 1, .set = 5, .name = kLegendaryBird, .record = 215,
                            .intro = waitingFinal(136), .cue = kBlockCue, .attack = &giantBirds}),
    // The practice-only card: no set, so no team change at its end. Once declared it keeps its bonus and
    // hides the boss; it ends by its time alone, in every run as a practice card does.
    stage::row(kCard, {.lap2 = true, .phase = 99, .hp = 9999, .seconds = 75, .bar = stage::kCardBarNone,
                       .name = kEtem, .record = 216, .radii = {0.0, 0.0}, .intro = kEtemWait,
                       .declared = &stage::hiddenCardWithFrozenBonus, .cue = stage::cardCue(4), .attack = &etem,
                       .endTest = stage::EndTest::TimeOnly, .end = &stage::endChallengeHiddenCard}),
};
// clang-format on

// One float variant: the curve (cos, sin or sin a, sin 2a), the sense of the angle, the amplitude steps and
// limits, and how the pose reads a negative angle.
struct Float {
    bool figureEight;
    bool backwards;
    double xStep, xLimit, yStep, yLimit;
    bool signedPose;
};

const Float& floatOf(bool lap2, int phase) {
    static constexpr Float kLap1[] = {
        {false, false, 0.42, 128, 0.26, 80, true},  // 9
        {true, true, 0.42, 128, 0.26, 80, false},   // 7
        {true, false, 0.42, 128, 0.26, 80, false},  // 5
        {false, true, 0.42, 128, 0.26, 80, false},  // 3
    };
    static constexpr Float kLap2[] = {
        {false, true, 0.42, 128, 0.42, 128, false},   // 9
        {true, false, 0.288, 96, 0.288, 96, true},    // 7
        {true, true, 0.288, 96, 0.288, 96, false},    // 5
        {false, false, 0.42, 128, 0.42, 128, false},  // 3
    };
    const int row = phase == 9 ? 0 : phase == 7 ? 1 : phase == 5 ? 2 : 3;
    return perLapRef(lap2, kLap1[row], kLap2[row]);
}

}  // namespace

std::span<const stage::PhaseDef> phaseTable() {
    return kPhases;
}

void bossBattle(BossManager& b) {
    stage::runBossBattle(b, kPhases);
}

// ---------------------------------------------------------------------------------------------------------
// Shared pieces.

void nonSpellFloat(BossManager& b, int phase) {
    const bool l2 = lap2();
    const Float& v = floatOf(l2, phase);
    double* w = b.work;
    const int f = b.phaseFrame;
    b.invulnerable = false;
    const double a = w[0] * kDegToRad;
    const double across = v.figureEight ? std::sin(a) : std::cos(a);
    const double down = v.figureEight ? std::sin(2.0 * w[0] * kDegToRad) : std::sin(a);
    b.x = 224 + across * w[2];
    b.y = perLap(l2, kFloatCentreLap1, kFloatCentreLap2) + down * w[3];
    if (v.backwards)
        w[0] -= w[1];
    else
        w[0] += w[1];
    // The product in single precision, widened before the 0.2.
    w[1] = std::sin(0.2 * static_cast<double>(static_cast<float>(f - 180) * kDegToRadF));
    if (w[2] < v.xLimit) w[2] += v.xStep;
    if (w[3] < v.yLimit) w[3] += v.yStep;
    const int turn = static_cast<int>(w[0]);
    b.spriteMode = (v.signedPose ? turn % 360 : std::abs(turn) % 360) < 180 ? 2 : 1;
}

bool hpBelowFraction(const BossManager& b, double fraction) {
    return static_cast<double>(b.maxHp) * fraction > b.hp;
}

bool hpBelowPercent(const BossManager& b, int percent) {
    return static_cast<double>(b.maxHp) * percent / 100 > b.hp;
}

}  // namespace stage21
