// The real game binary (build/src/app/velmora) run as a player runs it, from inside a game folder, on an X
// display: in a process group of its own, so that the test can end the game and whatever it started (SDL's
// message boxes are forked children) at once, with its output kept in a file the test can read at any time.
// The destructor kills the whole group and waits for the game.
//
//   GameProcess game(folder.root(), server.display());
//   ...
//   EXPECT_NE(game.output().find("..."), std::string::npos);
#pragma once

#include <string>

class GameProcess {
  public:
    GameProcess(const std::string& folder, const std::string& display);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0; }
    int pid() const { return pid_; }
    // Whether the game's own process has not ended yet (its children may live on).
    bool running();
    // Waits at most `seconds` for the game's own process to end; true when it did, with its wait status.
    bool waitForEnd(double seconds, int* status = nullptr);
    // Everything the game wrote to its standard output and error so far.
    std::string output() const;
    // Kills the group: the game and everything it started.
    void killAll();

  private:
    int pid_ = -1;
    bool ended_ = false;
    bool killed_ = false;
    int status_ = 0;
    std::string outputPath_;
};
