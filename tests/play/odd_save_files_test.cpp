// Save files that are not files: a named pipe or a socket in the place of a save file or a replay. The game
// reads each as a save file it cannot read (the defaults, a line in the on-screen log naming the file) and
// never waits on it or writes into it: the boot, a play and its save finish, the replay list shows the slot
// empty, and the replay tool plays as on an intact folder. A link to nothing in a save file's place makes no
// file where it points.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "frame/input_manager.h"
#include "frame/replay_files.h"
#include "frontend/replay_list.h"
#include "kit/headless.h"
#include "play/headless_program.h"
#include "play/round_trip.h"
#include "support/replay_tool.h"
#include "support/standin_folder.h"
#include "support/tempgame.h"

namespace {
namespace fs = std::filesystem;

// A socket bound at `path`, kept open while it lives (a socket's name outlives it, as a player's would).
class BoundSocket {
  public:
    explicit BoundSocket(const std::string& path) {
        sockaddr_un at{};
        at.sun_family = AF_UNIX;
        if (path.size() >= sizeof at.sun_path) return;
        std::memcpy(at.sun_path, path.c_str(), path.size() + 1);
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~BoundSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    bool bound() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// Turns a hang into a failure: past its deadline it opens the named pipes from the other side, over and over,
// so that a game waiting on one goes on (and the test can say so) instead of waiting for ever.
class PipeWatch {
  public:
    PipeWatch(std::vector<std::string> pipes, std::chrono::seconds deadline)
        : pipes_(std::move(pipes)), thread_([this, deadline] { watch(deadline); }) {}
    ~PipeWatch() {
        stop_ = true;
        thread_.join();
    }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;
    // True once the game had to be let go.
    bool waitedOn() const { return released_; }

  private:
    void watch(std::chrono::seconds deadline) {
        const auto until = std::chrono::steady_clock::now() + deadline;
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() < until) continue;
            for (const std::string& p : pipes_) {
                // A reader waiting for a writer, then a writer waiting for a reader.
                for (int flags : {O_WRONLY, O_RDONLY}) {
                    const int fd = ::open(p.c_str(), flags | O_NONBLOCK);
                    if (fd < 0) continue;
                    released_ = true;
                    char sink[4096];
                    if (flags == O_RDONLY)
                        for (int i = 0; i < 50 && ::read(fd, sink, sizeof sink) != 0; ++i)
                            std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    ::close(fd);
                }
            }
        }
    }

    std::vector<std::string> pipes_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> released_{false};
    std::thread thread_;
};

class OddSaveFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(game.ready()) << game.error();
        // A writer let go by the watch would otherwise end the test on its first write.
        previousPipeAction_ = std::signal(SIGPIPE, SIG_IGN);
    }
    void TearDown() override { std::signal(SIGPIPE, previousPipeAction_); }

    StandInFolder game;

  private:
    void (*previousPipeAction_)(int) = SIG_DFL;
};

TEST_F(OddSaveFiles, APipeOrASocketInASaveFilesPlaceIsNeverWaitedOnOrWrittenInto) {
    const std::string saves = game.path("SAVEDATA");
    fs::create_directories(saves);
    fs::create_directories(game.path("Replay"));
    // Score.svd is read at the boot and written after a play; Spells.svd is read and written as a card is
    // declared; a replay slot is read as the replay list is drawn.
    const std::vector<std::string> pipes = {saves + "/Score.svd", game.path("Replay/Replay2.rpy")};
    for (const std::string& p : pipes) ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0) << p;
    const BoundSocket socket(saves + "/Spells.svd");
    ASSERT_TRUE(socket.bound());

    PlayRun recorded;
    {
        const PipeWatch watch(pipes, std::chrono::seconds(30));
        HeadlessProgram program(game.root());
        ASSERT_TRUE(program.started());
        // A play to its game over, its scores and records saved, and its replay saved into a slot.
        recorded = recordStillShipPlay(program);
        EXPECT_EQ(recorded.end, PlayEnd::GameOver);
        EXPECT_TRUE(copyReplayToSlot(1));
        // The on-screen log names the save file the game could not use.
        bool logged = false;
        for (const std::string& line : program.kit().screenLog())
            logged = logged || line == "R3 file not found: SAVEDATA\\Score.svd\n";
        EXPECT_TRUE(logged) << "no line in the on-screen log names SAVEDATA\\Score.svd";
        EXPECT_EQ(replayListLine("Replay\\Replay2.rpy"), "--/--/--　--:--　------　-----　------");
        EXPECT_FALSE(watch.waitedOn()) << "the game waited on a named pipe";
    }
    for (const std::string& p : pipes) EXPECT_TRUE(fs::is_fifo(p)) << p;
    EXPECT_TRUE(fs::is_socket(saves + "/Spells.svd"));

    // The tool plays the saved replay on this folder as on the same folder with plain save files.
    const std::string replay = quoted(game.path("Replay/Replay1.rpy"));
    const ReplayToolRun odd = runReplayToolAfter("timeout 120", replay);
    EXPECT_EQ(odd.exitCode, 0) << odd.out;
    EXPECT_EQ(odd.field("end"), "game over") << odd.out;
    EXPECT_EQ(odd.field("frames"), std::to_string(recorded.updates)) << odd.out;
    EXPECT_EQ(odd.field("score"), std::to_string(recorded.score)) << odd.out;
    EXPECT_EQ(odd.field("hash"), hex64(recorded.finalHash.combined())) << odd.out;
    for (const std::string& p : pipes) fs::remove(p);
    fs::remove(saves + "/Spells.svd");
    {
        HeadlessProgram boot(game.root());  // the two save files as a first start makes them
        ASSERT_TRUE(boot.started());
    }
    const ReplayToolRun intact = runReplayToolAfter("timeout 120", replay);
    EXPECT_EQ(intact.exitCode, 0) << intact.out;
    EXPECT_EQ(odd.out, intact.out);
}

// A link to nothing in Replay.svd's place: the play start would have made the link's target wherever it
// points, recorded the play there and left it behind when the replay was not kept. The play runs unrecorded
// instead, and nothing appears at the target. A named pipe under the name of a replay save's temporary file
// (a slot's copy is written beside it first) does not hold the save: the name is made anew.
TEST_F(OddSaveFiles, ALinkToNothingAsTheReplayMakesNothingAndAPipeAsTheTemporaryCopyHoldsNoSave) {
    const std::string saves = game.path("SAVEDATA");
    fs::create_directories(saves);
    fs::create_directories(game.path("Replay"));
    const TempGame elsewhere(false);
    const std::string target = elsewhere.path("made-by-the-play.svd");
    fs::create_symlink(target, saves + "/Replay.svd");
    {
        HeadlessProgram program(game.root());
        ASSERT_TRUE(program.started());
        const PlayRun run = recordStillShipPlay(program);
        EXPECT_EQ(run.end, PlayEnd::GameOver);
        std::error_code ec;
        EXPECT_FALSE(fs::exists(fs::symlink_status(target, ec))) << "the play made the link's target";
        EXPECT_FALSE(copyReplayToSlot(1));
        EXPECT_FALSE(fs::exists(game.path("Replay/Replay1.rpy")));
        bool logged = false;
        for (const std::string& line : program.kit().screenLog())
            logged = logged || line == "W3 file not found: SAVEDATA\\Replay.svd\n";
        EXPECT_TRUE(logged) << "no line in the on-screen log names SAVEDATA\\Replay.svd";
    }
    EXPECT_TRUE(fs::is_symlink(saves + "/Replay.svd"));
    EXPECT_TRUE(fs::is_empty(elsewhere.root()));

    fs::remove(saves + "/Replay.svd");
    const std::string temporary = game.path("Replay/Replay1.rpy.tmp~");
    ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0);
    const PipeWatch watch({temporary}, std::chrono::seconds(30));
    HeadlessProgram program(game.root());
    ASSERT_TRUE(program.started());
    const PlayRun recorded = recordStillShipPlay(program);
    EXPECT_EQ(recorded.end, PlayEnd::GameOver);
    EXPECT_TRUE(copyReplayToSlot(1));
    EXPECT_FALSE(watch.waitedOn()) << "the save waited on a named pipe";
    // A pipe in the slot's place would hold the read below for ever.
    ASSERT_TRUE(fs::is_regular_file(game.path("Replay/Replay1.rpy")));
    EXPECT_EQ(readHostFile(game.path("Replay/Replay1.rpy")), readHostFile(saves + "/Replay.svd"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
}

}  // namespace
