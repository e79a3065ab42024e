// A file of the game's data larger than its kind can be (a sparse file, or an archive entry whose bytes lie
// in a hole of the archive, which costs no disk) is damaged data: the headless game's boot names it in its
// damaged-data message within seconds, reading nothing of it, and the replay tool refuses the folder with
// that message, where a talk table of gigabytes once filled the memory in the middle of a play, a picture of
// gigabytes loaded from its head alone, and music, a movie, a model or a shader past its limit failed to open
// in the play without a word (a movie's changing the play's hash), as did a picture the game opens outside
// the manifest (the transition's doors, the gallery's pictures).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/background.h"
#include "core/stagetype.h"
#include "core/talkscripts.h"
#include "frame/asset_manifest.h"
#include "frame/asset_tables.h"
#include "frame/csv_tables.h"
#include "frame/data_files.h"
#include "frame/game_manager.h"
#include "kit/data_limits.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "kitdata/file_layer.h"
#include "play/game.h"
#include "play/headless_program.h"
#include "play/program_globals.h"
#include "support/child_process.h"
#include "support/replay_tool.h"
#include "support/sparse_archive.h"
#include "support/standin_folder.h"
#include "support/tempgame.h"

namespace {
namespace fs = std::filesystem;

bool sameName(std::string a, std::string b) {
    auto lower = [](std::string& s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    lower(a);
    lower(b);
    return a == b;
}

// The folders and the file of a path as the game names it ("/" or "\\" between them, doubled or not).
std::vector<std::string> partsOf(const std::string& named) {
    std::vector<std::string> parts;
    for (std::size_t at = 0, end; at < named.size(); at = end + 1) {
        end = std::min(named.find_first_of("/\\", at), named.size());
        if (end > at) parts.push_back(named.substr(at, end - at));
    }
    return parts;
}

// Where a file of the data is: in the shared stand-in data and in a game folder.
struct DataFile {
    fs::path data;
    fs::path here;
};

// Fills `folder` with links to the stand-in data's entries, but for the file the game names `named` (any
// letter case, "/" or "\\" between its parts): the folders on its way are folders of links, and the file
// itself is left out. "" when it is done.
std::string linkDataBut(const std::string& folder, const std::string& named, DataFile& file) {
    const std::vector<std::string> parts = partsOf(named);
    std::error_code ec;
    file = {StandInFolder::sharedData(), folder};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        fs::path next;
        for (const fs::directory_entry& e : fs::directory_iterator(file.data, ec)) {
            if (sameName(e.path().filename().string(), parts[i])) {
                next = e.path().filename();
                continue;
            }
            fs::create_symlink(e.path(), file.here / e.path().filename(), ec);
            if (ec) return "cannot link " + e.path().string() + ": " + ec.message();
        }
        if (next.empty()) return "no " + parts[i] + " in " + file.data.string();
        file.data /= next;
        file.here /= next;
        if (i + 1 < parts.size() && !fs::create_directory(file.here, ec))
            return "cannot make " + file.here.string() + ": " + ec.message();
    }
    return "";
}

// The path inside the archive that stands for the data folder of a file the game names.
std::string insideArchive(const std::string& named) {
    const std::vector<std::string> parts = partsOf(named);
    std::string inside = parts[1];
    for (std::size_t i = 2; i < parts.size(); ++i) inside += "/" + parts[i];
    return inside;
}

}  // namespace

TEST(OversizedData, TheBootNamesAFilePastItsKindsLimitAndTheToolRefusesItsFolder) {
    StandInFolder replays;
    ASSERT_TRUE(replays.ready()) << replays.error();
    replays.writeFile("Replay/Case.rpy", replayFile(1, {0, 4, 1}));
    struct Case {
        std::string named;  // as the game names it
        std::uint64_t size;
        bool inArchive = false;  // an entry of GAMEDATA.dat, the folder's own file gone
        // An entry of GAMEDATA.dat past its kind's limit too, which the folder's own file stands in for: the
        // game opens that file, so the entry is not named.
        std::string standsIn = {};
    };
    std::vector<Case> cases = {
        {"GAMEDATA\\texts\\Talks\\Talk1-1.csv", std::uint64_t{3} << 30},
        // A picture's head (all the headless backend reads of it) is the stand-in's own.
        {"GAMEDATA/img/system/title/titlelogo.png", std::uint64_t{1} << 30},
    };
    // One byte past the limits of their kinds.
    for (const char* named :
         {kTitleMusicPath, "GameData/movie/stage01.wmv", kWineGlassModelPath, kRippleShaderPath})
        for (bool inArchive : {false, true})
            cases.push_back({named, GameDataSizeLimit(named) + 1, inArchive});
    // Pictures the game opens by names of its own or of its data, outside the manifest and the lists: the
    // transition's door, and a picture the gallery's table names.
    constexpr const char* kDoor = "GAMEDATA/img/back/title/doorL.png";
    constexpr const char* kGalleryPicture = "GAMEDATA/img/gallery/gallery1-1.png";
    for (const char* named : {kDoor, kGalleryPicture})
        for (bool inArchive : {false, true})
            cases.push_back({named, GameDataSizeLimit(named) + 1, inArchive});
    cases.push_back({kGalleryPicture, GameDataSizeLimit(kGalleryPicture) + 1, true, kDoor});
    cases.push_back({kGalleryPicture, GameDataSizeLimit(kGalleryPicture) + 1, false, kWineGlassModelPath});
    for (const Case& c : cases) {
        SCOPED_TRACE(
            c.named + (c.inArchive ? " in the archive" : " in the folder") +
            (c.standsIn.empty() ? "" : ", the folder's " + c.standsIn + " standing in for its entry"));
        TempGame folder(false);
        DataFile file;
        ASSERT_EQ(linkDataBut(folder.root(), c.named, file), "");
        std::vector<SparseEntry> packed;
        if (!c.standsIn.empty())
            packed.push_back({insideArchive(c.standsIn), GameDataSizeLimit(c.standsIn) + 1});
        if (c.inArchive) {
            packed.push_back({insideArchive(c.named), c.size});
        } else {
            // The data's own file, made longer by a hole after its end.
            std::error_code ec;
            fs::copy_file(file.data, file.here, ec);
            ASSERT_FALSE(ec) << ec.message();
            ASSERT_EQ(::truncate(file.here.c_str(), static_cast<off_t>(c.size)), 0);
        }
        if (!packed.empty()) {
            ASSERT_EQ(writeSparseArchive(folder.path("GAMEDATA.dat"), packed), "");
        }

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
        EXPECT_NE(boot.said.find("first failed: " + c.named + "\nthe damaged-data message\n"),
                  std::string::npos)
            << boot.said;
        // One file, said as one.
        EXPECT_NE(
            boot.said.find(c.named + " cannot be loaded: missing or damaged.\nThe game goes on without it."),
            std::string::npos)
            << boot.said;

        // The tool, under the same limits.
        const ReplayToolRun r =
            runReplayToolAfter("ulimit -v 1048576; timeout 60", "--folder " + quoted(folder.root()) + " " +
                                                                    quoted(replays.path("Replay/Case.rpy")));
        EXPECT_EQ(r.exitCode, 6) << r.out;  // 124: still running when timeout stopped it
        EXPECT_NE(r.out.find("the game's data is damaged or incomplete"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.named + " cannot be loaded"), std::string::npos) << r.out;
    }
}

// The boot names every other file of the data of a kind the game reads that is past its kind's limit, from
// the folder and from the archive's index, as a read of its kind would find it, each once under any spelling
// and in the order of the paths; nothing else is named.
TEST(OversizedData, TheBootWalksTheDataForEveryOtherFileOfAKindItReads) {
    TempGame game;
    auto past = [](const std::string& path) { return GameDataSizeLimit(path) + 1; };
    // Files of no length that end past the size given, costing no disk.
    auto sparse = [&](const std::string& rel, std::uint64_t size) {
        game.writeFile(rel, std::string());
        return ::truncate(game.path(rel).c_str(), static_cast<off_t>(size)) == 0;
    };
    const std::vector<std::pair<std::string, std::uint64_t>> loose = {
        {"GAMEDATA/img/gallery/gallery2-1.png", past(".png")},
        {"GAMEDATA/img/back/title/doorR.png", kPictureSizeLimit},  // at its limit
        {"GAMEDATA/se/huge.WAV", past(".wav")},                    // its kind in any letter case
        {"GAMEDATA/texts/extra.csv", past(".csv")},
        // A picture of the manifest, which the manifest names as it spells it.
        {"GAMEDATA/img/player/char/TAVI01.png", past(".png")},
        // No kind the game reads: a font, which is never read whole, and a text.
        {"GAMEDATA/font/big.ttf", std::uint64_t{3} << 30},
        {"GAMEDATA/readme.txt", std::uint64_t{3} << 30},
        // Standing in for the archive's entry.
        {"GAMEDATA/img/back/title/doorL.png", 100},
        // Outside the data: reached by links, one to a folder, which the walk does not follow, and one to a
        // file, which the game opens as it would any.
        {"elsewhere/big.png", past(".png")},
        {"elsewhere/far.png", past(".png")},
    };
    for (const auto& [rel, size] : loose) ASSERT_TRUE(sparse(rel, size)) << rel;
    std::error_code ec;
    fs::create_directory_symlink(game.path("elsewhere"), game.path("GAMEDATA/outside"), ec);
    ASSERT_FALSE(ec) << ec.message();
    fs::create_symlink(game.path("elsewhere/far.png"), game.path("GAMEDATA/img/linked.png"), ec);
    ASSERT_FALSE(ec) << ec.message();
    ASSERT_EQ(writeSparseArchive(game.path("GAMEDATA.dat"),
                                 {
                                     {"img/gallery/gallery3-1.png", past(".png")},
                                     {"img/back/title/doorL.png", past(".png")},
                                     // Text tables are read as plain files, never from the archive.
                                     {"texts/packed.csv", past(".csv")},
                                     // On the music list, which names it as it spells it.
                                     {"music/Stage01.ogg", past(".ogg")},
                                 }),
              "");

    // The manifest's pictures and sounds are missing here but for tavi01.png, past its limit: what the boot
    // names besides the missing ones.
    std::set<std::string> manifest;
    for (const std::string& p : manifestImagePaths()) manifest.insert(p);
    for (const SoundEntry& s : kManifestSounds) manifest.insert(s.path);
    const ChildRun boot = runInChild([&](int out) {
        resetProgramGlobals();
        kitdata::InstallPackedDataAccess();
        EnableArchiveAccess(1);
        ChooseArchiveExtension("dat");
        gameManager.loadAssets();
        for (const std::string& named : failedManifestFiles())
            if (!manifest.count(named) || sameName(named, "GAMEDATA/img/player/char/tavi01.png"))
                sayToParent(out, named);
        return 0;
    });
    ASSERT_TRUE(boot.ended) << boot.said;
    EXPECT_EQ(boot.said,
              "GAMEDATA/img/player/char/tavi01.png\n"
              "GameData/music/Stage01.ogg\n"
              "GAMEDATA/img/gallery/gallery2-1.png\n"
              "GAMEDATA/img/gallery/gallery3-1.png\n"
              "GAMEDATA/img/linked.png\n"
              "GAMEDATA/se/huge.WAV\n"
              "GAMEDATA/texts/extra.csv\n");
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

// The boot checks the sizes of the very music and movies the stage types open: every theme and background
// movie of a stage type is on the lists, and every file on them is opened by a stage type or by the code that
// names it from the lists (the front end, the pause menu, practice, the talks, the staff roll, the music
// room, the last area's own background).
TEST(OversizedData, TheBootChecksEveryMusicFileAndMovieTheStageTypesOpen) {
    joinGame();
    std::set<std::string> music = {kTitleMusicPath, kEndingMusicPath, kStaffRollMusicPath,
                                   kBoss05LayerMusicPath, kBoss14LayerMusicPath};
    std::set<std::string> movies = {kStage16MoviePath};
    for (int type = 1; type <= kStageTypeCount; ++type) {
        const StageTraits& t = stageTypeDesc(type).traits;
        for (const char* path : {t.music.stageTheme.path, t.music.bossTheme.path, t.music.bossThemeLayer})
            if (path) music.insert(path);
        if (t.backdrop && t.backdrop->form == BackdropForm::Movie) movies.insert(t.backdrop->path);
    }
    EXPECT_EQ(music, std::set<std::string>(std::begin(kMusicPaths), std::end(kMusicPaths)));
    EXPECT_EQ(movies, std::set<std::string>(std::begin(kMoviePaths), std::end(kMoviePaths)));
}
