/*
 * Draws whole numbers with drawNumber64() and drawNumber32() on the headless backend and checks
 * the x position of each digit and comma. A number is drawn from its last digit leftwards, so the
 * first entry is the right anchor. Each test turns recording on, makes a font, clears the record
 * and draws, and layout() then reduces the record to text and x.
 */
#include <gtest/gtest.h>

#include "core/status.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "support/tempgame.h"

namespace {

using Strings = std::vector<std::string>;

// The x positions the digits and commas land at, in drawing order ("," marks a comma).
Strings layout(HeadlessBackend& hb) {
    Strings out;
    for (const KitRecordEntry& e : hb.record()) {
        if (e.op != "DrawTextWithFont") continue;
        // The recorded text keeps its quotes, so the expected strings carry them as well.
        out.push_back(e.args[2] + "@" + e.args[0]);
    }
    return out;
}

// A comma lies 7 left of the digit before it and the next digit a full 14 left of the comma: 492,
// 485, 471.
TEST(NumberDrawing, RightAlignedDigitsWithCommas) {
    TempGame game;
    HeadlessBackend& hb = game.headless();
    hb.setRecording(true);
    const KitHandle font = CreateFontToHandle("IPA Pゴシック", 20, 6, 18, -1, -1, 0);
    hb.clearRecord();
    // pitch 10 + spacing 4: p = 14, h = 7.
    statusManager.drawNumber64(520, 160, 0, font, 10, 1234567, 4, true, false, 0);
    EXPECT_EQ(layout(hb), (Strings{"\"7\"@520", "\"6\"@506", "\"5\"@492", "\",\"@485", "\"4\"@471",
                                   "\"3\"@457", "\"2\"@443", "\",\"@436", "\"1\"@422"}));
}

// Zero still draws one digit, and so does -5, as a plain 0. With pitch 10 + 1 the digits of 1000
// step by 11.
TEST(NumberDrawing, ZeroAndNoCommas) {
    TempGame game;
    HeadlessBackend& hb = game.headless();
    hb.setRecording(true);
    const KitHandle font = CreateFontToHandle("IPA Pゴシック", 20, 6, 18, -1, -1, 0);
    hb.clearRecord();
    statusManager.drawNumber64(100, 5, 0, font, 10, 0, 1, true, false, 0);
    statusManager.drawNumber32(100, 5, 0, font, 10, 1000, 1, false, false, 0);
    statusManager.drawNumber32(100, 5, 0, font, 10, -5, 1, false, false, 0);
    EXPECT_EQ(layout(hb),
              (Strings{"\"0\"@100", "\"0\"@100", "\"0\"@89", "\"0\"@78", "\"1\"@67", "\"0\"@100"}));
}

TEST(NumberDrawing, CentredMovesTheRightAnchor) {
    TempGame game;
    HeadlessBackend& hb = game.headless();
    hb.setRecording(true);
    const KitHandle font = CreateFontToHandle("IPA Pゴシック", 24, 6, 18, -1, -1, 0);
    hb.clearRecord();
    // The text "000,1" measures 5 * 12 = 60 on the headless font; p = 24 - 5 = 19, h = 9; the value is not 0,
    // so t = 60 - 5 - 5 - 5, then trunc(45 - 2.5) = 42 and - 5 = 37; u = trunc((384 - 37) / 2) = 173.
    statusManager.drawNumber64(32, 390, 0, font, 24, 1000, -5, true, true, 384);
    const int a = 32 + 173 + 37;
    EXPECT_EQ(layout(hb),
              (Strings{"\"0\"@" + std::to_string(a), "\"0\"@" + std::to_string(a - 19),
                       "\"0\"@" + std::to_string(a - 38), "\",\"@" + std::to_string(a + 19 - 57 - 9),
                       "\"1\"@" + std::to_string(a - 57 - 9)}));
}

}  // namespace
