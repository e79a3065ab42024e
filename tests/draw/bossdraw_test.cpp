// The boss's own drawing on the headless record: the cell each sprite mode shows and the counters it
// advances, the life bar, the spell timer, the position marker, the charge glow and the aura emitter's
// random draws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/core_fixture.h"
#include "frame/game_manager.h"
#include "frame/startup.h"

namespace {

using Strings = std::vector<std::string>;

// Drives the boss's draw calls one at a time on a headless backend and checks the calls it
// recorded plus the counters left behind. The fixture stands a boss at a fractional position, and
// each test then sets fields of the global managers, clears the record, draws, and reads the
// record back as short strings. Those globals keep their values between calls, so loops reset what
// they depend on and a pause is lifted again right after the paused calls. Within a test, later
// steps often build on the mode or counter that earlier ones left.
class BossDraw : public core_test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The size fits four columns and five rows of 86-pixel cells: 4 x 86 = 344 and 5 x 86 =
        // 430. Swapping one of these pictures into the boss's image is how the tests reach its
        // picture-dependent forms.
        for (const char* key : {"LUMBRIDOT", "GLACETTEDOT", "GLOWMAWDOT", "EORUSEDOT", "HESKDOT",
                                "QUILLETDOT", "CRAVVETNHDOT", "VEXLEYDOT", "EMARKER", "CHARGE", "PLAINDOT"})
            picture(key, 344, 430);
        gameManager.fonts.clear();
        for (const char* key : {"TIMERFONT", "TIMERFONTF"})
            gameManager.addFontHandle(CreateFontToHandle("IPA Pゴシック", 16, 6, 18, -1, -1, 0), key);
        // 254 is FE in hexadecimal, which is why white text is expected as #FEFEFE and an untinted
        // bar as 254,254,254.
        colorWhite = PackScreenColour(254, 254, 254);
        BossManager& b = bossManager;
        b.spawn(3, 2, handle("LUMBRIDOT"), "BOSS", "Lumbri");
        b.present = true;
        // The fractions show that coordinates are cut, not rounded: half of an 86-pixel cell is
        // 43, and 200.7 - 43 = 157.7 must come out as 157.
        b.x = 200.7;
        b.y = 150.2;
        // Starts the player low in the field; the life bar test moves it up to 99 to bring on the
        // fade.
        playerManager.y = 400;
        // Drops whatever the preparation recorded, so the first entries a test sees come from its
        // own draw.
        hb->clearRecord();
    }
    void TearDown() override {
        bossManager.present = false;
        CoreTest::TearDown();
    }

    // The region draws of the record as "x,y src sx,sy wxh".
    Strings cells() const {
        Strings out;
        for (const KitRecordEntry& e : drawsOf("DrawImageRegion"))
            out.push_back(e.args[0] + "," + e.args[1] + " src " + e.args[2] + "," + e.args[3] + " " +
                          e.args[4] + "x" + e.args[5]);
        return out;
    }
};

// One call of drawSprite per case: the cell shown and the counters afterwards.
struct SpriteCase {
    const char* name;
    int mode;
    const char* image;
    // State before the call. The first value goes to animStep, the others to the frame counters of
    // the pose, the two sideways movements and the bob.
    int anim, pose, left, right, bob;
    bool paused;
    // An empty string stands for no region draw at all.
    const char* cell;  // "x,y src sx,sy wxh"
    int poseAfter, leftAfter, rightAfter, bobAfter;
    // Equal to mode in every row here; a mode that changes by itself is covered by the pulse in
    // SpinningAndLargeForms.
    int modeAfter;
};

// Cells are chosen from the counter as it was before the call: rightFrames 4 still shows the first
// cell although it leaves as 5. Most modes also clear the counters of the other movements, so the
// rows start those at nonzero values to make the clearing visible. For the 170-pixel cells half is
// 85, so 200.7 and 150.2 give 115,65, and step 2 gives source x 2 x 170 = 340.
TEST_F(BossDraw, SpriteModesShowTheirCellsAndAdvanceTheirCounters) {
    // The boss stands at (200.7, 150.2): an 86-pixel cell's top left is (157, 107); a bob of 45 frames lifts
    // nothing and lowers by the sine's crest, 7.5 pixels (sin 90 degrees).
    const SpriteCase cases[] = {
        {"front, fourth cell in one cycle of three", 0, "LUMBRIDOT", 3, 5, 2, 2, 44, false,
         "157,114 src 258,0 86x86", 0, 0, 0, 45, 0},
        {"front, fourth cell otherwise the second", 0, "LUMBRIDOT", 7, 0, 0, 0, 44, false,
         "157,114 src 86,0 86x86", 0, 0, 0, 45, 0},
        {"front, large cells", 0, "GLOWMAWDOT", 2, 0, 0, 0, 89, false, "115,65 src 340,0 170x170", 0, 0, 0,
         90, 0},
        {"right, first cell up to 4 frames", 1, "LUMBRIDOT", 0, 9, 6, 4, 30, false, "157,107 src 0,86 86x86",
         0, 0, 5, 0, 1},
        {"right, second cell from 5", 1, "LUMBRIDOT", 0, 0, 0, 5, 0, false, "157,107 src 86,86 86x86", 0, 0,
         6, 0, 1},
        {"left, third cell from 10", 2, "LUMBRIDOT", 0, 0, 10, 3, 0, false, "157,107 src 172,172 86x86", 0,
         11, 0, 0, 2},
        {"left while paused: the counter stands", 2, "LUMBRIDOT", 0, 0, 9, 3, 0, true,
         "157,107 src 86,172 86x86", 0, 9, 0, 0, 2},
        {"short pose, third cell from 14", 3, "LUMBRIDOT", 0, 14, 3, 3, 0, false, "157,107 src 172,258 86x86",
         15, 0, 0, 1, 3},
        {"short pose, fourth cell of the long-winged boss", 3, "GLACETTEDOT", 0, 21, 0, 0, 0, false,
         "157,107 src 258,258 86x86", 22, 0, 0, 1, 3},
        {"long pose, second cell from 15", 4, "LUMBRIDOT", 0, 15, 0, 0, 0, false, "157,107 src 86,258 86x86",
         16, 0, 0, 1, 4},
        {"long pose, long-winged boss still third at 44", 4, "GLACETTEDOT", 0, 44, 0, 0, 0, false,
         "157,107 src 172,258 86x86", 45, 0, 0, 1, 4},
        {"two-cycle pose, first row", 5, "LUMBRIDOT", 0, 20, 4, 4, 9, false, "157,107 src 172,258 86x86", 21,
         0, 0, 0, 5},
        {"two-cycle pose, second row from 21", 5, "LUMBRIDOT", 0, 28, 0, 0, 0, false,
         "157,107 src 86,344 86x86", 29, 0, 0, 0, 5},
        {"two-cycle pose, first cell from 42", 5, "LUMBRIDOT", 0, 50, 0, 0, 0, false,
         "157,107 src 0,344 86x86", 51, 0, 0, 0, 5},
        {"mode 6 leaves every counter", 6, "LUMBRIDOT", 6, 3, 2, 1, 7, false, "157,107 src 172,0 86x86", 3, 2,
         1, 7, 6},
        {"looping pose turns back at 28", 7, "LUMBRIDOT", 0, 27, 1, 1, 0, false, "157,107 src 86,258 86x86",
         0, 0, 0, 1, 7},
        {"mode 8, second row for steps 4 to 7", 8, "LUMBRIDOT", 13, 4, 0, 0, 0, false,
         "157,107 src 86,86 86x86", 0, 0, 0, 1, 8},
        {"mode 9 leaves its first row once the step passes 2", 9, "LUMBRIDOT", 3, 0, 0, 0, 0, false,
         "157,107 src 258,172 86x86", 1, 0, 0, 1, 9},
        {"mode 9 afterwards", 9, "LUMBRIDOT", 1, 1, 0, 0, 0, false, "157,107 src 86,258 86x86", 1, 0, 0, 1,
         9},
        {"unknown mode draws nothing", 13, "LUMBRIDOT", 0, 0, 0, 0, 0, false, "", 0, 0, 0, 0, 13},
    };
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        BossManager& b = bossManager;
        b.image = handle(c.image);
        b.spriteMode = c.mode;
        b.animStep = c.anim;
        b.poseFrames = c.pose;
        b.leftFrames = c.left;
        b.rightFrames = c.right;
        b.bobFrame = c.bob;
        // Starting at 0 keeps the call away from the fifteenth frame, where animStep would move,
        // and lets the last check read the advance directly.
        b.spriteFrame = 0;
        pauseManager.paused = c.paused;
        hb->clearRecord();
        b.drawSprite();
        pauseManager.paused = false;
        // Comparing the whole list also proves that exactly one cell was drawn, not just that the
        // right one is among them.
        EXPECT_EQ(cells(), c.cell[0] ? Strings{c.cell} : Strings{});
        EXPECT_EQ(b.poseFrames, c.poseAfter);
        EXPECT_EQ(b.leftFrames, c.leftAfter);
        EXPECT_EQ(b.rightFrames, c.rightAfter);
        EXPECT_EQ(b.bobFrame, c.bobAfter);
        EXPECT_EQ(b.spriteMode, c.modeAfter);
        // The general frame counter advances in every mode, even the unknown one that draws
        // nothing, and stands still only under pause.
        EXPECT_EQ(b.spriteFrame, c.paused ? 0 : 1);
    }
}

TEST_F(BossDraw, AnimationStepsEveryFifteenFramesAndIntangibleBossIsHalfSeen) {
    BossManager& b = bossManager;
    b.spriteMode = 6;
    b.spriteFrame = b.animStep = 0;
    // 45 calls at 15 frames a step give 45 / 15 = 3 steps. Mode 6 is used because it leaves the
    // other counters alone.
    for (int i = 0; i < 45; ++i) b.drawSprite();
    EXPECT_EQ(b.animStep, 3);
    EXPECT_EQ(b.spriteFrame, 45);
    // One below the largest 32-bit int: the next advance must start again at 0 instead of
    // overflowing.
    b.spriteFrame = 2147483646;
    b.drawSprite();
    EXPECT_EQ(b.spriteFrame, 0);

    b.intangible = true;
    hb->clearRecord();
    b.drawSprite();
    // The second call restores the plain blend, so whatever is drawn after the boss is not half
    // transparent too.
    EXPECT_EQ(hb->recordOf({"ChooseBlendMode"}),
              (Strings{"ChooseBlendMode(1, 128)", "ChooseBlendMode(0, 0)"}));
}

TEST_F(BossDraw, SpinningAndLargeForms) {
    BossManager& b = bossManager;
    // The two team bosses spin their first cell while they move.
    b.image = handle("EORUSEDOT");
    b.spriteMode = 2;
    // The spin is 30 degrees a frame, read before the counter advances: 3 x 30 = 90 degrees,
    // compared below in radians.
    b.spriteFrame = 3;
    b.drawSprite();
    ASSERT_EQ(drawsOf("DrawImageRegionAngled").size(), 1u);
    const KitRecordEntry spin = drawsOf("DrawImageRegionAngled")[0];
    // A turned cell is placed by its centre, so the boss's own truncated position appears instead
    // of a top left corner. Source row 172 is 2 x 86, the row mode 2 also uses unturned.
    EXPECT_EQ(spin.args[0] + "," + spin.args[1] + " " + spin.args[2] + "," + spin.args[3], "200,150 0,172");
    EXPECT_NEAR(std::stod(spin.args[7]), 3 * 30 * 0.01745329238474369, 1e-7);

    // The pulse returns to the large form after exactly 60 calls, paused or not.
    b.image = handle("VEXLEYDOT");
    b.spriteMode = 11;
    // The pulse counts in leftFrames. Unlike the leftward movement, which freezes it under pause,
    // the pulse goes on: 30 paused calls and 29 running ones leave it one short of the end.
    b.leftFrames = 0;
    pauseManager.paused = true;
    for (int i = 0; i < 30; ++i) b.drawSprite();
    pauseManager.paused = false;
    for (int i = 0; i < 29; ++i) b.drawSprite();
    EXPECT_EQ(b.spriteMode, 11);
    b.drawSprite();
    EXPECT_EQ(b.spriteMode, 10);
    EXPECT_EQ(b.leftFrames, 0);

    // The large form: three turning copies at 0.9, 0.6 and 0.4 with bilinear sampling around them.
    b.spriteFrame = 4;
    hb->clearRecord();
    b.drawSprite();
    const auto turns = drawsOf("DrawImageAngled");
    ASSERT_EQ(turns.size(), 3u);
    const double k = 0.01745329238474369;
    // Rates are degrees per frame, so at frame 4 the copies stand at -7, 3.5 and -8 degrees.
    const double scales[] = {0.9, 0.6, 0.4}, rates[] = {-1.75, 0.875, -2.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(std::stod(turns[i].args[2]), scales[i]);
        EXPECT_NEAR(std::stod(turns[i].args[3]), rates[i] * k * 4, 1e-8);
    }
    // One pair for three copies: the sampling is switched once around the group and put back
    // afterwards.
    EXPECT_EQ(hb->recordOf({"SetTextureSampling"}),
              (Strings{"SetTextureSampling(1)", "SetTextureSampling(0)"}));
}

// Filled boxes of the record as "x1,y1-x2,y2 tint".
Strings bars(const HeadlessBackend& hb) {
    Strings out;
    // Used for boxes drawn before any tint call in the record; it matches the fixture's white.
    std::string tint = "254,254,254";
    for (const KitRecordEntry& e : hb.record()) {
        // The tint is a running state, so the record has to be walked in order and each box takes
        // the latest one.
        if (e.op == "SetDrawTint") tint = e.args[0] + "," + e.args[1] + "," + e.args[2];
        if (e.op == "DrawRectangleShape")
            out.push_back(e.args[0] + "," + e.args[1] + "-" + e.args[2] + "," + e.args[3] + " " + tint);
    }
    return out;
}

TEST_F(BossDraw, LifeBarParts) {
    BossManager& b = bossManager;
    // Ends are computed from the fractional start and then cut: 300 of 1000 life gives 40.5 + 250
    // x 0.3 = 115.5, drawn as 115. In the one-bar mode 250 of 1000 gives 300.9 + 25 = 325.9, drawn
    // as 325.
    b.lifeBarX1 = 40.5;
    b.lifeBarX2 = 300.9;
    b.lifeBarY = 20.7;
    b.lifeBarLength1 = 250;
    b.lifeBarLength2 = 100;
    b.lifeBarColour1 = 1;
    b.lifeBarColour2 = 2;
    struct Case {
        int mode, hp, maxHp;
        Strings expected;
    };
    const Case cases[] = {
        // Two parts: the first shrinks with the life, the second always shows whole.
        {0, 300, 1000, {"40,20-115,22 255,53,53", "300,20-400,22 128,128,255"}},
        {0, 0, 1000, {"300,20-400,22 128,128,255"}},
        // More life than declared never draws past the bar's end.
        {0, 1500, 1000, {"40,20-290,22 255,53,53", "300,20-400,22 128,128,255"}},
        // One bar: the second part shrinks; none at all without life.
        {2, 250, 1000, {"300,20-325,22 128,128,255"}},
        {2, 0, 1000, {}},
    };
    for (const Case& c : cases) {
        b.lifeBarMode = c.mode;
        b.hp = c.hp;
        b.maxHp = c.maxHp;
        hb->clearRecord();
        b.drawLifeBar();
        EXPECT_EQ(bars(*hb), c.expected) << c.mode << " " << c.hp;
        ASSERT_FALSE(hb->record().empty());
        // The blend is put back last even when there is no life and no box was drawn.
        EXPECT_EQ(hb->record().back().text(), "ChooseBlendMode(0, 0)");
    }
    // The bar fades while the player flies under it; an unknown colour index keeps the tint.
    playerManager.y = 99;
    b.lifeBarColour2 = 7;
    // Mode 2 and a maximum of 1000 are left over from the last case, so half the life gives 300.9
    // + 50 = 350.9, drawn as 350.
    b.hp = 500;
    hb->clearRecord();
    b.drawLifeBar();
    EXPECT_EQ(hb->recordOf({"ChooseBlendMode"}).front(), "ChooseBlendMode(1, 128)");
    EXPECT_EQ(bars(*hb), (Strings{"300,20-350,22 254,254,254"}));
}

TEST_F(BossDraw, SpellTimerColours) {
    BossManager& b = bossManager;
    b.hp = 10;
    // Cut to 37; rounding would show 38.
    b.frameInSecond = 37.9;
    struct Case {
        int seconds;
        const char* colour;
    };
    // The values sit on both sides of the two colour changes, between 10 and 9 and between 5 and
    // 4.
    for (const Case c : {Case{10, "#FEFEFE"}, Case{9, "#FF8080"}, Case{5, "#FF8080"}, Case{4, "#FF4D4D"}}) {
        b.secondsLeft = c.seconds;
        hb->clearRecord();
        b.drawSpellTimer();
        const auto texts = drawsOf("DrawTextWithFont");
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].args[0] + "," + texts[0].args[1] + " " + texts[0].args[2],
                  "360,16 \"" + std::to_string(c.seconds) + ".\"");
        EXPECT_EQ(texts[1].args[0] + "," + texts[1].args[1] + " " + texts[1].args[2], "395,26 \"37\"");
        EXPECT_EQ(texts[0].args[3], c.colour);
        EXPECT_EQ(texts[1].args[3], c.colour);
    }
    // Without life the timer disappears although secondsLeft still holds 4.
    b.hp = 0;
    hb->clearRecord();
    b.drawSpellTimer();
    EXPECT_TRUE(drawsOf("DrawTextWithFont").empty());
}

TEST_F(BossDraw, MarkerSticksToTheFieldAndChargeShrinks) {
    BossManager& b = bossManager;
    Strings xs;
    // Positions outside 52 to 396 stick to the nearer limit, those between are cut to whole
    // pixels, and the row stays 473.
    for (double x : {-50.0, 52.0, 53.9, 395.2, 396.0, 600.0}) {
        b.x = x;
        hb->clearRecord();
        b.drawMarker();
        const auto d = drawsOf("DrawImageAngled");
        ASSERT_EQ(d.size(), 1u);
        xs.push_back(d[0].args[0] + "," + d[0].args[1]);
    }
    EXPECT_EQ(xs, (Strings{"52,473", "52,473", "53,473", "395,473", "396,473", "396,473"}));

    // Short charge: 1.5 - 0.05 per frame, over after 30 frames; it wins over a long one.
    b.chargeShort = b.chargeLong = true;
    // Both charges share this counter, so it must be back at 0 when the short one ends or the long
    // one would start partway.
    b.chargeFrame = 0;
    std::vector<double> scales;
    for (int i = 0; i < 30; ++i) {
        // Clearing inside the loop makes entry 0 the draw of the current frame.
        hb->clearRecord();
        b.drawCharge();
        scales.push_back(std::stod(drawsOf("DrawImageAngled")[0].args[2]));
    }
    EXPECT_DOUBLE_EQ(scales[0], 1.5);
    EXPECT_NEAR(scales[29], 1.5 - 0.05 * 29, 1e-9);
    EXPECT_FALSE(b.chargeShort);
    EXPECT_TRUE(b.chargeLong);
    EXPECT_EQ(b.chargeFrame, 0);
    // Then the long one: 60 frames at 0.025; paused frames do not count.
    pauseManager.paused = true;
    b.drawCharge();
    pauseManager.paused = false;
    EXPECT_EQ(b.chargeFrame, 0);
    // These calls use counter values 0 to 58. The sixtieth draws at 59, with scale 1.5 - 1.475 =
    // 0.025, and then clears the flag.
    for (int i = 0; i < 59; ++i) b.drawCharge();
    EXPECT_TRUE(b.chargeLong);
    hb->clearRecord();
    b.drawCharge();
    EXPECT_NEAR(std::stod(drawsOf("DrawImageAngled")[0].args[2]), 1.5 - 0.025 * 59, 1e-9);
    EXPECT_EQ(hb->recordOf({"ChooseBlendMode"}),
              (Strings{"ChooseBlendMode(2, 192)", "ChooseBlendMode(0, 0)"}));
    EXPECT_FALSE(b.chargeLong);
    hb->clearRecord();
    b.drawCharge();
    // With both flags off not even a blend call is made.
    EXPECT_TRUE(hb->record().empty());
}

TEST_F(BossDraw, AuraEmitterDrawsOneNumberPerEffect) {
    BossManager& b = bossManager;
    struct Case {
        const char* image;
        int auraFrame;
        Strings keys;
        double index;
    };
    // The frames show the rhythm: the first effect comes at multiples of 5, the second joins at
    // multiples of 10, and frame 7 gives neither.
    const Case cases[] = {
        {"LUMBRIDOT", 0, {"BOSSAURA", "BOSSAURA2"}, 0},
        {"LUMBRIDOT", 5, {"BOSSAURA"}, 0},
        {"LUMBRIDOT", 7, {}, 0},
        {"QUILLETDOT", 10, {"BOSSAURA", "BOSSAURA2"}, 2},  // two bosses share an aura
        {"CRAVVETNHDOT", 20, {"BOSSAURA", "BOSSAURA2"}, 17},
        {"VEXLEYDOT", 15, {"BOSSAURA"}, 24},
        {"PLAINDOT", 0, {}, 0},  // a picture without an aura draws no number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        effectManager.clear();
        b.image = handle(c.image);
        b.auraFrame = c.auraFrame;
        seedRandom(7);
        b.emitAura();
        // Taken right after the emitter, this number reveals how far it moved the generator.
        const int after = randomInt(1000);
        Strings keys;
        std::vector<int> cells;
        for (const Effect* e : effects()) {
            keys.push_back(std::string(e->key));
            EXPECT_EQ(e->layer, kLayerBeforeBoss);
            EXPECT_DOUBLE_EQ(e->doubleParam, c.index);
            cells.push_back(e->image);
        }
        EXPECT_EQ(keys, c.keys);
        // The counter advances even on frames and pictures that emit nothing.
        EXPECT_EQ(b.auraFrame, c.auraFrame + 1);
        // Each effect took the next number of the generator as its cell, and nothing else was drawn.
        seedRandom(7);
        // Replaying the seed must give the cells in emission order. For two effects the third
        // number then has to equal the one taken after the emitter; for none it is the very first.
        for (int cell : cells) EXPECT_EQ(cell, randomInt(20));
        EXPECT_EQ(after, randomInt(1000));
    }
    b.image = handle("LUMBRIDOT");
    // At this count one more call starts the counter again at 0.
    b.auraFrame = 200000000;
    b.emitAura();
    EXPECT_EQ(b.auraFrame, 0);
}

}  // namespace
