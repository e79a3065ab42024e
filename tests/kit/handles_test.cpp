#include "kit/handles.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "kit/backend.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "support/tempgame.h"

namespace {

class Handles : public ::testing::Test {
  protected:
    void SetUp() override {
        game.writePng("GAMEDATA/img/a.png", 64, 32);
        game.writeWav("GAMEDATA/se/shot.wav", 100);
        game.headless().setRecording(true);
    }
    TempGame game;
};

TEST_F(Handles, BadHandlesDoNothingAndFail) {
    KitHandle img = LoadImageFile("GAMEDATA/img/a.png");
    KitHandle snd = OpenSoundFile("GAMEDATA/se/shot.wav");
    KitHandle font = CreateFontToHandle("IPA Pゴシック", 16, 6, 19, -1, -1, 0);
    ASSERT_GT(img, 0);
    ASSERT_GT(snd, 0);
    ASSERT_GT(font, 0);
    EXPECT_EQ(ReleaseImageHandle(img), 0);
    EXPECT_EQ(ReleaseImageHandle(snd), 0);  // the release accepts any kind of handle
    EXPECT_EQ(ReleaseModel(font), 0);
    game.headless().clearRecord();

    // 0 (a missing registry key), -1 (a failed load), unknown and released handles.
    for (KitHandle h : {KitHandle{0}, KitHandle{-1}, KitHandle{12345}, img, snd, font}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(DrawImageAt(0, 0, h, 1), -1);
        EXPECT_EQ(DrawImageRegion(0, 0, 0, 0, 8, 8, h, 1), -1);
        EXPECT_EQ(DrawImageAngled(0, 0, 1.0, 0.0, h, 1), -1);
        EXPECT_EQ(ReleaseImageHandle(h), -1);
        EXPECT_EQ(ReleaseModel(h), -1);
        EXPECT_EQ(StartSound(h, KitPlayLoop, 0), -1);
        EXPECT_EQ(HaltSound(h), -1);
        EXPECT_EQ(ScaleSoundVolume(128, h), -1);
        EXPECT_EQ(SetSoundLoopBackTime(100, h), -1);
        EXPECT_EQ(IsSoundPlaying(h), -1);
        EXPECT_EQ(DrawTextWithFont(0, 0, "x", 0, h), -1);
        EXPECT_EQ(MeasureTextWithFont("x", 1, h), -1);
        EXPECT_EQ(CarveSubImage(0, 0, 4, 4, h), -1);
        EXPECT_EQ(RenderModel(h), -1);
    }
    EXPECT_TRUE(game.headless().record().empty());
}

TEST_F(Handles, WrongKindIsRefused) {
    KitHandle img = LoadImageFile("GAMEDATA/img/a.png");
    KitHandle snd = OpenSoundFile("GAMEDATA/se/shot.wav");
    EXPECT_EQ(DrawImageAt(0, 0, snd, 1), -1);
    EXPECT_EQ(StartSound(img, KitPlayBack, 1), -1);
    EXPECT_EQ(DrawImageAt(0, 0, img, 1), 0);
}

TEST_F(Handles, AreNeverReused) {
    std::set<KitHandle> seen;
    for (int i = 0; i < 200; ++i) {
        KitHandle h = LoadImageFile("GAMEDATA/img/a.png");
        ASSERT_GT(h, 0);
        EXPECT_TRUE(seen.insert(h).second);
        KitHandle c = CarveSubImage(0, 0, 8, 8, h);
        EXPECT_TRUE(seen.insert(c).second);
        ReleaseImageHandle(c);
        ReleaseImageHandle(h);
    }
    // Handles are kept in doubles by the game: they stay well inside the exact range.
    for (KitHandle h : seen) EXPECT_LT(static_cast<double>(h), 9007199254740992.0);
}

// The table is paged by serial: handles far apart, handles of released pages and of pages still in use, and
// values that differ from a live handle only in the kind bits are each told apart.
TEST_F(Handles, LiveAndDeadHandlesAcrossManyPages) {
    const KitHandle sheet = LoadImageFile("GAMEDATA/img/a.png");
    const KitHandle sound = OpenSoundFile("GAMEDATA/se/shot.wav");
    ASSERT_GT(sheet, 0);
    std::vector<KitHandle> kept, dropped;
    for (int i = 0; i < 20000; ++i) {
        const KitHandle c = CarveSubImage(i % 60, 0, 4, 4, sheet);
        ASSERT_GT(c, 0);
        (i % 997 == 0 ? kept : dropped).push_back(c);
    }
    for (KitHandle c : dropped) EXPECT_EQ(ReleaseImageHandle(c), 0);
    for (KitHandle c : dropped) EXPECT_EQ(DrawImageAt(0, 0, c, 1), -1);
    for (KitHandle c : kept) {
        EXPECT_EQ(DrawImageAt(0, 0, c, 1), 0);
        int w = 0, h = 0;
        EXPECT_EQ(ReadImageSize(c, &w, &h), 0);
        EXPECT_EQ(w, 4);
        // The same serial with another kind's tag is no handle.
        const KitHandle otherKind = (c & 0xFFFFFF) | (3 << 24);
        EXPECT_EQ(StartSound(otherKind, KitPlayBack, 1), -1);
        EXPECT_EQ(DrawImageAt(0, 0, (c & 0xFFFFFF) | (2 << 24), 1), -1);
    }
    EXPECT_EQ(DrawImageAt(0, 0, sheet, 1), 0);
    EXPECT_EQ(StartSound(sound, KitPlayBack, 1), 0);
    // New handles after all that still count up and work.
    const KitHandle later = CarveSubImage(0, 0, 8, 8, sheet);
    EXPECT_GT(later & 0xFFFFFF, kept.back() & 0xFFFFFF);
    EXPECT_EQ(kit::describeHandle(later), "img:GAMEDATA/img/a.png[0,0,8,8]");
    for (KitHandle c : kept) ReleaseImageHandle(c);
    EXPECT_EQ(DrawImageAt(0, 0, kept.front(), 1), -1);
}

TEST_F(Handles, MissingFilesGiveMinusOne) {
    EXPECT_EQ(LoadImageFile("GAMEDATA/img/none.png"), -1);
    EXPECT_EQ(OpenSoundFile("GameData/music/none.ogg", 3, -1), -1);
    EXPECT_EQ(LoadCompiledPixelShader("GAMEDATA//shader//Ripple.pso"), -1);
    EXPECT_EQ(OpenModelFile("GameData\\movie\\1-8.mv1"), -1);
    EXPECT_EQ(LoadImageFile("GameData/movie/stage01.wmv"), -1);
    // Not a picture at all.
    game.writeFile("GAMEDATA/img/bad.png", "not a png");
    EXPECT_EQ(LoadImageFile("GAMEDATA/img/bad.png"), -1);
}

TEST_F(Handles, ImagesKeepTheirSizes) {
    KitHandle img = LoadImageFile("gamedata\\IMG\\A.png");
    int w = 0, h = 0;
    ASSERT_EQ(ReadImageSize(img, &w, &h), 0);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);

    struct Carve {
        int x, y, w, h, wantW, wantH;
    };
    // Rectangles reaching past the picture are clipped to it; empty ones are refused.
    for (Carve c : {Carve{0, 0, 16, 8, 16, 8}, Carve{56, 24, 16, 16, 8, 8}, Carve{-4, -4, 8, 8, 4, 4},
                    Carve{64, 0, 8, 8, -1, -1}, Carve{0, 0, 0, 8, -1, -1}}) {
        KitHandle s = CarveSubImage(c.x, c.y, c.w, c.h, img);
        if (c.wantW < 0) {
            EXPECT_EQ(s, -1);
            continue;
        }
        ASSERT_GT(s, 0);
        ASSERT_EQ(ReadImageSize(s, &w, &h), 0);
        EXPECT_EQ(w, c.wantW);
        EXPECT_EQ(h, c.wantH);
    }

    KitHandle strip = CarveSubImage(0, 8, 64, 8, img);
    // A carving stays drawable after its source is released: it shares the pixels.
    ReleaseImageHandle(img);
    EXPECT_EQ(DrawImageAt(0, 0, strip, 1), 0);
    KitHandle blank = CreateBlankImage(384, 448, 0);
    ASSERT_EQ(ReadImageSize(blank, &w, &h), 0);
    EXPECT_EQ(w, 384);
    EXPECT_EQ(h, 448);
}

// The pixels of a root go with the last image that uses them: not with the root's own handle while carvings
// made pages of handles later still use them, and once only.
TEST(RootPixels, GoWithTheLastImageThatUsesThemWhicheverPageItIsIn) {
    struct Spy : HeadlessBackend {
        std::vector<KitHandle> destroyed;
        void destroyImagePixels(KitHandle root) override { destroyed.push_back(root); }
    };
    TempGame game(false);
    game.writePng("GAMEDATA/img/a.png", 64, 32);
    auto owned = std::make_unique<Spy>();
    Spy& spy = *owned;
    InstallKitBackend(std::move(owned));
    const KitHandle sheet = LoadImageFile("GAMEDATA/img/a.png");
    ASSERT_GT(sheet, 0);
    // Past the root's page: 5000 blank images come and go.
    for (int i = 0; i < 5000; ++i) ReleaseImageHandle(CreateBlankImage(4, 4, 0));
    EXPECT_EQ(spy.destroyed.size(), 5000u);
    spy.destroyed.clear();
    const KitHandle strip = CarveSubImage(0, 8, 64, 8, sheet);
    const KitHandle cell = CarveSubImage(8, 0, 8, 8, strip);
    ASSERT_GT(cell, 0);
    EXPECT_EQ(ReleaseImageHandle(sheet), 0);
    EXPECT_EQ(ReleaseImageHandle(strip), 0);
    EXPECT_TRUE(spy.destroyed.empty());
    EXPECT_EQ(DrawImageAt(0, 0, cell, 1), 0);
    EXPECT_EQ(ReleaseImageHandle(cell), 0);
    EXPECT_EQ(spy.destroyed, std::vector<KitHandle>{sheet});
    EXPECT_EQ(ReleaseImageHandle(cell), -1);
    EXPECT_EQ(spy.destroyed.size(), 1u);
    // A root made after all that counts from nothing again.
    const KitHandle again = LoadImageFile("GAMEDATA/img/a.png");
    ASSERT_GT(again, 0);
    EXPECT_EQ(ReleaseImageHandle(again), 0);
    EXPECT_EQ(spy.destroyed, (std::vector<KitHandle>{sheet, again}));
    UseHeadlessBackend();
}

}  // namespace
