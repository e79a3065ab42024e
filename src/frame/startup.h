// Start-up, the frame loop with its 60 fps pacing, and shutdown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// "Config.cfg": four text lines; a value that is missing or does not parse keeps its default.
struct StartupConfig {
    double scaleX = 1.0;  // window scale (the kit treats <= 0 as 1, and y <= 0 as x)
    double scaleY = 1.0;
    int colourDepth = 1;  // not 0: 32 bits per pixel, 0: 16
    int effects = 0;      // 0: the boss ripple aura is drawn
};
// Each line is read as fgets reads it into a 512-byte buffer from a file opened in text mode, where each CR
// LF reads as LF: at most 511 bytes, and one more in the file for the CR of its end, so the four lines are
// read from the file's first kConfigReadBytes bytes whatever its size.
constexpr std::size_t kConfigLineBytes = 511;
constexpr std::size_t kConfigReadBytes = 4 * (kConfigLineBytes + 1);
StartupConfig parseStartupConfig(std::string_view text);

// Set at start-up: false when the fourth line of "Config.cfg" is not 0.
extern bool shaderEffectsOn;

// The ten colours, packed once after the screen mode is configured.
extern std::uint32_t colorWhite, colorBlack, colorGray, colorRed, colorGreen, colorBlue, colorYellow,
    colorMagenta, colorLightBlue, colorLightGreen;

// The pacing of the frame loop: frames in cycles of 60; frame n of a cycle is due at
// trunc(n * 16.666666666666668 + cycle start), frame 0 one second after the previous cycle start, the very
// first frame at once. The measured frame times give GameManager::fpsAverage.
class FramePacer {
  public:
    // Milliseconds to wait before measuring this frame (0..1000: a clock that jumps never freezes the game).
    int waitBeforeMeasure(int nowMs) const;
    // Takes the clock reading after the wait: frame time, cycle start, average, next index.
    void measure(int nowMs);
    int lastFrameMs = 0;  // 0: no frame measured yet
};

// How the program ends: its exit status. A start-up that cannot go on is not reported as success.
enum ExitStatus : int {
    ExitNormal = 0,         // played and quit, or the window was closed
    ExitStartupFailed = 1,  // no game data, no "Config.cfg", or another copy running: a message said which
    ExitCancelled = 2,      // Cancel at the start-up question
    ExitKitFailed = -1,     // the window or the drawing could not be started, or memory ran out
};

// A start-up that cannot go on: shows text in a box with the caption "エラー" laid out for the screen
// (showMessage) and writes it on the terminal, or terminalText where given, lets go of the single-instance
// lock if it is held, and returns status for the program to exit with.
int showStartupError(const char* text, int status, const char* terminalText = nullptr);

// True when the game folder holds game data: "GAMEDATA.dat" or a "GAMEDATA" folder, in any letter case.
bool gameDataPresent();

// Packs the ten colours (after the screen mode is configured, since packing depends on the colour depth).
void packGameColours();

// Start-up, in the program's order: the game data check (an unreadable archive with no folder beside it stops
// it too), the single-instance lock (when asked for), the full-screen question, "Config.cfg", the screen
// settings and colours, the private fonts, archive access and the kit. True when the program runs on;
// otherwise false with the exit status in exitStatus and nothing left held.
bool startProgram(bool singleInstance, int& exitStatus);
// One pass of the frame loop: input poll, program frame, pacing and measurement, presentation. False when the
// loop ends (the window closed or the quit flag set).
bool runLoopPass(FramePacer& pacer);
// After the loop: the replay file closed, the fonts removed, the kit shut down, the lock released.
void shutDownProgram();

// The whole program: startProgram with the single-instance lock, the frame loop and shutdown. Returns the
// exit status (ExitStatus). Memory that runs out on the way ends it with a message and ExitKitFailed, the
// kit shut down and the lock given back.
int runGame();
