// Stage type 19's objects: the colour tiles that recolour and slow what they cover, the 3-D view and the
// kit's state given back when it leaves, the thrown objects (their flight, their marker and the burst at the
// same projected point, their models given back however they end, also when the pool refuses them, each
// model file read once in a card of throws), and the magic circles standing still while the player recovers.
#include "stages/stage19/objects.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/effect.h"
#include "core/player.h"
#include "fixture.h"
#include "frame/startup.h"
#include "kit/backend.h"
#include "kit/handles.h"
#include "kit/scene3d.h"
#include "standin/models.h"
#include "support/scene3d.h"
#include "support/tempgame.h"

namespace {

class Stage19Objects : public Stage19Test {
  protected:
    void SetUp() override {
        Stage19Test::SetUp();
        startUmbrette();
        bossAt(2, 224.0, -500.0);
        bossManager.isSpell = true;
        bossManager.hp = 9999;
    }
    void TearDown() override {
        effectManager.clear();
        useModelReader(false);
        Stage19Test::TearDown();
    }
    // The stand-in models in the harness's folder, an hour old as the data of a game installed earlier, read
    // by the game's model reader.
    void models() {
        std::vector<std::string> written;
        for (const standin::StandInFile& f : standin::standInModelFiles()) {
            const std::filesystem::path p = h->path(f.path);
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p, std::ios::binary)
                .write(reinterpret_cast<const char*>(f.bytes.data()),
                       static_cast<std::streamsize>(f.bytes.size()));
            written.push_back(p.string());
        }
        // All written first, so the wait for their change times to settle comes once.
        for (const std::string& p : written) DateBack(p);
        useModelReader(true);
    }
    static int liveModels() {
        int n = 0;
        effectManager.forEach([&](const Effect& e) {
            if ((e.key == "WINEGLASS" || e.key == "TIRE" || e.key == "TRUCK") &&
                kit::isLive(e.image, KitKind::Model))
                ++n;
        });
        return n;
    }
};

TEST_F(Stage19Objects, TilesFallWrapAndSetTheSpeedColourAndPictureOfWhatTheyCover) {
    bossAt(5);
    bossManager.isSpell = true;
    bossManager.hp = 1100;
    // A blue tile over a red one: a bullet inside both takes the later one.
    effectManager.addEffect(-1, 1, 0, 160.0, 100.0, "UMBRETTETILE", 0.0);
    effectManager.addEffect(-1, 1, 0, 160.0, 100.0, "UMBRETTETILE", 3.0);
    BulletParams p;
    p.x = 160.0;
    p.y = 150.0;
    p.speed = 0.0;
    const int in = addBullet(p);
    p.x = 100.0;
    p.y = 37.0;  // on the edge of the moved tile: not inside
    const int edge = addBullet(p);
    effectPass();
    EXPECT_EQ(bullet(in).speed, 0.4375);
    EXPECT_EQ(bullet(in).image, pictureManager.getHandle("UROKODANB"));
    EXPECT_EQ(bullet(in).colour, static_cast<int>(colorBlue));
    EXPECT_EQ(bullet(edge).speed, 0.0);
    const Effect* t = findEffect("UMBRETTETILE");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->y, 101.0);
    // Lap 1: past the bottom it jumps back to y -110.
    effectManager.forEach([](Effect& e) { e.y = 529.5; });
    effectPass();
    EXPECT_EQ(findEffect("UMBRETTETILE")->y, -110.0);
    // The card's end (the hit points gone) takes the tiles away.
    bossManager.hp = 0;
    effectPass();
    EXPECT_EQ(countEffects("UMBRETTETILE"), 0);
}

TEST_F(Stage19Objects, Lap2TilesDriftSidewaysAndWrapAtTheSides) {
    stageManager.lap2 = true;
    bossAt(5);
    bossManager.isSpell = true;
    bossManager.hp = 1100;
    effectManager.addEffect(1, 1, 0, 480.0, 100.0, "UMBRETTETILE", 1.0);
    effectManager.addEffect(-1, 1, 0, -32.0, 529.5, "UMBRETTETILE", 2.0);
    effectPass();
    std::vector<std::pair<double, double>> at;
    effectManager.forEach([&](const Effect& e) { at.push_back({e.x, e.y}); });
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0], (std::pair<double, double>{-32.0, 101.0}));
    EXPECT_EQ(at[1], (std::pair<double, double>{480.0, -238.0}));
}

TEST_F(Stage19Objects, TheViewTurnsOnForTheCardAndTheKitsStateComesBackWhenItLeaves) {
    effectManager.addEffect(0, 2, 0, 0.0, 0.0, "3DCAMERASET", 0.0);
    effectPass();
    EXPECT_EQ(CurrentKitCamera().centreX, 224.0f);
    EXPECT_EQ(CurrentKitCamera().fovY, 1.0471975f);
    EXPECT_EQ(CurrentKitCamera().farZ, 2000.0f);
    // A pool clear in the middle of the card gives the defaults back.
    effectManager.clear();
    EXPECT_EQ(CurrentKitCamera().centreX, 320.0f);
    EXPECT_EQ(CurrentKitCamera().nearZ, KitCameraState{}.nearZ);
    // So does the card's end.
    effectManager.addEffect(0, 2, 0, 0.0, 0.0, "3DCAMERASET", 0.0);
    effectPass();
    ToggleFog(1);
    bossManager.isSpell = false;
    effectPass();
    EXPECT_EQ(countEffects("3DCAMERASET"), 0);
    EXPECT_EQ(CurrentKitCamera().centreX, 320.0f);
    EXPECT_EQ(CurrentKitCamera().position.z, KitCameraState{}.position.z);
    EXPECT_FALSE(CurrentKitLightFog().fogOn);
}

TEST_F(Stage19Objects, APlayStartsFromTheKitsDefaultView) {
    stage19::setThrowingCamera();
    ToggleFog(1);
    start();
    EXPECT_EQ(CurrentKitCamera().centreX, 320.0f);
    EXPECT_EQ(CurrentKitCamera().farZ, KitCameraState{}.farZ);
    EXPECT_FALSE(CurrentKitLightFog().fogOn);
}

struct Flight {
    bool lap2;
    const char* key;
    int burstFrame;  // the pass on which it bursts (120 + 100 or 50 frames of flight)
    int bullets;
    const char* sound;
};

class Stage19Thrown : public Stage19Objects, public ::testing::WithParamInterface<Flight> {};

TEST_P(Stage19Thrown, FliesInMarksItsLandingAndBurstsWhereTheMarkerLay) {
    const Flight& f = GetParam();
    stageManager.lap2 = f.lap2;
    models();
    stage19::setThrowingCamera();
    const KitHandle model =
        OpenModelFile(std::string(f.key) == "WINEGLASS" ? "GAMEDATA/img/model/wineglass.mv1"
                      : std::string(f.key) == "TIRE"    ? "GAMEDATA/img/model/tire3.mv1"
                                                        : "GAMEDATA/img/model/ase.mv1");
    ASSERT_GT(model, 0);
    ASSERT_TRUE(effectManager.addEffect(model, 3, 0, 80.0, 939.0, f.key, 0.0));
    for (int i = 0; i < 120; ++i) effectPass();
    const Effect* o = findEffect(f.key);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->y, 939.0 - 907.5);  // 15 falling by 0.125 a frame for 120 frames
    EXPECT_EQ(countEffects("TARGETTIME3"), 0);
    const int lvun = sounds("LVUN");
    effectPass();  // frame 120: the marker at the projected landing point
    EXPECT_EQ(sounds("LVUN"), lvun + 1);
    const Effect* mark = findEffect("TARGETTIME3");
    ASSERT_NE(mark, nullptr);
    const double markX = mark->x, markY = mark->y;
    EXPECT_EQ(mark->doubleParam, f.lap2 ? 50.0 : 100.0);
    const KitVector expected =
        ProjectWorldToScreen(MakeKitVector(80.0f, static_cast<float>(939.0 - 907.5), 0.0f));
    EXPECT_EQ(markX, static_cast<double>(expected.x));
    EXPECT_EQ(markY, static_cast<double>(expected.y));
    EXPECT_GT(markX, 32.0);
    EXPECT_LT(markX, 416.0);
    EXPECT_GT(markY, 16.0);
    EXPECT_LT(markY, 464.0);
    shotManager.clear();
    int pass = 121;
    while (findEffect(f.key) && pass < 400) {
        effectPass();
        ++pass;
    }
    EXPECT_EQ(pass, f.burstFrame + 1);
    EXPECT_EQ(shotManager.liveBullets, f.bullets);
    EXPECT_GE(sounds(f.sound), 1);
    for (int i = 0; i < shotManager.liveBullets; ++i) {
        EXPECT_EQ(shotManager.bullet(i).x, markX);
        EXPECT_EQ(shotManager.bullet(i).y, markY);
    }
    EXPECT_FALSE(kit::isLive(model, KitKind::Model));
}

INSTANTIATE_TEST_SUITE_P(EveryObject, Stage19Thrown,
                         ::testing::Values(Flight{false, "WINEGLASS", 219, 20, "BELL"},
                                           Flight{false, "TIRE", 219, 30, "SHOT"},
                                           Flight{true, "TRUCK", 169, 1, "BAN"},
                                           Flight{true, "WINEGLASS", 169, 20, "BELL"}),
                         [](const ::testing::TestParamInfo<Flight>& i) {
                             return std::string(i.param.key) + (i.param.lap2 ? "Lap2" : "Lap1");
                         });

TEST_F(Stage19Objects, ObjectsInFlightGiveTheirModelsBackWhenTheCardEndsOrThePoolIsCleared) {
    models();
    stage19::setThrowingCamera();
    for (int i = 0; i < 3; ++i)
        effectManager.addEffect(OpenModelFile("GAMEDATA/img/model/tire3.mv1"), 3, 0, 64.0 + 100 * i, 1139.0,
                                "TIRE", 0.0);
    effectPass();
    EXPECT_EQ(liveModels(), 3);
    std::vector<KitHandle> handles;
    effectManager.forEach([&](const Effect& e) { handles.push_back(e.image); });
    effectManager.clear();  // a pool clear mid-card
    for (KitHandle m : handles) EXPECT_FALSE(kit::isLive(m, KitKind::Model));
    effectManager.addEffect(OpenModelFile("GAMEDATA/img/model/ase.mv1"), 3, 0, 224.0, 1139.0, "TRUCK", 0.0);
    KitHandle truck = 0;
    effectManager.forEach([&](const Effect& e) { truck = e.image; });
    effectPass();
    bossManager.isSpell = false;  // the card is over: gone at once, no burst
    effectPass();
    EXPECT_EQ(countEffects("TRUCK"), 0);
    EXPECT_FALSE(kit::isLive(truck, KitKind::Model));
    EXPECT_EQ(shotManager.liveBullets, 0);
}

TEST_F(Stage19Objects, AThrowRefusedByAFullPoolGivesItsModelBack) {
    models();
    while (effectManager.count() < kEffectPoolCap) effectManager.addEffect(0, 10, 0, 0.0, 0.0, "FILLER", 0.0);
    // The card's throw of frame 120 (lap 1: one glass).
    bossManager.phaseStep = 3;
    bossManager.phaseFrame = 120;
    const KitHandle before = OpenModelFile("GAMEDATA/img/model/wineglass.mv1");
    ASSERT_GT(before, 0);
    ReleaseModel(before);
    stage19::bossBattle(bossManager);
    EXPECT_EQ(countEffects("WINEGLASS"), 0);
    EXPECT_EQ(sounds("BVUN"), 1);
    // The handle the throw opened is no longer live: the next open may take its number again.
    const KitHandle after = OpenModelFile("GAMEDATA/img/model/wineglass.mv1");
    EXPECT_GT(after, 0);
    for (KitHandle h = before; h < after; ++h) EXPECT_FALSE(kit::isLive(h, KitKind::Model)) << h;
    ReleaseModel(after);
}

// Set 4 of lap 1 throws 116 wine glasses and 18 tyres, each opening its model file as it is thrown: each file
// is read at the first throw alone, while the objects fly, burst and give their models back.
TEST_F(Stage19Objects, TheThrowsOfACardReadEachModelFileOnce) {
    models();
    h->kit().setRecording(false);  // nothing here reads the draws' record
    bossAt(2, 224.0, -100.0);
    declarePhase(600);
    runIntro(2000);
    const char* const glass = "GAMEDATA/img/model/wineglass.mv1";
    const char* const tyre = "GAMEDATA/img/model/tire3.mv1";
    const std::uint64_t glassReads = CountAssetFileReads(glass), tyreReads = CountAssetFileReads(tyre);
    int glasses = 0, tyres = 0;
    for (int c = 1; c <= 3300; ++c) {
        runBoss();
        effectManager.forEach([&](const Effect& e) {
            if (e.frame != 0 || !kit::isLive(e.image, KitKind::Model)) return;  // thrown before this frame
            glasses += e.key == "WINEGLASS";
            tyres += e.key == "TIRE";
        });
        effectPass();
        shotManager.clear();  // the bursts' bullets play no part here
    }
    EXPECT_EQ(glasses, 116);
    EXPECT_EQ(tyres, 18);
    EXPECT_EQ(CountAssetFileReads(glass) - glassReads, 1u);
    EXPECT_EQ(CountAssetFileReads(tyre) - tyreReads, 1u);
}

TEST_F(Stage19Objects, CirclesStandStillWhileThePlayerRecovers) {
    bossAt(1, 224.0, 240.0);
    bossManager.isSpell = true;
    effectManager.addEffect(pictureManager.getHandle("YMAGIC"), 3, 0, 4.0, 9.0, "UMBRETTEMAGIC2",
                            1.5707963705062866);
    effectManager.addEffect(pictureManager.getHandle("YMAGIC"), 3, 0, 0.0, 0.0, "UMBRETTEMAGIC1", 0.0);
    for (int i = 0; i < 130; ++i) effectPass();
    const Effect* boss = findEffect("UMBRETTEMAGIC2");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->frame, 130);
    EXPECT_EQ(boss->work[6], 4.0);  // its mode and colour, taken from where it was added
    EXPECT_EQ(boss->work[5], 9.0);
    EXPECT_GT(shotManager.liveBullets, 0);  // mode 4 fires from its frame 120
    const int bullets = shotManager.liveBullets;
    playerManager.bombing = true;
    for (int i = 0; i < 50; ++i) effectPass();
    EXPECT_EQ(findEffect("UMBRETTEMAGIC2")->frame, 130);
    EXPECT_EQ(findEffect("UMBRETTEMAGIC1")->frame, 130);
    EXPECT_EQ(shotManager.liveBullets, bullets);
    playerManager.bombing = false;
    effectPass();
    EXPECT_EQ(findEffect("UMBRETTEMAGIC2")->frame, 131);
    // The card's end takes every circle away.
    bossManager.isSpell = false;
    effectPass();
    EXPECT_EQ(countEffects("UMBRETTEMAGIC2"), 0);
    EXPECT_EQ(countEffects("UMBRETTEMAGIC1"), 0);
}

// A mode-8 circle of the practice-only card grows as the others do, then swings its radius by its own counter
// u, in double precision: 180 + 30 sin(3u degrees) for colour 1, else 120 + 30 sin(3u degrees).
TEST_F(Stage19Objects, AMode8CirclesRadiusSwingsByItsCounterInDoublePrecision) {
    bossAt(1, 224.0, 240.0);
    bossManager.isSpell = true;
    for (int colour : {1, 6}) {
        effectManager.clear();
        effectManager.addEffect(pictureManager.getHandle("YMAGIC"), 3, 0, 8.0, colour, "UMBRETTEMAGICOD",
                                0.0);
        for (int i = 0; i < 120; ++i) effectPass();
        const double base = colour == 1 ? 180.0 : 120.0;
        for (int u = 0; u < 240; ++u) {
            effectPass();
            const Effect* circle = findEffect("UMBRETTEMAGICOD");
            ASSERT_NE(circle, nullptr);
            ASSERT_EQ(circle->work[0], base + 30 * std::sin(3.0 * u * 0.01745329238474369))
                << "colour " << colour << ", u " << u;
        }
    }
}

}  // namespace
