// The headless backend: no window, no GPU, no sound device. Images keep their real sizes, the clock is
// virtual, keyboard, joypad and message-box answers are set by the test. On request it appends every draw,
// text, shape, state change, sound call, log line and message box to a record a test can read; until then
// it keeps no record and formats nothing, so plays, replay checks and benchmarks run at full speed.
//
//   HeadlessBackend& hb = UseHeadlessBackend();   // a fresh one, installed as the active backend
//   hb.setRecording(true);                        // the test reads the record below
//   hb.advanceClock(16); hb.setKey(KitKeyZ, true); hb.queueMessageBoxAnswer(KitAnswerNo);
//   ... run the game ...
//   hb.record()[i].text() == "DrawImageAt(10, 20, img:GAMEDATA/img/a.png, 1)"
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "kit/backend.h"

struct KitRecordEntry {
    std::string op;  // the kit operation's name
    std::vector<std::string>
        args;                  // its arguments as text; handles as "img:<key or path>", colours as #RRGGBB
    std::string text() const;  // op(arg, arg, ...)
};

class HeadlessBackend : public KitBackend {
  public:
    HeadlessBackend();
    const char* name() const override { return "headless"; }

    // --- for tests ---
    // The record is kept only while recording is on (off in a fresh backend). Reading it when recording was
    // never switched on throws std::logic_error: such a test would check an empty record and prove nothing.
    const std::vector<KitRecordEntry>& record() const;
    std::vector<std::string> recordTexts() const;  // every entry's text()
    // The entries of the given operations only (e.g. {"DrawImageAt", "StartSound"}).
    std::vector<std::string> recordOf(const std::vector<std::string>& ops) const;
    void clearRecord() { record_.clear(); }
    void setRecording(bool on);
    bool recording() const { return recording_; }
    const std::vector<std::string>& screenLog() const { return screenLog_; }
    // The on-screen log's copy for the terminal (kit::TerminalLog) as the SDL backend prints it; here printed
    // nowhere, and kept out of the record.
    const std::vector<std::string>& terminal() const { return terminal_; }
    const std::vector<std::string>& logText() const { return logText_; }

    void advanceClock(int ms) { clock_ += ms > 0 ? ms : 0; }
    void setClock(std::int64_t ms) { clock_ = ms; }
    std::int64_t clock() const { return clock_; }
    void setWallClock(std::int64_t seconds) { wallClock_ = seconds; }
    // Every Sleep adds its milliseconds here as well as to the clock.
    std::int64_t totalSlept() const { return slept_; }

    void setKey(int scanCode, bool down);
    void releaseAllKeys();
    void setPad(int pad, int bits) { pads_[pad] = bits; }
    double padDeadZone(int pad) const;

    // Answers for the next message boxes, in order; with none queued a box answers Ok (Yes for a question).
    void queueMessageBoxAnswer(int answer) { answers_.push_back(answer); }
    // The text of every message box shown that is not a question (errors, warnings), recorded or not, and
    // each one's copy for the terminal (its own text where it gave none), as the SDL backend prints it.
    const std::vector<std::string>& messages() const { return messages_; }
    const std::vector<std::string>& terminalMessages() const { return terminalMessages_; }
    // The room a box has, as a screen of that size would give it (MessageBoxRoom); unbounded until set.
    void setMessageBoxRoom(KitBoxRoom room) { boxRoom_ = room; }
    void requestClose() { closeRequested_ = true; }
    int framesPresented() const { return frames_; }
    bool started() const { return started_; }
    const KitScreenSettings& screen() const { return screen_; }
    int soundVolume(KitHandle sound) const;  // 0..255, -1 unknown
    int soundLoopBack(KitHandle sound) const;

    // --- backend ---
    int start(const KitScreenSettings&) override;
    void shutDown() override;
    int pumpMessages() override;
    int eraseTarget() override;
    int present() override;
    int selectDrawTarget(int) override;
    void screenLog(const char*) override;
    void terminalText(const char* t) override { terminal_.push_back(t); }
    void logText(const char*) override;
    void settingsChanged(const KitScreenSettings& s) override { screen_ = s; }
    int millisecondClock() override;
    void sleep(int ms) override;
    std::int64_t wallClockSeconds() override;
    void drawStateChanged(KitDrawStateOp op, const KitDrawState&) override;

    // Only the size is needed, from the header: the chunks before the image data fit in this much unless
    // a picture carries large ones (then the whole file is read).
    std::size_t imageBytesNeeded() const override { return 4096; }
    bool loadImage(KitHandle, const std::vector<std::uint8_t>&, const std::string&, int&, int&) override;
    bool loadMovie(KitHandle, const std::string&, const std::string&, int&, int&, bool&) override;
    bool createBlankImage(KitHandle, int, int, int) override { return true; }
    void imageReleased(KitHandle) override;
    int captureTarget(int, int, int, int, KitHandle, int) override;
    int filterImage(KitHandle, int) override;
    int startMovie(KitHandle, int, int) override;
    int pauseMovie(KitHandle, int) override;
    int seekMovie(KitHandle, int) override;
    int moviePosition(KitHandle) override;

    int drawImageAt(int, int, KitHandle, int) override;
    int drawImageMirrored(int, int, KitHandle, int) override;
    int drawImageAngled(int, int, double, double, KitHandle, int, int, int) override;
    int drawImageAngledAbout(int, int, double, double, double, double, KitHandle, int, int, int) override;
    int drawImageAngledScaledXY(int, int, double, double, double, double, double, KitHandle, int, int,
                                int) override;
    int drawImageRegion(int, int, int, int, int, int, KitHandle, int, int, int) override;
    int drawImageRegionAngled(int, int, int, int, int, int, double, double, KitHandle, int, int,
                              int) override;
    int drawImageRegionAngledAbout(int, int, int, int, int, int, double, double, double, double, KitHandle,
                                   int, int, int) override;
    int drawImageRegionAngledSubpixel(float, float, int, int, int, int, double, double, KitHandle, int, int,
                                      int) override;
    int drawImageStretched(int, int, int, int, KitHandle, int) override;
    int drawImageOnQuad(const int xy[8], KitHandle, int) override;
    int drawRectangle(int, int, int, int, std::uint32_t, int) override;
    int paintCircle(int, int, int, std::uint32_t, int, int) override;
    int strokeLine(int, int, int, int, std::uint32_t, int) override;

    bool createFont(KitHandle, const KitFontSpec&) override;
    void releaseFont(KitHandle) override;
    int drawText(int, int, const char*, std::uint32_t, KitHandle, std::uint32_t, int) override;
    int drawTextScaled(int, int, double, double, const char*, std::uint32_t, KitHandle,
                       std::uint32_t) override;
    int measureText(const char*, int, KitHandle) override;
    int drawTextDefault(int, int, const char*, std::uint32_t, std::uint32_t, const KitFontSpec&) override;
    int measureTextDefault(const char*, int, int, const KitFontSpec&) override;
    int addPrivateFont(const std::string&, const char*) override;
    int removePrivateFont(const std::string&, const char*) override;

    bool loadShader(KitHandle, int, const std::string&) override { return true; }
    int deleteAllShaders() override;
    int storeShaderConstant(int, const float*) override;
    int bindShaderTexture(int, KitHandle) override;
    int selectShader(KitHandle) override;
    int drawShaderPrimitives(const ScreenShaderVertex*, int, int) override;

    bool openSound(KitHandle, std::vector<std::uint8_t>, const std::string&, int) override;
    void releaseSound(KitHandle) override;
    int startSound(KitHandle, int, int) override;
    int haltSound(KitHandle) override;
    int scaleVolume(KitHandle, int, int) override;
    int setLoopBackTime(KitHandle, int) override;
    int isPlaying(KitHandle) override;

    void readKeyboard(std::uint8_t keys[256]) override;
    int readPad(int) override;
    int setPadDeadZone(int, double) override;

    void cameraChanged(const char*, const KitCameraState&) override;
    void lightFogChanged(const char*, const KitLightFogState&) override;
    // A model draw is recorded as RenderModel(handle, (x, y, depth) of its origin on the screen, (left, top,
    // right, bottom) of its vertices in front of the camera, or () when none is), through the same maths
    // as ProjectWorldToScreen.
    bool createModelBase(int, const KitModelData&, const std::string&) override;
    void releaseModelBase(int) override;
    void modelOpened(KitHandle, int, const char*) override;
    void releaseModel(KitHandle) override;
    void modelPlacementChanged(const char*, KitHandle, const KitModelPlacement&) override;
    int renderModel(KitHandle, int, const KitModelPlacement&, const KitCameraState&,
                    const KitLightFogState&) override;

    int messageBox(const char*, const char*, int, int, const char*) override;
    KitBoxRoom messageBoxRoom() override { return boxRoom_; }

    // Text width of the headless fonts: half the size (rounded up) per ASCII character, the full size per
    // other character, counted over at most byteLength bytes of UTF-8.
    static int measure(const char* text, int byteLength, int size);

  private:
    struct Sound {
        int volume = 255;
        int loopBackMs = 0;
        bool playing = false;
        bool looping = false;
        std::int64_t startedAt = 0;  // virtual clock at the (re)start
        std::int64_t position = 0;   // ms, kept by a halt
        std::int64_t lengthMs = -1;
    };
    struct Movie {
        bool playing = false;
        std::int64_t startedAt = 0;
        std::int64_t position = 0;
    };
    void add(const char* op, std::vector<std::string> args);
    std::int64_t soundPosition(const Sound& s) const;

    std::vector<KitRecordEntry> record_;
    bool recording_ = false;
    bool recordAskedFor_ = false;  // recording was switched on at least once
    std::vector<std::string> screenLog_;
    std::vector<std::string> terminal_;
    std::vector<std::string> logText_;
    std::int64_t clock_ = 0;
    std::int64_t slept_ = 0;
    std::int64_t wallClock_ = 1700000000;
    std::uint8_t keys_[256] = {};
    std::map<int, int> pads_;
    std::map<int, double> deadZones_;
    std::deque<int> answers_;
    std::vector<std::string> messages_;
    std::vector<std::string> terminalMessages_;
    KitBoxRoom boxRoom_{kUnboundedBoxRoom, kUnboundedBoxRoom};
    bool closeRequested_ = false;
    bool started_ = false;
    int frames_ = 0;
    KitScreenSettings screen_;
    std::map<KitHandle, KitFontSpec> fonts_;
    std::map<KitHandle, Sound> sounds_;
    std::map<KitHandle, Movie> movies_;
    std::map<std::string, int> privateFonts_;
    // The vertices of each model base, mesh by mesh, in model space (frame matrix applied).
    std::map<int, std::vector<KitVector>> modelVertices_;
};

// Installs a fresh headless backend as the active one and returns it.
HeadlessBackend& UseHeadlessBackend();
// The active backend if it is headless, else nullptr.
HeadlessBackend* ActiveHeadlessBackend();
