// Another copy of the game holding its single-instance lock, as a process of its own: the game's lock is a
// POSIX record lock, which never keeps out the process that holds it, so another copy cannot be made up
// inside the test's own process. The holder takes the lock as the game does and keeps it until destroyed.
//
//   OtherCopy other(game.path("ZVpictureManager.lock"));   // ASSERT_TRUE(other.holds());
#pragma once

#include <string>

class OtherCopy {
  public:
    explicit OtherCopy(const std::string& lockFile);
    ~OtherCopy();  // lets the lock go and waits for the process to end
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    bool holds() const { return holds_; }

  private:
    int pid_ = -1;
    int release_ = -1;  // the holder ends when this closes
    bool holds_ = false;
};
