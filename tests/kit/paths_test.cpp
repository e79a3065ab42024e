#include <gtest/gtest.h>

#include <cstdio>

#include "kit/kit.h"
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
