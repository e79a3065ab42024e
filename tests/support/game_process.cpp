/*
 * Starts the game binary in its own process group with an adjusted environment and follows it by
 * its process id. The constructor builds the environment and arguments before the fork, so the
 * child has only descriptors to set, a folder to enter and the binary to execute. Both output
 * streams go to one temporary file, which output() opens afresh on each call. The game's end is
 * collected once, by running() or killAll(), and ended_ keeps the other from waiting for it again.
 */
#include "support/game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

extern char** environ;

GameProcess::GameProcess(const std::string& folder, const std::string& display) {
    char path[] = "/tmp/velmora-game-output-XXXXXX";
    const int out = ::mkstemp(path);
    if (out < 0) return;
    outputPath_ = path;
    // The test's environment less what would send SDL elsewhere: ctest's offscreen driver, another display.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        const std::string name = v.substr(0, v.find('='));
        if (name != "SDL_VIDEODRIVER" && name != "SDL_AUDIODRIVER" && name != "DISPLAY" &&
            name != "WAYLAND_DISPLAY")
            env.push_back(v);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("SDL_VIDEODRIVER=x11");
    env.push_back("SDL_AUDIODRIVER=dummy");
    // These pointers lead into the strings of env, which must not change from here until the
    // execve.
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    const std::string binary = std::string(VELMORA_BINARY_DIR) + "/src/app/velmora";
    char* const argv[] = {const_cast<char*>(binary.c_str()), nullptr};

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        const int in = ::open("/dev/null", O_RDONLY);
        if (in >= 0) ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        // If the folder or the binary cannot be used, the child exits with 127. The fork has
        // succeeded by then, so started() is still true and the failure shows only in the wait
        // status.
        if (::chdir(folder.c_str()) == 0) ::execve(binary.c_str(), argv, envp.data());
        ::_exit(127);
    }
    ::close(out);
    if (pid < 0) return;
    ::setpgid(pid, pid);  // also from here, so the group exists whichever of the two runs first
    pid_ = pid;
}

GameProcess::~GameProcess() {
    killAll();
    if (!outputPath_.empty()) ::unlink(outputPath_.c_str());
}

bool GameProcess::running() {
    if (pid_ <= 0 || ended_) return false;
    if (::waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return !ended_;
}

// Polls every 20 ms through running(), which stores the status. If no process was started the loop
// ends at once and the result is false.
bool GameProcess::waitForEnd(double seconds, int* status) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    while (running()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (status) *status = status_;
    return pid_ > 0;
}

std::string GameProcess::output() const {
    std::ifstream in(outputPath_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void GameProcess::killAll() {
    if (pid_ <= 0 || killed_) return;
    killed_ = true;
    ::kill(-pid_, SIGKILL);  // the group outlives the game's own process while a child of it runs
    // Skipped when running() has already collected the game, as its process id is then no longer a
    // child to wait for.
    if (!ended_) ::waitpid(pid_, &status_, 0);
    ended_ = true;
}
