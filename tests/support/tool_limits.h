// What the tool tests put a shipped tool under, and what they read of what it left: a small file system, a
// user without root's rights, the files in a folder.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "support/replay_tool.h"

class TempGame;

// A file system of `bytes` mounted at `folder` while it lives, in a mount namespace of the test's own:
// nothing stays mounted however the test ends. Only root may mount; error() says why it could not be.
class SmallFileSystem {
  public:
    SmallFileSystem(const std::string& folder, std::size_t bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    const std::string& error() const { return error_; }
    // Gives it room for `bytes` in all, keeping what it holds; false (error() says why) when it cannot.
    bool grow(std::size_t bytes);

  private:
    std::string folder_, error_;
    bool mounted_ = false;
};

// A shipped tool (under build/tools, "archive/velmora-archive") run where the rights of files and folders
// hold: root may write anywhere, so as root it runs as the unprivileged user 65534, from a copy of itself in
// the work folder, which that user may enter (the build folder need not be theirs to read); as any other user
// it runs as it is.
class UnprivilegedTool {
  public:
    UnprivilegedTool(const TempGame& work, const std::string& tool);
    // Makes a folder or file of the work folder the unprivileged user's own (as root; as another user it is
    // already the user's).
    void own(const std::string& hostPath) const;
    ReplayToolRun run(const std::string& args) const;

  private:
    std::string tool_;
    bool root_;
};

// Every file in a folder and in the folders in it, by its path from the folder ("/" between folders), with
// its bytes.
std::map<std::string, std::string> filesIn(const std::string& folder);
// The names in a folder, sorted (none when it cannot be read).
std::vector<std::string> namesIn(const std::string& folder);
