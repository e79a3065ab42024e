// Stage type 15's timeline: the waves' volley kinds, the mid-boss's connect save and restore, the flash at
// 1800, the jump from 2100 to 3000, the boss entry that clears nothing, and the clear bonus; and the tower's
// camera and turn.
#include <vector>

#include "core/boss.h"
#include "core/effect.h"
#include "core/status.h"
#include "core/zako.h"
#include "fixture.h"

namespace {

// Drives the stage script and the tower background one call at a time instead of playing the stage
// through. A script call may rewrite stageManager.stageFrame, so the tests read it back as a
// result: the same number means the timeline is held, a larger one that it advanced or jumped.
class Stage15Script : public Stage15Test {
  protected:
    void SetUp() override {
        Stage15Test::SetUp();
        h->registerImages(
            {"SROBO", "MROBO", "KEDAMAG", "KEDAMAB", "KEDAMAR", "KALVODOT", "SOLVINEDOT", "SHOTEFFECT"});
    }
    // One script call at stage frame `frame` (and wave counter `counter`).
    static void at(int frame, int counter = 0) {
        stageManager.stageFrame = frame;
        stageManager.waveCounter = counter;
        stage15::stageScript();
    }
};

TEST_F(Stage15Script, WaveTwoAlternatesTheVolleyKindsOfItsPairs) {
    startQuiet();
    std::vector<int> kinds;
    for (int c : {0, 90, 1260, 1350}) {
        // Without this the previous counter's enemies would still be listed and their kinds
        // collected again; the expected list is the four calls' results in turn.
        zakoManager.clear();
        at(640, c);
        for (int i = 0; i < zakoManager.liveZakos; ++i)
            if (zakoManager.zakos[i].kind == "LROBOD") kinds.push_back(zakoManager.zakos[i].param1);
    }
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 1, 1, 1, 0, 1, 1}));
}

TEST_F(Stage15Script, TheMidBossSavesTheConnectChainAndItsDefeatRestoresIt) {
    startQuiet();
    statusManager.connecting = true;
    statusManager.connectTimeLimit = 700;
    statusManager.connectScore = 123456;
    BulletParams p;
    p.x = 200;
    p.y = 200;
    shotManager.addBullet(p);
    at(1500);
    EXPECT_EQ(shotManager.liveBullets, 0) << "the field turns into items";
    expectSpawned("MIDDLE", 5, 3, "Ripplan Kalvo");
    EXPECT_EQ(bossManager.x, 128);
    EXPECT_EQ(bossManager.y, -184);
    EXPECT_TRUE(talkManager.talking);
    // Each field is moved away from its saved value, so that the checks at the end can tell a real
    // restore from fields nobody touched.
    statusManager.connecting = false;
    statusManager.connectTimeLimit = 0;
    statusManager.connectScore = 9;
    talkManager.talking = false;
    // With the talk off and the boss undefeated the call leaves the frame at 1502; the same call
    // after the defeat moves it on to 1503.
    at(1502);
    EXPECT_EQ(stageManager.stageFrame, 1502);
    bossManager.defeated = true;
    at(1502);
    EXPECT_EQ(stageManager.stageFrame, 1503);
    EXPECT_TRUE(statusManager.connecting);
    EXPECT_EQ(statusManager.connectTimeLimit, 700);
    EXPECT_EQ(statusManager.connectScore, 123456u);
}

TEST_F(Stage15Script, FlashAt1800SwitchesTheBackgroundAndTheTimelineJumpsFrom2100To3000) {
    startQuiet();
    at(1800);
    EXPECT_TRUE(stageManager.backgroundSwitched);
    ASSERT_TRUE(hasEffect("FLUSH"));
    EXPECT_EQ(findEffect("FLUSH")->doubleParam, 120.0);
    at(2100);
    EXPECT_EQ(stageManager.stageFrame, 3000);
}

TEST_F(Stage15Script, TheBossEntryClearsNoBulletsAndTheClearPaysLivesAndBombs) {
    startQuiet();
    BulletParams p;
    p.x = 200;
    p.y = 200;
    shotManager.addBullet(p);
    at(3000);
    EXPECT_EQ(shotManager.liveBullets, 1);
    expectSpawned("BOSS", 10, 6, "Delmarch Solvine");
    EXPECT_TRUE(bossManager.present);
    statusManager.score = 0;
    statusManager.lives = 3;
    statusManager.bombs = 2;
    at(3280);
    EXPECT_EQ(statusManager.score, 22000000u);
    statusManager.score = 0;
    // The lowest holdings, one life and no bombs, pay nothing, so the bonus is no flat sum.
    statusManager.lives = 1;
    statusManager.bombs = 0;
    at(3280);
    EXPECT_EQ(statusManager.score, 0u);
}

TEST_F(Stage15Script, TowerCameraClimbsFor181FramesAndTheTurnResetsOnItsFullTurn) {
    startQuiet();
    stageManager.stageFrame = 5;
    stage15::BackgroundState& g = stage15::backgroundState;
    g.storyHeight = 160.0;
    int drops = 0, first = -1, second = -1;
    // The climb goes by calls, as the loop never advances the stage frame. From 160 the height
    // first drops on call 181 (f = 180) and again 181 calls later (f = 361), within the limit of
    // 400.
    for (int f = 0; f < 400 && drops < 2; ++f) {
        const double before = g.storyHeight;
        stage15::stageBackground();
        if (g.storyHeight < before) {
            (drops == 0 ? first : second) = f;
            ++drops;
        }
    }
    EXPECT_EQ(first, 180);
    EXPECT_EQ(second - first, 181);
    // Just past a full negative turn in radians, so a single pass must bring it to exactly 0.
    g.storyTurn = -6.283185308;
    stage15::stageBackground();
    EXPECT_EQ(g.storyTurn, 0.0);
}

}  // namespace
