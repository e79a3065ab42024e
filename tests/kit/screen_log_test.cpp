// The kit's on-screen log: what it keeps of the lines the game prints, and for how long the window shows
// them; and its copy on the terminal, where a line repeated is printed once and then counted.
#include "kit/screen_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(ScreenLog, KeepsEachPrintedLineWithoutItsLineEnd) {
    kit::ScreenLog log;
    log.add("W3 file not found\n", 0);
    log.add("two\r\nlines\n\n", 0);
    log.add("no line end", 0);
    log.add("", 0);
    EXPECT_EQ(log.shown(0), (Lines{"W3 file not found", "two", "lines", "no line end"}));
}

TEST(ScreenLog, ShowsALineForItsTimeThenDropsIt) {
    kit::ScreenLog log;
    log.add("first\n", 1000);
    log.add("second\n", 3000);
    EXPECT_EQ(log.shown(1000 + kit::ScreenLog::kShownMs - 1), (Lines{"first", "second"}));
    EXPECT_EQ(log.shown(1000 + kit::ScreenLog::kShownMs), (Lines{"second"}));
    EXPECT_EQ(log.shown(3000 + kit::ScreenLog::kShownMs), Lines{});
    EXPECT_TRUE(log.empty());
    // The kit's clock wraps at 31 bits: a line printed just before the wrap still shows just after it.
    log.add("at the wrap\n", 0x7FFFFF00);
    EXPECT_EQ(log.shown(0x100), (Lines{"at the wrap"}));
}

TEST(ScreenLog, KeepsOnlyTheLatestLines) {
    kit::ScreenLog log;
    Lines expected;
    for (int i = 0; i < 10; ++i) {
        log.add("line " + std::to_string(i) + "\n", 0);
        if (i >= 10 - static_cast<int>(kit::ScreenLog::kMaxLines))
            expected.push_back("line " + std::to_string(i));
    }
    EXPECT_EQ(log.shown(0), expected);
}

// Lines printed to the log at the times given, a flush (the kit's end) where the text is null, and what the
// terminal gets.
struct Printed {
    const char* text;  // null: flush
    int ms;
};

// `text` at each whole second from `fromS` to `toS`.
std::vector<Printed> everySecond(const char* text, int fromS, int toS) {
    std::vector<Printed> out;
    for (int s = fromS; s <= toS; ++s) out.push_back({text, s * 1000});
    return out;
}

std::vector<Printed> withLines(std::vector<Printed> printed, const std::vector<Printed>& more) {
    printed.insert(printed.end(), more.begin(), more.end());
    return printed;
}

const struct {
    const char* name;
    std::vector<Printed> printed;
    Lines terminal;
} kTerminalRows[] = {
    {"a line once", {{"R3 file not found\n", 0}}, {"R3 file not found\n"}},
    {"no text, no line, nothing owed at the end", {{"", 0}, {"\n\n", 0}, {nullptr, 0}}, {}},
    {"a repeat counted when a different line comes",
     {{"R3 file not found\n", 0}, {"R3 file not found\n", 16}, {"R3 file not found\n", 33}, {"W3\n", 50}},
     {"R3 file not found\n", "R3 file not found (2 more times)\n", "W3\n"}},
    {"one repeat", {{"R3\n", 0}, {"R3\n", 16}, {"W3\n", 33}}, {"R3\n", "R3 (1 more time)\n", "W3\n"}},
    {"only the line before counts", {{"A\n", 0}, {"B\n", 0}, {"A\n", 0}}, {"A\n", "B\n", "A\n"}},
    {"the lines of one text, split as the on-screen log splits them",
     {{"A\nA\r\n\nB", 0}, {"B\n", 0}, {nullptr, 0}},
     {"A\n", "A (1 more time)\n", "B\n", "B (1 more time)\n"}},
    {"counted a second after the line, then two seconds after that count",
     {{"R3\n", 0},
      {"R3\n", 500},
      {"R3\n", 999},
      {"R3\n", 1000},
      {"R3\n", 1500},
      {"R3\n", 2000},
      {"R3\n", 2999},
      {"R3\n", 3000},
      {"R3\n", 3400},
      {"W3\n", 3500}},
     {"R3\n", "R3 (3 more times)\n", "R3 (4 more times)\n", "R3 (1 more time)\n", "W3\n"}},
    // The gaps double from a second up to a minute, and a different line starts again at a second.
    {"the gaps between counts double up to a minute while it goes on",
     withLines(everySecond("R3\n", 0, 200), {{"W3\n", 200500}, {"W3\n", 201500}, {nullptr, 201600}}),
     {"R3\n", "R3 (1 more time)\n", "R3 (2 more times)\n", "R3 (4 more times)\n", "R3 (8 more times)\n",
      "R3 (16 more times)\n", "R3 (32 more times)\n", "R3 (60 more times)\n", "R3 (60 more times)\n",
      "R3 (17 more times)\n", "W3\n", "W3 (1 more time)\n"}},
    {"what is owed comes out at the end, and the same line after it is printed afresh",
     {{"R3\n", 0}, {"R3\n", 16}, {"R3\n", 33}, {nullptr, 40}, {nullptr, 41}, {"R3\n", 50}, {"R3\n", 60}},
     {"R3\n", "R3 (2 more times)\n", "R3\n"}},
    // The kit's clock wraps at 31 bits: 768 ms across the wrap are not a second, 1000 are.
    {"a second across the clock's wrap",
     {{"R3\n", 0x7FFFFE00}, {"R3\n", 0x100}, {"R3\n", 488}, {"R3\n", 600}, {nullptr, 700}},
     {"R3\n", "R3 (2 more times)\n", "R3 (1 more time)\n"}},
};

TEST(TerminalLog, PrintsARepeatedLineOnceThenHowManyMoreTimesItCame) {
    for (const auto& row : kTerminalRows) {
        SCOPED_TRACE(row.name);
        Lines printed;
        kit::TerminalLog log([&](const std::string& line) { printed.push_back(line); });
        for (const Printed& p : row.printed) {
            if (p.text)
                log.add(p.text, p.ms);
            else
                log.flush();
        }
        EXPECT_EQ(printed, row.terminal);
    }
}

// The title on a save folder it cannot use prints its line at every frame: left there for an hour, it once
// put 3,600 count lines on the terminal. Now the line and a few dozen counts, which still add up to every
// time it came.
TEST(TerminalLog, AnHourOfTheSameLineAtEveryFramePrintsAFewDozenLines) {
    Lines printed;
    kit::TerminalLog log([&](const std::string& line) { printed.push_back(line); });
    constexpr int kFrames = 60 * 60 * 60;
    for (int f = 0; f < kFrames; ++f) log.add("R3\n", static_cast<int>(f * 1000LL / 60));
    log.flush();
    long long times = 0;
    for (const std::string& line : printed) {
        if (line == "R3\n") {
            ++times;
            continue;
        }
        long long n = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "R3 (%lld more time", &n), 1) << line;
        times += n;
    }
    EXPECT_EQ(times, kFrames);
    // The line, counts 1, 3, 7, 15, 31 and 63 seconds in, then one a minute, and the one owed at the end.
    EXPECT_EQ(printed.size(), 1u + 6u + 58u + 1u);
}

}  // namespace
