// The boss challenge's own card backgrounds (types 19 and 22) on the headless record: their pictures, the
// places, turns and blends of their layers, the counters that drive them, the curtains that close type 19's
// field in phases 5 and 2, and that a paused frame draws without advancing.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/core_fixture.h"
#include "core/draw.h"
#include "stages/common/challenge_backgrounds.h"
#include "support/tempgame.h"

namespace {

using Strings = std::vector<std::string>;

class ChallengeBackgrounds : public core_test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        for (const char* stem : {"backBN", "backEX"})
            for (int n = 1; n <= 3; ++n) game.writePng(path(stem, n), 8, 8, 0x808080FFu);
        bossManager.spawn(8, 5, 0, "BOSS", "Boss");
        bossManager.present = bossManager.isSpell = true;
        hb->clearRecord();
    }
    void TearDown() override {
        bossManager.spawn(0, 0, 0, " ", " ");  // gives the pictures back
        CoreTest::TearDown();
    }
    static std::string path(const char* stem, int n) {
        return std::string("GAMEDATA/img/back/spell/") + stem + "-" + std::to_string(n) + ".png";
    }
    // The draws of the record in a short form; picture n shows as Ln.
    Strings drawn() const {
        Strings out;
        const BossManager& b = bossManager;
        auto layer = [&](const std::string& h) {
            for (int n = 0; n < 3; ++n)
                if (h.find(std::to_string(n + 1) + ".png") != std::string::npos)
                    return "L" + std::to_string(n);
            return h;
        };
        (void)b;
        for (const KitRecordEntry& e : hb->record()) {
            const auto& a = e.args;
            if (e.op == "DrawImageAt")
                out.push_back("At " + a[0] + "," + a[1] + " " + layer(a[2]) + " " + a[3]);
            if (e.op == "DrawImageAngled") {
                char buf[96];
                std::snprintf(buf, sizeof buf, "Turn %s,%s x%s a%.4f ", a[0].c_str(), a[1].c_str(),
                              a[2].c_str(), std::stod(a[3]));
                out.push_back(buf + layer(a[4]) + " " + a[5]);
            }
            if (e.op == "ChooseBlendMode") out.push_back("Blend " + a[0] + "," + a[1]);
            if (e.op == "DrawRectangleShape")
                out.push_back("Rect " + a[0] + "," + a[1] + "," + a[2] + "," + a[3] + " " + a[4]);
        }
        return out;
    }
    Strings rectangles() const {
        Strings out;
        for (const std::string& s : drawn())
            if (s.rfind("Rect ", 0) == 0) out.push_back(s);
        return out;
    }
    Strings loads() const {
        Strings out;
        for (const KitRecordEntry& e : hb->record())
            if (e.op == "LoadImageFile") out.push_back(e.args[0]);
        return out;
    }
    // One frame of type 19's background at counter t, drawn alone in the record.
    void draw19At(int t, int phasesLeft) {
        bossManager.phasesLeft = phasesLeft;
        bossManager.backgroundWork[1] = t;
        hb->clearRecord();
        stage::spellBackground19();
    }

    TempGame game{false};
};

TEST_F(ChallengeBackgrounds, Type22LayersPulseAndScroll) {
    stage::spellBackground22();
    EXPECT_EQ(loads(), (Strings{"\"" + path("backEX", 1) + "\"", "\"" + path("backEX", 2) + "\"",
                                "\"" + path("backEX", 3) + "\""}));
    bossManager.backgroundWork[0] = -0.5;
    bossManager.backgroundWork[1] = 100.5;
    bossManager.backgroundCounter = 0;
    hb->clearRecord();
    stage::spellBackground22();
    EXPECT_TRUE(loads().empty());  // once per boss
    EXPECT_EQ(drawn(),
              (Strings{"At 32,16 L0 0", "Blend 4,255", "At 32,-84 L1 1", "At 32,515 L1 1", "Blend 2,128",
                       "Turn 224,240 x1 a-0.2500 L2 1", "Turn 224,240 x1 a-0.2500 L2 1",
                       "Turn 224,240 x1 a-0.2500 L2 1", "Blend 0,0"}));
    // The pulse: 1.75 degrees a frame, sin x 127 + 128 truncated (254 near its crest, 1 near its trough).
    bossManager.backgroundCounter = 51;
    hb->clearRecord();
    stage::spellBackground22();
    EXPECT_EQ(drawn()[4], "Blend 2,254");
    bossManager.backgroundCounter = 154;
    hb->clearRecord();
    stage::spellBackground22();
    EXPECT_EQ(drawn()[4], "Blend 2,1");
}

TEST_F(ChallengeBackgrounds, Type22CountersWrapFreezeAndRestart) {
    for (int i = 0; i < 599; ++i) stage::spellBackground22();
    EXPECT_EQ(bossManager.backgroundWork[1], 599.0);
    stage::spellBackground22();
    EXPECT_EQ(bossManager.backgroundWork[1], 0.0);  // 600 starts again at 0
    EXPECT_NEAR(bossManager.backgroundWork[0], -0.00625 * 2 * 600, 1e-9);
    EXPECT_EQ(bossManager.backgroundCounter, 600);
    pauseManager.paused = true;
    stage::spellBackground22();
    pauseManager.paused = false;
    pauseManager.stopped = true;
    stage::spellBackground22();
    pauseManager.stopped = false;
    EXPECT_EQ(bossManager.backgroundWork[1], 0.0);
    EXPECT_EQ(bossManager.backgroundCounter, 600);
    // A phase restarts the scroll and the turn; the pulse runs on until the next boss.
    stage::spellBackground22();
    bossManager.resetPhase();
    EXPECT_EQ(bossManager.backgroundWork[0], 0.0);
    EXPECT_EQ(bossManager.backgroundWork[1], 0.0);
    EXPECT_EQ(bossManager.backgroundCounter, 601);
    bossManager.spawn(8, 5, 0, "BOSS", "Boss");
    EXPECT_EQ(bossManager.backgroundCounter, 0);
    EXPECT_FALSE(bossManager.backgroundLoaded);
}

TEST_F(ChallengeBackgrounds, Type22OtherBossKindsGetABlackField) {
    bossManager.kind = "MIDDLE2";
    stage::spellBackground22();
    EXPECT_EQ(drawn(), (Strings{"Rect 32,16,416,464 #000000"}));
    EXPECT_FALSE(bossManager.backgroundLoaded);
    EXPECT_EQ(bossManager.backgroundWork[1], 0.0);
}

TEST_F(ChallengeBackgrounds, Type19RingsTurnAgainstEachOther) {
    stage::spellBackground19();
    EXPECT_EQ(loads(), (Strings{"\"" + path("backBN", 1) + "\"", "\"" + path("backBN", 2) + "\"",
                                "\"" + path("backBN", 3) + "\""}));
    for (int i = 0; i < 719; ++i) stage::spellBackground19();
    EXPECT_EQ(bossManager.backgroundWork[0], 90.0);
    EXPECT_EQ(bossManager.backgroundWork[1], 720.0);
    hb->clearRecord();
    pauseManager.paused = true;
    stage::spellBackground19();
    pauseManager.paused = false;
    EXPECT_EQ(bossManager.backgroundWork[1], 720.0);  // paused: drawn, not advanced
    const Strings d = drawn();
    ASSERT_GE(d.size(), 3u);
    EXPECT_EQ(Strings(d.begin(), d.begin() + 3),
              (Strings{"At 32,16 L0 0", "Turn 192,240 x1 a-1.5708 L1 1", "Turn 192,240 x1 a1.5708 L2 1"}));
    EXPECT_EQ(d.back(), "Blend 0,0");
    EXPECT_EQ(rectangles().size(), 12u * 14 * 4);
}

TEST_F(ChallengeBackgrounds, Type19TilesFlashFromTheCornersEvery70Frames) {
    // The alphas shown by the blends of one frame (0: the invisible tiles).
    auto alphas = [&](int t) {
        draw19At(t, 7);
        std::set<std::string> out;
        for (const std::string& s : drawn())
            if (s.rfind("Blend 1,", 0) == 0) out.insert(s.substr(8));
        return out;
    };
    // The corner tiles show for four frames with alpha 25, 19, 12 and 6; the wave moves 5 frames a diagonal.
    EXPECT_EQ(alphas(0), (std::set<std::string>{"0"}));
    EXPECT_EQ(alphas(1), (std::set<std::string>{"0", "25"}));
    EXPECT_EQ(alphas(4), (std::set<std::string>{"0", "6"}));
    EXPECT_EQ(alphas(5), (std::set<std::string>{"0"}));
    EXPECT_EQ(alphas(7), (std::set<std::string>{"0", "19"}));
    EXPECT_EQ(alphas(73), (std::set<std::string>{"0", "12"}));  // every 70 frames again
    // The four corners of one tile: (0, 0) of each corner in the field's four corners.
    draw19At(1, 7);
    const Strings r = rectangles();
    EXPECT_EQ(Strings(r.begin(), r.begin() + 4),
              (Strings{"Rect 32,16,96,80 #FEFEFE", "Rect 352,16,416,80 #FEFEFE", "Rect 32,400,96,464 #FEFEFE",
                       "Rect 352,400,416,464 #FEFEFE"}));
    // The last window, j + k = 13, ends before 70; j + k = 14 and up never open.
    EXPECT_EQ(alphas(66), (std::set<std::string>{"0", "25"}));
    EXPECT_EQ(alphas(69), (std::set<std::string>{"0", "6"}));
}

struct Curtain {
    int phasesLeft;
    const char* colour;
};

class ChallengeCurtains : public ChallengeBackgrounds, public ::testing::WithParamInterface<Curtain> {};

TEST_P(ChallengeCurtains, CloseOnTheFieldFrom91To150ThenOnlyThePlainField) {
    const Curtain c = GetParam();
    const std::string colour = c.colour;
    stage::spellBackground19();
    draw19At(90, c.phasesLeft);
    EXPECT_EQ(rectangles().size(), 12u * 14 * 4);
    draw19At(91, c.phasesLeft);
    Strings r = rectangles();
    ASSERT_EQ(r.size(), 12u * 14 * 4 + 2);
    EXPECT_EQ(Strings(r.end() - 2, r.end()),
              (Strings{"Rect 32,16,416,20 " + colour, "Rect 32,460,416,464 " + colour}));
    draw19At(150, c.phasesLeft);
    r = rectangles();
    EXPECT_EQ(Strings(r.end() - 2, r.end()),
              (Strings{"Rect 32,16,416,256 " + colour, "Rect 32,224,416,464 " + colour}));
    EXPECT_EQ(bossManager.backgroundWork[1], 151.0);
    draw19At(151, c.phasesLeft);
    EXPECT_EQ(drawn(), (Strings{"Rect 32,16,416,464 " + colour}));
    EXPECT_EQ(bossManager.backgroundWork[1], 151.0);  // the plain field no longer advances
}

INSTANTIATE_TEST_SUITE_P(Phases5And2, ChallengeCurtains,
                         ::testing::Values(Curtain{5, "#000000"}, Curtain{2, "#606060"}),
                         [](const ::testing::TestParamInfo<Curtain>& i) {
                             return "PhasesLeft" + std::to_string(i.param.phasesLeft);
                         });

TEST_F(ChallengeBackgrounds, Type19OtherPhasesNeverClose) {
    stage::spellBackground19();
    for (int phase : {8, 7, 3, 1, 99}) {
        draw19At(400, phase);
        EXPECT_EQ(rectangles().size(), 12u * 14 * 4) << phase;
        EXPECT_EQ(drawn().front(), "At 32,16 L0 0") << phase;
    }
}

}  // namespace
