// Items: flight, the ways collection starts, the score of each kind at pickup, removal and drawing.
#include <cmath>

#include "core_fixture.h"
#include "kit/backend.h"

namespace core_test {
namespace {

using ItemTest = CoreTest;

// An item resting on the player (no speed, no fall), picked up on its first update.
void itemOnPlayer(int kind) {
    // Reads the player's position at the call, so a test has to move the player first.
    itemManager.addItem(KitTruncate(playerManager.x), KitTruncate(playerManager.y), 0.0, 90.0, 0.0, 10.0,
                        kind, 0);
}

// A score item pays 10000 with the player at y 166, and the rows fit 25 less for each pixel below:
// at 300 that is 10000 - 134 * 25 = 6650. At 1000 the sum would be 10000 - 834 * 25 = -10850, and
// the expected score is 0, not a negative or wrapped number.
TEST_F(ItemTest, PickupScoresEachKind) {
    struct Case {
        const char* name;
        int kind;
        double playerY;
        std::uint64_t score;
        int maxPoint, bombs, lives;
        const char* effect;
    } cases[] = {
        {"score item below the line", ItemScore, 300, 6650, 10000, 3, 3, "ITEMSCORE"},
        {"score item on the line", ItemScore, 166, 10000, 10000, 3, 3, "ITEMSCOREH"},
        {"score item far below the screen adds nothing", ItemScore, 1000, 0, 10000, 3, 3, "ITEMSCORE"},
        {"point item", ItemPoint, 300, 10, 10005, 3, 3, nullptr},
        {"bomb item", ItemBomb, 300, 0, 10000, 4, 3, nullptr},
        {"life item", ItemLife, 300, 0, 10000, 3, 4, nullptr},
        {"unknown kind", 9, 300, 0, 10000, 3, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set up again for each row, so totals and effects of the row before don't add to this
        // one.
        SetUp();
        playerManager.y = c.playerY;
        itemOnPlayer(c.kind);
        itemManager.update();
        EXPECT_EQ(itemManager.liveItems, 0);
        EXPECT_EQ(statusManager.score, c.score);
        EXPECT_EQ(statusManager.maxPointValue, c.maxPoint);
        EXPECT_EQ(statusManager.bombs, c.bombs);
        EXPECT_EQ(statusManager.lives, c.lives);
        const auto fx = effects();
        ASSERT_EQ(fx.size(), c.effect ? 1u : 0u);
        if (c.effect) {
            EXPECT_EQ(fx[0]->key, c.effect);
            EXPECT_EQ(fx[0]->layer, 8);
            EXPECT_EQ(fx[0]->x, 224.0 + 15);
        }
    }
}

// The first connect item opens the chain with what a score item pays at this height, 6650 at y
// 300, and a time limit of 600. A later one multiplies the score by 1.25 and adds 300 to the
// limit, up to 1260. A score item picked up meanwhile adds one hundredth to the chain.
TEST_F(ItemTest, ConnectItemsStartAndFeedTheChain) {
    playerManager.y = 300;
    itemOnPlayer(ItemConnect);
    itemManager.update();
    EXPECT_TRUE(statusManager.connecting);
    EXPECT_EQ(statusManager.connectTimeLimit, 600);
    EXPECT_EQ(statusManager.connectScore, 6650u);
    ASSERT_EQ(effects().size(), 1u);
    EXPECT_EQ(effects()[0]->key, "CONNECTCIRCLE");
    EXPECT_EQ(effects()[0]->layer, 6);
    EXPECT_EQ(effects()[0]->x, 224.0);
    EXPECT_EQ(effects()[0]->y, 240.0);
    itemOnPlayer(ItemConnect);
    itemManager.update();
    EXPECT_EQ(statusManager.connectScore, 8312u);  // trunc(6650 * 1.25)
    EXPECT_EQ(statusManager.connectTimeLimit, 900);
    // Set close to the cap: 1000 + 300 would be 1300, so 1260 shows the limit being held.
    statusManager.connectTimeLimit = 1000;
    itemOnPlayer(ItemConnect);
    itemManager.update();
    EXPECT_EQ(statusManager.connectTimeLimit, 1260);
    itemOnPlayer(ItemScore);
    itemManager.update();
    // The third connect item made 8312 * 1.25 = 10390 of the score; one hundredth more is 10493.9,
    // cut to 10493.
    EXPECT_EQ(statusManager.connectScore, static_cast<std::uint64_t>(static_cast<double>(10390u) * 1.01));
}

// The first item would give 49998 + 5 = 50003 and is held at 50000. The 10 points per item are
// still paid at the cap, 3 * 10 = 30.
TEST_F(ItemTest, PointValueCapHolds) {
    statusManager.maxPointValue = 49998;
    for (int i = 0; i < 3; ++i) {
        itemOnPlayer(ItemPoint);
        itemManager.update();
    }
    EXPECT_EQ(statusManager.maxPointValue, 50000);
    EXPECT_EQ(statusManager.score, 30u);
}

// Starting at -3 and gaining 0.05 a frame, the speed crosses zero after about 3 / 0.05 = 60
// updates. The window around that leaves room for rounding in the repeated sum.
TEST_F(ItemTest, PointItemHomesOnTheFirstFrameItsSpeedIsPositive) {
    itemManager.addItem(100, 300, -3.0, 90.0, 0.05, 10.0, ItemPoint, 0);
    Item& it = itemManager.items[0];
    int frame = 0;
    double previousSpeed = it.speed;
    while (!it.collecting && frame < 200) {
        // Taken before the update, so after the loop it holds the speed from just before the frame
        // that began collection.
        previousSpeed = it.speed;
        itemManager.update();
        ++frame;
    }
    EXPECT_GT(it.speed, 0.0);
    EXPECT_LE(previousSpeed, 0.0);
    EXPECT_GT(frame, 55);
    EXPECT_LT(frame, 65);
    EXPECT_FALSE(it.autoCollected);
    // It then flies to the player, speeding up by 8 x 0.05 per frame, and is picked up.
    for (int i = 0; i < 200 && itemManager.liveItems > 0; ++i) itemManager.update();
    EXPECT_EQ(itemManager.liveItems, 0);
    EXPECT_EQ(statusManager.score, 10u);
}

// The items lie 200 below the player and 84 to 164 to the side, out of the magnet's reach, so the
// line has to start them. Paid by the player's later height of 300 they would bring 3 * 6650 =
// 19950 instead of 30000.
TEST_F(ItemTest, TheLineCollectsEveryItemAtFullValueEvenAfterThePlayerLeavesIt) {
    for (int i = 0; i < 3; ++i) itemManager.addItem(60 + 40 * i, 300, 0.0, 90.0, 0.05, 10.0, ItemScore, 0);
    playerManager.y = 100;
    itemManager.update();
    for (const Item& it : itemManager.items) {
        EXPECT_TRUE(it.collecting);
        EXPECT_TRUE(it.autoCollected);
    }
    playerManager.y = 300;
    for (int i = 0; i < 300 && itemManager.liveItems > 0; ++i) itemManager.update();
    EXPECT_EQ(itemManager.liveItems, 0);
    EXPECT_EQ(statusManager.score, 30000u);
}

// With the player at (224, 400), 60 to the side is close enough, but only in slow movement, and 64
// is outside the box. (50, 63) is inside it on both axes, yet its distance is about 80.4, beyond
// the radius.
TEST_F(ItemTest, MagnetNeedsSlowMovementTheBoxAndTheRadius) {
    struct Case {
        double dx, dy;
        bool slow, collects;
    } cases[] = {
        {60, 0, true, true},
        {60, 0, false, false},
        {64, 0, true, false},
        {50, 63, true, false},
    };
    for (const Case& c : cases) {
        SetUp();
        playerManager.slow = c.slow;
        itemManager.addItem(KitTruncate(224 + c.dx), KitTruncate(400 + c.dy), 0.0, 90.0, 0.0, 10.0, ItemScore,
                            0);
        itemManager.update();
        EXPECT_EQ(itemManager.items[0].collecting, c.collects) << c.dx << ", " << c.dy;
    }
    SetUp();
    playerManager.bombing = true;
    itemManager.addItem(30, 500, 0.0, 90.0, 0.0, 10.0, ItemScore, 0);
    itemManager.update();
    EXPECT_TRUE(itemManager.items[0].collecting);
}

// Dying undoes the collection: both flags go and the speed becomes 2, though the item was added
// with speed 0 and no acceleration.
TEST_F(ItemTest, DyingDropsCollectingItemsBackToFalling) {
    playerManager.y = 100;
    itemManager.addItem(100, 300, 0.0, 90.0, 0.0, 10.0, ItemScore, 0);
    itemManager.update();
    ASSERT_TRUE(itemManager.items[0].collecting);
    playerManager.dying = true;
    itemManager.update();
    const Item& it = itemManager.items[0];
    EXPECT_FALSE(it.collecting);
    EXPECT_FALSE(it.autoCollected);
    EXPECT_EQ(it.speed, 2.0);
    itemManager.update();  // the line cannot start it again while the player is dying
    EXPECT_FALSE(itemManager.items[0].collecting);
}

// The last kept places are x -48 and 496 and y 544; one pixel more removes the item. Far above the
// screen it stays, and with upward speed it could still fall back.
TEST_F(ItemTest, RemovalBoundsAndCap) {
    struct Case {
        int x, y;
        bool removed;
    } cases[] = {{-48, 300, false}, {-49, 300, true}, {496, 300, false},  {497, 300, true},
                 {100, 544, false}, {100, 545, true}, {100, -5000, false}};
    for (const Case& c : cases) {
        SetUp();
        itemManager.addItem(c.x, c.y, 0.0, 90.0, 0.0, 10.0, ItemScore, 0);
        itemManager.update();
        EXPECT_EQ(itemManager.liveItems, c.removed ? 0 : 1) << c.x << ", " << c.y;
    }
    SetUp();
    for (int i = 0; i < 10001; ++i) itemManager.addItem(0, 0, 0, 0, 0, 0, ItemPoint, 0);
    EXPECT_EQ(itemManager.liveItems, 10000);
}

// The point item is drawn flat, the bomb item turned. The spin grows by 32 degrees a draw for 45
// draws and stops at 45 * 32 = 1440, four whole turns, so the item rests upright.
TEST_F(ItemTest, DrawingByKindAndTheSpinOfTheFirstFortyFiveFrames) {
    const int img = handle("SHOTSCOREITEM");
    itemManager.addItem(100, 200, 0.0, 90.0, 0.0, 10.0, ItemPoint, img);
    itemManager.addItem(150, 200, 0.0, 90.0, 0.0, 10.0, ItemBomb, img);
    for (int i = 0; i < 50; ++i) itemManager.draw();
    const auto at = drawsOf("DrawImageAt");
    ASSERT_EQ(at.size(), 50u);
    EXPECT_EQ(at[0].args[0], "92");  // trunc(100 - 7.5)
    const auto angled = drawsOf("DrawImageAngled");
    ASSERT_EQ(angled.size(), 50u);
    EXPECT_NEAR(std::stod(angled[1].args[3]), 32 * 0.01745329238474369, 1e-8);
    EXPECT_EQ(itemManager.items[1].spin, 1440.0);
    const auto texts = hb->recordOf({"ChooseBlendMode"});
    EXPECT_EQ(texts[0], "ChooseBlendMode(2, 255)");
}

// Without a record the item pass skips its draws: the spin still turns as drawn, and the blend mode ends as
// the drawn pass leaves it.
TEST_F(ItemTest, AnUnheardDrawTurnsTheSpinAndLeavesTheBlendAsTheDrawnOne) {
    const auto play = [&](bool recording) {
        SetUp();
        hb->setRecording(recording);
        const int img = handle("SHOTSCOREITEM");
        itemManager.addItem(100, 200, 0.0, 90.0, 0.0, 10.0, ItemPoint, img);
        itemManager.addItem(150, 200, 0.0, 90.0, 0.0, 10.0, ItemBomb, img);
        ChooseBlendMode(KitBlendSubtract, 7);
        std::vector<std::vector<double>> frames;
        for (int frame = 0; frame < 50; ++frame) {
            // Pauses frames 3, 10, 17, 24, 31, 38 and 45, in which the spin must stand still.
            pauseManager.paused = frame % 7 == 3;
            if (frame == 40) itemManager.clear();
            itemManager.draw();
            const KitDrawState& d = CurrentKitDrawState();
            std::vector<double> row{static_cast<double>(d.blendMode), static_cast<double>(d.blendParam)};
            for (const Item& it : itemManager.items) row.push_back(it.spin);
            frames.push_back(row);
            // Set after the row was stored, so row 41 is the first to show it. With no items left,
            // the draw must leave this mode alone.
            if (frame == 40) ChooseBlendMode(KitBlendAlpha, 9);
        }
        return frames;
    };
    const auto drawn = play(true);
    const auto unheard = play(false);
    EXPECT_EQ(unheard, drawn);
    // Row 39 closes the fortieth frame: 40 - 6 = 34 turns of 32 degrees. The point item's spin
    // turns too, although it is drawn flat.
    EXPECT_EQ(drawn[39],
              (std::vector<double>{0, 0, 34 * 32.0, 34 * 32.0}));  // six of the forty frames paused
    EXPECT_EQ(drawn[41], (std::vector<double>{KitBlendAlpha, 9}));
}

}  // namespace
}  // namespace core_test
