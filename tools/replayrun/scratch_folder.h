// The scratch game folder a replayrun plays in: every entry of the game folder linked, SAVEDATA made anew
// (the play reads the player's settings and records from it) and the replay copied beside them, so nothing
// is ever written into the game folder. It lives in the temporary folder and is removed when the run ends:
// on every return and exception, one thrown while it is made too, and by the tool's handler of the signals
// that end a process (Ctrl+C, SIGTERM, ...), which then ends the tool as the signal would.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

class ScratchFolder {
  public:
    // The replay is copied from `replayFile`, the replay at `replay` as the tool opened it.
    ScratchFolder(const std::filesystem::path& folder, const std::filesystem::path& replay,
                  std::FILE* replayFile);
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool ready() const { return ready_; }
    // Why the folder could not be made, naming the file or folder of the game folder that stopped it.
    const std::string& error() const { return error_; }
    std::string root() const { return made_.root.string(); }
    static constexpr const char* kReplayName = "replayrun-playback.rpy";

    // Installs the handler of SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE that removes the scratch folder
    // of the run, if any, before the signal ends the tool. Called once, before a folder is made.
    static void removeOnSignals();

  private:
    void fail(const std::filesystem::path& what, const std::error_code& ec);
    bool addSaveFolder(const std::filesystem::path& from, const std::filesystem::path& to);

    // The folder, removed when it goes: with the scratch folder, and when the making throws (a filesystem
    // error), which runs the destructors of the members made but not the scratch folder's own.
    struct Made {
        std::filesystem::path root;
        ~Made();
    };
    Made made_;
    std::string error_;
    bool ready_ = false;
};
