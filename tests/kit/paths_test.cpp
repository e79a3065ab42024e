#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "support/child_process.h"
#include "support/odd_files.h"
#include "support/tempgame.h"

namespace {

struct ResolveCase {
    const char* asWritten;
    const char* onDisk;
};

class PathResolver : public ::testing::TestWithParam<ResolveCase> {};

// The game names its files the Windows way, in any letter case; the folder on disk has its own spelling.
TEST_P(PathResolver, FindsTheFileOnDisk) {
    TempGame game;
    game.writeFile(GetParam().onDisk, "x");
    EXPECT_EQ(ResolveGamePath(GetParam().asWritten), game.path(GetParam().onDisk));
    EXPECT_TRUE(PlainFileExists(GetParam().asWritten));
    std::string bytes;
    EXPECT_TRUE(ReadWholePlainFile(GetParam().asWritten, bytes));
    EXPECT_EQ(bytes, "x");
}

INSTANTIATE_TEST_SUITE_P(
    GamePaths, PathResolver,
    ::testing::Values(ResolveCase{"SAVEDATA\\Spells.svd", "SAVEDATA/Spells.svd"},
                      ResolveCase{"GameData\\movie\\1-8.mv1", "GAMEDATA/movie/1-8.mv1"},
                      ResolveCase{"GAMEDATA//shader//Ripple.pso", "GAMEDATA/shader/Ripple.pso"},
                      ResolveCase{"GAMEDATA/img/back/spell/back1-1.png",
                                  "GameData/Img/Back/Spell/BACK1-1.PNG"},
                      ResolveCase{"gamedata\\\\font\\\\ipagp.ttf", "GAMEDATA/font/ipagp.ttf"},
                      ResolveCase{"./SAVEDATA/../SAVEDATA/Replay.svd", "SAVEDATA/Replay.svd"}),
    [](const ::testing::TestParamInfo<ResolveCase>& info) { return "case" + std::to_string(info.index); });

TEST(PathResolverMissing, KeepsTheWrittenNameForFilesStillToBeMade) {
    TempGame game;
    game.makeFolder("SaveData");
    // The folder exists in another case; the file does not exist yet and keeps its own spelling.
    EXPECT_EQ(ResolveGamePath("SAVEDATA\\Score.svd"), game.path("SaveData/Score.svd"));
    EXPECT_EQ(ResolveGamePath("NoSuch\\Dir\\x.png"), game.path("NoSuch/Dir/x.png"));
    EXPECT_FALSE(PlainFileExists("SAVEDATA\\Score.svd"));
    std::FILE* f = OpenGameFile("savedata\\score.svd", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(game.exists("SaveData/score.svd"));
    EXPECT_EQ(OpenGameFile("SAVEDATA\\Missing.svd", "rb"), nullptr);
}

TEST(PathResolverMissing, PrefersTheExactSpellingWhenSeveralMatch) {
    TempGame game;
    game.writeFile("data/a.txt", "lower");
    game.writeFile("data/A.txt", "upper");
    std::string s;
    ASSERT_TRUE(ReadWholePlainFile("data/A.txt", s));
    EXPECT_EQ(s, "upper");
    ASSERT_TRUE(ReadWholePlainFile("data/a.txt", s));
    EXPECT_EQ(s, "lower");
}

// The resolver keeps each folder's listing while the folder stays as it was. The folders below are dated
// back after every change (DateFoldersBack) so that the lookups that follow answer from the listings.
TEST(FolderListings, AnswerAsAPlainLookupForEveryKindOfPath) {
    TempGame game;
    game.writeFile("data/a.txt", "lower");
    game.writeFile("data/A.txt", "upper");
    game.writeFile("data/b.TXT", "b");
    game.writeFile("GameData/Img/Back/BACK1-1.PNG", "png");
    game.writeFile("GameData/Img/Back/back1-1.png", "png");
    game.makeFolder("GameData/movie");
    namespace fs = std::filesystem;
    fs::create_symlink(game.path("GameData/Img"), game.path("Linked"));
    fs::create_symlink(game.path("nowhere"), game.path("data/Dangling.txt"));
    game.writeFile("data/Q.txt", "q");
    fs::create_symlink(game.path("nowhere"), game.path("data/q.txt"));
    fs::create_symlink(game.path("data/b.TXT"), game.path("data/Link.txt"));
    const std::vector<std::string> paths = {
        "data/a.txt",
        "data/A.txt",
        "DATA/a.TXT",
        "data\\B.txt",
        "data/c.txt",
        "data/a.txt/x",
        "data/DANGLING.TXT",
        "data/q.txt",
        "data/LINK.TXT",
        "linked/back/back1-1.PNG",
        "GAMEDATA/img/back/Back1-1.png",
        "gamedata/movie/1-8.mv1",
        "NoSuch/Dir/x.png",
        "./data/../DATA/b.txt",
        game.path("DATA/A.TXT"),
    };
    // Just written, the folders are too fresh to be listed: these are the plain lookups.
    std::vector<std::string> plain;
    for (const std::string& p : paths) plain.push_back(ResolveGamePath(p));
    EXPECT_EQ(plain[2], game.path("data/A.txt"));  // the smallest of the spellings that match
    EXPECT_EQ(plain[7], game.path("data/Q.txt"));  // a link to nothing is not found by its own name
    // Inside a GamePathLookups the fresh folders are listed once, for that scope alone.
    {
        const std::uint64_t before = CountFolderListingReads();
        const GamePathLookups lookups;
        for (int round = 0; round < 2; ++round)
            for (std::size_t i = 0; i < paths.size(); ++i)
                EXPECT_EQ(ResolveGamePath(paths[i]), plain[i]) << paths[i];
        EXPECT_GE(CountFolderListingReads() - before, 7u);
        EXPECT_LE(CountFolderListingReads() - before, 16u);
    }
    {
        const std::uint64_t before = CountFolderListingReads();
        for (std::size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(ResolveGamePath(paths[i]), plain[i]);
        EXPECT_EQ(CountFolderListingReads(), before);  // still too fresh to keep
    }
    DateFoldersBack(game.root());
    const std::uint64_t readsBefore = CountFolderListingReads();
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < paths.size(); ++i)
            EXPECT_EQ(ResolveGamePath(paths[i]), plain[i]) << paths[i];
    // Each folder was listed once for all the rounds: the game folder, data, GameData, Img, Back, movie, the
    // linked Img folder, and the folders above the game folder for the absolute path.
    const std::uint64_t reads = CountFolderListingReads() - readsBefore;
    EXPECT_GE(reads, 7u);
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < paths.size(); ++i) ResolveGamePath(paths[i]);
    EXPECT_EQ(CountFolderListingReads() - readsBefore, reads);
}

TEST(FolderListings, SeeFilesMadeRemovedAndRenamedAfterAListing) {
    TempGame game;
    game.writeFile("SaveData/Score.svd", "1");
    DateFoldersBack(game.root());
    EXPECT_EQ(ResolveGamePath("SAVEDATA\\Score.svd"), game.path("SaveData/Score.svd"));
    EXPECT_EQ(ResolveGamePath("SAVEDATA\\Replay.svd"), game.path("SaveData/Replay.svd"));

    // Another program writes a file into the listed folder.
    game.writeFile("SaveData/REPLAY.SVD", "2");
    EXPECT_EQ(ResolveGamePath("SAVEDATA\\Replay.svd"), game.path("SaveData/REPLAY.SVD"));
    EXPECT_TRUE(PlainFileExists("savedata/replay.svd"));

    // The game's own saves, copies, renames and removals.
    DateFoldersBack(game.root());
    EXPECT_FALSE(PlainFileExists("SAVEDATA\\Spells.svd"));
    EXPECT_TRUE(WriteWholePlainFile("SAVEDATA\\Spells.svd", "s", 1));
    EXPECT_TRUE(PlainFileExists("savedata\\SPELLS.svd"));
    DateFoldersBack(game.root());
    EXPECT_NE(CopyPlainFile("SAVEDATA\\Replay.svd", "SAVEDATA\\Copy.svd", 1), 0);
    EXPECT_EQ(ResolveGamePath("savedata/COPY.SVD"), game.path("SaveData/Copy.svd"));
    DateFoldersBack(game.root());
    EXPECT_EQ(RenamePlainFile("SAVEDATA\\Copy.svd", "SAVEDATA\\Moved.svd"), 0);
    EXPECT_FALSE(PlainFileExists("SAVEDATA\\Copy.svd"));
    EXPECT_EQ(ResolveGamePath("SAVEDATA\\copy.svd"), game.path("SaveData/copy.svd"));
    EXPECT_EQ(ResolveGamePath("SAVEDATA\\moved.SVD"), game.path("SaveData/Moved.svd"));
    DateFoldersBack(game.root());
    EXPECT_EQ(DeletePlainFile("savedata\\score.svd"), 0);
    EXPECT_EQ(ResolveGamePath("SAVEDATA\\Score.svd"), game.path("SaveData/Score.svd"));
    EXPECT_FALSE(PlainFileExists("SAVEDATA\\Score.svd"));
    DateFoldersBack(game.root());
    EXPECT_EQ(MakeGameFolder("Replay"), 0);
    EXPECT_EQ(ResolveGamePath("REPLAY/Replay1.rpy"), game.path("Replay/Replay1.rpy"));

    // The listed folder replaced by another of another spelling, and a file turned into a folder.
    DateFoldersBack(game.root());
    std::filesystem::remove_all(game.path("SaveData"));
    game.writeFile("savedata/Score.svd", "new");
    EXPECT_EQ(ResolveGamePath("SAVEDATA\\score.svd"), game.path("savedata/Score.svd"));
    std::string bytes;
    ASSERT_TRUE(ReadWholePlainFile("SAVEDATA\\Score.svd", bytes));
    EXPECT_EQ(bytes, "new");
}

TEST(PlainFiles, CopyDeleteRenameAndWrite) {
    TempGame game;
    game.writeFile("SAVEDATA/Replay.svd", "replay");
    EXPECT_NE(CopyPlainFile("SAVEDATA\\Replay.svd", "SAVEDATA\\Replay01.svd", 1), 0);
    EXPECT_EQ(game.readFile("SAVEDATA/Replay01.svd"), "replay");
    // failIfExists refuses to overwrite, without touching the old file.
    game.writeFile("SAVEDATA/Replay.svd", "newer");
    EXPECT_EQ(CopyPlainFile("SAVEDATA\\Replay.svd", "SAVEDATA\\Replay01.svd", 1), 0);
    EXPECT_EQ(game.readFile("SAVEDATA/Replay01.svd"), "replay");
    EXPECT_NE(CopyPlainFile("SAVEDATA\\Replay.svd", "SAVEDATA\\Replay01.svd", 0), 0);
    EXPECT_EQ(game.readFile("SAVEDATA/Replay01.svd"), "newer");
    EXPECT_EQ(CopyPlainFile("SAVEDATA\\Nothing.svd", "SAVEDATA\\X.svd", 0), 0);
    EXPECT_FALSE(game.exists("SAVEDATA/X.svd"));

    EXPECT_EQ(RenamePlainFile("savedata/replay01.svd", "SAVEDATA/Replay02.svd"), 0);
    EXPECT_EQ(game.readFile("SAVEDATA/Replay02.svd"), "newer");
    EXPECT_EQ(DeletePlainFile("SAVEDATA\\Replay.svd"), 0);
    EXPECT_FALSE(game.exists("SAVEDATA/Replay.svd"));
    EXPECT_NE(DeletePlainFile("SAVEDATA\\Replay.svd"), 0);

    const char data[] = {1, 2, 0, 3};
    EXPECT_TRUE(WriteWholePlainFile("SAVEDATA\\Spells.svd", data, sizeof data));
    EXPECT_EQ(game.readFile("SAVEDATA/Spells.svd"), std::string(data, sizeof data));
    EXPECT_EQ(MakeGameFolder("Replay"), 0);
    EXPECT_EQ(MakeGameFolder("REPLAY"), 0);  // already there under another case
    EXPECT_TRUE(game.exists("Replay"));
}

// Whatever is in a file's place, an open of a game or save file never waits and reads nothing but a regular
// file: a named pipe, a socket, a device, a folder or a link to nothing is refused at once. A file is made
// only where nothing is: never through a link, so nothing appears where a link to nothing points, while a
// link to a regular file, inside or outside the game folder, is followed as before.
TEST(PlainFiles, OnlyRegularFilesAreOpenedAndNothingIsMadeThroughALink) {
    namespace fs = std::filesystem;
    TempGame elsewhere(false);  // made first: the game folder is the last one made
    TempGame game;
    game.makeFolder("SAVEDATA");
    const std::string nowhere = elsewhere.path("made-through-a-link");
    for (OddFile kind :
         {OddFile::NamedPipe, OddFile::LinkToDevice, OddFile::Folder, OddFile::LinkToNothing}) {
        SCOPED_TRACE(oddFileName(kind));
        const std::string path = game.path("SAVEDATA/Odd.svd");
        ASSERT_EQ(makeOddFile(kind, path, nowhere), "");
        const ChildRun r = runInChild([](int out) {
            for (const char* mode : {"rb", "r+b", "wb", "ab", "wbx"}) {
                std::FILE* f = OpenSaveFile("SAVEDATA\\Odd.svd", mode);
                sayToParent(out, std::string(mode) + (f ? " opened" : " refused"));
                if (f) std::fclose(f);
            }
            std::FILE* g = OpenGameFile("SAVEDATA\\Odd.svd", "rb");
            sayToParent(out, std::string("game file") + (g ? " opened" : " refused"));
            if (g) std::fclose(g);
            std::string bytes;
            sayToParent(out, std::string("whole ") +
                                 (ReadWholePlainFile("SAVEDATA\\Odd.svd", bytes) ? "read" : "refused"));
            const PlainFileRead head = ReadPlainFileHead("SAVEDATA\\Odd.svd", 64, bytes);
            sayToParent(out,
                        std::string("head ") + (head == PlainFileRead::Unreadable ? "unreadable" : "other"));
            return 0;
        });
        ASSERT_TRUE(r.ended) << "an open waited or read without end\n" << r.said;
        EXPECT_EQ(r.said,
                  "rb refused\nr+b refused\nwb refused\nab refused\nwbx refused\ngame file refused\n"
                  "whole refused\nhead unreadable\n");
        EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
        std::error_code ec;
        fs::remove(path, ec);
    }
    // Missing: made by the modes that make files, read by none; a missing file is not an unreadable one.
    std::string bytes;
    EXPECT_EQ(ReadPlainFileHead("SAVEDATA\\Made.svd", 64, bytes), PlainFileRead::Missing);
    EXPECT_EQ(OpenSaveFile("SAVEDATA\\Made.svd", "r+b"), nullptr);
    std::FILE* made = OpenSaveFile("SAVEDATA\\Made.svd", "wb");
    ASSERT_NE(made, nullptr);
    std::fputs("made", made);
    std::fclose(made);
    EXPECT_EQ(game.readFile("SAVEDATA/Made.svd"), "made");
    EXPECT_EQ(OpenSaveFile("SAVEDATA\\Made.svd", "wbx"), nullptr);  // exclusive: it exists now

    // A link to a regular file outside the folder is followed: read, and truncated and written by "wb".
    elsewhere.writeFile("kept.svd", "outside");
    fs::create_symlink(elsewhere.path("kept.svd"), game.path("SAVEDATA/Linked.svd"));
    EXPECT_EQ(ReadPlainFileHead("SAVEDATA\\Linked.svd", 3, bytes), PlainFileRead::Read);
    EXPECT_EQ(bytes, "out");
    std::FILE* linked = OpenSaveFile("SAVEDATA\\Linked.svd", "wb");
    ASSERT_NE(linked, nullptr);
    std::fputs("new", linked);
    std::fclose(linked);
    EXPECT_EQ(elsewhere.readFile("kept.svd"), "new");

    // A copy's temporary file is made anew: a link in its place leads the copy nowhere else, and a named
    // pipe there does not hold it.
    game.writeFile("SAVEDATA/Replay.svd", "replay");
    fs::create_symlink(elsewhere.path("kept.svd"), game.path("SAVEDATA/Copy1.rpy.tmp~"));
    ASSERT_EQ(::mkfifo(game.path("SAVEDATA/Copy2.rpy.tmp~").c_str(), 0600), 0);
    const ChildRun copies = runInChild([](int) {
        const bool both = CopyPlainFile("SAVEDATA\\Replay.svd", "SAVEDATA\\Copy1.rpy", 0) != 0 &&
                          CopyPlainFile("SAVEDATA\\Replay.svd", "SAVEDATA\\Copy2.rpy", 0) != 0;
        return both ? 0 : 1;
    });
    ASSERT_TRUE(copies.ended) << "a copy waited on a named pipe";
    EXPECT_EQ(copies.status, 0);
    EXPECT_EQ(game.readFile("SAVEDATA/Copy1.rpy"), "replay");
    EXPECT_EQ(game.readFile("SAVEDATA/Copy2.rpy"), "replay");
    EXPECT_EQ(elsewhere.readFile("kept.svd"), "new");
    EXPECT_FALSE(fs::exists(fs::symlink_status(game.path("SAVEDATA/Copy1.rpy.tmp~"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(game.path("SAVEDATA/Copy2.rpy.tmp~"))));
}

// The files below a folder of the game with their sizes, found as an open finds a file: through a link to a
// file, never through a link to a folder (which could lead anywhere, or round in a loop), and no entry that
// is not a regular file waited on or read.
TEST(PlainFiles, AFoldersFilesAreListedWithoutFollowingALinkToAFolder) {
    TempGame game;
    namespace fs = std::filesystem;
    game.writeFile("GameData/a.png", "12345");
    game.writeFile("GameData/img/b.png", "12");
    game.writeFile("GameData/img/skipped.txt", "not wanted");
    game.writeFile("elsewhere/far.png", "1234");
    game.writeFile("elsewhere/inner/c.png", "1");
    std::error_code ec;
    fs::create_symlink(game.path("elsewhere/far.png"), game.path("GameData/img/linked.png"), ec);
    ASSERT_FALSE(ec) << ec.message();
    fs::create_directory_symlink(game.path("elsewhere"), game.path("GameData/img/away"), ec);
    ASSERT_FALSE(ec) << ec.message();
    fs::create_directory_symlink(game.path("GameData"), game.path("GameData/img/loop"), ec);
    ASSERT_FALSE(ec) << ec.message();
    for (OddFile odd : {OddFile::NamedPipe, OddFile::LinkToDevice, OddFile::LinkToNothing, OddFile::Socket})
        ASSERT_EQ(makeOddFile(odd, game.path("GameData/odd" + std::to_string(static_cast<int>(odd)) + ".png"),
                              game.path("nowhere")),
                  "");
    // Folders nested deeper than the walk goes: 64 levels below the folder are walked, not 65.
    std::string deep = "GameData";
    for (int level = 1; level <= 65; ++level) {
        deep += "/d";
        game.writeFile(deep + "/at" + std::to_string(level) + ".png", "");
    }

    std::vector<PlainFolderFile> files =
        ListPlainFolderFiles("GAMEDATA", [](std::string_view name) { return name.ends_with(".png"); });
    std::sort(files.begin(), files.end(),
              [](const PlainFolderFile& a, const PlainFolderFile& b) { return a.path < b.path; });
    std::vector<std::string> listed;
    for (const PlainFolderFile& f : files) listed.push_back(f.path + " " + std::to_string(f.size));
    std::vector<std::string> expected = {"a.png 5", "img/b.png 2", "img/linked.png 4"};
    std::string path;
    for (int level = 1; level <= 64; ++level) {
        path += "d/";
        expected.push_back(path + "at" + std::to_string(level) + ".png 0");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(ListPlainFolderFiles("NOFOLDER", [](std::string_view) { return true; }).empty());
    EXPECT_TRUE(ListPlainFolderFiles("GameData/a.png", [](std::string_view) { return true; }).empty());
}

TEST(FileSource, ReadsAssetsThroughTheInstalledTable) {
    TempGame game;
    game.writeFile("GAMEDATA/shader/Ripple.pso", "abc");
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadAssetFile("GameData\\Shader\\ripple.PSO", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");
    EXPECT_FALSE(ReadAssetFile("GAMEDATA/shader/None.pso", bytes));

    // A program table replaces the plain one for every asset load.
    static int opens = 0;
    static StreamFunctionTable fake = PlainStreamFunctions();
    fake.open = [](const char* path, int c, int a) -> KitStream {
        ++opens;
        return PlainStreamFunctions().open(path, c, a);
    };
    InstallStreamFunctions(&fake);
    EXPECT_TRUE(ReadAssetFile("GAMEDATA/shader/Ripple.pso", bytes));
    EXPECT_EQ(opens, 1);
    InstallStreamFunctions(nullptr);
    EXPECT_TRUE(ReadAssetFile("GAMEDATA/shader/Ripple.pso", bytes));
    EXPECT_EQ(opens, 1);

    // The archive layer's table is used only while archive access is on.
    InstallArchiveStreamFunctions(&fake);
    EXPECT_TRUE(ReadAssetFile("GAMEDATA/shader/Ripple.pso", bytes));
    EXPECT_EQ(opens, 2);
    EnableArchiveAccess(0);
    EXPECT_TRUE(ReadAssetFile("GAMEDATA/shader/Ripple.pso", bytes));
    EXPECT_EQ(opens, 2);
    EnableArchiveAccess(1);
    InstallArchiveStreamFunctions(nullptr);
}

TEST(FileSearch, MatchesWildcardsIgnoringCase) {
    TempGame game;
    game.writeFile("Replay/Replay01.svd", "1");
    game.writeFile("Replay/replay02.SVD", "22");
    game.writeFile("Replay/notes.txt", "3");
    KitFileInfo info;
    std::int64_t s = StartFileSearch("REPLAY\\replay*.svd", &info);
    ASSERT_NE(s, -1);
    std::vector<std::string> names{info.name};
    while (ContinueFileSearch(s, &info) == 0) names.push_back(info.name);
    EXPECT_EQ(CloseFileSearch(s), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"Replay01.svd", "replay02.SVD"}));
    EXPECT_EQ(info.size, 2u);
    EXPECT_EQ(StartFileSearch("Replay/*.bin", &info), -1);
}

TEST(FullPath, ResolvesDotsAndSeparators) {
    EXPECT_EQ(ResolveFullPath("a\\b\\..\\c//d/./e.png", "/game"), "/game/a/c/d/e.png");
    EXPECT_EQ(ResolveFullPath("/x/../../y", "/game"), "/y");
}

}  // namespace
