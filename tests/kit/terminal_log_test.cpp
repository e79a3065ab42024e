// The game at its title with a save folder it cannot use (SAVEDATA a plain file): the title reads Flags.svd
// at each move and each draw, and each failed read prints its line. The on-screen log gets every one; the
// terminal gets a handful of lines that say how many times the line came, further apart as it goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "play/headless_program.h"
#include "support/standin_folder.h"

namespace {

// How many times `line` came by what the terminal printed of it (`printed` lines): once for the line itself,
// N for each "<line> (N more times)". -1 when a line of it is neither.
long long timesOnTerminal(const std::vector<std::string>& terminal, const std::string& line, int& printed) {
    static const std::regex form(R"(( \((\d+) more times?\))?\n)");
    long long times = 0;
    printed = 0;
    for (const std::string& t : terminal) {
        if (t.compare(0, line.size(), line) != 0) continue;
        ++printed;
        std::smatch m;
        const std::string rest = t.substr(line.size());
        if (!std::regex_match(rest, m, form)) return -1;
        times += m[2].matched ? std::stoll(m[2].str()) : 1;
    }
    return times;
}

TEST(TerminalLog, TheTitleOnASaveFolderItCannotUseCountsItsFailedReadsOnTheTerminal) {
    StandInFolder folder;
    ASSERT_TRUE(folder.ready()) << folder.error();
    folder.writeFile("SAVEDATA", "a file where the save folder belongs");
    const std::string line = "R3 file not found: SAVEDATA\\Flags.svd";
    HeadlessBackend* kit = nullptr;
    {
        HeadlessProgram program(folder.root());
        ASSERT_TRUE(program.started());
        kit = &program.kit();
        for (int i = 0; i < 600; ++i) ASSERT_TRUE(program.frame());  // ten seconds
    }  // and the program ends as the game does, by the window or a signal
    std::string terminal;
    for (const std::string& t : kit->terminal()) terminal += t;

    // One on-screen line per failed read: at least one a frame at the title.
    const long long onScreen = std::count(kit->screenLog().begin(), kit->screenLog().end(), line + "\n");
    EXPECT_GE(onScreen, 600);
    // On the terminal the same reads, counted, in a handful of lines: the boot's line and its count, then the
    // title's line, its counts a second and three seconds in (each gap twice the one before) and the count
    // owed at the end. A count every second made ten.
    int printed = 0;
    EXPECT_EQ(timesOnTerminal(kit->terminal(), line, printed), onScreen) << terminal;
    EXPECT_LE(printed, 6) << terminal;
    // The count owed when the program ended came out then.
    ASSERT_FALSE(kit->terminal().empty());
    const std::string& last = kit->terminal().back();
    EXPECT_EQ(last.compare(0, line.size() + 2, line + " ("), 0) << terminal;
}

}  // namespace
