// A GAMEDATA.dat that is not a file the game can read (a named pipe, a link to a device, a folder, a link to
// nothing) is named as such, with the kinds, as a Config.cfg in that state is: it is not "no game data", and
// beside the GAMEDATA folder it is not a list of pictures missing from a folder that never held them. What
// that folder does not give either is counted after the archive, in the same message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame/asset_manifest.h"
#include "frame/box_texts.h"
#include "frame/game_manager.h"
#include "frame/program_hooks.h"
#include "frame/startup.h"
#include "frame_fixture.h"
#include "support/child_process.h"
#include "support/odd_files.h"
#include "support/standin_folder.h"

namespace {
namespace fs = std::filesystem;

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++n;
    return n;
}

}  // namespace

TEST(GameArchive, OneThatIsNotAFileIsNamedWithTheKindsOfWhatCannotBeRead) {
    const std::string data = StandInFolder::sharedData();
    // The GAMEDATA folder beside it: none, the fonts and text tables a copy of the game keeps as plain files
    // beside its archive, or the whole of the data.
    enum class Beside { Nothing, LooseFiles, WholeData };
    const char* const besideText[] = {"alone", "beside the fonts and text tables", "beside the whole data"};
    struct Case {
        OddFile kind;
        Beside beside;
    };
    std::vector<Case> cases;
    for (OddFile kind : {OddFile::NamedPipe, OddFile::LinkToDevice, OddFile::Folder, OddFile::LinkToNothing})
        for (Beside beside : {Beside::Nothing, Beside::LooseFiles, Beside::WholeData})
            cases.push_back({kind, beside});
    for (const Case& c : cases) {
        const bool folderThere = c.beside != Beside::Nothing;
        SCOPED_TRACE(std::string(oddFileName(c.kind)) + " " + besideText[static_cast<int>(c.beside)]);
        resetFrameGlobals();
        TempGame folder;  // a fresh folder and backend per case
        HeadlessBackend& kit = folder.headless();
        kit.setRecording(true);
        folder.writeFile("Config.cfg", "1\n1\n1\n0\n");
        std::error_code ec;
        if (c.beside == Beside::WholeData)
            fs::create_directory_symlink(fs::path(data) / "GAMEDATA", folder.path("GAMEDATA"), ec);
        ASSERT_FALSE(ec) << ec.message();
        if (c.beside == Beside::LooseFiles) {
            ASSERT_EQ(StandInFolder::linkLooseFiles(folder.root()), "");
        }
        const std::string archive = folder.path("GAMEDATA.dat");
        ASSERT_EQ(makeOddFile(c.kind, archive), "");
        const fs::file_type was = fs::symlink_status(archive, ec).type();

        // The whole program in a child, which a start-up that waits on the pipe cannot hold: the windowed
        // answer, a few front-end frames and the quit. It reports its boxes and what the boot failed to load.
        const ChildRun r = runInChild(
            [&](int out) {
                kit.queueMessageBoxAnswer(KitAnswerNo);
                programHooks.frontEndUpdate = [] {
                    if (gameManager.fpsIndex == 10) gameManager.quit = true;
                };
                const int status = runGame();
                for (const std::string& box : kit.recordOf({"ShowMessageBox"}))
                    sayToParent(out, "box " + box);
                sayToParent(out, "failed to load " + std::to_string(failedManifestFiles().size()));
                return status;
            },
            60, 0);
        ASSERT_TRUE(r.ended) << "the start did not end by itself within its time\n" << r.said;
        // Without the folder start-up stops before its question; beside it the game runs on from the folder
        // after one message from the boot, which names the archive rather than the pictures it should have
        // held, and then counts what the folder did not give either. What the folder holds loads from it.
        EXPECT_EQ(r.status, folderThere ? ExitNormal : ExitStartupFailed) << r.said;
        EXPECT_EQ(countOf(r.said, "box ShowMessageBox("), folderThere ? 2 : 1) << r.said;
        EXPECT_EQ(countOf(r.said, kFullScreenQuestion), folderThere ? 1 : 0) << r.said;
        if (c.beside == Beside::WholeData) {
            EXPECT_NE(r.said.find("failed to load 0\n"), std::string::npos) << r.said;
        }
        const std::vector<std::string> said = {
            "GAMEDATA.dat を読み込めません",
            "GAMEDATA.dat cannot be read: GAMEDATA.dat in\n" + folder.root() +
                "\nis not a file the game can read",
            "(a folder, a named pipe, a device, a link to nothing, or a file it may not read)",
            folderThere ? "The game goes on with what it can load from the GAMEDATA folder."
                        : "There is no GAMEDATA folder to read instead",
        };
        std::size_t at = 0;
        for (const std::string& part : said) {
            at = r.said.find(part, at);
            if (at == std::string::npos) {
                ADD_FAILURE() << part << " in\n" << r.said;
                break;
            }
        }
        const bool lacking =
            r.said.find("be loaded from the GAMEDATA folder: missing or damaged.") != std::string::npos;
        EXPECT_EQ(lacking, c.beside == Beside::LooseFiles) << r.said;
        EXPECT_EQ(r.said.find("No game data"), std::string::npos) << r.said;
        EXPECT_EQ(r.said.find("cannot be loaded"), std::string::npos) << r.said;
        // The player's GAMEDATA.dat is left as it was.
        EXPECT_EQ(fs::symlink_status(archive, ec).type(), was);
    }
    resetFrameGlobals();
}
