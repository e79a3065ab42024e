// The talk system: the one running conversation over the play field. The stage script of the running type
// sets `talking` at the stage frame of a talk, holds its frame and calls runScript every frame until the talk
// ends; runScript plays the type's step table (talkscripts*.cpp) one step at a time. draw (dialogue.cpp)
// shows it.
#pragma once

#include <cstdint>
#include <string>

class TalkManager {
  public:
    // Back to no talk: run at play start and at the end of every talk. Portraits still held are released.
    void reset();
    // Starts a talk in the middle of a fight (boss battles); the first argument is not used.
    void begin(int unused, bool ending);
    bool isTalking() const { return talking; }
    int getTalkStep() const { return talkStep; }

    // The player's confirmation: acts when the decide row was pressed this frame and the row has been shown
    // for more than 30 frames, or on hold counts 1, 4, 7, ... of the skip row. Then "SELECT", the step moves
    // on (to `step` when not 0) and, unless file is "NOTHING", row `row` of file is shown.
    void advance(const char* file, int row, int step);

    // Reads record `row` of a talk table (row 1 is the first after the header) into the speaker, text, the
    // portrait of its side (unless "SAME") and `rightSpeaks`. 0 when the file cannot be opened, else 1.
    int readRow(const char* csvPath, int row);

    // One frame of the talk of the current stage type.
    void runScript();

    // Draws the running talk (portraits, text box, or the ending picture).
    void draw();

    void setFrameImage(int image) { frameImage = image; }

    int32_t leftPortrait = -1;   // image handle, -1 = none
    int32_t rightPortrait = -1;  // image handle, -1 = none
    bool talking = false;
    bool rightSpeaks = false;
    int32_t rowFrames = 0;   // frames since the current row was shown
    int32_t talkStep = 0;    // step of the talk script; 999 = ending
    int32_t frameImage = 0;  // the text frame picture
    int32_t stepWork = 0;    // once-guard of the script, or a frame count
    bool showDialogue = true;
    bool endingMode = false;
    std::string line[2];  // speaker name and text of the current row (UTF-8)
};

extern TalkManager talkManager;

inline constexpr int kTalkEndStep = 999;
