// The texts the game shows in its boxes, laid out for the screen: SDL's X11 box never wraps a line, it is as
// wide as the longest one, so a line of 140 columns hangs off both sides of a 1024-pixel screen and loses its
// start. Each line keeps within 100 columns (a wide character counting two), with the game folder on a line
// of its own: that one line may be longer, as a player's folder may be. A Japanese sentence that goes on
// after the folder keeps its particle on the folder's line: a line that starts with one reads as broken. The
// box is as tall as its lines, and a box taller than the screen loses its button: a text has kMostBoxLines
// lines at most, and the boot's box for damaged data names as many files as that leaves room for.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "frame/asset_manifest.h"
#include "frame/asset_tables.h"
#include "frame/box_texts.h"
#include "kit/kit.h"
#include "support/text_columns.h"

namespace {

constexpr int kMostColumns = 100;

// The particles a Japanese sentence could go on with after the folder.
constexpr const char* kParticles[] = {"に", "の", "を", "が", "は", "で", "へ", "と", "も", "から", "まで"};

// The length of the particle that line starts with at `at`; 0 when none.
std::size_t particleAt(const std::string& line, std::size_t at) {
    for (const std::string_view p : kParticles)
        if (line.compare(at, p.size(), p) == 0) return p.size();
    return 0;
}

bool startsWithParticle(const std::string& line) {
    return particleAt(line, 0) > 0;
}

// A line that holds the folder holds nothing else but the brackets around it, the full stop after it, or the
// particle after it.
bool onlyTheFolder(std::string line, const std::string& folder) {
    const std::size_t at = line.find(folder);
    if (at == std::string::npos) return false;
    line.erase(at, folder.size());
    line.erase(at, particleAt(line, at));
    for (const char* mark : {"（", "）", "(", ")", "."})
        for (std::size_t m; (m = line.find(mark)) != std::string::npos;)
            line.erase(m, std::string(mark).size());
    return line.empty();
}

}  // namespace

TEST(BoxLines, EveryBoxTextKeepsItsLinesWithinAHundredColumnsButTheFolders) {
    ASSERT_EQ(textColumns("Config.cfg（フォルダ、名前付きパイプ）。"), 10 + 2 * 15);
    // A folder of 60 characters, as a player's often is.
    const std::string folder = "/home/player/Games/Velmora Tessavire/the game as it came 1.1";
    ASSERT_EQ(folder.size(), 60u);
    // The longest path the manifest loads, and all of them failing to load.
    std::string longest;
    std::vector<std::string> loaded = manifestImagePaths();
    for (const SoundEntry& s : kManifestSounds) loaded.emplace_back(s.path);
    for (const std::string& p : loaded)
        if (p.size() > longest.size()) longest = p;

    struct Case {
        std::string what;
        std::string text;
        std::string firstLine = {};  // the game's own words that start the box, kept as they are
        std::string particle = {};   // the one that follows the folder in the Japanese sentence
    };
    std::vector<Case> cases = {
        {"the start-up question", kFullScreenQuestion, kFullScreenQuestion},
        {"no game data", noGameDataMessage(folder), "", "に"},
        {"no Config.cfg", missingConfigMessage(folder), "コンフィグファイルが存在しません", "に"},
        {"a Config.cfg that cannot be read", unreadableConfigMessage(folder), "", "の"},
        {"another copy running", otherCopyMessage(folder), "Orvaneの多重起動はできません", "の"},
        {"no display", noDisplayMessage()},
        {"out of memory", outOfMemoryMessage()},
        {"failed loads", failedLoadsMessage(loaded, MessageCopy::Box)},
        {"one failed load", failedLoadsMessage({longest}, MessageCopy::Box)},
    };
    for (const char* font : kPrivateFontFiles)
        cases.push_back({std::string("font ") + font, fontFailedMessage(GamePathAsFound(font), folder),
                         "フォント読込失敗"});
    for (bool notAFile : {false, true})
        for (bool folderThere : {false, true})
            cases.push_back({std::string(notAFile ? "an archive that is not a file" : "a damaged archive") +
                                 (folderThere ? " beside the folder" : " alone"),
                             unreadableArchiveMessage({"GAMEDATA.dat", notAFile}, folderThere, folder), "",
                             notAFile ? "の" : ""});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what + ":\n" + c.text);
        const std::vector<std::string> lines = linesOf(c.text);
        EXPECT_LE(lines.size(), static_cast<std::size_t>(kMostBoxLines));
        if (!c.firstLine.empty()) {
            EXPECT_EQ(lines.front(), c.firstLine);
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line.find(folder) != std::string::npos) {
                EXPECT_TRUE(onlyTheFolder(line, folder)) << "the folder shares its line: " << line;
                if (i + 1 < lines.size()) {
                    EXPECT_FALSE(startsWithParticle(lines[i + 1]))
                        << "the line after the folder starts with its particle: " << lines[i + 1];
                }
                continue;
            }
            EXPECT_LE(textColumns(line), kMostColumns) << line;
        }
        if (!c.particle.empty()) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), folder + c.particle), lines.end())
                << "no line reads " << folder + c.particle;
        }
    }
}

namespace {

// The columns a line takes in SDL's X11 box: a character of Latin-1 one (7 pixels), any other two (17).
int boxColumns(std::string_view line) {
    int columns = 0;
    for (std::size_t at = 0; at < line.size();) {
        const auto lead = static_cast<unsigned char>(line[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const bool latin1 = lead < 0x80 || lead == 0xC2 || lead == 0xC3;
        columns += latin1 ? 1 : 2;
        at += length;
    }
    return columns;
}

// The text with its lines joined again: the line ends, the spaces a sentence was broken at and the two
// columns a path's later lines are indented by taken out, and every other space too, so a text broken at any
// place reads as it did whole.
std::string withoutBreaks(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (c != '\n' && c != ' ') out += c;
    return out;
}

}  // namespace

// Each box's text laid out for the room the screen it is shown on gives it (fitToBox): no line wider than the
// room, no more lines than it holds, every word kept in its order, and the folder, broken after a "/" where
// it is too long, still followed on its last line by its particle. At 1024x768 and more a box has 100 columns
// and 30 lines; over the whole of 800x600 78 and 24, of the game's own 640x480 59 and 17.
TEST(BoxLines, EveryBoxTextFitsTheRoomOfTheScreenItIsShownOn) {
    const struct {
        const char* screen;
        BoxRoom room;
    } rooms[] = {{"1024x768", BoxRoom{}}, {"800x600", BoxRoom{78, 24}}, {"640x480", BoxRoom{59, 17}}};
    const std::string folders[] = {
        "/home/player/Games/Velmora Tessavire/the game as it came 1.1",
        "/home/player/Games/Velmora Tessavire/the game as a player keeps it, in a folder of its own/copied "
        "from "
        "the old machine/version 1.1 with the patch applied",
        "/home/player/ゲーム/ヴェルモラ　テッサヴィーレ/遊ぶためのフォルダ/古いパソコンから写したもの/版 1.1",
    };
    std::vector<std::string> forty;
    for (int i = 10; i < 50; ++i) forty.push_back("GAMEDATA/img/extra/picture" + std::to_string(i) + ".png");
    for (const auto& r : rooms)
        for (const std::string& folder : folders) {
            struct Case {
                std::string what;
                std::string text;
                std::string particle = {};
            };
            std::vector<Case> cases = {
                {"the start-up question", kFullScreenQuestion},
                {"no game data", noGameDataMessage(folder), "に"},
                {"no Config.cfg", missingConfigMessage(folder), "に"},
                {"a Config.cfg that cannot be read", unreadableConfigMessage(folder), "の"},
                {"another copy running", otherCopyMessage(folder), "の"},
                {"no display", noDisplayMessage()},
                {"out of memory", outOfMemoryMessage()},
                {"a font", fontFailedMessage(GamePathAsFound(kPrivateFontFiles[0]), folder)},
            };
            for (bool notAFile : {false, true})
                for (bool folderThere : {false, true})
                    cases.push_back(
                        {std::string(notAFile ? "an archive that is not a file" : "a damaged archive") +
                             (folderThere ? " beside the folder" : " alone"),
                         unreadableArchiveMessage({"GAMEDATA.dat", notAFile}, folderThere, folder),
                         notAFile ? "の" : ""});
            for (const Case& c : cases) {
                const std::string box = fitToBox(c.text, r.room, folder);
                SCOPED_TRACE(std::string(r.screen) + ", " + c.what + ":\n" + box);
                const std::vector<std::string> lines = linesOf(box);
                EXPECT_LE(lines.size(), static_cast<std::size_t>(r.room.lines));
                for (const std::string& line : lines) EXPECT_LE(boxColumns(line), r.room.columns) << line;
                // On the game's own 640x480 and up a box loses no words of its own, only the folder's middle.
                EXPECT_NE(lines.back(), "…") << "cut short";
                if (box.find("…") == std::string::npos) {
                    EXPECT_EQ(withoutBreaks(box), withoutBreaks(c.text));
                } else {
                    // A folder loses its middle only where the box would be too tall with all of it.
                    const BoxRoom tall{r.room.columns, 1000};
                    EXPECT_GT(linesOf(fitToBox(c.text, tall, folder)).size(),
                              static_cast<std::size_t>(r.room.lines));
                }
                if (!c.particle.empty()) {
                    // The particle ends the folder's last line, and the line after it does not start with
                    // one.
                    const std::string last = folder.substr(folder.rfind('/'));
                    const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
                        return line.find(last + c.particle) != std::string::npos ||
                               line.find(last.substr(1) + c.particle) != std::string::npos;
                    });
                    ASSERT_NE(at, lines.end()) << "no line ends the folder with " << c.particle;
                    EXPECT_EQ(at->substr(at->size() - c.particle.size()), c.particle) << *at;
                }
            }
            // The boot's box for forty files names as many as the room leaves lines for, and counts the rest.
            const std::string box = failedLoadsMessage(forty, MessageCopy::Box, r.room);
            SCOPED_TRACE(std::string(r.screen) + ", forty failed loads:\n" + box);
            const std::vector<std::string> lines = linesOf(box);
            EXPECT_LE(lines.size(), static_cast<std::size_t>(r.room.lines));
            for (const std::string& line : lines) EXPECT_LE(boxColumns(line), r.room.columns) << line;
            std::size_t inTheBox = 0;
            while (inTheBox < forty.size() &&
                   std::find(lines.begin(), lines.end(), forty[inTheBox]) != lines.end())
                ++inTheBox;
            EXPECT_GE(inTheBox, 5u);
            EXPECT_NE(box.find("And " + std::to_string(forty.size() - inTheBox) +
                               " more, every one named on the terminal."),
                      std::string::npos);
            // Every line of the room is used: the names one a line.
            EXPECT_EQ(lines.size(), static_cast<std::size_t>(r.room.lines));

            // An archive that cannot be read beside a folder that lacks forty files: the archive's message
            // and the files counted in the same box, as many named as the room leaves lines for, the rest
            // counted, every sentence of the message kept. On the game's own 640x480 the archive that is not
            // a file leaves out what may stand in its place rather than be cut short after the count (the
            // terminal's copy has every word).
            for (bool notAFile : {false, true}) {
                const std::string both = unreadableArchiveMessage({"GAMEDATA.dat", notAFile}, folder, forty,
                                                                  MessageCopy::Box, r.room);
                SCOPED_TRACE(std::string(notAFile ? "an archive that is not a file" : "a damaged archive") +
                             ", forty files lacking:\n" + both);
                const std::vector<std::string> bothLines = linesOf(both);
                EXPECT_LE(bothLines.size(), static_cast<std::size_t>(r.room.lines));
                for (const std::string& line : bothLines) EXPECT_LE(boxColumns(line), r.room.columns) << line;
                std::size_t named = 0;
                while (named < forty.size() &&
                       std::find(bothLines.begin(), bothLines.end(), forty[named]) != bothLines.end())
                    ++named;
                std::vector<std::string> said = {
                    notAFile ? "GAMEDATA.datを読み込めません" : "GAMEDATA.datを読み込めません。",
                    "GAMEDATAフォルダからもゲームのデータ40件を読み込めません。",
                    "Norcan40filesofthegame'sdatabeloadedfromtheGAMEDATAfolder:missingordamaged.",
                };
                EXPECT_NE(bothLines.back(), "…") << "cut short";
                // Where no name fits (a long folder in a short box), the box says where they all are.
                said.push_back(withoutBreaks(named == 0 ? std::string("Every one is named on the terminal.")
                                                        : "And " + std::to_string(forty.size() - named) +
                                                              " more, every one named on the terminal."));
                said.push_back("ThegamegoesonwithwhatitcanloadfromtheGAMEDATAfolder.");
                const std::string squeezed = withoutBreaks(both);
                std::size_t at = 0;
                for (const std::string& part : said) {
                    at = squeezed.find(part, at);
                    ASSERT_NE(at, std::string::npos) << part;
                }
            }
        }
}

// A line longer than the box is broken where it reads best: a sentence after a space or a Japanese comma or
// full stop, not inside a word; a path after a "/", its later lines indented two columns.
TEST(BoxLines, ALongLineIsBrokenWhereItReadsBest) {
    const struct {
        const char* what;
        std::string text;
        BoxRoom room;
        std::string folder;
        std::vector<std::string> lines;
    } cases[] = {
        {"an English sentence",
         "(a folder, a named pipe, a device, a link to nothing, or a file it may not read).",
         BoxRoom{40, 19},
         "",
         {"(a folder, a named pipe, a device, a", "link to nothing, or a file it may not", "read)."}},
        {"a Japanese sentence",
         "ゲームのデータ 40 件を読み込めません。ファイルが無いか、壊れています。",
         BoxRoom{50, 19},
         "",
         {"ゲームのデータ 40 件を読み込めません。", "ファイルが無いか、壊れています。"}},
        {"Japanese without a comma",
         "読み込めるファイルではありません読み込めるファイルではありません",
         BoxRoom{20, 19},
         "",
         {"読み込めるファイルで", "はありません読み込め", "るファイルではありま", "せん"}},
        {"a folder and its particle",
         "/home/player/Games/Velmora/version 1.1に",
         BoxRoom{24, 19},
         "/home/player/Games/Velmora/version 1.1",
         {"/home/player/Games/", "  Velmora/version 1.1に"}},
        {"a folder of one long name",
         "/" + std::string(30, 'a'),
         BoxRoom{20, 19},
         "/" + std::string(30, 'a'),
         {"/" + std::string(19, 'a'), "  " + std::string(11, 'a')}},
        {"a line that fits", "Config.cfg", BoxRoom{10, 19}, "", {"Config.cfg"}},
        // A number stays with the word after it: on a 640x480 screen the count ended one line and its counter
        // "件" started the next.
        {"a count and its counter",
         "GAMEDATA フォルダからもゲームのデータ 266 件を読み込めません。ファイルが無いか、壊れています。",
         BoxRoom{59, 17},
         "",
         {"GAMEDATA フォルダからもゲームのデータ",
          "266 件を読み込めません。ファイルが無いか、壊れています。"}},
        {"an English count and its noun",
         "Nor can 266 files of the game's data be loaded",
         BoxRoom{16, 19},
         "",
         {"Nor can", "266 files of", "the game's data", "be loaded"}},
        {"a count in wide digits and its counter",
         "データ２６６件を読み込めません",
         BoxRoom{10, 19},
         "",
         {"データ", "２６６件を", "読み込めま", "せん"}},
        // The folder's last line fills the 65 columns of a 640x480 screen: its particle took a line of its
        // own, which a folder cut to three lines kept as its last.
        {"a folder whose last line fills the line, and its particle",
         "/home/player/ゲーム/1.1 版 古いパソコンから写したヴェルモラ　テッサヴィーレフォルダの",
         BoxRoom{65, 19},
         "/home/player/ゲーム/1.1 版 古いパソコンから写したヴェルモラ　テッサヴィーレフォルダ",
         {"/home/player/ゲーム/", "  1.1 版 古いパソコンから写したヴェルモラ　テッサヴィーレフォル",
          "  ダの"}},
        // A "\x" of the folder's own name before a character of three bytes: an escape is "\x" and two hex
        // digits, and the character was broken in two.
        {"a folder with a literal \\x",
         "/g/\\xあい",
         BoxRoom{6, 19},
         "/g/\\xあい",
         {"/g/", "  \\xあ", "  い"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(linesOf(fitToBox(c.text, c.room, c.folder)), c.lines);
    }
}

namespace {

// The names a box's lines show, each with the lines it takes: a line that starts with two spaces goes on with
// the name above it.
std::vector<std::vector<std::string>> namesShown(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> names;
    for (const std::string& line : lines) {
        if (line.rfind("  ", 0) == 0 && !names.empty())
            names.back().push_back(line);
        else
            names.push_back({line});
    }
    return names;
}

}  // namespace

// The boot's box for damaged data names the first files one a line, as many as its lines leave room for (a
// long name broken after a "/" within the box's width, one far too long cut in its middle), and counts the
// rest below a blank line (the count once sat hard under the last name, the Japanese glyphs touching it),
// which the terminal's copy names with every other, one a line; where all fit, the box names all.
TEST(BoxLines, TheDamagedDataBoxNamesTheFilesItHoldsOneALineAndTheTerminalEveryOne) {
    auto numbered = [](int count) {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i)
            names.push_back("GAMEDATA/img/gallery/gallery" + std::to_string(i) + ".png");
        return names;
    };
    // Deep folders, one name longer than a line, and one of bytes that are not UTF-8 (four columns each once
    // escaped).
    const std::string deep = "GAMEDATA/img/" + std::string(60, 'a') + "/" + std::string(60, 'b') + "/" +
                             std::string(60, 'c') + "/picture.png";
    const std::string longName = "GAMEDATA/img/" + std::string(180, 'd') + ".png";
    const std::string oddBytes = "GAMEDATA/img/" + std::string(300, '\xE9') + ".png";
    struct Case {
        std::string what;
        std::vector<std::string> names;
        std::size_t inTheBox;  // how many the box names
    };
    std::vector<Case> cases = {
        {"five", numbered(5), 5},
        // Around the names: two lines above and a blank one, a blank line and one below.
        {"as many as the box holds", numbered(kMostBoxLines - 5), kMostBoxLines - 5},
        // Then a blank line and two lines count the rest.
        {"one more", numbered(kMostBoxLines - 4), kMostBoxLines - 8},
        {"three hundred", numbered(300), kMostBoxLines - 8},
        {"long names", {deep, longName, oddBytes, "GAMEDATA/se/a.wav"}, 4},
        // 3, 3 and 5 lines for those, and one a line for the others.
        {"long names among many", {deep, longName, oddBytes}, 3 + (kMostBoxLines - 8 - 11)},
    };
    for (const std::string& n : numbered(40)) cases.back().names.push_back(n);

    for (const Case& c : cases) {
        const std::string box = failedLoadsMessage(c.names, MessageCopy::Box);
        const std::string terminal = failedLoadsMessage(c.names, MessageCopy::Terminal);
        SCOPED_TRACE(c.what + ":\n" + box);
        const std::vector<std::string> lines = linesOf(box);
        EXPECT_LE(lines.size(), static_cast<std::size_t>(kMostBoxLines));
        for (const std::string& line : lines) EXPECT_LE(textColumns(line), kMostColumns) << line;

        // The names after the two lines that say what failed and a blank one, up to the next blank line;
        // below it the two lines that count the rest where the box leaves some out, and another blank line.
        ASSERT_GE(lines.size(), 6u);
        EXPECT_EQ(lines[0], "ゲームのデータ " + std::to_string(c.names.size()) +
                                " 件を読み込めません。ファイルが無いか、壊れています。");
        EXPECT_EQ(lines[1], std::to_string(c.names.size()) +
                                " files of the game's data cannot be loaded: missing or damaged.");
        EXPECT_EQ(lines[2], "");
        EXPECT_EQ(lines.back(), "The game goes on without them.");
        const std::size_t blank = std::find(lines.begin() + 3, lines.end(), "") - lines.begin();
        const bool counted = c.inTheBox < c.names.size();
        ASSERT_LT(blank + (counted ? 3 : 0), lines.size());
        const std::vector<std::vector<std::string>> shown =
            namesShown(std::vector<std::string>(lines.begin() + 3, lines.begin() + static_cast<long>(blank)));
        ASSERT_EQ(shown.size(), c.inTheBox);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const std::string name = shownFileName(c.names[i], MessageCopy::Box);
            std::string joined;
            for (const std::string& line : shown[i])
                joined += line.rfind("  ", 0) == 0 ? line.substr(2) : line;
            if (shown[i].size() <= 3 + 1) {
                EXPECT_EQ(joined, name);
            } else {
                // Cut in its middle: its start and its end kept.
                ASSERT_EQ(shown[i].size(), 5u);
                EXPECT_EQ(shown[i][2], "  …");
                EXPECT_EQ(name.rfind(shown[i][0] + shown[i][1].substr(2), 0), 0u) << name;
                const std::string end = shown[i][3].substr(2) + shown[i][4].substr(2);
                EXPECT_EQ(name.substr(name.size() - end.size()), end);
            }
        }
        if (counted) {
            const std::string rest = std::to_string(c.names.size() - c.inTheBox);
            EXPECT_EQ(lines[blank + 1], "ほかに " + rest + " 件。すべての名前は端末に出ています。");
            EXPECT_EQ(lines[blank + 2], "And " + rest + " more, every one named on the terminal.");
            EXPECT_EQ(lines[blank + 3], "");
        }

        // The terminal's copy: every name whole, one a line, in their order.
        const std::vector<std::string> all = linesOf(terminal);
        ASSERT_GE(all.size(), 3 + c.names.size());
        for (std::size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(all[3 + i], shownFileName(c.names[i], MessageCopy::Terminal));
        EXPECT_EQ(terminal.find("ほかに"), std::string::npos) << terminal;
    }
}

// A name as each copy shows it: the box cannot show a byte that is not part of a UTF-8 character (SDL drops
// it, and the Latin-1 "été.png" read "t.png", a file that is not there), so it writes each such byte \xNN;
// the terminal gets the name's own bytes. Control bytes are written \xNN in both: a line end would break the
// name in two, an escape would drive the terminal, and so would a lone C1 byte on an 8-bit terminal (0x9B
// is CSI there: "c1\x9B2J.png" cleared the screen), which the terminal once got as it was.
TEST(BoxLines, ANameShowsItsBadBytesEscapedInTheBoxAndAsTheyAreOnTheTerminal) {
    struct Case {
        std::string name, box, terminal;
    };
    const Case cases[] = {
        {"GAMEDATA/img/\xE9t\xE9.png", "GAMEDATA/img/\\xE9t\\xE9.png", "GAMEDATA/img/\xE9t\xE9.png"},
        {"GAMEDATA/img/été.png", "GAMEDATA/img/été.png", "GAMEDATA/img/été.png"},
        {"GAMEDATA/img/\xF0\x9F\x8E\xAE.png", "GAMEDATA/img/\xF0\x9F\x8E\xAE.png",
         "GAMEDATA/img/\xF0\x9F\x8E\xAE.png"},
        // An overlong "/", a surrogate, a character cut short at the end, one past U+10FFFF: on the terminal,
        // a byte of them from 0x80 to 0x9F is a C1 control all the same.
        {"a\xC0\xAF"
         "b",
         "a\\xC0\\xAFb",
         "a\xC0\xAF"
         "b"},
        {"a\xED\xA0\x80", "a\\xED\\xA0\\x80", "a\xED\xA0\\x80"},
        {"a\xE3\x81", "a\\xE3\\x81", "a\xE3\\x81"},
        {"a\xF4\x90\x80\x80", "a\\xF4\\x90\\x80\\x80", "a\xF4\\x90\\x80\\x80"},
        // Control characters, C0 and C1.
        {"a\nb.png", "a\\x0Ab.png", "a\\x0Ab.png"},
        {"\x1B[2Jx.png", "\\x1B[2Jx.png", "\\x1B[2Jx.png"},
        {"a\xC2\x9B"
         "b",
         "a\\xC2\\x9Bb", "a\\xC2\\x9Bb"},
        // A lone C1 byte: CSI to an 8-bit terminal.
        {"GAMEDATA/img/c1\x9B"
         "2J.png",
         "GAMEDATA/img/c1\\x9B2J.png", "GAMEDATA/img/c1\\x9B2J.png"},
        // NEL, OSC ... ST and the ends of the C1 range, and 0xA0 just past it, which only the box escapes.
        {"\x85\x9D"
         "0;t\x9C\x80\x9F\xA0",
         "\\x85\\x9D0;t\\x9C\\x80\\x9F\\xA0", "\\x85\\x9D0;t\\x9C\\x80\\x9F\xA0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownFileName(c.name, MessageCopy::Box), c.box) << c.name;
        EXPECT_EQ(shownFileName(c.name, MessageCopy::Terminal), c.terminal) << c.name;
    }
}
