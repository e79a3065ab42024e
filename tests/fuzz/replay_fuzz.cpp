// libFuzzer target: replay files. The check that every playback passes first, fed whole and in pieces (the
// verdicts must agree); then the bytes as a chosen slot through the play start and a playback of up to 40
// gameplay frames on a stand-in play that reads the rows as the gameplay update does; and the playback reader
// on the raw body, unchecked, as it would read a file that changed after its check.
#include <cstdint>
#include <cstring>
#include <string>

#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/program.h"
#include "frame/replay_check.h"
#include "fuzz_support.h"

namespace {

PlaySettings settings;
bool stopped = false;
int frames = 0;

void StandInUpdate() {
    if (!inputManager.rebuildFromReplay()) return;  // the playback ended while reading
    if (inputManager.getLiveHeldFrames(RowPause) > 0) return;
    for (int r = 0; r < kInputRows; ++r) {
        const int h = inputManager.getHeldFrames(r);
        if (h < 0) __builtin_trap();                    // the rows of a playback are hold counts
        if (r == RowPause && h != 0) __builtin_trap();  // recorded pause presses never reach the play
    }
    ++frames;
}

void Install() {
    programHooks = ProgramHooks{};
    programHooks.readPlaySettings = [](PlaySettings& s) { s = settings; };
    programHooks.applyReplayHeader = [](const PlaySettings& h) {
        settings.teamB = h.teamB;
        settings.stageType = h.stageType;
        settings.lap2 = h.lap2;
        settings.level = h.level;
    };
    programHooks.isReplaying = [] { return settings.replaying; };
    programHooks.setReplaying = [](bool on) { settings.replaying = on; };
    programHooks.isPaused = [] { return false; };
    programHooks.isStopped = [] { return stopped; };
    programHooks.updateGameplay = StandInUpdate;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::MakeGameFolder();
    Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ReplayCheck whole = checkReplayBytes(data, size);
    ReplayChecker pieces;
    for (std::size_t at = 0; at < size;) {
        const std::size_t n = std::min<std::size_t>(size - at, 1 + (data[at] % 13));
        pieces.feed(data + at, n);
        at += n;
    }
    const ReplayCheck split = pieces.finish();
    if (split.playable != whole.playable || split.reason != whole.reason ||
        split.lastInputFrame != whole.lastInputFrame || split.endMarker != whole.endMarker ||
        split.endFrame != whole.endFrame)
        __builtin_trap();
    if (whole.playable == !whole.reason.empty()) __builtin_trap();

    fuzzsupport::FreshKit();
    fuzzsupport::WriteGameFile("Replay/Replay1.rpy", data, size);

    // The play start and a playback, as the replay list starts it.
    settings = PlaySettings{};
    settings.replaying = true;
    stopped = false;
    frames = 0;
    menuManager.replayPath = ".\\Replay\\Replay1.rpy";
    gameManager.programState = StateSessionInit;
    runFrame();
    if ((gameManager.programState == StateGameplay) != whole.playable) __builtin_trap();
    for (int i = 0; i < 40 && gameManager.programState == StateGameplay; ++i) runFrame();
    inputManager.stopReplay();

    // The reader on the raw body, whatever the header says.
    std::FILE* f = std::fopen((fuzzsupport::FolderRef() + "/Replay/Replay1.rpy").c_str(), "rb");
    if (f && std::fseek(f, kReplayBodyOffset, SEEK_SET) == 0) {
        settings.replaying = true;
        gameManager.programState = StateGameplay;
        inputManager.beginPlayback(f);
        for (int i = 0; i < 40 && inputManager.playback(); ++i) StandInUpdate();
    } else if (f) {
        std::fclose(f);
    }
    inputManager.stopReplay();
    gameManager.programState = StateFrontEnd;
    return 0;
}
