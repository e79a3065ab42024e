// Stage type 7's scripted objects: the mid-boss's band and echo pictures (drawn from the boss's work values,
// ending with their phase), and Prunia's glowing forms (under Valka, over the player, at the mirror point),
// whose counters stand still while the game is paused; the auras of single bullets.
#include <string>
#include <vector>

#include "stages/area4/fixture.h"

namespace {

class Stage07Objects : public Area4Test {
  protected:
    void SetUp() override {
        Area4Test::SetUp();
        startQuiet(7);
        h->registerImages({"MIRELBOMB", "PRUNIA"});
        h->kit().setRecording(true);
        bossAt("MIDDLE", 2, 224, 240);
    }
    void TearDown() override {
        pauseManager.paused = false;
        Area4Test::TearDown();
    }
    // One pass of a layer; the draw calls it made.
    std::vector<std::string> pass(int layer, const std::vector<std::string>& ops) {
        h->kit().clearRecord();
        effectManager.updateLayer(layer);
        return h->kit().recordOf(ops);
    }
    static const Effect* find(const char* key) {
        return effectManager.findFirst([key](const Effect& e) { return e.key == key; });
    }
    void add(const char* image, int layer, const char* key, double param) {
        effectManager.addEffect(pictureManager.getHandle(image), layer, 0, bossManager.x, bossManager.y, key,
                                param);
    }
};

TEST_F(Stage07Objects, BandIsDrawnBetweenTheBossesEdgesAndEndsWithTheNonSpell) {
    bossManager.work[0] = 100.7;
    bossManager.work[1] = 300.2;
    add("MIRELBOMB", 5, "TRANS", 664.0);
    std::vector<std::string> draws = pass(5, {"DrawImageStretched"});
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NE(draws[0].find("(32, 100, 416, 300"), std::string::npos) << draws[0];
    for (int k = 1; k < 663; ++k) pass(5, {});
    EXPECT_NE(find("TRANS"), nullptr);
    pass(5, {});
    EXPECT_EQ(find("TRANS"), nullptr);  // its lifetime
    // A card ends it at once.
    add("MIRELBOMB", 5, "TRANS", 664.0);
    bossManager.isSpell = true;
    pass(5, {});
    EXPECT_EQ(find("TRANS"), nullptr);
}

TEST_F(Stage07Objects, EchoPicturesGrowOrFollowTheCardAndFade) {
    struct Case {
        const char* key;
        int life;
        int fadeFrom;
    };
    for (const Case& c : {Case{"SCALE1", 240, 210}, Case{"SCALE2", 390, 360}}) {
        SCOPED_TRACE(c.key);
        effectManager.clear();
        bossManager.isSpell = true;
        bossManager.work[0] = 50.0;
        bossManager.work[1] = 40.0;
        add("MIRELBOMB", 5, c.key, 0.0);
        int passes = 0;
        while (find(c.key) && passes < 1000) {
            const std::vector<std::string> d = pass(5, {"ChooseBlendMode"});
            ++passes;
            if (passes == c.fadeFrom + 2) {
                ASSERT_FALSE(d.empty());
                EXPECT_NE(d[0].find("ChooseBlendMode(1, 246)"), std::string::npos) << d[0];
            }
        }
        EXPECT_EQ(passes, c.life + 1);
        const std::string key = c.key;
        if (key == "SCALE1") {
            // It grows by 1.34 and 1.17 a frame from nothing.
            add("MIRELBOMB", 5, c.key, 0.0);
            pass(5, {});
            pass(5, {});
            EXPECT_NEAR(find(c.key)->work[0], 2 * 1.34, 1e-12);
            EXPECT_NEAR(find(c.key)->work[1], 2 * 1.17, 1e-12);
        } else {
            add("MIRELBOMB", 5, c.key, 0.0);
            pass(5, {});
            EXPECT_EQ(find(c.key)->work[0], 50.0);
            EXPECT_EQ(find(c.key)->work[1], 40.0);
        }
        // Outside a card, or past stage frame 603, it ends.
        stageManager.stageFrame = 604;
        pass(5, {});
        EXPECT_EQ(find(c.key), nullptr);
        stageManager.stageFrame = 603;
        add("MIRELBOMB", 5, c.key, 0.0);
        bossManager.isSpell = false;
        pass(5, {});
        EXPECT_EQ(find(c.key), nullptr);
    }
}

TEST_F(Stage07Objects, PruniasFormsStandWhereTheirCardPutsThem) {
    bossManager.isSpell = true;
    bossManager.x = 300.9;
    playerManager.x = 100.0;
    playerManager.y = 400.0;
    effectManager.addEffect(pictureManager.getHandle("PRUNIA"), 3, 0, 0.0, 0.0, "PRUNIAS", 0.0);
    effectManager.addEffect(pictureManager.getHandle("PRUNIA"), 3, 0, 0.0, 0.0, "PRUNIAM", 0.0);
    const std::vector<std::string> d = pass(3, {"DrawImageRegion"});
    ASSERT_EQ(d.size(), 2u);
    EXPECT_NE(d[0].find("(257, 197, 0, 0, 86, 86"), std::string::npos) << d[0];  // under Valka, on y 240
    EXPECT_NE(d[1].find("(305, 37, 0, 0, 86, 86"), std::string::npos) << d[1];   // at (348, 80)
    // Paused passes draw but count nothing.
    pauseManager.paused = true;
    for (int k = 0; k < 50; ++k) pass(3, {});
    EXPECT_EQ(find("PRUNIAS")->frame, 1);
    pauseManager.paused = false;
    // The cell steps every 15 frames: columns 0, 1, 2, then 1 (3 only on every third such step).
    std::vector<int> columns;
    for (int k = 0; k < 118; ++k) {
        const std::vector<std::string> r = pass(3, {"DrawImageRegion"});
        if (r.empty()) break;
        const std::string& s = r[0];
        const size_t at = s.find(", ", s.find(", ") + 2) + 2;
        columns.push_back(std::stoi(s.substr(at)) / 86);
    }
    EXPECT_EQ(columns[14], 1);
    EXPECT_EQ(columns[29], 2);
    EXPECT_EQ(columns[44], 1);
    // Gone after 120 frames.
    pass(3, {});
    EXPECT_EQ(find("PRUNIAS"), nullptr);
    // In lap 2 the shield form rides 60 pixels above the player.
    startQuiet(7, true);
    bossAt("BOSS", 5);
    bossManager.isSpell = true;
    playerManager.x = 150.0;
    playerManager.y = 420.0;
    effectManager.addEffect(pictureManager.getHandle("PRUNIA"), 3, 0, 0.0, 0.0, "PRUNIAS", 0.0);
    const std::vector<std::string> l2 = pass(3, {"DrawImageRegion"});
    ASSERT_EQ(l2.size(), 1u);
    EXPECT_NE(l2[0].find("(107, 317, "), std::string::npos) << l2[0];
}

// The auras of single bullets find their bullet by id every pass: the ring is drawn subtracted on it, the
// spark's four cells (one every 3 frames) at the angle it drew on its first running pass; both end, drawing
// nothing, once the bullet is gone.
TEST_F(Stage07Objects, BulletAurasFollowTheirBulletByIdAndEndWithIt) {
    h->registerImages({"AURAWAKU", "AURASPARK"});
    const int i = addBullet("NORMAL", 120.6, 200.4, 0, 0);
    shotManager.bullet(i).id = 41;
    effectManager.addEffect(pictureManager.getHandle("AURAWAKU"), 0, 0, 0, 0, "AURAWAKU", 41.0);
    effectManager.addEffect(pictureManager.getHandle("AURASPARK"), 2, 0, 0, 0, "AURASPARK", 41.0);

    std::vector<std::string> d = pass(0, {"ChooseBlendMode", "DrawImageAngled"});
    ASSERT_EQ(d.size(), 3u);
    EXPECT_NE(d[0].find("ChooseBlendMode(3, 192)"), std::string::npos) << d[0];
    EXPECT_NE(d[1].find("DrawImageAngled(120, 200, 0.85"), std::string::npos) << d[1];
    shotManager.bullet(i).x = 300.0;
    d = pass(0, {"DrawImageAngled"});
    ASSERT_EQ(d.size(), 1u);
    EXPECT_NE(d[0].find("DrawImageAngled(300, 200"), std::string::npos) << d[0];

    // A paused pass draws the spark but no random number; the first running pass draws its angle.
    pauseManager.paused = true;
    seedRandom(77);
    pass(2, {});
    const Effect* spark = find("AURASPARK");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->frame, 0);
    pauseManager.paused = false;
    seedRandom(77);
    const int degrees = randomInt(360);
    seedRandom(77);
    d = pass(2, {"ChooseBlendMode", "DrawImageRegionAngled"});
    ASSERT_EQ(d.size(), 3u);
    EXPECT_NE(d[0].find("ChooseBlendMode(2, 255)"), std::string::npos) << d[0];
    EXPECT_NE(d[1].find("DrawImageRegionAngled(300, 200, 0, 0, 32, 96, 1"), std::string::npos) << d[1];
    spark = find("AURASPARK");
    EXPECT_EQ(spark->work[1], static_cast<double>(static_cast<float>(degrees) * 0.017453292f));
    const int next = randomInt(1000000);  // the spark drew one number only
    seedRandom(77);
    randomInt(360);
    EXPECT_EQ(next, randomInt(1000000));
    // Cells 1, 2, 3 from frames 3, 6, 9; gone after the twelfth running pass.
    for (int k = 2; k <= 11; ++k) pass(2, {});
    spark = find("AURASPARK");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->work[0], 3.0);
    d = pass(2, {"DrawImageRegionAngled"});
    ASSERT_EQ(d.size(), 1u);
    EXPECT_NE(d[0].find("(300, 200, 96, 0, 32, 96"), std::string::npos) << d[0];
    EXPECT_EQ(find("AURASPARK"), nullptr);

    // The bullet leaves the pool: the ring ends on its next pass without drawing.
    shotManager.clear();
    d = pass(0, {"DrawImageAngled"});
    EXPECT_TRUE(d.empty());
    EXPECT_EQ(find("AURAWAKU"), nullptr);
}

}  // namespace
