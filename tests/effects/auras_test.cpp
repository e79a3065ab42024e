// The bullet auras: a dark ring and a spark that follow a bullet by its id, drawn where the bullet is and
// gone once it is; the spark's one random draw for its angle comes on its first running pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_play.h"

namespace {

std::vector<KitRecordEntry> entriesOf(const HeadlessBackend& kit, const std::string& op) {
    std::vector<KitRecordEntry> out;
    for (const KitRecordEntry& e : kit.record())
        if (e.op == op) out.push_back(e);
    return out;
}

TEST(BulletAuras, RingFollowsItsBulletByIdAndEndsWithIt) {
    FakePlayScope scope;
    scope.play.bullets = {{10.0, 10.0, 0, false, false, 3}, {100.7, 200.2, 0, false, false, 7}};
    effectManager.addEffect(scope.play.imageHandle("AURAWAKU"), 0, 0, 0, 0, "AURAWAKU", 7);
    for (int pass = 0; pass < 3; ++pass) {
        scope.kit->clearRecord();
        scope.play.bullets[1].x += 5.0;
        effectManager.updateLayer(0);
        const auto drawn = entriesOf(*scope.kit, "DrawImageAngled");
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].args[0], std::to_string(105 + 5 * pass));
        EXPECT_EQ(drawn[0].args[1], "200");
        EXPECT_EQ(drawn[0].args[2], "0.85");
        EXPECT_EQ(entriesOf(*scope.kit, "ChooseBlendMode")[0].args[0], "3");  // subtracted
    }
    scope.play.bullets.pop_back();
    scope.kit->clearRecord();
    effectManager.updateLayer(0);
    EXPECT_EQ(effectManager.count(), 0);
    EXPECT_TRUE(entriesOf(*scope.kit, "DrawImageAngled").empty());
    EXPECT_TRUE(scope.play.draws.empty());
}

TEST(BulletAuras, SparkShowsFourCellsThreeFramesEachAtOneRandomAngle) {
    FakePlayScope scope;
    scope.play.bullets = {{50.0, 60.0, 0, false, false, 12}};
    scope.play.scripted = {90};
    effectManager.addEffect(scope.play.imageHandle("AURASPARK"), 2, 0, 0, 0, "AURASPARK", 12);
    // A pause on its first pass draws nothing random; the angle comes with the first running pass.
    scope.play.paused = true;
    for (int i = 0; i < 5; ++i) effectManager.updateLayer(2);
    EXPECT_TRUE(scope.play.draws.empty());
    scope.play.paused = false;
    std::vector<std::string> cells;
    int passes = 0;
    while (effectManager.count() > 0 && passes < 100) {
        scope.kit->clearRecord();
        effectManager.updateLayer(2);
        const auto drawn = entriesOf(*scope.kit, "DrawImageRegionAngled");
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].args[0], "50");
        EXPECT_EQ(drawn[0].args[1], "60");
        cells.push_back(drawn[0].args[2]);
        ++passes;
    }
    EXPECT_EQ(passes, 12);
    EXPECT_EQ(cells, (std::vector<std::string>{"0", "0", "0", "32", "32", "32", "64", "64", "64", "96", "96",
                                               "96"}));
    EXPECT_EQ(scope.play.draws, (std::vector<int>{360}));

    // A spark whose bullet is gone ends at once, without its draw.
    scope.play.draws.clear();
    effectManager.addEffect(0, 2, 0, 0, 0, "AURASPARK", 99);
    effectManager.updateLayer(2);
    EXPECT_EQ(effectManager.count(), 0);
    EXPECT_TRUE(scope.play.draws.empty());
}

}  // namespace
