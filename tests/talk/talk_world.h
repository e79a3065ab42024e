// A temporary game folder with small talk tables, portraits and music files, on the headless backend, and the
// stage script's side of a talk (set `talking`, run the script, hold the stage frame while the talk runs).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "support/tempgame.h"

namespace talktest {

// A talk table in the data's format: a header line, then per row four quoted fields, CRLF line ends. Row r's
// speaker is "S<r>", its text "line <r>"; the portraits alternate sides (odd rows LEFT) and every third row
// keeps its portrait ("SAME").
std::string talkTable(int rows);

// The talk tables of every stage type and how many rows each needs.
struct TableSize {
    const char* path;
    int rows;
};
extern const std::vector<TableSize> kTalkTables;

// Everything a talk touches, fresh for each test.
class TalkWorld {
  public:
    TalkWorld();
    HeadlessBackend& kit() { return game_.headless(); }
    TempGame& game() { return game_; }

    // Sets the hold count of a logical input row as the input poll would.
    static void hold(int row, int frames);
    // Music.svd entry k.
    static int musicEntry(int k);

    TempGame game_;
};

// What the stage script does for a talk, frame by frame, and what the test watches.
struct TalkRun {
    std::vector<int> rows;         // rows shown, in order (read from the speaker "S<r>")
    std::vector<int> stepsSeen;    // every step the talk was at, once each, in order
    int frames = 0;                // frames until the talk ended
    bool ended = false;            // `talking` went false
    bool holdReleased = false;     // the stage's hold was released on the frame the talk ended
    std::map<int, int> themeStep;  // loop-back ms of a music start -> talk step when that frame began
    int confirmations = 0;         // "SELECT" sounds
};

enum class Advance { Skip, Decide };

// Runs the talk of the current stage type at the current stage frame until it ends (or maxFrames), with the
// skip row held or with the decide row pressed for one frame whenever the row has been shown long enough.
TalkRun runTalk(Advance how, int maxFrames = 20000);

}  // namespace talktest
