// Start-up at its edges: a "Config.cfg" that is not a plain file of a few lines (a named pipe, a device, a
// folder, a link to nothing, a file of megabytes), a damaged GAMEDATA.dat beside a folder that holds only
// the fonts and text tables, and memory that runs out while the boot loads the pictures. Each start ends
// within seconds, says why it cannot go on or what it goes on without, and leaves the lock free for the next
// start.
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
#include <string_view>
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
#include "support/standin_folder.h"
#include "support/text_columns.h"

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

namespace {

// The text between the lines "<<what" and ">>what" of what a child said, each such part.
std::vector<std::string> sectionsOf(const std::string& said, const std::string& what) {
    std::vector<std::string> out;
    const std::string begin = "<<" + what + "\n", end = "\n>>" + what + "\n";
    for (std::size_t at = 0; (at = said.find(begin, at)) != std::string::npos;) {
        const std::size_t stop = said.find(end, at);
        if (stop == std::string::npos) break;
        out.push_back(said.substr(at + begin.size(), stop - at - begin.size()));
        at = stop + end.size();
    }
    return out;
}

// A text as one run of its words, its line ends and spaces taken out: a sentence the box broke reads as
// whole.
std::string squeezed(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (c != '\n' && c != ' ') out += c;
    return out;
}

}  // namespace

// A GAMEDATA.dat that cannot be read beside a GAMEDATA folder of only the fonts and text tables, the layout
// the README gives a player: the game starts with no picture, and its one box said only that it goes on with
// what it can load from the folder. Now the same box says too that the folder does not give the files the
// boot loads either, as the boot's box counts damaged files: how many, the first names as the room of the
// screen holds them (the 640 x 480 screen's too), and the rest counted; its terminal copy names every one.
TEST_F(StartupEdges, ADamagedArchiveBesideAFolderOfFontsAndTextsCountsWhatTheFolderLacks) {
    ASSERT_EQ(StandInFolder::linkLooseFiles(game.root()), "");
    game.writeFile("Config.cfg", "1\n1\n1\n0\n");
    game.writeFile("GAMEDATA.dat", std::string("DX\x08\x00", 4) + std::string(4096, '\x11'));
    const struct {
        const char* screen;
        KitBoxRoom room;
        BoxRoom fits;
    } rooms[] = {
        {"1024x768", {kUnboundedBoxRoom, kUnboundedBoxRoom}, BoxRoom{}},
        {"640x480", {59, 17}, BoxRoom{59, 17}},
    };
    for (const auto& r : rooms) {
        SCOPED_TRACE(r.screen);
        const ChildRun run = runInChild(
            [&](int out) {
                hb().setMessageBoxRoom(r.room);
                hb().queueMessageBoxAnswer(KitAnswerNo);
                programHooks.frontEndUpdate = [] {
                    if (gameManager.fpsIndex == 10) gameManager.quit = true;
                };
                const int status = runGame();
                for (const std::string& name : failedManifestFiles()) sayToParent(out, "failed " + name);
                for (const std::string& m : hb().messages()) sayToParent(out, "<<box\n" + m + "\n>>box");
                for (const std::string& m : hb().terminalMessages())
                    sayToParent(out, "<<terminal\n" + m + "\n>>terminal");
                return status;
            },
            60);
        ASSERT_TRUE(run.ended) << run.said;
        EXPECT_EQ(run.status, ExitNormal) << run.said;
        std::vector<std::string> names;
        for (const std::string& line : linesOf(run.said))
            if (line.rfind("failed ", 0) == 0) names.push_back(line.substr(7));
        // Every picture and sound of the manifest: the folder holds none.
        ASSERT_GT(names.size(), 100u) << run.said;
        const std::vector<std::string> boxes = sectionsOf(run.said, "box");
        const std::vector<std::string> terminals = sectionsOf(run.said, "terminal");
        ASSERT_EQ(boxes.size(), 1u) << run.said;
        ASSERT_EQ(terminals.size(), 1u) << run.said;
        const std::string& box = boxes[0];
        const std::string& terminal = terminals[0];
        const std::string count = std::to_string(names.size());

        // The box within the room, the archive named first, then what the folder lacks, counted, its first
        // names one a line, the rest counted, and that the game goes on.
        const std::vector<std::string> lines = linesOf(box);
        EXPECT_LE(lines.size(), static_cast<std::size_t>(r.fits.lines)) << box;
        for (const std::string& line : lines) EXPECT_LE(textColumns(line), r.fits.columns) << line;
        std::size_t named = 0;
        while (named < names.size() && std::find(lines.begin(), lines.end(), names[named]) != lines.end())
            ++named;
        EXPECT_GE(named, 1u) << box;
        EXPECT_LT(named, names.size()) << box;
        const std::string said[] = {
            "GAMEDATA.dat を読み込めません。",
            "GAMEDATA フォルダからもゲームのデータ " + count + " 件を読み込めません。",
            "GAMEDATA.dat cannot be read: it is damaged or not the game's data.",
            "Nor can " + count +
                " files of the game's data be loaded from the GAMEDATA folder: missing or damaged.",
            names[0],
            "And " + std::to_string(names.size() - named) + " more, every one named on the terminal.",
            "The game goes on with what it can load from the GAMEDATA folder.",
        };
        std::size_t at = 0;
        for (const std::string& part : said) {
            at = squeezed(box).find(squeezed(part), at);
            ASSERT_NE(at, std::string::npos) << part << " in\n" << box;
        }
        // The count on the line of its counter: on the 640 x 480 screen the line once ended after the count.
        EXPECT_NE(box.find(count + " 件を読み込めません。"), std::string::npos) << box;
        // The terminal's copy names every one, one a line, in the sentences as they are.
        const std::vector<std::string> terminalLines = linesOf(terminal);
        for (const std::string& part : {said[1], said[3], said[6]})
            EXPECT_NE(terminal.find(part), std::string::npos) << part << " in\n" << terminal;
        for (const std::string& name : names)
            EXPECT_NE(std::find(terminalLines.begin(), terminalLines.end(), name), terminalLines.end())
                << name;
        EXPECT_EQ(terminal.find("more, every one named"), std::string::npos) << terminal;
        EXPECT_TRUE(lockIsFree(game.path("ZVpictureManager.lock")));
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
