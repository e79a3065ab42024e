// The trace a replayrun writes (--trace FILE). It goes into a new file beside FILE, which is synced to the
// disk and renamed over FILE only once its last line is written: FILE holds its old content or the whole new
// trace, never a part of it. A run that ends otherwise (an error, the game refusing the replay, a signal that
// ends the tool) removes the new file and leaves FILE as it was. FILE that is not a plain file (/dev/null, a
// named pipe) is written into as it is, as there is nothing to keep.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

class TraceFile {
  public:
    // Makes the new file (or opens FILE that is no plain file) to write the trace into. The mode of FILE is
    // kept; a new trace gets the mode fopen gives a new file.
    explicit TraceFile(const std::string& path);
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // Null when FILE cannot be written (errno says why).
    std::FILE* file() const { return file_; }
    // Syncs and closes the written trace and puts it in FILE's place; false when any of it fails (errno says
    // why), the new file removed.
    bool commit();

  private:
    void discard();

    std::FILE* file_ = nullptr;
    std::filesystem::path target_;  // FILE, its links followed
    std::string newPath_;           // empty: written into FILE itself
};
