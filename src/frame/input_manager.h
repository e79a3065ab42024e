// Logical input: nine rows over the keyboard and the first joypad, with hold counts (consecutive frames held,
// 0 when released), and the replay: recording of the rows each gameplay frame uses, and playback of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

enum InputRow : int {
    RowLeft = 0,
    RowUp = 1,
    RowRight = 2,
    RowDown = 3,
    RowShot = 4,  // shot, menu decide
    RowBomb = 5,  // bomb, menu cancel
    RowSlow = 6,
    RowPause = 7,  // pause; ends replay playback
    RowSkip = 8,   // talk skip; fast-forward of replay playback
};
inline constexpr int kInputRows = 9;
inline constexpr int kPadSlots = 16;

// Keyboard scan codes of the rows (and the R key that the pause menu reads directly).
inline constexpr int kKeyEscape = 0x01, kKeyR = 0x13, kKeyLeftControl = 0x1D, kKeyLeftShift = 0x2A,
                     kKeyZ = 0x2C, kKeyX = 0x2D, kKeyUp = 0xC8, kKeyLeft = 0xCB, kKeyRight = 0xCD,
                     kKeyDown = 0xD0;
inline constexpr int kRowKeys[kInputRows] = {kKeyLeft, kKeyUp,        kKeyRight,  kKeyDown,       kKeyZ,
                                             kKeyX,    kKeyLeftShift, kKeyEscape, kKeyLeftControl};

// Replay file: 21 int32 of header, then (frame, row, hold) triples; -1 where a frame number would stand ends
// it.
inline constexpr int kReplayHeaderInts = 21;
inline constexpr long kReplayBodyOffset = 84;
inline constexpr long kReplaySetOffset = 40;

class InputManager {
  public:
    // The per-frame poll, before the program frame: window messages, clearing the back buffer, keyboard and
    // pad hold counts, the keyboard merge. 0 to go on, -1 to end the program.
    int update();

    // Hold count of a logical row as the game logic sees it: during replay playback the row recorded for this
    // frame (the recorded pause row never), otherwise the live row. A row whose pad slot is not 0..15 counts
    // its keyboard key alone; rows outside 0..8 give 0.
    int getHeldFrames(int row);
    // The live hold count whatever plays: what ends a playback (row 7) and fast-forwards it (row 8).
    int getLiveHeldFrames(int row);

    // Recording ------------------------------------------------------------------------------------------
    // Appends this frame's triples to the replay (the rows as the gameplay frame used them). The program
    // frame calls it after each gameplay update that advanced the play; nothing is written while paused or
    // stopped.
    void recordReplayFrame();
    // The game-over end marker (-1), after the triple (end frame, RowPause, 1) that gives the frame at which
    // the play ended (every reader drops a recorded pause row, so the file keeps its form). Use these two
    // rather than writing to replayFile, so the frame in which they happen is recorded before them.
    void writeReplayEndMarker();
    void closeReplayFile();

    // Playback -------------------------------------------------------------------------------------------
    // The next int32 of the playback file; the end marker -1 ends the playback (front end reset, pools
    // cleared, title menu, music halted) and is returned. A read past the end gives 0.
    int readReplayInt();
    // The replay-input step of the gameplay update, once per gameplay frame during playback: rebuilds the
    // rows of this frame from the file (recorded pause presses dropped; bad rows and slots ignored). Returns
    // false when the playback ended: the play stopped in the update before (a game over or a stage's
    // scripted stop: back to the title, where the live play ended, without reading on), or the body is
    // damaged. The update must then return at once. The end marker only ends the input.
    bool rebuildFromReplay();

    std::int32_t keyHold[256] = {};
    std::int32_t padHold[kPadSlots] = {};
    std::int32_t rowSlot[kInputRows] = {1, 3, 2, 0, 5, 4, 11, 7, 13};
    std::int32_t padDeadZone = 600;
    std::FILE* replayFile = nullptr;
    std::int32_t replayFrame = 0;

    // Frame-level bookkeeping of recording and playback (the program frame drives these).
    void beginRecording(std::FILE* file);  // file positioned at the body; a shorter file is filled up to it
    void beginPlayback(std::FILE* file);
    void stopReplay();  // closes any replay file without writing
    // After each gameplay update while recording: commits the rows polled for this frame when the update
    // advanced the play (it was running, or the pause menu resumed it).
    void afterGameplayUpdate(bool pausedBefore, bool stoppedBefore, bool pausedAfter, bool stoppedAfter);

    bool recording() const { return recording_; }
    bool playback() const { return playback_; }
    // Rows of the current playback frame (tests, tools).
    const std::int32_t* playbackRows() const { return playbackRows_; }
    // The playback file's int32 `ahead` words past what the playback has read, without reading it (tools
    // that look ahead for the end of the input). False past the end of the file.
    bool peekReplayInt(std::size_t ahead, std::int32_t& out);

  private:
    void pollDevices();
    void captureFrameRows();
    void flushPending();
    bool readInt32(std::int32_t& out);
    void unreadInt32();
    bool fillReplayBuffer(std::size_t bytes);
    void endPlaybackToTitle();

    bool recording_ = false;
    bool playback_ = false;
    bool exhausted_ = false;   // playback body read to its end: no more rows
    bool endWritten_ = false;  // the recording wrote its end frame before its first marker
    bool pendingValid_ = false;
    bool pendingRunning_ = false;  // the play was running when the pending rows were polled
    std::int32_t pendingRows_[kInputRows] = {};
    std::int32_t playbackRows_[kInputRows] = {};
    // The playback file read ahead in blocks: a frame's reader reads one word past its rows and gives it
    // back, which on the file itself would cost a seek (and a refill) every frame.
    std::vector<unsigned char> replayBuffer_;
    std::size_t replayAt_ = 0;
};

extern InputManager inputManager;
