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
using stage::BarRule;
using stage::Intro;
using stage::IntroForm;
using stage::PhaseStep;

// The middle of the float: her non-spells enter to (224, cy) and float about it.
constexpr double floatCentre(bool lap2) {
    return lap2 ? 240.0 : 166.0;
}

// The intro's end of a non-spell: the work values cleared; phases 7, 5 and 3 face front.
void nonSpellStart(BossManager& b, const PhaseDef& p) {
    for (double& w : b.work) w = 0.0;
    if (p.phasesLeft != 9) b.spriteMode = 0;
}
// Lap 2's laser spirals start towards the player of the last intro frame.
void spiralLaserStart(BossManager& b, const PhaseDef& p) {
    nonSpellStart(b, p);
    b.work[7] = aim(b);
}

// The non-spells: 800 points and 60 seconds, the two-part bar, untouchable until the float begins.
constexpr PhaseDef nonSpell(bool lap2, int phase, int set, int frames, PhaseStep attack, int pose = -1,
                            PhaseStep start = &nonSpellStart) {
    return {.lap2 = lap2,
            .kind = "BOSS",
            .phasesLeft = phase,
            .spell = false,
            .retreat = false,
            .hp = 800,
            .seconds = 60,
            .bonus = stage::kBonusUnchanged,
            .bar = stage::kNonSpellBar,
            .cardName = nullptr,
            .record = -1,
            .script = {.intro = {.form = IntroForm::Counted,
                                 .frames = frames,
                                 .move = {224, floatCentre(lap2), frames},
                                 .staysInvulnerable = true},
                       .start = start,
                       .cue = stage::nonSpellCue(pose),
                       .attack = attack},
            .set = set};
}

// A card: the one-bar layout in spell practice (in a challenge the bar of the non-spell before stays), the
// challenge score as its bonus, her cut-in; the program makes her touchable at a frame of its own.
constexpr PhaseDef card(bool lap2, int phase, int set, int hp, int seconds, const char* name, int record,
                        Intro intro, AttackCue cue, PhaseStep attack, PhaseStep start = nullptr) {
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
            .cutIn = {.key = "PELLAMPIC"},
            .script = {.intro = intro, .start = start, .cue = cue, .attack = attack},
            .set = set};
}

// 181 frames of entry to (224, y).
constexpr Intro entry(double y) {
    return {.form = IntroForm::Tested, .frames = 180, .move = {224, y, 180}, .staysInvulnerable = true};
}

// In spell practice the boss glides in while the final card waits; in a challenge she stays where phase 2
// left her.
void practiceGlide(BossManager& b, const PhaseDef&) {
    if (statusManager.practice) b.moveTo(224, 136, 180);
}

// The final cards wait 181 frames showing 750 points and 256 seconds held, undeclared and untouchable, then
// declare (their bar was set while they waited) and enter to (224, y).
constexpr Intro waitingFinal(double y) {
    return {.form = IntroForm::Waiting,
            .frames = 180,
            .move = {224, y, 180},
            .staysInvulnerable = true,
            .wait = {.frames = 180, .hp = 750, .movesAfter = true},
            .beat = &practiceGlide};
}

constexpr PhaseDef finalCard(PhaseDef p) {
    p.bar.rule = BarRule::None;
    p.script.end = &stage::endChallengeLastCard;
    return p;
}

// Card 99: 61 frames of a provisional 9999-point non-spell on a 60-second timer held at 75 while the boss
// comes to the middle, then the card, 180 frames untouchable and still.
constexpr PhaseDef etemCard(const char* name, int record) {
    PhaseDef p = card(true, 99, 0, 9999, 75, name, record,
                      {.form = IntroForm::Waiting,
                       .frames = 180,
                       .move = {224, 240, 60},
                       .wait = {.frames = 60, .hp = 9999, .provisionalSeconds = 60}},
                      stage::cardCue(4), &etem);
    p.bar.rule = BarRule::None;
    p.radii = {0.0, 0.0};
    // Once declared it keeps its bonus and hides the boss; it ends by its time alone, in every run as a
    // practice card does, and changes no set and no team.
    p.script.declared = &stage::freezeCardBonusHidden;
    p.script.endTest = stage::EndTest::TimeOnly;
    p.script.end = &stage::endChallengeHiddenCard;
    return p;
}

// The intro ends of the cards: the work values and draws each program starts from.
constexpr auto& randomTurnStart = stage::randomDirectionClearing<3>;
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
    b.work[3] = aim(b);
    b.work[4] = 0.0;
}
void finalStart(BossManager& b, const PhaseDef&) {
    for (int i = 0; i <= 4; ++i) b.work[i] = 0.0;
}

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
constexpr AttackCue kFrontCue = stage::cardCue(0);
constexpr AttackCue kDanceCue = stage::nonSpellCue(3);

constexpr PhaseDef kPhases[] = {
    // Lap 1.
    nonSpell(false, 9, 1, 180, &cloud),
    card(false, 8, 1, 1000, 70, kMansionVisitors, 206, entry(180), kBlockCue, &stoneBlocks),
    nonSpell(false, 7, 2, 90, &orbRings, 0),
    card(false, 6, 2, 1400, 70, kTwinkleFlock, 207, entry(106), kFrontCue, &flocks, &randomTurnStart),
    nonSpell(false, 5, 3, 90, &spiral, 0),
    card(false, 4, 3, 1300, 70, kPhysicalRap, 208, entry(136), kBlockCue, &noteRings, &randomTurnStart),
    nonSpell(false, 3, 4, 90, &laserFans),
    card(false, 2, 4, 1500, 90, kQuicksilverStep, 209, entry(136), kDanceCue, &dash, &dashStart),
    finalCard(card(false, 1, 5, 3000, 256, kPhantomRoc, 210, waitingFinal(166), kBlockCue, &giantBirds,
                   &finalStart)),
    // Lap 2.
    nonSpell(true, 9, 1, 180, &cloud),
    card(true, 8, 1, 1000, 70, kOverkillPoltergeist, 211, entry(180), kFrontCue, &stoneBlocks),
    nonSpell(true, 7, 2, 90, &orbRings),
    card(true, 6, 2, 1500, 70, kAggregator, 212, entry(106), kFrontCue, &flockPairs, &flockPairStart),
    nonSpell(true, 5, 3, 90, &spiral),
    card(true, 4, 3, 1300, 70, kGirlsSpiritSong, 213, entry(106), kBlockCue, &noteRings, &randomTurnStart),
    nonSpell(true, 3, 4, 90, &spiralLasers, -1, &spiralLaserStart),
    card(true, 2, 4, 1500, 90, kQuicksilverDance, 214, entry(240), kDanceCue, &circleDance, &danceStart),
    finalCard(card(true, 1, 5, 3000, 256, kLegendaryBird, 215, waitingFinal(136), kBlockCue, &giantBirds,
                   &finalStart)),
    // The practice-only card: no set, so no team change at its end.
    etemCard(kEtem, 216),
};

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
    return lap2 ? kLap2[row] : kLap1[row];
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
    b.y = floatCentre(l2) + down * w[3];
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
