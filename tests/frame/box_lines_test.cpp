// The texts the game shows in its boxes, laid out for the screen: SDL's X11 box never wraps a line, it is as
// wide as the longest one, so a line of 140 columns hangs off both sides of a 1024-pixel screen and loses its
// start. Each line keeps within 100 columns (a wide character counting two), with the game folder on a line
// of its own: that one line may be longer, as a player's folder may be. A Japanese sentence that goes on
// after the folder keeps its particle on the folder's line: a line that starts with one reads as broken.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "frame/asset_manifest.h"
#include "frame/asset_tables.h"
#include "frame/box_texts.h"
#include "support/text_columns.h"

namespace {

constexpr int kMostColumns = 100;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    lines.push_back(text.substr(at));
    return lines;
}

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
    // The longest path the boot can name as failing to load, and the most others it can count with it.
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
        {"failed loads", failedLoadsMessage(longest, loaded.size() - 1)},
        {"one failed load", failedLoadsMessage(longest, 0)},
    };
    for (const char* font : kPrivateFontFiles)
        cases.push_back({std::string("font ") + font, fontFailedMessage(font, folder), "フォント読込失敗"});
    for (bool notAFile : {false, true})
        for (bool folderThere : {false, true})
            cases.push_back({std::string(notAFile ? "an archive that is not a file" : "a damaged archive") +
                                 (folderThere ? " beside the folder" : " alone"),
                             unreadableArchiveMessage({"GAMEDATA.dat", notAFile}, folderThere, folder), "",
                             notAFile ? "の" : ""});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what + ":\n" + c.text);
        const std::vector<std::string> lines = linesOf(c.text);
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
