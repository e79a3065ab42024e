#pragma once
// The boss-phase runner: every stage type's boss battle is a constexpr table of phase rows, and one procedure
// plays the row of the boss record's lap, kind and phases left, once per frame while the boss is present:
//
//   talk wait -> intro (phaseStep 0, and 1 for a late declaration) -> attack (phaseStep 3) -> end test -> end
//
// The frame counter is the boss record's own (bossManager.phaseFrame): the intros count it, the attack
// programs advance it, and bullets, objects and tests read it together with the boss's work values. A row
// names its steps (intro, start, attack, end) and gives the values they use; what every phase does alike (the
// declaration with its records, the intro forms, the attack cue, the penalty, the end test, the ends with
// their drops) is written once, here. A stage type's own departure is a step of its own named in its row.
//
//   constexpr stage::PhaseDef kPhases[] = {
//       stage::row({.phase = 4, .hp = 650, .seconds = 40,
//                   .intro = stage::Counted{.frames = 90, .move = {224, 76, 90}, .waitsForTalk = true},
//                   .start = &aimStart, .cue = stage::kNonSpellCue, .attack = &streams,
//                   .end = &stage::endNonSpell}),
//       ...
//   };
//   void bossBattle(BossManager& b) { stage::runBossBattle(b, kPhases); }
//
// The order of every step is part of the replay format: the random draws, the pool adds and the sounds of a
// frame come in exactly this order.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "core/boss.h"
#include "frame/sound_manager.h"

namespace stage {

struct PhaseDef;

// A named step of a phase (its intro beat, its start, its attack program). It gets the row it plays.
using PhaseStep = void (*)(BossManager&, const PhaseDef&);

// ---------------------------------------------------------------------------------------------------------
// Life bars.

struct LifeBar {
    double x1, x2, y, length1, length2;
    int colour;
};
inline constexpr LifeBar kTwoPartBar{106, 40, 20, 250, 67, 1};
inline constexpr LifeBar kCardBar{40, 40, 20, 0, 317, 1};
inline constexpr LifeBar kMidBar{40, 40, 20, 0, 317, 0};

// When the declaration sets the row's bar: always, never (the layout of the phase before stays), or only in
// spell practice (a card then shows a bar of its own; in the story it drains the non-spell's second part).
enum class BarRule : std::uint8_t { None, Always, PracticeOnly };
// The bar of a row: its rule, its layout and its mode (1 two-part bar, 2 one bar).
struct BarLayout {
    BarRule rule = BarRule::Always;
    LifeBar life = kTwoPartBar;
    int mode = 1;
};
inline constexpr BarLayout kNonSpellBar{};
inline constexpr BarLayout kCardBarInPractice{BarRule::PracticeOnly, kCardBar, 2};
inline constexpr BarLayout kCardBarAlways{BarRule::Always, kCardBar, 2};
inline constexpr BarLayout kMidBossBar{BarRule::Always, kMidBar, 2};
// A card whose declaration sets no bar: the one its wait showed stays.
inline constexpr BarLayout kCardBarNone{BarRule::None, kCardBar, 2};
// The bonus of a later non-spell: the boss's current spell bonus, unchanged.
inline constexpr std::int64_t kBonusUnchanged = -1;
// The bonus of a boss-challenge card: the challenge score at the declaration (100,000,000 in spell
// practice).
inline constexpr std::int64_t kChallengeBonus = -2;

// ---------------------------------------------------------------------------------------------------------
// How a row is played.

// A boss move made on every intro frame (moveTo ends it after `frames` calls). frames 0: no move. Some
// cards move only in spell practice, where the boss starts off the field (in the story it is in place).
struct Move {
    double x = 0.0, y = 0.0;
    int frames = 0;
    bool practiceOnly = false;
    // moveToThenPulse (the large form's move, which ends in a pulse of its picture) in place of moveTo, made
    // only while phaseFrame is at most the move's frames.
    bool pulse = false;
};

// Where the boss stands before the declaration, set once (a mid-boss entering from off the field).
struct Place {
    double x = 0.0, y = 0.0;
    bool on = true;
};

// The cut-in of a card: the boss's portrait by image key, or a picture of its own loaded at the declaration
// (the overdrive cards; released at the next spawn). A partner makes it the two-portrait "CUTINDB": the
// partner's handle is the effect's real parameter. Loaded pictures are loaded partner first.
struct CutIn {
    const char* key = nullptr;
    const char* file = nullptr;
    const char* partnerKey = nullptr;
    const char* partnerFile = nullptr;
};

// The attack cue, played once per attack (the latch attackCuePlayed; resetPhase clears it, and a program
// that starts a new cycle may clear it to play the cue again): a sound, the short or long charge glow, and a
// pose (-1: the pose stays). No sound: no cue.
struct AttackCue {
    const char* sound = nullptr;
    bool longCharge = false;
    int pose = -1;
    // The boss drawing's animation starts over with the pose (its frame and cell counters at 0).
    bool restartsAnimation = false;
};
// The non-spell's cue ("CONS", the short glow) and the card's ("CONB", the long glow), in a pose; the
// common ones keep the pose (non-spell) or take the plain front pose (card).
constexpr AttackCue nonSpellCue(int pose) {
    return {.sound = "CONS", .pose = pose};
}
constexpr AttackCue cardCue(int pose) {
    return {.sound = "CONB", .longCharge = true, .pose = pose};
}
// The cards that open with the short charge's sound ("CONS") under the card's long glow.
constexpr AttackCue shortSoundCardCue(int pose) {
    return {.sound = "CONS", .longCharge = true, .pose = pose};
}
inline constexpr AttackCue kNoCue{};
inline constexpr AttackCue kNonSpellCue = nonSpellCue(-1);
inline constexpr AttackCue kCardCue = cardCue(0);

// Step 0 of a late declaration (Waiting).
struct Wait {
    int frames = 0;               // step 0's frames
    int hp = 0;                   // the full bar shown before the declaration (0: the row's hit points)
    int practiceFrames = 0;       // step 0's frames in spell practice (0: frames)
    bool stepsNextFrame = false;  // step 1 begins on the frame after step 0's last (else in the same call)
    bool movesAfter = false;      // the move belongs to step 1 (the boss waits where it stands)
    int seconds = 0;              // the timer shown through step 0 (0: the row's seconds)
    // Step 0 declares a provisional non-spell of `hp` points and these seconds with the current bonus (the
    // bar and timer of the card to come) before it holds the timer from its next frame; 0: the bar is shown
    // undeclared.
    int provisionalSeconds = 0;
    // The provisional declaration has neither body nor shot radius (the row's radii come with the card).
    bool provisionalNoRadii = false;
};

// Step 0 of a survival card (NamedLater): the frames before its name comes up.
struct Naming {
    int after = 0;
    int practiceAfter = 0;  // in spell practice
};

// The intro forms. Each carries exactly what the runner reads of it; a row plays one of them. What the four
// fighting forms share:
//  - frames: when the attack begins (see each form);
//  - move: the boss's move, made on every intro frame; practiceMoveFrames: its frames in spell practice
//    (0: the move's own);
//  - waitsForTalk: the phase waits, untouchable and undeclared, while the talk before the fight runs;
//    meanwhile talkShowsRow shows the row's hit points and seconds (the bar and timer to come), and
//    talkHoldSeconds holds the timer at these seconds (0: not held; given, it wins over the row's);
//  - staysInvulnerable: the attack begins with the boss still untouchable (its program clears it itself);
//  - beat: every intro frame, after the count (Counted) or before the test (Tested, Waiting step 0): the
//    fades, position swaps and pictures of an intro.

// Counted and Tested differ in the order of the count and the test, and so in the phase frame the attack
// program sees first (0 or 1), which its plan is written against. Neither says whether the phase is a
// non-spell or a card: most non-spells count and most cards test, but a card whose program starts from
// frame 0 counts.
//
// Counted: phaseFrame += 1, then the test; the attack begins when the count reaches `frames`, so the intro
// lasts `frames` frames, and its first frame sees phaseFrame 0.
struct Counted {
    int frames = 0;
    Move move{};
    Place place{0.0, 0.0, false};  // where the boss stands before the declaration
    bool waitsForTalk = false;
    bool talkShowsRow = false;
    int talkHoldSeconds = 0;
    bool holdsTimer = false;  // the phase timer stands at the row's seconds through the intro
    bool staysInvulnerable = false;
    // The intro leaves the boss vulnerable: it can be hurt while it enters (staysInvulnerable is about the
    // attack's start, after the intro).
    bool vulnerableInIntro = false;
    int practiceMoveFrames = 0;
    PhaseStep beat = nullptr;
};

// Tested: the test, then phaseFrame += 1; the intro lasts frames + 1 frames and the attack's first frame sees
// phaseFrame 1.
struct Tested {
    int frames = 0;
    Move move{};
    Place place{0.0, 0.0, false};
    bool waitsForTalk = false;
    bool talkShowsRow = false;
    int talkHoldSeconds = 0;
    bool holdsTimer = false;
    bool staysInvulnerable = false;
    int practiceMoveFrames = 0;
    PhaseStep beat = nullptr;
};

// A late declaration: step 0 holds the timer at the row's seconds (or Wait::seconds) and shows a full bar
// undeclared (or declared provisionally, Wait::provisionalSeconds); step 1 declares on its first frame and
// begins the attack at its frame `frames`, whose first frame sees 1.
struct Waiting {
    int frames = 0;
    Move move{};
    bool waitsForTalk = false;
    bool talkShowsRow = false;
    int talkHoldSeconds = 0;
    bool staysInvulnerable = false;
    int practiceMoveFrames = 0;
    Wait wait{};
    PhaseStep beat = nullptr;
};

// A survival card named late: step 0 declares the card at once (unnamed) and holds its timer at the row's
// seconds, untouchable; step 1 follows in the same call, announces the card on its first frame with the
// bonus frozen, and begins the attack at its frame `frames`, whose first frame sees 1. The move belongs to
// step 1.
struct NamedLater {
    int frames = 0;
    Move move{};
    bool waitsForTalk = false;
    bool talkShowsRow = false;
    int talkHoldSeconds = 0;
    bool staysInvulnerable = false;
    int practiceMoveFrames = 0;
    Naming naming{};
};

// The mid-boss leaving the field: declared (no body contact, no timer, no circles), `stillFrames` frames
// still, then the move; gone at `frames`. It never attacks and has no end.
struct Retreat {
    int frames = 0;
    Move move{};
    int stillFrames = 90;
};

// A mid-boss's last phase: declared once, without body contact or phase timer, passing the current bonus; it
// counts only while no talk runs, starts a talk at its frame 1 and leaves as beaten at its frame `frames`. It
// never attacks and has no end.
struct TalkAndLeave {
    int frames = 0;
};

// The intro a row plays: one of the forms, and only made of one.
class Intro {
  public:
    using Form = std::variant<Counted, Tested, Waiting, NamedLater, Retreat, TalkAndLeave>;

    constexpr Intro() = default;
    constexpr Intro(const Counted& f) : form_(f) {}
    constexpr Intro(const Tested& f) : form_(f) {}
    constexpr Intro(const Waiting& f) : form_(f) {}
    constexpr Intro(const NamedLater& f) : form_(f) {}
    constexpr Intro(const Retreat& f) : form_(f) {}
    constexpr Intro(const TalkAndLeave& f) : form_(f) {}

    constexpr const Form& form() const { return form_; }
    template <class F>
    constexpr const F* as() const {
        return std::get_if<F>(&form_);
    }
    // A retreat or a talk: the phase never attacks and has no end.
    constexpr bool fights() const { return !as<Retreat>() && !as<TalkAndLeave>(); }

    // What a step outside the runner reads of the intro, whatever its form (false where a form has none).
    constexpr int frames() const {
        return std::visit([](const auto& f) { return f.frames; }, form_);
    }
    constexpr bool staysInvulnerable() const {
        return std::visit(
            [](const auto& f) {
                if constexpr (requires { f.staysInvulnerable; })
                    return f.staysInvulnerable;
                else
                    return false;
            },
            form_);
    }

  private:
    Form form_{};
};

// When a phase is over.
//  - HpOrTimeOut: hit points gone, or the time out on the last frame of its second (the usual test).
//  - TimeOnly: a survival card, ended by its time alone.
//  - AnySecondsOut: hit points gone, or no seconds left (ended as soon as the count reaches 0).
enum class EndTest : std::uint8_t { HpOrTimeOut, TimeOnly, AnySecondsOut };

// What a phase leaves besides its usual drops (a card's score ring, a mid-boss non-spell's items): score
// items scattered over (x .. x + range, y .. y + range), the y offset drawn first for each, then items at
// fixed points (their pictures by kind: 2 bomb, 3 life, 4 connect, else score).
struct Scatter {
    int count = 0, range = 0, x = 0, y = 0;
};
struct ItemDrop {
    int kind = 0;
    int x = 0, y = 0;
};
struct Drops {
    Scatter scatter{};
    ItemDrop items[2]{};
    int itemCount = 0;
    // An exploding mid-boss drops them after the rest of its end (else before the field is cancelled).
    bool afterExplosion = false;
};

struct PhaseScript {
    Intro intro{};
    // Once, right after the declaration.
    PhaseStep declared = nullptr;
    // When the attack begins: the initial work values and their random draws.
    PhaseStep start = nullptr;
    AttackCue cue{};
    // The attack program, once per attack frame; it advances phaseFrame where its plan says.
    PhaseStep attack = nullptr;
    EndTest endTest = EndTest::HpOrTimeOut;
    // From this attack frame on (0: never), every attack frame begins with the damage gate: the boss can be
    // hurt only while the player is in its normal state.
    int damageGateFrom = 0;
    // The end of a fighting phase (every such row names one: endNonSpell, endCard, endLastCard, endOverdrive,
    // the survival cards' ends, the boss challenge's ends or a type's own); none for a retreat or a talk.
    PhaseStep end = nullptr;
    // The mid-boss's 20 score items and bomb item after the end.
    bool midBossItems = false;
    // Items dropped after a card's score ring, or by an exploding mid-boss (endExplosion).
    Drops drops{};
};

// The radii of the phase: its body against the player, and its reach for the player's shots.
struct Radii {
    double body = 18.5, shot = 25.0;
};

// One phase: which (lap set, boss kind, phases left), its declaration, and how it is played. Tables build
// their rows with stage::row (stages/common/phase_rows.h), which checks them as they compile.
struct PhaseDef {
    bool lap2 = false;
    const char* kind = "BOSS";  // "MIDDLE" or "BOSS"
    int phasesLeft = 0;
    bool spell = false;
    int hp = 0;
    int seconds = 0;
    std::int64_t bonus = 0;  // kBonusUnchanged: the boss's current spell bonus
    BarLayout bar{};
    const char* cardName = nullptr;  // spell cards only
    int record = -1;                 // card record k (attempts 2k, captures 2k + 1); -1 for non-spells
    CutIn cutIn{};
    PhaseScript script{};
    Radii radii{};
    // The boss-challenge set the phase belongs to (0: none, as in the story); a card that closes a set other
    // than the last hands the ship to the team of the next (stages/common/challenge.h).
    int set = 0;
};

// ---------------------------------------------------------------------------------------------------------
// The runner.

// The row of a phase table for a lap, kind and phases left, or null.
const PhaseDef* findPhase(std::span<const PhaseDef> table, bool lap2, std::string_view kind, int phasesLeft);

// One frame of the boss battle: the row of the boss's lap, kind and phases left, played. A kind or a phase
// count without a row does nothing (the boss stays until the stage script acts).
void runBossBattle(BossManager& b, std::span<const PhaseDef> table);
// One frame of one row.
void runPhase(BossManager& b, const PhaseDef& p);

// The rows of one lap and kind by phases left, looked up by phasesLeft - base in a table of N entries (the
// extra boss's lap 2: 99 entries from phase 2, so phases 99 and 100 are its last two). Values outside the
// table, and entries without a row, select nothing.
template <std::size_t N>
class PhaseIndex {
  public:
    constexpr PhaseIndex(std::span<const PhaseDef> table, bool lap2, std::string_view kind, int base)
        : base_(base) {
        for (const PhaseDef& p : table) {
            const int i = p.phasesLeft - base;
            if (p.lap2 == lap2 && kind == p.kind && i >= 0 && i < static_cast<int>(N))
                entries_[static_cast<std::size_t>(i)] = &p;
        }
    }
    constexpr const PhaseDef* find(int phasesLeft) const {
        const int i = phasesLeft - base_;
        return i >= 0 && i < static_cast<int>(N) ? entries_[static_cast<std::size_t>(i)] : nullptr;
    }

  private:
    const PhaseDef* entries_[N] = {};
    int base_;
};

// One frame of the row that an index finds for the boss's phases left (the caller picks the index of the
// boss's lap and kind).
template <std::size_t N>
void runBossBattle(BossManager& b, const PhaseIndex<N>& index, int phasesLeft) {
    if (const PhaseDef* p = index.find(phasesLeft)) runPhase(b, *p);
}

// The end test of a row.
bool phaseOver(const PhaseDef& p);
// The usual end test: hit points gone, or the time out on the second's last frame.
bool phaseOver();

// ---------------------------------------------------------------------------------------------------------
// The procedures a row's steps are made of (rows name the ends; departures call the others).

// The declaration of the row: declarePhase, then a card's announcement.
void declare(BossManager& b, const PhaseDef& p);
// The phase itself: its bar by the bar rule, then declarePhase with the row's hit points, seconds, radii, bar
// mode and bonus.
void declarePhase(BossManager& b, const PhaseDef& p);
// A card's announcement: its cut-in pictures, name, sound, frame, name plate, cut-in, start time and the
// attempt record.
void announceCard(BossManager& b, const PhaseDef& p);
// The damage gate: the boss is untouchable while the player bombs, is hit, is invincible or is dying (asked
// in this order until one holds).
void damageGate(BossManager& b);
// The intro's end: the attack begins (not moving, invulnerable unless the row keeps it, phaseStep 3, cue
// latch cleared, phaseFrame 0, then the row's start).
void beginAttack(BossManager& b, const PhaseDef& p);
// The attack cue of a row, once per attack.
void playCue(BossManager& b, const AttackCue& cue);

// Ends: a non-spell's (sound, count, mid-boss items when asked, field cancel, the row's extra drops, reset,
// connect bonus); a card's
// (endSpellCard, then 16 score items around the boss, or the mid-boss items); the last card's; phase 99's
// (the slow rule back to normal, endSpellCard, no items).
void endNonSpell(BossManager& b, const PhaseDef& p);
void endCard(BossManager& b, const PhaseDef& p);
void endLastCard(BossManager& b, const PhaseDef& p);
void endOverdrive(BossManager& b, const PhaseDef& p);
// A mid-boss that explodes: "BEXPLODE", the count down, its drops (see Drops::afterExplosion), the field
// cancelled into items, the explosion, the connect bonus, and it leaves as beaten (no phase reset).
void endExplosion(BossManager& b, const PhaseDef& p);
// A card end that clears the field a second time after endCard: the bullets cancelled into items again, the
// capture effect again, the phase reset and the connect bonus paid again. Kept where a card ends so: the
// scores of recorded plays depend on it.
void endCardTwice(BossManager& b, const PhaseDef& p);
// The story's survival cards end by their time alone (no "FAILED", no time-out test), around the field's
// centre, where the boss need not be: the break sound, then captureSurvivalCard there with the row's extra
// drops, and the card is over. endSurvivalCard: in spell practice the run ends with it, in the story the
// phase is reset and the battle goes on ("BFBREAK" in practice, else "BBREAK"); endLastSurvivalCard: the
// boss's last phase, the battle ends with the boss's break at the centre ("BFBREAK" in either).
void endSurvivalCard(BossManager& b, const PhaseDef& p);
void endLastSurvivalCard(BossManager& b, const PhaseDef& p);
// The close of a card ended by its time: the break ("BFBREAK" in spell practice, else "BBREAK"), the row's
// capture, the card over, then in spell practice the boss gone and beaten (the run ends), else the phase
// reset. The caller adds what its battle pays after it.
void closeCardByTime(BossManager& b, const PhaseDef& p, PhaseStep capture);
// What every survival card's end does (it ends by its time alone: no "FAILED", no time-out test): the capture
// unless the bonus failed, the defeat time, the phase and card counts down, the 16 score items around
// (x, y), the extra drops (a life item), the field cancelled into items and the capture effect. The caller
// adds the boss's break or goes on.
void captureSurvivalCard(BossManager& b, int captureIndex, double x, double y, const Drops& extras = {});
// The row's extra drops (scattered, then fixed).
void dropExtras(const Drops& d);
// 20 score items around (209..268, 165..224), y offset drawn before x, then one bomb item.
void dropMidBossItems();
// The 16 score items on a circle of radius 50 around the boss, the first at 22.5 degrees.
void dropScoreRing();

// ---------------------------------------------------------------------------------------------------------
// Steps many rows name (as a start, an intro beat or a declaration step) and a step many programs take.

// The boss's pose: the plain front pose (spriteMode 0), the mid-boss's wandering pose (spriteMode 6).
void plainPose(BossManager& b, const PhaseDef& p);
void midBossPose(BossManager& b, const PhaseDef& p);
// A random direction for the attack: work[0] = randomInt(360), one draw; the second form takes the plain
// pose first.
void randomDirection(BossManager& b, const PhaseDef& p);
void plainPoseRandomDirection(BossManager& b, const PhaseDef& p);
// A random direction, then work[1] to work[Last] at 0 (the attack's counters start over).
void randomDirectionCountersCleared(BossManager& b, int last);
template <int Last>
void randomDirectionClearing(BossManager& b, const PhaseDef&) {
    randomDirectionCountersCleared(b, Last);
}
// The plain pose with work[0] at 0 (the attack's first counter starts over).
void plainPoseCounterCleared(BossManager& b, const PhaseDef& p);
// The card's bonus is fixed at its declaration (it no longer shrinks); nothing else changes (the survival
// cards' cardWithFrozenBonus, challenge.h, also makes the phase count as a card).
void freezeBonus(BossManager& b, const PhaseDef& p);
// The short charge outside the attack cue (its latch untouched): "CONS" and the short glow.
void shortCharge(BossManager& b);
// The long charge outside the attack cue (its latch untouched): the call's sound, then the long glow. The
// sound's key is written at the call (longCharge<"CONB">(b)), so it plays through the cached lookup.
template <FixedName Sound>
void longCharge(BossManager& b) {
    soundManager.playSe<Sound>();
    b.chargeLong = true;
}
// The boss's warp flash at (x, y), `frames` long ("WARPBOSS" with the white picture, layer 3).
void warpFlash(double x, double y, double frames = 60.0);
// The boss's warp: "LVUN", the flash where it stands, the boss at (x, y), the flash where it lands.
void warpTo(BossManager& b, double x, double y);
// The warp to a phase's start point as a row's step.
template <int X, int Y>
void warpIn(BossManager& b, const PhaseDef&) {
    warpTo(b, X, Y);
}

// ---------------------------------------------------------------------------------------------------------
// Timing helpers for attack programs (t is the phase frame the program sees).

// From `from` on, every `period` frames.
constexpr bool every(int t, int period, int from = 0) {
    return t >= from && t % period == 0;
}
// from <= t < to.
constexpr bool during(int t, int from, int to) {
    return from <= t && t < to;
}

}  // namespace stage
