// Stage type 9's scripted objects and the revival's plates: the fire ring's life and size, the fire lines,
// the phoenix's assembly and afterimages, the replayed card frame and name with their fixed end, and the
// picture behind a talk step, released once when the step changes.
#include <string>

#include "core/effect.h"
#include "core/pause.h"
#include "stages/stage09/fixture.h"

namespace {

class Stage09Objects : public Stage09Test {
  protected:
    void SetUp() override {
        Stage09Test::SetUp();
        start();
        h->registerImages({"FIRERING", "SPELLFRAME"});
        effectManager.clear();
        h->kit().setRecording(true);
    }
    static Effect& first() { return effectManager.records()[0]; }
    // Passes of a layer until its records are gone (at most `limit`).
    static int passesUntilGone(int layer, int limit = 2000) {
        int passes = 0;
        while (effectManager.count() > 0 && passes < limit) {
            effectManager.updateLayer(layer);
            ++passes;
        }
        return passes;
    }
};

TEST_F(Stage09Objects, FireRingLivesSixtyOneFramesAtTheBossRingsSize) {
    bossAt(9, 100.6, 200.2);
    bossManager.work[stage09::kFireRingWork] = 100.0;
    bossManager.work[stage09::kSecondRingWork] = 200.0;
    for (double which : {0.0, 1.0}) {
        effectManager.clear();
        effectManager.addEffect(pictureManager.getHandle("FIRERING"), 8, 0, 0, 0, "FIRERING", which);
        h->kit().clearRecord();
        effectManager.updateLayer(8);
        const auto draws = h->kit().recordOf({"DrawImageAngled"});
        ASSERT_EQ(draws.size(), 2u);  // twice, the second brightening the first
        EXPECT_NE(draws[0].find(which == 0.0 ? "0.95" : "1.9"), std::string::npos) << draws[0];
        EXPECT_NE(draws[0].find("(100, 200,"), std::string::npos) << draws[0];
        EXPECT_EQ(passesUntilGone(8) + 1, 62);  // frames 0 to 60 drawn; the pass that finds 61 ends it
    }
}

TEST_F(Stage09Objects, FireLinesRunUntilTheEdgeOrTheCardsEnd) {
    bossAt(2);
    bossManager.isSpell = true;
    effectManager.addEffect(0, 8, 0, 0, 0, "FIRELINE", 0);
    // 16 + 1.25 n > 464 after 359 passes.
    EXPECT_EQ(passesUntilGone(8, 1000), 359);
    effectManager.addEffect(0, 8, 0, 448, 0, "FIRELINE2", 0);
    EXPECT_EQ(passesUntilGone(8, 1000), 308);  // 416 - 1.25 n < 32
    effectManager.addEffect(0, 8, 0, 0, 0, "FIRELINE", 0);
    effectManager.updateLayer(8);
    EXPECT_EQ(effectManager.count(), 1);
    bossManager.isSpell = false;
    effectManager.updateLayer(8);
    EXPECT_EQ(effectManager.count(), 0);
}

TEST_F(Stage09Objects, PhoenixAssemblesThenShedsAfterimagesUntilItsPhaseEnds) {
    bossAt(6, 224.0, 136.0);
    bossManager.isSpell = true;
    effectManager.addEffect(-1, 5, 0, 224, 136, "PYRRELOBJ", 6);
    for (int i = 0; i < 60; ++i) effectManager.updateLayer(5);
    // Body, flame and wings are done, each in 20 passes; nothing shed yet and its frame still 0.
    Effect& p = first();
    EXPECT_GE(p.work[0], 1.0);
    EXPECT_GE(p.work[1], 255.0);
    EXPECT_GE(p.work[4], 158.0);
    EXPECT_EQ(p.frame, 0);
    EXPECT_EQ(effectManager.count(), 1);
    effectManager.updateLayer(5);  // frame 0: four afterimages
    EXPECT_EQ(effectManager.count(), 5);
    for (int i = 0; i < 4; ++i) effectManager.updateLayer(5);
    EXPECT_EQ(effectManager.count(), 5);
    effectManager.updateLayer(5);  // frame 5
    EXPECT_EQ(effectManager.count(), 9);
    // An afterimage fades for 15 frames on its own layer.
    int passes = 0;
    while (passes < 40) {
        effectManager.updateLayer(12);
        ++passes;
        int shed = 0;
        effectManager.forEach([&](const Effect& e) { shed += e.key == "PYRRELOBJS" ? 1 : 0; });
        if (shed == 0) break;
    }
    EXPECT_EQ(passes, 15);
    // Another phase: gone at once.
    bossManager.phasesLeft = 5;
    effectManager.updateLayer(5);
    EXPECT_EQ(effectManager.count(), 0);
}

TEST_F(Stage09Objects, RevivalPlatesRestUntilTheirEndThenSlideOut) {
    for (double end : {0.0, 160.0}) {
        SCOPED_TRACE(end);
        effectManager.clear();
        effectManager.addEffect(pictureManager.getHandle("SPELLFRAME"), 8, 0, 0, 0, "REFRAME", end);
        effectManager.addEffect(0, 8, 0, 0, 0, "RENAME", end);
        const int rest = end == 0.0 ? 350 : 160;
        for (int i = 0; i < rest; ++i) effectManager.updateLayer(8);
        EXPECT_EQ(effectManager.count(), 2);
        EXPECT_EQ(first().work[3], 0.0);
        // 12.8 a pass until 256: 20 passes.
        EXPECT_EQ(passesUntilGone(8), 20);
    }
    // The name is the fixed one; no bars and no bonus line come with it.
    effectManager.addEffect(0, 8, 0, 0, 0, "RENAME", 0);
    h->kit().clearRecord();
    for (int i = 0; i < 120; ++i) effectManager.updateLayer(8);
    bool named = false;
    for (const std::string& t : h->kit().recordTexts())
        named |= t.find("「リザレクション」") != std::string::npos;
    EXPECT_TRUE(named);
    int others = 0;
    effectManager.forEach([&](const Effect& e) { others += e.key != "RENAME" ? 1 : 0; });
    EXPECT_EQ(others, 0);
}

TEST_F(Stage09Objects, TalkBackdropReleasesItsPictureOnceTheStepChanges) {
    const int picture = CreateBlankImage(64, 64, 1);
    talkManager.talking = true;
    talkManager.talkStep = 15;
    effectManager.addEffect(picture, 11, 0, 150, 126, "TALKBACK", 15);
    for (int i = 0; i < 10; ++i) effectManager.updateLayer(11);
    EXPECT_EQ(effectManager.count(), 1);
    int w = 0;
    EXPECT_EQ(ReadImageSize(picture, &w, nullptr), 0);
    talkManager.talkStep = 16;
    effectManager.updateLayer(11);
    EXPECT_EQ(effectManager.count(), 0);
    EXPECT_EQ(ReadImageSize(picture, &w, nullptr), -1);  // released with the record
    talkManager.talking = false;
}

}  // namespace
