// The talk scripts as data: for each stage type a list of talks, each picked by the held stage frame (and for
// some by the boss's phases left or the lap), and for each talk a list of actions bound to ranges of talk
// steps. One frame of a talk runs, in this order: the "before" actions whose range holds the current step,
// the main actions of the step (all of those whose range held the step when the main part began, in table
// order), then the "after" actions, which see the step that the main part has just set.
#pragma once

#include <cstdint>
#include <span>

class TalkManager;

enum class TalkPhase : uint8_t { Before, Main, After };

enum class TalkOp : uint8_t {
    Open,          // show row a of the talk's table without a confirmation; step + 1
    Row,           // on confirmation show row (step + a) and go to the next step
    Close,         // on confirmation jump to step 999
    Entry,         // boss at (a, b), made invulnerable, the player's shots removed
    BossAt,        // boss at (a, b)
    Shield,        // boss made invulnerable, the player's shots removed
    ClearShots,    // the player's shots removed
    ShowDialogue,  // showDialogue = (a != 0)
    MoveTo,        // await a boss move to (a, b) over c frames; flag kShowOnEnd shows the dialogue at its end
    MoveAtAngle,   // await a boss move at speed a, angle b (degrees) for c frames; flags as MoveTo
    Wait,          // count stepWork up to a; then next step, stepWork 0, dialogue shown
    Theme,       // once: the boss theme on channel 1 from a ms (flags: kDual, kOpenFile with path), unlock b
    Plate,       // once: speaker plate of row a at (b, c); flags = the plate's image argument
    Clear,       // stepWork = 0
    StopMusic,   // all three music channels stopped (every frame on the step)
    AddZako,     // a small enemy at (a, b) with image key `text`, kind `text2`, break effect c
    Warp,        // the boss appears at (224, 136) in a flash over 120 frames
    TalkBack,    // while stepWork is b: picture `text` behind the talk for this step; stepWork + 1
    Title,       // music title plate a, then the talk ends
    Done,        // the talk ends
    EndingOpen,  // an ending's first row, the ending music on channel 0 (unlocked), next step
    EndingFade,  // an ending's close: the screen and music fade out over 120 frames, then the talk ends
    Custom,      // fn
};

// Flags of the actions.
inline constexpr uint8_t kShowOnEnd = 1;  // MoveTo / MoveAtAngle
inline constexpr uint8_t kDual = 1;       // Theme: both layers of the theme, channel 2 silent
inline constexpr uint8_t kOpenFile = 2;   // Theme: open `text` as channel 1 first
inline constexpr uint8_t kNoStop = 4;     // Theme: the channels are not stopped first

using TalkCustomFn = void (*)(TalkManager&);

struct TalkAction {
    TalkPhase phase;
    int16_t first;  // step range, inclusive
    int16_t last;
    TalkOp op;
    double a = 0, b = 0, c = 0;
    uint8_t flags = 0;
    const char* text = nullptr;
    const char* text2 = nullptr;
    TalkCustomFn fn = nullptr;
};

inline constexpr int kAnyFrame = -1;
inline constexpr int kAnyPhases = -1;
enum class TalkLap : uint8_t { Any, Lap1, Lap2 };

struct TalkEntry {
    int frame;       // held stage frame, or kAnyFrame
    int phasesLeft;  // boss phases left, or kAnyPhases
    TalkLap lap;
    const char* file;  // the talk table the rows come from
    std::span<const TalkAction> actions;
    bool ending = false;  // the ending fade: rowFrames is not counted at step 999
};

// Shorthands for the tables.
namespace talkdsl {
constexpr TalkAction before(int s, TalkOp op, double a = 0, double b = 0, double c = 0, uint8_t f = 0) {
    return TalkAction{TalkPhase::Before, static_cast<int16_t>(s), static_cast<int16_t>(s), op, a, b, c, f};
}
constexpr TalkAction after(int s, TalkOp op, double a = 0, double b = 0, double c = 0, uint8_t f = 0) {
    return TalkAction{TalkPhase::After, static_cast<int16_t>(s), static_cast<int16_t>(s), op, a, b, c, f};
}
constexpr TalkAction at(int s, TalkOp op, double a = 0, double b = 0, double c = 0, uint8_t f = 0) {
    return TalkAction{TalkPhase::Main, static_cast<int16_t>(s), static_cast<int16_t>(s), op, a, b, c, f};
}
constexpr TalkAction span(int s0, int s1, TalkOp op, double a = 0) {
    return TalkAction{TalkPhase::Main, static_cast<int16_t>(s0), static_cast<int16_t>(s1), op, a};
}
constexpr TalkAction custom(TalkPhase p, int s, TalkCustomFn fn) {
    TalkAction t{p, static_cast<int16_t>(s), static_cast<int16_t>(s), TalkOp::Custom};
    t.fn = fn;
    return t;
}
constexpr TalkAction withText(TalkAction t, const char* text, const char* text2 = nullptr) {
    t.text = text;
    t.text2 = text2;
    return t;
}
}  // namespace talkdsl

// The talks of a stage type are in its traits (core/stagetype.h; the tables are the stage layer's), first
// match wins; empty for the types without talks.

// Runs one frame of a talk's table.
void runTalkEntry(TalkManager& tm, const TalkEntry& entry);

// Building blocks shared by the tables' custom steps.
namespace talkops {
// The boss theme switch: stop the three channels, play channel 1 from ms, unlock Music.svd entry k (k < 0: no
// unlock), raise the guard, note that the boss theme plays. Unguarded: the caller tests the guard.
void theme(TalkManager& tm, int ms, int k, uint8_t flags, const char* path);
// Music.svd entry k set to 1 unless it is 1 (never during replay playback).
void unlockTrack(int k);
// Opens a music file as the new handle of a channel, releasing the one it replaces.
void replaceChannel(int channel, const char* path);
void plate(double row, double x, double y, int image);
}  // namespace talkops
