#include "frame/startup.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <new>
#include <string>

#include "frame/asset_manifest.h"
#include "frame/box_texts.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/program.h"
#include "frame/random.h"
#include "kit/kit.h"
#include "kitdata/file_layer.h"

bool shaderEffectsOn = true;
std::uint32_t colorWhite, colorBlack, colorGray, colorRed, colorGreen, colorBlue, colorYellow, colorMagenta,
    colorLightBlue, colorLightGreen;

namespace {

// sscanf-like: leading blanks, then a number; false when none parses.
bool scanDouble(const std::string& line, double& out) {
    const char* s = line.c_str();
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    if (end == s) return false;
    out = v;
    return true;
}

bool scanInt(const std::string& line, int& out) {
    const char* s = line.c_str();
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (end == s) return false;
    out = static_cast<int>(v < -2147483647L - 1 ? -2147483647L - 1 : (v > 2147483647L ? 2147483647L : v));
    return true;
}

}  // namespace

StartupConfig parseStartupConfig(std::string_view text) {
    StartupConfig c;
    // The file is read in text mode: each CR LF is LF before fgets sees it (a CR alone stays).
    std::string lf;
    lf.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n') lf += text[i];
    text = lf;
    // Line by line as fgets fills a 512-byte buffer: 511 bytes at most with the line's end, so a longer line
    // is read on as the next one.
    std::string lines[4];
    int n = 0;
    std::size_t pos = 0;
    while (n < 4 && pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        const bool cut = eol - pos >= kConfigLineBytes;
        const std::size_t end = cut ? pos + kConfigLineBytes : eol;
        lines[n++] = std::string(text.substr(pos, end - pos));
        pos = cut ? end : eol + 1;
    }
    double d;
    if (scanDouble(lines[0], d) && std::isfinite(d)) c.scaleX = d;
    if (scanDouble(lines[1], d) && std::isfinite(d)) c.scaleY = d;
    int i;
    if (scanInt(lines[2], i)) c.colourDepth = i;
    if (scanInt(lines[3], i)) c.effects = i;
    return c;
}

int FramePacer::waitBeforeMeasure(int nowMs) const {
    const int n = gameManager.fpsIndex;
    long long wait;
    if (n != 0)
        wait = static_cast<long long>(std::trunc(n * 16.666666666666668 + gameManager.fpsStartMs)) - nowMs;
    else if (lastFrameMs != 0)
        wait = static_cast<long long>(gameManager.fpsStartMs) - nowMs + 1000;
    else
        wait = 0;
    if (wait < 0) return 0;
    return wait > 1000 ? 1000 : static_cast<int>(wait);
}

void FramePacer::measure(int nowMs) {
    const int n = gameManager.fpsIndex;
    if (n == 0) gameManager.fpsStartMs = nowMs;
    gameManager.frameMs[n] = nowMs - lastFrameMs;
    lastFrameMs = nowMs;
    if (n == 59) {
        double sum = 0.0;
        for (int i = 0; i < 60; ++i) sum += gameManager.frameMs[i];
        gameManager.fpsAverage = sum / 60.0;
    }
    gameManager.fpsIndex = (n + 1) % 60;
}

namespace {

void seedFromKitStart(int clockMs) {
    mt19937Seed(static_cast<unsigned>(clockMs));
}

}  // namespace

int showStartupError(const char* text, int status, const char* terminalText) {
    showMessage(text, terminalText ? terminalText : text, kErrorCaption, KitIconWarning);
    ReleaseSingleInstanceLock();
    return status;
}

namespace {

// A start-up message that names the game folder, in its two copies, each spelling the folder as it spells
// every name (gameFolderText(MessageCopy)): a folder whose name holds a control byte cannot drive the
// terminal, nor break the box's line, and one named in Latin-1 is not shown in the box without its bytes.
struct FolderMessage {
    std::string box, terminal;

    template <class Message>
    explicit FolderMessage(const Message& message)
        : box(message(gameFolderText(MessageCopy::Box))),
          terminal(message(gameFolderText(MessageCopy::Terminal))) {}
};

int showFolderError(const FolderMessage& message, int status) {
    return showStartupError(message.box.c_str(), status, message.terminal.c_str());
}

}  // namespace

bool gameDataPresent() {
    return PlainFileExists("GAMEDATA.dat") || gameDataFolderPresent();
}

void packGameColours() {
    colorWhite = PackScreenColour(254, 254, 254);
    colorBlack = PackScreenColour(0, 0, 0);
    colorGray = PackScreenColour(128, 128, 128);
    colorRed = PackScreenColour(255, 0, 0);
    colorGreen = PackScreenColour(0, 255, 0);
    colorBlue = PackScreenColour(0, 0, 255);
    colorYellow = PackScreenColour(255, 255, 0);
    colorMagenta = PackScreenColour(255, 0, 255);
    colorLightBlue = PackScreenColour(128, 128, 255);
    colorLightGreen = PackScreenColour(128, 255, 128);
}

namespace {

// Which private fonts registered at start-up: only those are removed at shutdown.
bool fontAdded[std::size(kPrivateFontFiles)] = {};

}  // namespace

bool startProgram(bool singleInstance, int& exitStatus) {
    exitStatus = ExitNormal;
    // An archive that cannot be read and no folder to read instead leave nothing to play: said as plainly as
    // no data at all, and named (a folder or a named pipe under its name is not "no game data"). With the
    // folder there, boot names the archive and goes on (reportDamagedGameData).
    if (!gameDataFolderPresent()) {
        const UnreadableArchive unreadable = unreadableGameArchive("dat");
        if (!unreadable.name.empty()) {
            exitStatus = showFolderError(FolderMessage([&](const std::string& where) {
                                             return unreadableArchiveMessage(unreadable, false, where);
                                         }),
                                         ExitStartupFailed);
            return false;
        }
    }
    if (!gameDataPresent()) {
        exitStatus = showFolderError(FolderMessage(noGameDataMessage), ExitStartupFailed);
        return false;
    }
    if (singleInstance && AcquireSingleInstanceLock("ZVpictureManager") == 0) {
        exitStatus = showFolderError(FolderMessage(otherCopyMessage), ExitStartupFailed);
        return false;
    }
    // Every early return below gives the lock back (releasing a lock never taken does nothing).
    const int answer =
        ShowMessageBox(kFullScreenQuestion, kScreenSettingsCaption, KitBoxYesNoCancel, KitIconQuestion);
    if (answer == KitAnswerCancel) {
        ReleaseSingleInstanceLock();
        exitStatus = ExitCancelled;
        return false;
    }
    // Only what the four lines can hold is read, without waiting and from a regular file only: a named pipe,
    // a device or a file of gigabytes in its place never holds or floods the start.
    std::string cfgText;
    switch (ReadPlainFileHead("Config.cfg", kConfigReadBytes, cfgText)) {
        case PlainFileRead::Read:
            break;
        case PlainFileRead::Missing:
            exitStatus = showFolderError(FolderMessage(missingConfigMessage), ExitStartupFailed);
            return false;
        case PlainFileRead::Unreadable:
            exitStatus = showFolderError(FolderMessage(unreadableConfigMessage), ExitStartupFailed);
            return false;
    }
    const StartupConfig cfg = parseStartupConfig(cfgText);
    ConfigureScreenMode(640, 480, cfg.colourDepth != 0 ? 32 : 16, 60);
    SetWindowScale(cfg.scaleX, cfg.scaleY);
    shaderEffectsOn = cfg.effects == 0;
    if (answer == KitAnswerNo) ChangeWindowMode(1);
    SetWindowCaption("Velmora　～Tessavire.");
    packGameColours();

    for (std::size_t i = 0; i < std::size(kPrivateFontFiles); ++i) {
        fontAdded[i] = AddPrivateFontFile(kPrivateFontFiles[i]) > 0;
        if (!fontAdded[i]) {
            // Named as every message names a file of the data, as the resolver finds it with "/" between its
            // folders, and spelt as each copy spells a name; the game's own path keeps its backslashes.
            const std::string font = GamePathAsFound(kPrivateFontFiles[i]);
            auto failed = [&](MessageCopy copy) {
                return fontFailedMessage(shownFileName(font, copy), gameFolderText(copy));
            };
            showMessage(failed(MessageCopy::Box), failed(MessageCopy::Terminal), "", KitIconNone);
        }
    }

    SetLogFileOutput(0);
    EnableArchiveAccess(1);
    ChooseArchiveExtension("dat");
    kitdata::InstallPackedDataAccess();  // GAMEDATA.dat under every asset load, and the model-file reader
    SelectGraphicsBackEnd(2);
    SetKitStartHook(&seedFromKitStart);
    // A stage plays on over a movie it cannot open, black, or over what the decoder makes of damaged frames;
    // the player is told which file once.
    forgetSaidMovies();
    SetUnopenedMovieHook(&sayUnopenedMovie);
    SetDamagedMovieHook(&sayDamagedMovie);
    if (StartKit() == -1) {
        if (KitFoundNoDisplay()) {
            exitStatus = showStartupError(noDisplayMessage().c_str(), ExitKitFailed);
            return false;
        }
        ReleaseSingleInstanceLock();
        exitStatus = ExitKitFailed;
        return false;
    }
    if (SelectDrawTarget(KitBackBuffer) != 0) {
        ShutDownKit();
        ReleaseSingleInstanceLock();
        exitStatus = ExitKitFailed;
        return false;
    }
    return true;
}

bool runLoopPass(FramePacer& pacer) {
    if (inputManager.update() != 0) return false;
    runFrame();
    const int wait = pacer.waitBeforeMeasure(ReadMillisecondClock());
    if (wait > 0) Sleep(wait);
    pacer.measure(ReadMillisecondClock());
    if (gameManager.quit) return false;
    if (gameManager.programState != StateSessionInit) PresentFrame();
    return true;
}

namespace {

// Everything shutdown gives back but the lock. The program has been told to end (the menu, the window, a
// signal): nothing here waits on a box. A font that never registered is not removed, and a failed removal is
// only logged.
void closeProgram() {
    inputManager.stopReplay();
    for (std::size_t i = 0; i < std::size(kPrivateFontFiles); ++i) {
        if (fontAdded[i] && RemovePrivateFontFile(kPrivateFontFiles[i]) == 0)
            PrintScreenLog("フォント削除失敗\n");
        fontAdded[i] = false;
    }
    ShutDownKit();
}

}  // namespace

void shutDownProgram() {
    closeProgram();
    ReleaseSingleInstanceLock();
}

int runGame() {
    int status = ExitNormal;
    try {
        if (!startProgram(true, status)) return status;
        FramePacer pacer;
        while (runLoopPass(pacer)) {
        }
        shutDownProgram();
        return ExitNormal;
    } catch (const std::bad_alloc&) {
        // Memory ran out (most likely while the boot loads the game's pictures): the window closes, the
        // player is told why and the lock is given back, where an uncaught exception would abort the program.
        // What the failed allocation would have held is already given back, so the message can be made.
        closeProgram();
        return showStartupError(outOfMemoryMessage().c_str(), ExitKitFailed);
    }
}
