// A file of the game's data larger than its kind can be (a sparse file, or an archive entry whose bytes lie
// in a hole of the archive, which costs no disk) is damaged data: the headless game's boot names it in its
// damaged-data message within seconds, reading nothing of it, and the replay tool refuses the folder with
// that message, where a talk table of gigabytes once filled the memory in the middle of a play, a picture of
// gigabytes loaded from its head alone, and music, a movie, a model or a shader past its limit failed to open
// in the play without a word (a movie's changing the play's hash), as did a picture the game opens outside
// the manifest (the transition's doors, the gallery's pictures). Each file is named as it lies in the data,
// and several are each named, in the box as far as it holds them and on the terminal and by the tool every
// one, where once only the first was, under the game's own spelling.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/background.h"
#include "core/stagetype.h"
#include "core/talkscripts.h"
#include "frame/asset_manifest.h"
#include "frame/asset_tables.h"
#include "frame/box_texts.h"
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
#include "support/text_columns.h"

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

// Fills `folder` with links to the stand-in data's entries, but for the files the game names `named` (any
// letter case, "/" or "\\" between their parts): the folders on their way are folders of links, and the files
// themselves are left out. Each one's path in the folder, as the data spells it (as the game spells one the
// data does not have), goes into `spelt`. "" when it is done.
std::string linkDataBut(const std::string& folder, const std::vector<std::string>& named,
                        std::vector<std::string>& spelt) {
    std::vector<std::vector<std::string>> parts;
    for (const std::string& n : named) parts.push_back(partsOf(n));
    spelt.assign(named.size(), "");
    // One folder of the data, `depth` parts down, with the files whose paths lead through it.
    std::function<std::string(const fs::path&, const fs::path&, std::size_t, const std::vector<std::size_t>&)>
        fill = [&](const fs::path& data, const fs::path& here, std::size_t depth,
                   const std::vector<std::size_t>& through) -> std::string {
        std::error_code ec;
        std::set<std::size_t> found;
        for (const fs::directory_entry& e : fs::directory_iterator(data, ec)) {
            const std::string name = e.path().filename().string();
            std::vector<std::size_t> below;
            bool leftOut = false;
            for (const std::size_t i : through) {
                if (!sameName(name, parts[i][depth])) continue;
                found.insert(i);
                if (depth + 1 == parts[i].size()) {
                    spelt[i] = (here / name).string().substr(folder.size() + 1);
                    leftOut = true;
                } else {
                    below.push_back(i);
                }
            }
            if (leftOut) continue;
            if (below.empty()) {
                fs::create_symlink(e.path(), here / name, ec);
                if (ec) return "cannot link " + e.path().string() + ": " + ec.message();
                continue;
            }
            if (!fs::create_directory(here / name, ec)) return "cannot make " + name + ": " + ec.message();
            if (std::string why = fill(e.path(), here / name, depth + 1, below); !why.empty()) return why;
        }
        // A file the data does not have is made in the folder of links.
        for (const std::size_t i : through) {
            if (found.count(i)) continue;
            if (depth + 1 != parts[i].size()) return "no " + parts[i][depth] + " in " + data.string();
            spelt[i] = (here / parts[i][depth]).string().substr(folder.size() + 1);
        }
        return "";
    };
    std::vector<std::size_t> all(named.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    return fill(StandInFolder::sharedData(), folder, 0, all);
}

// The path inside the archive that stands for the data folder of a file the game names.
std::string insideArchive(const std::string& named) {
    const std::vector<std::string> parts = partsOf(named);
    std::string inside = parts[1];
    for (std::size_t i = 2; i < parts.size(); ++i) inside += "/" + parts[i];
    return inside;
}

// The text between the lines "<<what" and ">>what" of what a child said.
std::string sectionOf(const std::string& said, const std::string& what) {
    const std::size_t begin = said.find("<<" + what + "\n");
    const std::size_t end = said.find("\n>>" + what + "\n");
    if (begin == std::string::npos || end == std::string::npos || end < begin) return "";
    return said.substr(begin + what.size() + 3, end - begin - what.size() - 3);
}

bool hasLine(const std::string& text, const std::string& line) {
    const std::vector<std::string> lines = linesOf(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(OversizedData, TheBootNamesAFilePastItsKindsLimitAndTheToolRefusesItsFolder) {
    StandInFolder replays;
    ASSERT_TRUE(replays.ready()) << replays.error();
    replays.writeFile("Replay/Case.rpy", replayFile(1, {0, 4, 1}));
    struct File {
        std::string named;            // as the game names it
        std::uint64_t size = 0;       // 0: one byte past its kind's limit
        std::string onTerminal = {};  // as the terminal's copy names it, where not as it lies in the data
    };
    struct Case {
        std::vector<File> files;
        bool inArchive = false;  // entries of GAMEDATA.dat, the folder's own files gone
        // An entry of GAMEDATA.dat past its kind's limit too, which the folder's own file stands in for: the
        // game opens that file, so the entry is not named.
        std::string standsIn = {};
    };
    std::vector<Case> cases = {
        {{{"GAMEDATA\\texts\\Talks\\Talk1-1.csv", std::uint64_t{3} << 30}}},
        // A picture's head (all the headless backend reads of it) is the stand-in's own.
        {{{"GAMEDATA/img/system/title/titlelogo.png", std::uint64_t{1} << 30}}},
    };
    for (const char* named :
         {kTitleMusicPath, "GameData/movie/stage01.wmv", kWineGlassModelPath, kRippleShaderPath})
        for (bool inArchive : {false, true}) cases.push_back({{{named}}, inArchive});
    // Pictures the game opens by names of its own or of its data, outside the manifest: the transition's
    // door, and a picture the gallery's table names.
    constexpr const char* kDoor = "GAMEDATA/img/back/title/doorL.png";
    constexpr const char* kGalleryPicture = "GAMEDATA/img/gallery/gallery1-1.png";
    for (const char* named : {kDoor, kGalleryPicture})
        for (bool inArchive : {false, true}) cases.push_back({{{named}}, inArchive});
    cases.push_back({{{kGalleryPicture}}, true, kDoor});
    cases.push_back({{{kGalleryPicture}}, false, kWineGlassModelPath});
    // Five at once, every one named where once only the first was.
    const std::vector<File> five = {{"GAMEDATA/img/system/title/titlelogo.png"},
                                    {kTitleMusicPath},
                                    {"GameData/movie/stage01.wmv"},
                                    {kWineGlassModelPath},
                                    {kRippleShaderPath}};
    for (bool inArchive : {false, true}) cases.push_back({five, inArchive});
    // And a picture whose name is not UTF-8 (Latin-1 "été.png"), which the box escapes and the terminal gets
    // as it is; and one whose name holds a lone C1 byte, CSI to an 8-bit terminal, which both escape.
    std::vector<File> six = five;
    six.push_back({"GAMEDATA/img/\xE9t\xE9.png"});
    cases.push_back({six});
    six.back() = {
        "GAMEDATA/img/c1\x9B"
        "2J.png",
        0, "GAMEDATA/img/c1\\x9B2J.png"};
    cases.push_back({six});

    for (const Case& c : cases) {
        std::string what;
        std::vector<std::string> named;
        for (const File& f : c.files) {
            what += (what.empty() ? "" : ", ") + f.named;
            named.push_back(f.named);
        }
        SCOPED_TRACE(
            what + (c.inArchive ? " in the archive" : " in the folder") +
            (c.standsIn.empty() ? "" : ", the folder's " + c.standsIn + " standing in for its entry"));
        TempGame folder(false);
        std::vector<std::string> spelt;
        ASSERT_EQ(linkDataBut(folder.root(), named, spelt), "");
        std::vector<SparseEntry> packed;
        if (!c.standsIn.empty())
            packed.push_back({insideArchive(c.standsIn), GameDataSizeLimit(c.standsIn) + 1});
        // Each file as it lies in the data: the folder's own as the disk spells it, an entry as the archive
        // stores it (here as the game writes it, under the archive's name).
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            const std::uint64_t size = c.files[i].size ? c.files[i].size : GameDataSizeLimit(named[i]) + 1;
            if (c.inArchive) {
                packed.push_back({insideArchive(named[i]), size});
                expected.push_back("GAMEDATA/" + insideArchive(named[i]));
                continue;
            }
            // The data's own file, made longer by a hole after its end (a file of its own where the data has
            // none).
            const std::string here = folder.path(spelt[i]);
            std::error_code ec;
            if (fs::exists(StandInFolder::sharedData() + "/" + spelt[i]))
                fs::copy_file(StandInFolder::sharedData() + "/" + spelt[i], here, ec);
            else
                folder.writeFile(spelt[i], std::string());
            ASSERT_FALSE(ec) << ec.message();
            ASSERT_EQ(::truncate(here.c_str(), static_cast<off_t>(size)), 0);
            expected.push_back(spelt[i]);
        }
        if (!packed.empty()) {
            ASSERT_EQ(writeSparseArchive(folder.path("GAMEDATA.dat"), packed), "");
        }

        // The boot of the headless game, in a child kept to 1 GiB of address space and a minute.
        const ChildRun boot = runInChild(
            [&](int out) {
                HeadlessProgram program(folder.root());
                for (const std::string& file : failedManifestFiles()) sayToParent(out, "failed: " + file);
                const std::vector<std::string>& said = program.kit().messages();
                const bool damaged = said.size() == 1 && said[0] == damagedGameDataMessage();
                sayToParent(out, damaged ? "the damaged-data message" : "other messages");
                for (const std::string& m : said) sayToParent(out, "<<box\n" + m + "\n>>box");
                for (const std::string& m : program.kit().terminalMessages())
                    sayToParent(out, "<<terminal\n" + m + "\n>>terminal");
                return program.started() ? 0 : 1;
            },
            60, 1ull << 30);
        ASSERT_TRUE(boot.ended) << "the boot did not end\n" << boot.said;
        EXPECT_EQ(boot.status, 0) << boot.said;
        EXPECT_NE(boot.said.find("the damaged-data message\n"), std::string::npos) << boot.said;
        // Each file once, as it lies in the data.
        std::multiset<std::string> failed;
        for (const std::string& line : linesOf(boot.said))
            if (line.rfind("failed: ", 0) == 0) failed.insert(line.substr(8));
        EXPECT_EQ(failed, std::multiset<std::string>(expected.begin(), expected.end())) << boot.said;
        const std::string box = sectionOf(boot.said, "box");
        const std::string terminal = sectionOf(boot.said, "terminal");
        if (expected.size() == 1) {
            // One file, said as one.
            EXPECT_NE(box.find(expected[0] +
                               " cannot be loaded: missing or damaged.\nThe game goes on without it."),
                      std::string::npos)
                << box;
        }
        // The box within its width and a screen's height, with every name (escaped where it is not UTF-8) one
        // a line; the terminal's copy with every name as it is, but for its control bytes.
        const std::vector<std::string> boxLines = linesOf(box);
        EXPECT_LE(boxLines.size(), static_cast<std::size_t>(kMostBoxLines)) << box;
        for (const std::string& line : boxLines) EXPECT_LE(textColumns(line), kMostBoxColumns) << line;
        std::vector<std::string> onTerminal;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const std::string& name = expected[i];
            const std::string shown = shownFileName(name, MessageCopy::Box);
            onTerminal.push_back(c.files[i].onTerminal.empty() ? name : c.files[i].onTerminal);
            if (expected.size() > 1) {
                EXPECT_TRUE(hasLine(box, shown)) << shown << " is not a line of the box:\n" << box;
                EXPECT_TRUE(hasLine(terminal, onTerminal.back()))
                    << onTerminal.back() << " is not a line of the terminal's copy:\n"
                    << terminal;
            }
            EXPECT_NE(box.find(shown), std::string::npos) << box;
            EXPECT_NE(terminal.find(onTerminal.back()), std::string::npos) << terminal;
        }

        // The tool, under the same limits, names every one as the terminal's copy does.
        const ReplayToolRun r =
            runReplayToolAfter("ulimit -v 1048576; timeout 60", "--folder " + quoted(folder.root()) + " " +
                                                                    quoted(replays.path("Replay/Case.rpy")));
        EXPECT_EQ(r.exitCode, 6) << r.out;  // 124: still running when timeout stopped it
        EXPECT_NE(r.out.find("the game's data is damaged or incomplete"), std::string::npos) << r.out;
        for (const std::string& name : onTerminal) {
            if (expected.size() > 1) {
                EXPECT_TRUE(hasLine(r.out, name)) << name << " is not a line of the tool's output:\n"
                                                  << r.out;
            } else {
                EXPECT_NE(r.out.find(name + " cannot be loaded"), std::string::npos) << r.out;
            }
        }
    }
    // The Latin-1 name as the box writes it: its two bad bytes shown, not dropped ("GAMEDATA/img/t.png", a
    // file that is not there).
    EXPECT_EQ(shownFileName("GAMEDATA/img/\xE9t\xE9.png", MessageCopy::Box), "GAMEDATA/img/\\xE9t\\xE9.png");
}

// A path of the data as the game's lookups see it: letters in one case, one "/" between the parts.
std::string foldedPath(std::string_view path) {
    std::string out;
    for (char c : path) {
        if (c == '\\') c = '/';
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

// What the boot of the game folder made the kit's names, one a line, besides the manifest's pictures and
// sounds (which are missing where a test leaves them out); the manifest's file named `also` is said too.
ChildRun namedAtBoot(const std::string& also = "") {
    std::set<std::string> manifest;
    for (const std::string& p : manifestImagePaths()) manifest.insert(foldedPath(p));
    for (const SoundEntry& s : kManifestSounds) manifest.insert(foldedPath(s.path));
    return runInChild([&](int out) {
        resetProgramGlobals();
        kitdata::InstallPackedDataAccess();
        EnableArchiveAccess(1);
        ChooseArchiveExtension("dat");
        gameManager.loadAssets();
        for (const std::string& named : failedManifestFiles())
            if (!manifest.count(foldedPath(named)) || named == also) sayToParent(out, named);
        return 0;
    });
}

// The boot names every other file of the data of a kind the game reads that is past its kind's limit, from
// the folder and from the archive's index, as a read of its kind would find it and as it lies there, each
// once and in the order of the names; nothing else is named.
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
        // A picture of the manifest, which the manifest spells "tavi01.png".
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
                                     // Music the stage types name "GameData/music/Stage01.ogg".
                                     {"music/Stage01.ogg", past(".ogg")},
                                 }),
              "");

    // The manifest's pictures and sounds are missing here but for TAVI01.png, past its limit.
    const ChildRun boot = namedAtBoot("GAMEDATA/img/player/char/TAVI01.png");
    ASSERT_TRUE(boot.ended) << boot.said;
    EXPECT_EQ(boot.said,
              "GAMEDATA/img/player/char/TAVI01.png\n"
              "GAMEDATA/img/gallery/gallery2-1.png\n"
              "GAMEDATA/img/gallery/gallery3-1.png\n"
              "GAMEDATA/img/linked.png\n"
              "GAMEDATA/music/Stage01.ogg\n"
              "GAMEDATA/se/huge.WAV\n"
              "GAMEDATA/texts/extra.csv\n");
}

// The walk finds every file the game opens by name, past its kind's limit, where it lies: the text tables the
// stage types' talks, the music room and the gallery read, the stage types' music and background movies, and
// the music, movies, models and shaders the code names (frame/data_files.h: the front end, the pause menu,
// practice, the talks, the staff roll, the music room, the last areas' backgrounds, the thrown objects, the
// aura's ripple), each once under the data's own spelling, whatever the game's ("GameData\movie\1-8.mv1",
// "GAMEDATA//shader//Ripple.pso").
TEST(OversizedData, TheBootNamesEveryFileTheGameOpensByNameWhereItLies) {
    joinGame();
    std::set<std::string> opened = {
        kMusicTablePath,        kGalleryTablePath,      kTitleMusicPath,           kEndingMusicPath,
        kStaffRollMusicPath,    kBoss05LayerMusicPath,  kBoss14LayerMusicPath,     kStage16MoviePath,
        kStage15TowerModelPath, kStage16StageModelPath, kStage16MonumentModelPath, kWineGlassModelPath,
        kTyreModelPath,         kLorryModelPath,        kRippleShaderPath,         kMosaicShaderPath,
    };
    for (int type = 1; type <= kStageTypeCount; ++type) {
        const StageTraits& t = stageTypeDesc(type).traits;
        for (const TalkEntry& e : t.talks) opened.insert(e.file);
        for (const char* path : {t.music.stageTheme.path, t.music.bossTheme.path, t.music.bossThemeLayer})
            if (path) opened.insert(path);
        if (t.backdrop && t.backdrop->form == BackdropForm::Movie) opened.insert(t.backdrop->path);
    }
    ASSERT_GT(opened.size(), 60u);
    TempGame game;
    // Each one in the data's folder "GAMEDATA", the parts below it as the game writes them, one byte past its
    // kind's limit (a hole, costing no disk).
    std::string expected;
    std::set<std::string> lying;
    for (const std::string& path : opened) {
        const std::string rel = "GAMEDATA/" + insideArchive(path);
        lying.insert(rel);
        game.writeFile(rel, std::string());
        ASSERT_EQ(::truncate(game.path(rel).c_str(), static_cast<off_t>(GameDataSizeLimit(path) + 1)), 0)
            << rel;
    }
    for (const std::string& rel : lying) expected += rel + "\n";
    const ChildRun boot = namedAtBoot();
    ASSERT_TRUE(boot.ended) << boot.said;
    EXPECT_EQ(boot.said, expected);
}
