// The stage and spell-card backgrounds on the headless record: where each card background puts its layers
// and with which blend, how its scroll values move and wrap, that pictures load once, and the dispatch to
// the stage types' own background functions.
#include "core/background.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/core_fixture.h"
#include "core/draw.h"
#include "support/tempgame.h"

namespace {

using Strings = std::vector<std::string>;

// One card background whose pictures do not depend on the kind of boss: the stage type, the start
// of its file names, and how many numbered files it loads. The number in the stem need not be the
// type, as the later rows show.
struct Recipe {
    int type;
    const char* stem;
    int layers;
};
// Serves twice: SetUp writes these files, and the loading test expects exactly these, in this
// order. Types 6, 7, 8 and 11 are absent because their set depends on the boss's kind; 13, 14, 15,
// 19 and 22 because they bring their own function.
constexpr Recipe kRecipes[] = {
    {1, "back1", 2},   {2, "back2", 2},    {3, "back3", 2},   {4, "back4", 2},   {5, "back5", 2},
    {9, "back9", 2},   {10, "back10", 3},  {12, "back12", 3}, {16, "back16", 4}, {17, "BackBKI", 3},
    {18, "BackBP", 3}, {20, "BackBKU", 3}, {21, "backBS", 3},
};

// Layers count from 1, so the second layer of type 1 is "back1-2.png". The last dash and the digit
// after it are what drawn() later turns into "L2".
std::string layerPath(const char* stem, int n) {
    return std::string("GAMEDATA/img/back/spell/") + stem + "-" + std::to_string(n) + ".png";
}

// Provides every card picture as a small file, a boss in the middle of a spell card, and readers
// that boil the record down to short strings which a test can compare as a whole.
class Backgrounds : public core_test::CoreTest {
  protected:
    // The base setup comes first, since the steps after it work on the state it prepares. The
    // pictures are only 8 by 8: the expected positions come from constants in the backgrounds, not
    // from picture sizes.
    void SetUp() override {
        CoreTest::SetUp();
        for (const Recipe& r : kRecipes)
            for (int n = 1; n <= r.layers; ++n) game.writePng(layerPath(r.stem, n), 8, 8, 0x808080FFu);
        // Six files for each stem, because types 7 and 8 split theirs into 1 to 3 for the mid-boss
        // and 4 to 6 for the boss. The other two stems use only the first three.
        for (const char* stem : {"back6", "back7", "back8", "back11"})
            for (int n = 1; n <= 6; ++n) game.writePng(layerPath(stem, n), 8, 8, 0x808080FFu);
        resetGameplayDraw();
        stageManager.backgroundImage = 0;
        spellBoss(1);
    }
    void TearDown() override {
        bossManager.spawn(0, 0, 0, " ", " ");  // gives the card pictures back
        // The handle is set to 0 right after its release, so that nothing later uses or releases
        // it a second time. The base teardown has to come last, after the pictures are given back.
        ReleaseImageHandle(stageManager.backgroundImage);
        stageManager.backgroundImage = 0;
        resetGameplayDraw();
        CoreTest::TearDown();
    }

    // Starts a fresh boss with a card running. The tests rely on the spawn to give back the
    // previous pictures and to put both scroll values at 0. The kind matters for some types:
    // "MIDDLE" selects the mid-boss's background and "BOSS" the main one.
    void spellBoss(int type, const char* kind = "BOSS") {
        stageManager.stageType = type;
        BossManager& b = bossManager;
        b.spawn(3, 2, 0, kind, "Boss");
        b.present = b.isSpell = true;
        // Comes last so that whatever the spawn itself recorded, such as released pictures, stays
        // out of the checks.
        hb->clearRecord();
    }

    // The draws and state changes of the record in a short form; layer n of a card background shows as Ln.
    Strings drawn() const {
        Strings out;
        // Keeps one character after the last dash, so a path ending in "back10-3.png" becomes
        // "L3". A name without a dash, such as that of a stage picture, is kept whole.
        auto layer = [](const std::string& h) {
            const auto dash = h.rfind('-');
            return dash == std::string::npos ? h : "L" + h.substr(dash + 1, 1);
        };
        for (const KitRecordEntry& e : hb->record()) {
            const auto& a = e.args;
            if (e.op == "DrawImageAt")
                out.push_back("At " + a[0] + "," + a[1] + " " + layer(a[2]) + " " + a[3]);
            if (e.op == "DrawImageAngled") {
                // Four decimals are enough to tell the angles apart and hide the rounding noise in
                // their last digits.
                char buf[96];
                std::snprintf(buf, sizeof buf, "Turn %s,%s x%s a%.4f ", a[0].c_str(), a[1].c_str(),
                              a[2].c_str(), std::stod(a[3]));
                out.push_back(buf + layer(a[4]) + " " + a[5]);
            }
            if (e.op == "DrawImageStretched")
                out.push_back("Stretch " + a[0] + "," + a[1] + " " + a[2] + "," + a[3] + " " + layer(a[4]) +
                              " " + a[5]);
            if (e.op == "ChooseBlendMode") out.push_back("Blend " + a[0] + "," + a[1]);
            if (e.op == "SetTextureSampling") out.push_back("Sample " + a[0]);
        }
        return out;
    }
    // The recorded path still carries its quotation marks, which is why the expected lists add
    // them as well.
    Strings loads() const {
        Strings out;
        for (const KitRecordEntry& e : hb->record())
            if (e.op == "LoadImageFile") out.push_back(e.args[0]);
        return out;
    }

    // As a member it exists before SetUp writes the files and is still there when TearDown gives
    // the pictures back.
    TempGame game{false};
};

// The two numbers are put into backgroundWork[0] and [1] before the drawn frame. In most types the
// first is an angle and the second a scroll distance in pixels.
struct Placement {
    int type;
    double w0, w1;
    Strings expected;
};

TEST_F(Backgrounds, SpellCardLayersInTheirPlacesAndBlends) {
    // Positions are cut to whole pixels after the scroll is added. Type 1 at 100.5 has one copy at
    // 16 + 100.5 = 116.5, shown as 116, and another 792 higher at -675.5, shown as -675. Type 4
    // moves left instead: 32 - 10.25 gives 21, with the next copy 512 further right at 533.
    const Placement cases[] = {
        {1, 0, 100.5, {"At 32,16 L1 0", "Blend 2,255", "At 32,-675 L2 0", "At 32,116 L2 0", "Blend 0,0"}},
        {2,
         0.5,
         0,
         {"At 32,16 L1 0", "Sample 1", "Blend 4,255", "Turn 224,240 x1.25 a0.5000 L2 1", "Sample 0",
          "Blend 0,0"}},
        {3,
         0.5,
         0,
         {"At 32,16 L1 1", "Blend 11,255", "Turn 224,240 x1.25 a0.5000 L2 0",
          "Turn 224,240 x1.25 a-0.5000 L2 0", "Blend 0,0"}},
        {4, 0, 10.25, {"At 32,16 L1 0", "Blend 2,255", "At 533,16 L2 0", "At 21,16 L2 0", "Blend 0,0"}},
        {5, 0, 20, {"At 32,16 L1 1", "Blend 4,255", "At 32,-476 L2 1", "At 32,36 L2 1", "Blend 0,0"}},
        {9, -0.3, 0, {"At 32,16 L1 0", "Blend 4,1", "Turn 224,240 x1 a-0.3000 L2 0", "Blend 0,0"}},
        {10,
         0,
         101,
         {"At 32,16 L1 0", "Blend 4,1", "At -50,50 L2 0", "At -50,-461 L2 0", "At 461,50 L2 0",
          "At 461,-461 L2 0", "Blend 2,255", "At -101,101 L3 0", "At -101,-411 L3 0", "At -101,-923 L3 0",
          "At 411,101 L3 0", "At 411,-411 L3 0", "At 411,-923 L3 0", "At 923,101 L3 0", "At 923,-411 L3 0",
          "At 923,-923 L3 0", "Blend 0,0"}},
        // The top layer swings 30 degrees times the sine of w0 degrees: 15 degrees at w0 = 30.
        {12,
         30,
         51,
         {"At 32,16 L1 0", "Blend 11,255", "At 32,-9 L2 1", "At 32,290 L2 1", "At 332,-9 L2 1",
          "At 332,290 L2 1", "Blend 11,255", "Turn 224,240 x1 a0.2618 L3 1", "Blend 0,0"}},
        {16,
         0.4,
         100,
         {"At 32,16 L1 0", "At -100,100 L2 1", "At -100,-412 L2 1", "At 412,100 L2 1", "At 412,-412 L2 1",
          "Turn 224,240 x1 a-0.4000 L3 1", "Blend 2,255", "Turn 224,240 x1 a0.2000 L4 1", "Blend 0,0"}},
        {17,
         90,
         50.5,
         {"At 32,16 L1 0", "Turn 224,240 x1 a1.5708 L3 1", "Blend 2,255", "At 32,-34 L2 0", "At 32,245 L2 0",
          "At 32,525 L2 0", "Blend 0,0"}},
        {18,
         10,
         20,
         {"At 32,16 L1 0", "Blend 4,255", "At 32,228 L2 1", "At 288,228 L2 1", "At 32,-28 L2 1",
          "At 288,-28 L2 1", "At 32,-284 L2 1", "At 288,-284 L2 1", "Blend 2,255", "At 32,218 L3 1",
          "At 288,218 L3 1", "At 32,-38 L3 1", "At 288,-38 L3 1", "At 32,-294 L3 1", "At 288,-294 L3 1",
          "Blend 0,0"}},
        // No base: the first layer scrolls itself; the other two drift along the diagonal.
        // At w0 = 200 they stand 60 sin 50 and 60 sin 80 degrees from the centre.
        {20,
         200,
         16.5,
         {"At 32,0 L1 1", "At 32,255 L1 1", "At 32,511 L1 1", "Blend 2,255", "Turn 269,285 x1 a0.0000 L2 1",
          "Blend 4,255", "Turn 283,299 x1 a0.0000 L3 1", "Blend 0,0"}},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.type);
        spellBoss(c.type);
        drawSpellBackground();  // loads the layers
        // Overwrites what the loading frame has already advanced. The drawn frame uses these
        // values before its own step: type 1 shows 116, where a step of 0.75 taken first would
        // have given 117.
        bossManager.backgroundWork[0] = c.w0;
        bossManager.backgroundWork[1] = c.w1;
        // Without this the draws of the loading frame would stand in front of the ones compared.
        hb->clearRecord();
        drawSpellBackground();
        EXPECT_EQ(drawn(), c.expected);
    }
}

// The tiles are too many to list, so the test checks the count, the first and last tile of each
// grid, and the blends between them.
TEST_F(Backgrounds, TiledCardBackgroundCoversTheFieldFromEveryCorner) {
    spellBoss(21);
    drawSpellBackground();
    bossManager.backgroundWork[0] = 10;
    bossManager.backgroundWork[1] = 10;
    hb->clearRecord();
    drawSpellBackground();
    const Strings d = drawn();
    // The base, a blend, five by five tiles, a blend, four columns of two tiles, and one closing
    // entry.
    ASSERT_EQ(d.size(), 1u + 1 + 25 + 1 + 8 + 1);
    EXPECT_EQ(d[0], "At 32,16 L1 0");
    EXPECT_EQ(d[1], "Blend 2,255");
    EXPECT_EQ(d[2], "At 166,212 L2 0");     // (160 + 0.6 w1, 208 + 0.4 w1)
    // Four steps of 256 up and to the left of the first tile: 166 - 1024 and 212 - 1024.
    EXPECT_EQ(d[26], "At -858,-812 L2 0");  // (-864 + 6, -816 + 4)
    EXPECT_EQ(d[27], "Blend 0,0");
    // The third layer starts at 32 - 10 = 22 and goes down each column before moving right, so the
    // seventh tile opens the last column at 22 + 3 x 256 = 790.
    EXPECT_EQ(Strings(d.begin() + 28, d.begin() + 30), (Strings{"At 22,16 L3 1", "At 22,272 L3 1"}));
    EXPECT_EQ(d[34], "At 790,16 L3 1");
}

// The scroll values expected after a number of frames, counted from a newly spawned boss.
struct Motion {
    int type;
    int frames;
    double w0, w1;
};

TEST_F(Backgrounds, ScrollValuesAdvanceWrapAndFreeze) {
    // Neighbouring frame counts pin the limit: type 1 moves 0.75 a frame, so frame 1055 stands at
    // 791.25 and frame 1056 reaches 792 and falls to 0. The wrap drops the remainder: type 4 goes
    // from 512.25 to 0, not to 0.25.
    const Motion cases[] = {
        {1, 1055, 0, 791.25}, {1, 1056, 0, 0},    // reaching 792 starts again at 0
        {4, 683, 0, 0},       {5, 511, 0, 511},   // 0.75 x 683 = 512.25 -> 0
        {2, 80, 1.0, 0},      {9, 100, -0.6, 0},  // turning layers never wrap
        {10, 1024, 0, 0},     {12, 300, 2250, 0},
        {16, 100, 1.25, 75},  {17, 400, 100, 0},  // 0.7 x 400 passes 280 once
        {18, 147, 0, 183.75}, {20, 6000, 0, 0.8 * 6000 - 256 * 23},
        {21, 683, 0, 683},
    };
    for (const Motion& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << ", " << c.frames << " frames");
        spellBoss(c.type);
        for (int i = 0; i < c.frames; ++i) drawSpellBackground();
        EXPECT_NEAR(bossManager.backgroundWork[0], c.w0, 1e-6);
        // The second value is not compared for types 17 and 20. For type 17, 400 steps of 0.7 end
        // right on the limit of 280, where rounding decides whether the wrap has happened; the
        // loop at the end checks its range instead.
        if (c.type != 17 && c.type != 20) {
            EXPECT_NEAR(bossManager.backgroundWork[1], c.w1, 1e-6);
        }
        // Paused and stopped frames draw the same picture again.
        const double w0 = bossManager.backgroundWork[0], w1 = bossManager.backgroundWork[1];
        // Two separate flags, and each has to freeze the scroll by itself. Both are put back so
        // that the next case moves again. The comparison is exact because a frozen value must not
        // be touched at all.
        pauseManager.paused = true;
        drawSpellBackground();
        pauseManager.paused = false;
        pauseManager.stopped = true;
        drawSpellBackground();
        pauseManager.stopped = false;
        EXPECT_EQ(bossManager.backgroundWork[0], w0);
        EXPECT_EQ(bossManager.backgroundWork[1], w1);
    }
    // Steps that do not divide the limit still never leave 0 up to the limit.
    spellBoss(17);
    // 1000 steps of 0.7 make 700 pixels, enough to pass the limit of 280 twice. Checking after
    // each frame catches a value that stays at or above the limit even for a single frame.
    for (int i = 0; i < 1000; ++i) {
        drawSpellBackground();
        ASSERT_LT(bossManager.backgroundWork[1], 280.0);
        ASSERT_GE(bossManager.backgroundWork[1], 0.0);
    }
}

// Three frames must leave a single run of loads, in layer order. Loading again every frame would
// still draw correctly, so only the record can show it.
TEST_F(Backgrounds, CardPicturesLoadOncePerBoss) {
    for (const Recipe& r : kRecipes) {
        SCOPED_TRACE(r.type);
        spellBoss(r.type);
        for (int i = 0; i < 3; ++i) drawSpellBackground();
        Strings expected;
        for (int n = 1; n <= r.layers; ++n) expected.push_back("\"" + layerPath(r.stem, n) + "\"");
        EXPECT_EQ(loads(), expected);
        // The pictures fill the seven slots from the front; the slots past the layer count must
        // hold no handle.
        for (int n = 0; n < 7; ++n) EXPECT_EQ(bossManager.backgroundImage[n] > 0, n < r.layers) << n;
        // A boss that changes persona gives its pictures back and loads them again.
        bossManager.setDisplayName("Other");
        hb->clearRecord();
        drawSpellBackground();
        EXPECT_EQ(loads(), expected);
    }
}

TEST_F(Backgrounds, MissingCardPicturesDrawNothing) {
    // While this second, empty game folder is in use, none of the pictures that SetUp wrote can be
    // found.
    TempGame empty{false};
    spellBoss(10);
    for (int i = 0; i < 5; ++i) drawSpellBackground();
    // A failed load still counts as done, so the missing files are not looked for again on each
    // frame.
    EXPECT_TRUE(bossManager.backgroundLoaded);
    for (int n = 0; n < 7; ++n) EXPECT_LE(bossManager.backgroundImage[n], 0) << n;
    EXPECT_TRUE(hb->recordOf({"DrawImageAt", "DrawImageAngled"}).empty());
    // Type 10 scrolls one pixel a frame, so five frames give 5 whether or not anything could be
    // drawn.
    EXPECT_DOUBLE_EQ(bossManager.backgroundWork[1], 5.0);  // the scroll still runs
}

// The paired backgrounds of types 6 to 8 and 11: a set behind the mid-boss's cards and one behind the boss's.
struct PairPlacement {
    // Like Placement, with the kind of boss added, since here it decides which set is loaded and
    // how it is laid out. The numbers go into the same two work values, the angle first and the
    // scroll second.
    int type;
    const char* kind;
    double r, s;
    Strings expected;  // empty: checked below
};

TEST_F(Backgrounds, PairedCardLayersInTheirPlacesAndBlends) {
    // Type 6's boss at 100.5 starts its stretched copy at 16 - 100.5 = -84.5, shown as -84; the
    // next edges lie 448 further down each, at 363 and 811, so the copies join without a gap. Type
    // 8's boss turns two layers by the same angle in opposite directions.
    const PairPlacement cases[] = {
        // Type 6's mid-boss set is area 2's band, sliding left.
        {6,
         "MIDDLE",
         0,
         10.25,
         {"At 32,16 L1 0", "Blend 2,255", "At 533,16 L2 0", "At 21,16 L2 0", "Blend 0,0"}},
        // Turned about (310, 114), then two stretched copies scrolling up, drawn with bilinear sampling.
        {6,
         "BOSS",
         0.5,
         100.5,
         {"At 32,16 L1 0", "Blend 2,255", "Turn 310,114 x1 a0.5000 L2 1", "Sample 1",
          "Stretch 32,-84 416,363 L3 1", "Stretch 32,363 416,811 L3 1", "Blend 0,0", "Sample 0"}},
        {7, "MIDDLE", 0, 100, {"At 32,16 L1 0",   "Blend 2,255",       "At 20,-51 L2 0",   "At -492,-51 L2 0",
                               "At 20,388 L2 0",  "At -492,388 L2 0",  "At 20,828 L2 0",   "At -492,828 L2 0",
                               "At 20,1268 L2 0", "At -492,1268 L2 0", "Blend 11,1",       "At -20,-51 L3 0",
                               "At 492,-51 L3 0", "At -20,388 L3 0",   "At 492,388 L3 0",  "At -20,828 L3 0",
                               "At 492,828 L3 0", "At -20,1268 L3 0",  "At 492,1268 L3 0", "Blend 0,0"}},
        {8,
         "BOSS",
         0.4,
         0,
         {"At 32,16 L4 0", "Blend 2,255", "Turn 224,240 x1.25 a-0.4000 L5 1", "Blend 4,1",
          "Turn 224,240 x1.25 a0.4000 L6 1", "Blend 0,0"}},
        // Type 11's boss: the turning picture still without blending, then two pairs sliding down and left.
        {11,
         "BOSS",
         -0.5,
         100,
         {"At 32,16 L1 0", "Turn 224,240 x1 a-0.5000 L2 1", "Blend 2,255", "At -196,116 L3 0",
          "At -196,-396 L3 0", "At 316,116 L3 0", "At 316,-396 L3 0", "Blend 0,0"}},
    };
    for (const PairPlacement& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " " << c.kind);
        spellBoss(c.type, c.kind);
        drawSpellBackground();  // loads the set
        // Set after the loading frame for the same reason as in the single backgrounds: that frame
        // has already moved the scroll.
        bossManager.backgroundWork[0] = c.r;
        bossManager.backgroundWork[1] = c.s;
        hb->clearRecord();
        drawSpellBackground();
        EXPECT_EQ(drawn(), c.expected);
    }

    // Type 7's boss: 25 then 16 tiles drifting down and left at two speeds.
    spellBoss(7);
    drawSpellBackground();
    // Only the scroll is set, as none of the positions checked here depends on the angle.
    bossManager.backgroundWork[1] = 10;
    hb->clearRecord();
    drawSpellBackground();
    Strings d = drawn();
    // The base, a blend, 5 x 5 tiles, 4 x 4 tiles and the closing blend: 1 + 1 + 25 + 16 + 1.
    ASSERT_EQ(d.size(), 44u);
    EXPECT_EQ(d[0], "At 32,16 L4 0");
    EXPECT_EQ(d[1], "Blend 2,255");
    EXPECT_EQ(d[2], "At -6,212 L5 0");  // (0 - 0.6 s, 208 + 0.4 s)
    EXPECT_EQ(d[3], "At -6,-44 L5 0");  // every y for each x
    // The last of the 25 lies four steps of 256 to the right of and above the first: -6 + 1024 and
    // 212 - 1024.
    EXPECT_EQ(d[26], "At 1018,-812 L5 0");
    EXPECT_EQ(d[27], "At -4,210 L6 0");  // (0 - 0.4 s, 208 + 0.2 s), in the same blend
    // Three steps of 256 in this smaller grid: -4 + 768 and 210 - 768.
    EXPECT_EQ(d[42], "At 764,-558 L6 0");
    EXPECT_EQ(d[43], "Blend 0,0");

    // Type 8's mid-boss: no fixed base; a picture circling the centre on a radius of 224 as it turns.
    spellBoss(8, "MIDDLE");
    drawSpellBackground();
    // The picture goes round at half the angle it turns by. With 0.6 it stands at 224 + 224 cos
    // 0.3 = 437.99 and 240 + 224 sin 0.3 = 306.2, shown as 437 and 306.
    bossManager.backgroundWork[0] = 0.6;
    bossManager.backgroundWork[1] = 100;
    hb->clearRecord();
    drawSpellBackground();
    d = drawn();
    // Four tiles that scroll at half speed, a blend, the circling picture, a blend, 6 x 6 tiles
    // and the closing blend: 4 + 3 + 36 + 1.
    ASSERT_EQ(d.size(), 44u);
    EXPECT_EQ(Strings(d.begin(), d.begin() + 7),
              (Strings{"At 50,50 L1 0", "At -462,50 L1 0", "At 50,-462 L1 0", "At -462,-462 L1 0",
                       "Blend 4,1", "Turn 437,306 x1 a0.6000 L2 0", "Blend 2,255"}));
    EXPECT_EQ(d[7], "At -25,187 L3 0");  // (0 - 0.25 s, 158 + 0.298828125 s)
    // Five steps from the first tile, 256 to the right and 306 up each time: -25 + 1280, and
    // 187.88 - 1530 = -1342.12.
    EXPECT_EQ(d[42], "At 1255,-1342 L3 0");
    EXPECT_EQ(d[43], "Blend 0,0");
}

// Most kinds are tested on the last frame before the wrap and on the one that wraps, which fixes
// both step and limit. Only the scroll starts over; the angle keeps growing.
TEST_F(Backgrounds, PairedScrollStepsWrapAndFreeze) {
    struct Case {
        int type;
        const char* kind;
        int frames;
        double r, s;
    };
    // Type 6's boss moves 0.75 a frame and wraps at 448, the height of one stretched copy: 597
    // frames give 447.75 and the next one 0, while its angle goes on from 1.791 to 1.794. Type
    // 11's boss turns the other way, by -0.0125 a frame.
    const Case cases[] = {
        {6, "MIDDLE", 682, 0, 511.5},     {6, "MIDDLE", 683, 0, 0},  // 512.25 passes the wrap: 0
        {6, "BOSS", 597, 1.791, 447.75},  {6, "BOSS", 598, 1.794, 0},
        {7, "MIDDLE", 2559, 0, 2559},     {7, "MIDDLE", 2560, 0, 0},
        {7, "BOSS", 1279, 0, 1279},       {7, "BOSS", 1280, 0, 0},
        {8, "MIDDLE", 1023, 6.138, 1023}, {8, "MIDDLE", 1024, 6.144, 0},
        {8, "BOSS", 5000, 10.0, 0},  // only turns, without a bound
        {11, "MIDDLE", 683, 0, 0},        {11, "BOSS", 682, -8.525, 511.5},
        {11, "BOSS", 683, -8.5375, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " " << c.kind << ", " << c.frames << " frames");
        spellBoss(c.type, c.kind);
        for (int i = 0; i < c.frames; ++i) drawSpellBackground();
        EXPECT_NEAR(bossManager.backgroundWork[0], c.r, 1e-9);
        EXPECT_NEAR(bossManager.backgroundWork[1], c.s, 1e-9);
        // Taken after the moving frames, so that the two frozen frames can be compared exactly,
        // without a tolerance.
        const double r = bossManager.backgroundWork[0], s = bossManager.backgroundWork[1];
        pauseManager.paused = true;
        drawSpellBackground();
        pauseManager.paused = false;
        pauseManager.stopped = true;
        drawSpellBackground();
        pauseManager.stopped = false;
        EXPECT_EQ(bossManager.backgroundWork[0], r);
        EXPECT_EQ(bossManager.backgroundWork[1], s);
    }
    // Every phase starts its background from the beginning.
    spellBoss(6, "BOSS");
    for (int i = 0; i < 10; ++i) drawSpellBackground();
    // Ten frames have moved both values away from 0, so the zeros below can only come from the
    // reset.
    bossManager.resetPhase();
    EXPECT_EQ(bossManager.backgroundWork[0], 0.0);
    EXPECT_EQ(bossManager.backgroundWork[1], 0.0);
}

// The kind of boss alone selects the set. A set left over from the mid-boss would show here as
// missing loads for the boss.
TEST_F(Backgrounds, MidBossAndBossLoadTheirOwnSets) {
    struct Case {
        int type;
        Strings mid, boss;
    };
    // Gives the quoted paths of the files numbered from the first to the last, both included, in
    // the form the record uses.
    const auto files = [](const char* stem, int from, int to) {
        Strings out;
        for (int n = from; n <= to; ++n) out.push_back("\"" + layerPath(stem, n) + "\"");
        return out;
    };
    // Types 6 and 11 share type 4's two pictures for their mid-boss, while types 7 and 8 divide
    // one run of six files between the two kinds.
    const Case cases[] = {
        {6, files("back4", 1, 2), files("back6", 1, 3)},
        {7, files("back7", 1, 3), files("back7", 4, 6)},
        {8, files("back8", 1, 3), files("back8", 4, 6)},
        {11, files("back4", 1, 2), files("back11", 1, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        spellBoss(c.type, "MIDDLE");
        for (int i = 0; i < 3; ++i) drawSpellBackground();
        EXPECT_EQ(loads(), c.mid);
        // The boss's spawn gave the mid-boss's pictures back: its first card loads its own set.
        spellBoss(c.type, "BOSS");
        for (int i = 0; i < 3; ++i) drawSpellBackground();
        EXPECT_EQ(loads(), c.boss);
        // The boss's set also fills slots 0 to 2, even where its files are numbered 4 to 6: the
        // slot is the place within the set, not the number in the file name.
        for (int n = 0; n < 7; ++n) EXPECT_EQ(bossManager.backgroundImage[n] > 0, n < 3) << n;
    }
}

// Counts the calls across the test body and the free function below; the test puts it back to 0
// before each type.
int roleCalls = 0;
void countingBackground() {
    ++roleCalls;
}

TEST_F(Backgrounds, OtherTypesDrawTheirOwnCardBackgrounds) {
    StageRoles row;
    row.spellBackground = countingBackground;
    // The function is also installed for types that have a built-in card background (1, 6, 7, 8,
    // 11 and 12). There it must not be called, which proves that the built-in one goes first.
    for (int type : {6, 7, 8, 11, 13, 14, 15, 19, 22, 1, 12}) setStageRoles(type, row);
    for (int type = 1; type <= 22; ++type) {
        roleCalls = 0;
        spellBoss(type);
        drawSpellBackground();
        const bool own = type == 13 || type == 14 || type == 15 || type == 19 || type == 22;
        EXPECT_EQ(roleCalls, own ? 1 : 0) << type;
        // The two ways exclude each other: a type with its own function loads no card pictures,
        // and the others load theirs on the first draw.
        EXPECT_EQ(loads().empty(), own) << type;
    }
    // Type 16's mid-phases get no card background at all.
    spellBoss(16, "MIDDLE");
    drawSpellBackground();
    // Not even a blend change or a load may appear, and the set must not be marked as loaded: the
    // draw has to leave before it does anything.
    EXPECT_TRUE(hb->record().empty());
    EXPECT_FALSE(bossManager.backgroundLoaded);
}

// Adds the files of three stages and takes the boss away, so that the background of the stage
// itself is drawn.
class StageBackgrounds : public Backgrounds {
  protected:
    void SetUp() override {
        Backgrounds::SetUp();
        // The text stands in for a movie, because the kit only keeps track of its playing position
        // and never reads the content.
        game.writeFile("GameData/movie/stage02.wmv", std::string("not decoded by the headless kit"));
        game.writePng("GameData/movie/stage05.png", 384, 448);
        game.writePng("GameData/movie/Stage05-2.png", 384, 448);
        game.writePng("GameData/movie/StageB.png", 384, 448);
        // The setup of the base class leaves a boss with a running card, which these tests of the
        // plain stage do not want.
        bossManager.present = false;
        hb->clearRecord();
    }
    // Sets the frame by hand, since nothing here runs the stage; it stays where it is until the
    // next call, however many frames are drawn.
    void stageFrame(int type, int frame) {
        stageManager.stageType = type;
        stageManager.stageFrame = frame;
    }
};

TEST_F(StageBackgrounds, PicturesLoadOncePerPlayEvenWhenTheFrameIsHeld) {
    stageFrame(17, 1);
    // A load tied only to "the frame is 1" would run four times here.
    for (int i = 0; i < 4; ++i) drawStageBackground();  // a stage frame held at 1
    EXPECT_EQ(loads(), (Strings{"\"GameData/movie/StageB.png\""}));
    EXPECT_EQ(drawn().size(), 4u);
    // The next play loads it again.
    resetGameplayDraw();
    hb->clearRecord();
    drawStageBackground();
    EXPECT_EQ(loads().size(), 1u);
    EXPECT_EQ(hb->recordOf({"ReleaseImageHandle"}).size(), 1u);  // the old one given back

    // The story's fifth stage: the first picture scrolls, stands at the switch, the second comes at 6612.
    resetGameplayDraw();
    stageFrame(5, 1);
    hb->clearRecord();
    drawStageBackground();
    drawStageBackground();
    // This file name has no dash, so drawn() shows it in full, followed by the draw's last
    // argument.
    const std::string first = " img:GameData/movie/stage05.png 0";
    EXPECT_EQ(drawn(),
              (Strings{"At 32,-432" + first, "At 32,16" + first, "At 32,-431" + first, "At 32,17" + first}));
    // Both the switch and frame 6612 are given. The frame is then held for three draws, and the
    // second picture must still load only once.
    stageManager.backgroundSwitched = true;
    stageFrame(5, 6612);
    hb->clearRecord();
    for (int i = 0; i < 3; ++i) drawStageBackground();
    EXPECT_EQ(loads(), (Strings{"\"GameData/movie/Stage05-2.png\""}));
}

TEST_F(StageBackgrounds, MovieLoopsAtItsPointAndPausesWithTheGame) {
    stageFrame(2, 1);
    drawStageBackground();
    EXPECT_EQ(hb->recordOf({"SeekImageMovie"}).size(), 1u);  // started from 0
    stageFrame(2, 2);
    // Still short of the loop point of 950 ms, so this frame must let the movie run on without a
    // seek.
    hb->advanceClock(900);
    hb->clearRecord();
    drawStageBackground();
    EXPECT_TRUE(hb->recordOf({"SeekImageMovie"}).empty());
    hb->advanceClock(60);  // 960 ms: past the 950 ms loop point, back to 0 in the same frame
    hb->clearRecord();
    drawStageBackground();
    EXPECT_EQ(hb->recordOf({"SeekImageMovie"}).size(), 1u);
    EXPECT_EQ(ReadImageMoviePosition(stageManager.backgroundImage), 0);

    // The movie has just gone back to 0. Two seconds then pass on the clock between two paused
    // frames, far beyond the loop point, so a movie still running would have moved on or been sent
    // back.
    pauseManager.paused = true;
    hb->clearRecord();
    drawStageBackground();
    hb->advanceClock(2000);
    drawStageBackground();
    pauseManager.paused = false;
    EXPECT_TRUE(hb->recordOf({"StartImageMovie", "SeekImageMovie"}).empty());
    // The pause is asked for on each paused frame, not only on the first; the picture is still
    // drawn both times, so the stage does not go blank.
    EXPECT_EQ(hb->recordOf({"PauseImageMovie"}).size(), 2u);
    EXPECT_EQ(ReadImageMoviePosition(stageManager.backgroundImage), 0);  // frozen where it stood
    EXPECT_EQ(drawn().size(), 2u);
}

}  // namespace
