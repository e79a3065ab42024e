// The kit's on-screen log: what it keeps of the lines the game prints, and for how long the window shows
// them; and its copy on the terminal, where a line repeated is printed once and then counted.
#include "kit/screen_log.h"

#include <gtest/gtest.h>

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
    {"counted at most once a second while it goes on",
     {{"R3\n", 0},
      {"R3\n", 500},
      {"R3\n", 999},
      {"R3\n", 1000},
      {"R3\n", 1500},
      {"R3\n", 2000},
      {"R3\n", 2999},
      {"W3\n", 3000}},
     {"R3\n", "R3 (3 more times)\n", "R3 (2 more times)\n", "R3 (1 more time)\n", "W3\n"}},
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

}  // namespace
