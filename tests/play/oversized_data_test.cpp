// A file of the game's data far larger than its kind can be (a sparse file, which costs no disk) is damaged
// data: the headless game's boot names it in its damaged-data message within seconds, reading nothing of it,
// and the replay tool refuses the folder with that message, where a talk table of gigabytes once filled the
// memory in the middle of a play and a picture of gigabytes loaded from its head alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>

#include "core/stagetype.h"
#include "core/talkscripts.h"
#include "frame/asset_manifest.h"
#include "frame/csv_tables.h"
#include "kit/headless.h"
#include "play/game.h"
#include "play/headless_program.h"
#include "support/child_process.h"
#include "support/replay_tool.h"
#include "support/standin_folder.h"
#include "support/tempgame.h"

namespace {
namespace fs = std::filesystem;

// Fills `folder` with links to the stand-in data's entries, but for the file at `rel` (a path under the
// data folder, as spelled on the disk): that one is a copy of the data's own file made `size` bytes long by
// a hole after its end, and the folders on its way are folders of links. "" when it is done.
std::string linkDataReplacing(const std::string& folder, const std::string& rel, std::uint64_t size) {
    const fs::path data = StandInFolder::sharedData();
    std::error_code ec;
    const fs::path parts(rel);
    fs::path from = data, to = folder;
    for (auto part = parts.begin(); part != parts.end(); ++part) {
        for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
            if (e.path().filename() != *part) fs::create_symlink(e.path(), to / e.path().filename(), ec);
            if (ec) return "cannot link " + e.path().string() + ": " + ec.message();
        }
        from /= *part;
        to /= *part;
        if (std::next(part) != parts.end()) fs::create_directory(to, ec);
        if (ec) return "cannot make " + to.string() + ": " + ec.message();
    }
    fs::copy_file(from, to, ec);
    if (ec || ::truncate(to.c_str(), static_cast<off_t>(size)) != 0) return "cannot make " + to.string();
    return "";
}

}  // namespace

TEST(OversizedData, TheBootNamesATalkTableOrAPictureOfGigabytesAndTheToolRefusesItsFolder) {
    StandInFolder replays;
    ASSERT_TRUE(replays.ready()) << replays.error();
    replays.writeFile("Replay/Case.rpy", replayFile(1, {0, 4, 1}));
    struct Case {
        const char* rel;    // the file on the disk
        const char* named;  // as the game names it
        std::uint64_t size;
    };
    const Case cases[] = {
        {"GAMEDATA/texts/Talks/Talk1-1.csv", "GAMEDATA\\texts\\Talks\\Talk1-1.csv", std::uint64_t{3} << 30},
        // A picture's head (all the headless backend reads of it) is the stand-in's own.
        {"GAMEDATA/img/system/title/titlelogo.png", "GAMEDATA/img/system/title/titlelogo.png",
         std::uint64_t{1} << 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rel);
        TempGame folder(false);
        ASSERT_EQ(linkDataReplacing(folder.root(), c.rel, c.size), "");

        // The boot of the headless game, in a child kept to 1 GiB of address space and a minute.
        const ChildRun boot = runInChild(
            [&](int out) {
                HeadlessProgram program(folder.root());
                if (!failedManifestFiles().empty())
                    sayToParent(out, "first failed: " + failedManifestFiles()[0]);
                const std::vector<std::string>& said = program.kit().messages();
                const bool damaged = said.size() == 1 && said[0] == damagedGameDataMessage();
                sayToParent(out, damaged ? "the damaged-data message" : "other messages");
                for (const std::string& m : said) sayToParent(out, m);
                return program.started() ? 0 : 1;
            },
            60, 1ull << 30);
        ASSERT_TRUE(boot.ended) << "the boot did not end\n" << boot.said;
        EXPECT_EQ(boot.status, 0) << boot.said;
        EXPECT_NE(boot.said.find("first failed: " + std::string(c.named) + "\nthe damaged-data message\n"),
                  std::string::npos)
            << boot.said;
        EXPECT_NE(boot.said.find(std::string(c.named) + " cannot be loaded"), std::string::npos) << boot.said;

        // The tool, under the same limits.
        const ReplayToolRun r =
            runReplayToolAfter("ulimit -v 1048576; timeout 60", "--folder " + quoted(folder.root()) + " " +
                                                                    quoted(replays.path("Replay/Case.rpy")));
        EXPECT_EQ(r.exitCode, 6) << r.out;  // 124: still running when timeout stopped it
        EXPECT_NE(r.out.find("the game's data is damaged or incomplete"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(std::string(c.named) + " cannot be loaded"), std::string::npos) << r.out;
    }
}

// The boot checks the sizes of the very tables the talks read: every table a stage type's talks read is on
// the list, and every talk table on it is read by some stage type.
TEST(OversizedData, TheBootChecksEveryTalkTableTheStageTypesRead) {
    joinGame();
    const std::set<std::string> checked(std::begin(kTextTablePaths), std::end(kTextTablePaths));
    std::set<std::string> read = {kMusicTablePath, kGalleryTablePath};
    for (int type = 1; type <= kStageTypeCount; ++type)
        for (const TalkEntry& e : stageTypeDesc(type).traits.talks) read.insert(e.file);
    EXPECT_EQ(read, checked);
}
