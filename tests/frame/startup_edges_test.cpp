// Start-up at its edges: a "Config.cfg" that is not a plain file of a few lines (a named pipe, a device, a
// folder, a link to nothing, a file of megabytes) and memory that runs out while the boot loads the pictures.
// Each start ends within seconds, says why it cannot go on, and leaves the lock free for the next start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "frame/asset_manifest.h"
#include "frame/box_texts.h"
#include "frame/game_manager.h"
#include "frame/program_hooks.h"
#include "frame/startup.h"
#include "frame_fixture.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "support/child_process.h"
#include "support/odd_files.h"

namespace {
namespace fs = std::filesystem;

// True when another process can take the game's lock: the start that ended gave it back.
bool lockIsFree(const std::string& lockFile) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) ::_exit(::access(lockFile.c_str(), F_OK) == 0 ? 1 : 0);  // no file: nobody holds it
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        const bool free = ::fcntl(fd, F_SETLK, &whole) == 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::_exit(free ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class StartupEdges : public FrameTest {
  protected:
    void SetUp() override {
        game.makeFolder("GAMEDATA");
        hb().setRecording(true);
    }
    // The whole program in a child: the windowed answer, then a few front-end frames and the quit. The child
    // reports the status, the screen settings it started with and the boxes it showed.
    ChildRun runGameInChild() {
        return runInChild([this](int out) {
            hb().queueMessageBoxAnswer(KitAnswerNo);
            programHooks.frontEndUpdate = [] {
                if (gameManager.fpsIndex == 10) gameManager.quit = true;
            };
            const int status = runGame();
            const KitScreenSettings& s = hb().screen();
            sayToParent(out, "scale " + std::to_string(s.scaleX) + " " + std::to_string(s.scaleY));
            sayToParent(out, "bits " + std::to_string(s.colourBits));
            sayToParent(out, std::string("effects ") + (shaderEffectsOn ? "on" : "off"));
            for (const std::string& box : hb().recordOf({"ShowMessageBox"})) sayToParent(out, "box " + box);
            return status;
        });
    }
};

TEST_F(StartupEdges, AConfigFileThatIsNotAPlainFileOfFourLinesNeverHoldsOrFloodsTheStart) {
    const std::string cfg = game.path("Config.cfg");
    const std::string goodLines = "2.0\n2.0\n0\n1\n";
    struct Case {
        const char* what;
        std::function<void()> make;
        int status;
        std::vector<std::string> said;  // in the report, in this order
    };
    const std::vector<std::string> cannotRead = {"box", "コンフィグファイルを読み込めません", "Config.cfg",
                                                 "The configuration file cannot be read"};
    const Case cases[] = {
        {"a named pipe no one writes into", [&] { ASSERT_EQ(makeOddFile(OddFile::NamedPipe, cfg), ""); }, 1,
         cannotRead},
        {"a link to a device that never ends",
         [&] { ASSERT_EQ(makeOddFile(OddFile::LinkToDevice, cfg), ""); }, 1, cannotRead},
        {"a folder", [&] { ASSERT_EQ(makeOddFile(OddFile::Folder, cfg), ""); }, 1, cannotRead},
        {"a link to nothing", [&] { ASSERT_EQ(makeOddFile(OddFile::LinkToNothing, cfg), ""); }, 1,
         cannotRead},
        {"missing", [] {}, 1, {"box", "コンフィグファイルが存在しません", "Config.cfg is not in"}},
        // Three gigabytes after four good lines (a sparse file, made in no time): the lines are read, the
        // rest never. A read of the whole file would not fit in the child's address space.
        {"four good lines in a sparse file of three gigabytes",
         [&] {
             game.writeFile("Config.cfg", goodLines);
             ASSERT_EQ(::truncate(cfg.c_str(), 3ll << 30), 0);
         },
         0,
         {"scale 2.000000 2.000000", "bits 16", "effects off"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove_all(cfg, ec);
        c.make();
        const ChildRun r = runGameInChild();
        ASSERT_TRUE(r.ended) << "the start did not end by itself within its time\n" << r.said;
        EXPECT_EQ(r.status, c.status) << r.said;
        std::size_t at = 0;
        for (const std::string& part : c.said) {
            at = r.said.find(part, at);
            ASSERT_NE(at, std::string::npos) << part << " in\n" << r.said;
        }
        EXPECT_TRUE(lockIsFree(game.path("ZVpictureManager.lock")));
    }
}

// A game folder whose name holds control bytes (a line end, ESC ] 0 ; ... BEL that sets the terminal's title,
// a lone CSI byte), or a byte of Latin-1: each copy of the message spells it as it spells every name. The
// terminal's spells each control byte "\xNN", where it got the box's text with the name as it was; the box's
// each byte that is no UTF-8 too, where SDL's box dropped it and the box named "…/caf", a folder that is not
// there, and a line end split the folder over two lines.
TEST_F(StartupEdges, AGameFolderWhoseNameWouldDriveTheTerminalIsSpeltThere) {
    const struct {
        const char* what;
        std::string name, box, terminal;
    } cases[] = {
        {"control bytes",
         "odd\n\x1B]0;title\x07\x9B"
         "2J",
         "odd\\x0A\\x1B]0;title\\x07\\x9B2J", "odd\\x0A\\x1B]0;title\\x07\\x9B2J"},
        {"a Latin-1 byte and control bytes", "caf\xE9\t\x1B[2J", "caf\\xE9\\x09\\x1B[2J",
         "caf\xE9\\x09\\x1B[2J"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game.makeFolder(c.name + "/GAMEDATA");
        SetGameFolder(game.path(c.name));
        const std::size_t before = hb().messages().size();
        int status = 0;
        EXPECT_FALSE(startProgram(false, status));
        EXPECT_EQ(status, ExitStartupFailed);
        ASSERT_EQ(hb().messages().size(), before + 1);
        ASSERT_EQ(hb().terminalMessages().size(), before + 1);
        EXPECT_EQ(hb().messages()[before], missingConfigMessage(game.root() + "/" + c.box));
        EXPECT_EQ(hb().terminalMessages()[before], missingConfigMessage(game.root() + "/" + c.terminal));
    }
}

// A headless kit whose picture loads find no memory, as a boot under a tight memory limit meets it.
class PicturesWithoutMemory : public HeadlessBackend {
  public:
    bool loadImage(KitHandle, const std::vector<std::uint8_t>&, const std::string&, int&, int&) override {
        throw std::bad_alloc();
    }
};

// Memory that runs out in the boot's loading of the pictures ends the program with a message in Japanese then
// English and the status of a kit that cannot start; the window is closed and the lock given back. (Before,
// the exception went uncaught: the program aborted.)
TEST(StartupMemory, MemoryRunningOutAtTheBootEndsWithAMessageAndGivesTheLockBack) {
    resetFrameGlobals();
    TempGame folder(false);
    folder.writeFile("Config.cfg", "1\n1\n1\n0\n");
    const std::vector<std::string> pictures = manifestImagePaths();
    ASSERT_FALSE(pictures.empty());
    std::string first = pictures.front();
    std::replace(first.begin(), first.end(), '\\', '/');
    folder.writePng(first, 16, 16);
    const ChildRun r = runInChild([](int out) {
        auto kit = std::make_unique<PicturesWithoutMemory>();
        PicturesWithoutMemory& hb = *kit;
        InstallKitBackend(std::move(kit));
        hb.setRecording(true);
        hb.queueMessageBoxAnswer(KitAnswerNo);
        const int status = runGame();
        sayToParent(out, std::string("started ") + (hb.started() ? "yes" : "no"));
        for (const std::string& box : hb.recordOf({"ShowMessageBox"})) sayToParent(out, "box " + box);
        return status;
    });
    ASSERT_TRUE(r.ended) << r.said;
    EXPECT_EQ(r.status, 255) << r.said;
    EXPECT_NE(r.said.find("started no"), std::string::npos) << r.said;
    const std::size_t japanese = r.said.find("メモリが足りません");
    const std::size_t english = r.said.find("Not enough memory");
    ASSERT_NE(japanese, std::string::npos) << r.said;
    ASSERT_NE(english, std::string::npos) << r.said;
    EXPECT_LT(japanese, english);
    EXPECT_TRUE(lockIsFree(folder.path("ZVpictureManager.lock")));
    resetFrameGlobals();
}

}  // namespace
