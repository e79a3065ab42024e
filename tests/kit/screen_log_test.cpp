// The kit's on-screen log: what it keeps of the lines the game prints, and for how long the window shows
// them.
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

}  // namespace
