// The gameplay draw on the headless record: its covering order, the HUD's numbers and places, and the random
// numbers it draws.
#include "core/draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/core_fixture.h"
#include "core/gameplay.h"
#include "core/playershot.h"
#include "frame/game_manager.h"
#include "frame/program.h"
#include "frame/startup.h"

namespace {

using Strings = std::vector<std::string>;

// Every probe record draws its layer's picture, so the record shows where each layer was walked.
void probe(Effect& e) {
    DrawImageAt(0, 0, e.image, 1);
}
constexpr EffectBehaviour kProbe[] = {{"DRAWPROBE", EffectChain::Story, probe}};

class GameplayDraw : public core_test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        effect_behaviours::registerBehaviours(kProbe);
        for (const char* key :
             {"LUMBRIDOT", "RIPPLEAURA", "MAGICCIRCLE", "LIFECIRCLE", "EMARKER", "ITEMUP", "ZAKO", "SHIP",
              "OPTION", "PSHOT", "ITEM", "MARK0", "MARK1", "FRAME", "LINE", "BULLETIMG"})
            picture(key, 32, 32);
        BossManager& b = bossManager;
        b.spawn(3, 3, handle("LUMBRIDOT"), "BOSS", "Lumbri");
        b.present = true;
        b.isSpell = false;
        b.hp = b.maxHp = 100;
        b.x = 224;
        b.y = 120;
        b.spriteMode = 0;
        PlayerManager& p = playerManager;
        p.setBodySheets(handle("SHIP"), handle("SHIP"));
        p.sprite[0] = handle("MARK0");
        p.sprite[1] = handle("MARK1");
        p.sprite[2] = p.sprite[3] = handle("OPTION");
        p.visible = true;
        p.slow = true;
        playerShotManager.shots.clear();
        gameManager.fonts.clear();
        for (const char* key : {"SCOREFONT", "FRAMEFONT", "CSTFONT", "CSSFONT", "BOSSNAMEFONT", "TIMERFONT",
                                "TIMERFONTF", "FPSFONT"})
            gameManager.addFontHandle(CreateFontToHandle("IPA Pゴシック", 16, 6, 18, -1, -1, 0), key);
        statusManager.lifeMarkImage = picture("HEART", 75, 15);
        statusManager.bombMarkImage = picture("STAR", 80, 15);
        picture("BOSSCHSTR", 164, 60);
        picture("BOMBGAGE1", 200, 20);
        picture("BOMBGAGE2", 200, 20);
        statusManager.frameImage = handle("FRAME");
        statusManager.lineImage = handle("LINE");
        gameManager.fpsAverage = 0.0;
        shaderEffectsOn = true;
        hb->clearRecord();
    }
    void TearDown() override {
        playerShotManager.shots.clear();
        bossManager.present = false;
        CoreTest::TearDown();
    }

    void everyLayer() {
        for (int layer = 0; layer < kEffectLayerCount; ++layer) {
            const std::string key = "L" + std::to_string(layer);
            effectManager.addEffect(picture(key.c_str(), 8, 8), layer, 0, 0, 0, "DRAWPROBE", 0);
        }
    }
    void everyObject() {
        zakoManager.addZako(100, 100, handle("ZAKO"), 0, 0, 0, 0, 0, "NORMAL");
        playerShotManager.addShot(false, 1, handle("PSHOT"), 200, 300, 10, 4.71, 8, "NORMAL");
        itemManager.addItem(150, 4, 0, 90, 0, 10, ItemScore, handle("ITEM"));
        shotManager.addLaser({.image = handle("BEAM"),
                              .segmentCount = 4,
                              .stripWidth = 16,
                              .beamLength = 64,
                              .headX = 224,
                              .headY = 100,
                              .speed = 1,
                              .angle = 90,
                              .halfWidth = 6});
        shotManager.addBullet(
            {.image = handle("BULLETIMG"), .x = 224, .y = 200, .speed = 1.0, .angle = 90.0});
        statusManager.connecting = true;
        statusManager.connectScore = 1200;
    }

    // The pictures and texts of the record, one tag each, with repeats of the same tag run together.
    Strings tags(const Strings& keep) const {
        Strings out;
        for (const KitRecordEntry& e : hb->record()) {
            std::string tag;
            for (const std::string& a : e.args)
                if (a.rfind("img:", 0) == 0)
                    tag = a.substr(4, a.find('[') == std::string::npos ? std::string::npos : a.find('[') - 4);
            if (e.op == "CaptureDrawTargetToImage") tag = "capture";
            if (e.op == "DrawRectangleShape" && e.args[0] == "32" && e.args[2] == "416") tag = "veil";
            if (e.op == "DrawRectangleShape" && e.args[0] == "27") tag = "pause";
            if (e.op == "DrawTextWithFont" && !e.args.empty() && e.args.size() > 2) tag = e.args[2];
            if (std::find(keep.begin(), keep.end(), tag) == keep.end()) continue;
            if (out.empty() || out.back() != tag) out.push_back(tag);
        }
        return out;
    }
};

TEST_F(GameplayDraw, CoversInItsFixedOrder) {
    everyLayer();
    everyObject();
    gameManager.drawGameplay();
    const Strings keep = {"L0",
                          "L1",
                          "L2",
                          "L3",
                          "L4",
                          "L5",
                          "L6",
                          "L7",
                          "L8",
                          "L9",
                          "L10",
                          "L11",
                          "L12",
                          "L13",
                          "RIPPLEAURA",
                          "capture",
                          "MAGICCIRCLE",
                          "LIFECIRCLE",
                          "LUMBRIDOT",
                          "ZAKO",
                          "SHIP",
                          "OPTION",
                          "PSHOT",
                          "ITEM",
                          "BEAM",
                          "BULLETIMG",
                          "MARK0",
                          "MARK1",
                          "\"CONNECTSCORE\"",
                          "\"Lumbri\"",
                          "FRAME",
                          "ITEMUP",
                          "EMARKER"};
    EXPECT_EQ(tags(keep),
              (Strings{"L6",   "L1",         "RIPPLEAURA", "capture",   "MAGICCIRCLE", "LIFECIRCLE",
                       "L13",  "L5",         "L12",        "LUMBRIDOT", "L3",          "ZAKO",
                       "SHIP", "OPTION",     "PSHOT",      "L0",        "ITEM",        "L2",
                       "BEAM", "BULLETIMG",  "MARK0",      "MARK1",     "L7",          "\"CONNECTSCORE\"",
                       "L8",   "\"Lumbri\"", "FRAME",      "L4",        "ITEMUP",      "EMARKER",
                       "L9"}));
}

TEST_F(GameplayDraw, BombVeilAndPausePanelTakeTheirPlaces) {
    everyLayer();
    playerManager.bombing = true;
    pauseManager.paused = true;
    gameManager.drawGameplay();
    pauseManager.paused = false;
    playerManager.bombing = false;
    // The veil darkens the field right over the backgrounds; the pause panel lies under the HUD.
    const Strings keep = {"veil", "L6", "L1", "RIPPLEAURA", "L3", "\"Lumbri\"", "pause", "FRAME", "L4", "L9"};
    EXPECT_EQ(tags(keep),
              (Strings{"veil", "L6", "L1", "RIPPLEAURA", "L3", "\"Lumbri\"", "pause", "FRAME", "L4", "L9"}));
}

TEST_F(GameplayDraw, TalkEndingAndMachines) {
    everyLayer();
    // A talk hides the boss's circles and headline and brings in the dialogue layer; the ending cuts to black
    // before it. The mid-boss machines have no aura, circles or boss layers of their own.
    bossManager.image = picture("MB1DOT", 32, 32);
    talkManager.talking = true;
    stageManager.stageType = 15;
    stageManager.stageFrame = 3401;
    gameManager.drawGameplay();
    const Strings keep = {"L0",     "L1",          "L3",       "L5",         "L6",
                          "L9",     "L11",         "L12",      "L13",        "RIPPLEAURA",
                          "MB1DOT", "MAGICCIRCLE", "blackout", "\"Lumbri\"", "FRAME"};
    Strings seen;
    for (const KitRecordEntry& e : hb->record()) {
        std::string tag;
        for (const std::string& a : e.args)
            if (a.rfind("img:", 0) == 0) tag = a.substr(4);
        if (e.op == "DrawRectangleShape" && e.args[0] == "0" && e.args[2] == "640") tag = "blackout";
        if (std::find(keep.begin(), keep.end(), tag) != keep.end() && (seen.empty() || seen.back() != tag))
            seen.push_back(tag);
    }
    EXPECT_EQ(seen, (Strings{"L6", "L1", "MB1DOT", "L3", "L0", "FRAME", "blackout", "L11", "L9"}));
}

// The texts drawn at row y, as text@x in drawing order.
Strings row(const HeadlessBackend& hb, int y) {
    Strings out;
    for (const KitRecordEntry& e : hb.record())
        if (e.op == "DrawTextWithFont" && e.args.size() > 2 && e.args[1] == std::to_string(y))
            out.push_back(e.args[2] + "@" + e.args[0]);
    return out;
}

TEST_F(GameplayDraw, HudNumbersAndIcons) {
    bossManager.present = false;
    statusManager.score = 1234567;
    statusManager.hiScore = 0;
    statusManager.lives = 3;
    statusManager.bombs = 2;
    statusManager.graze = 40;
    statusManager.drawHud();
    // Pitch 10 + spacing 1: 11 per digit, and a comma takes half a pitch (5).
    EXPECT_EQ(row(*hb, 75), (Strings{"\"獲得点\"@430", "\"7\"@625", "\"6\"@614", "\"5\"@603", "\",\"@598",
                                     "\"4\"@587", "\"3\"@576", "\"2\"@565", "\",\"@560", "\"1\"@549"}));
    EXPECT_EQ(row(*hb, 45), (Strings{"\"最高点\"@430", "\"0\"@625"}));
    EXPECT_EQ(row(*hb, 195), (Strings{"\"グレイズ\"@450", "\"0\"@580", "\"4\"@569"}));
    Strings strips;
    for (const KitRecordEntry& e : drawsOf("DrawImageRegion"))
        strips.push_back(e.args[0] + "," + e.args[1] + ":" + e.args[2] + "," + e.args[4]);
    // Lives - 1 hearts, widened pass by pass; one star per bomb.
    EXPECT_EQ(strips, (Strings{"480,105:0,15", "480,105:0,30", "479,135:1,16", "479,135:1,32"}));
}

TEST_F(GameplayDraw, HudBossChallengePanel) {
    stageManager.stageType = 17;
    statusManager.totalSets = 5;
    statusManager.setsLeft = 3;
    bossManager.challengeScore = 2500;
    playerManager.bombGauge = 10500;
    statusManager.drawHud();
    EXPECT_EQ(row(*hb, 255), (Strings{"\"Set : 3\"@430"}));
    EXPECT_EQ(row(*hb, 375), (Strings{"\"0\"@591", "\"0\"@580", "\"5\"@569", "\",\"@564", "\"2\"@553"}));
    const auto regions = drawsOf("DrawImageRegion");
    ASSERT_FALSE(regions.empty());
    EXPECT_EQ(regions.back().args[4], "199");  // the full gauge
}

TEST_F(GameplayDraw, ConnectBannerCrossFades) {
    StatusManager& s = statusManager;
    s.bannerFadeA = s.bannerFadeB = 0;
    playerManager.y = 400;  // lower half: the upper copy shows
    for (int i = 0; i < 6; ++i) s.drawConnectBanner();
    EXPECT_EQ(s.bannerFadeB, 145);
    EXPECT_EQ(s.bannerFadeA, 0);
    playerManager.y = 100;  // the upper copy fades out before the lower one comes in
    std::vector<std::pair<int, int>> steps;
    for (int i = 0; i < 7; ++i) {
        s.drawConnectBanner();
        steps.emplace_back(s.bannerFadeA, s.bannerFadeB);
    }
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{
                         {0, 116}, {0, 87}, {0, 58}, {0, 29}, {0, 0}, {29, 0}, {58, 0}}));

    // Each copy: the time limit in whole seconds, the label, the centred score, under its own additive blend.
    s.connectTimeLimit = 659;
    s.connectScore = 0;
    hb->clearRecord();
    s.drawConnectBanner();
    Strings seen;
    for (const KitRecordEntry& e : hb->record()) {
        if (e.op == "ChooseBlendMode") seen.push_back("blend " + e.args[0] + "," + e.args[1]);
        if (e.op == "DrawTextWithFont") seen.push_back(e.args[2] + "@" + e.args[0] + "," + e.args[1]);
    }
    EXPECT_EQ(seen, (Strings{"blend 2,87", "\"TIMELIMIT : 10\"@99,310", "\"CONNECTSCORE\"@114,360",
                             seen.size() > 3 ? seen[3] : "", "blend 2,0", "\"TIMELIMIT : 10\"@99,90",
                             "\"CONNECTSCORE\"@114,140", seen.size() > 7 ? seen[7] : "", "blend 0,0"}));
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_EQ(seen[3].substr(0, 4), "\"0\"@");
    EXPECT_EQ(seen[3].substr(seen[3].find(',')), ",390");
    EXPECT_EQ(seen[7].substr(seen[7].find(',')), ",170");
}

TEST_F(GameplayDraw, FrameRateText) {
    gameManager.drawFps();
    EXPECT_TRUE(hb->record().empty());  // nothing before the first measured cycle
    gameManager.fpsAverage = 20.0;
    gameManager.drawFps();
    gameManager.fpsAverage = 40.0;
    gameManager.drawFps();
    const Strings texts = row(*hb, 470);
    EXPECT_EQ(texts, (Strings{"\"50.0 fps\"@580", "\"25.0 fps\"@580"}));
    EXPECT_EQ(drawsOf("DrawTextWithFont").back().args[3], "#5959FF");
}

// The draw's random numbers: four sparks on every other HUD frame of a boss fight with a connect bonus and
// two aura records at aura frame 0; none while paused; the same in recording and playback.
TEST_F(GameplayDraw, RandomDrawsAreFixedPerFrame) {
    auto after = [&](bool replaying, bool paused) {
        seedRandom(99);
        statusManager.hudTick = 0;
        bossManager.auraFrame = 0;
        bossManager.connectBonus = 5000;
        statusManager.replaying = replaying;
        pauseManager.paused = paused;
        effectManager.clear();
        gameManager.drawGameplay();
        pauseManager.paused = false;
        statusManager.replaying = false;
        return randomInt(1000000);
    };
    auto skip = [](int n) {
        seedRandom(99);
        for (int i = 0; i < n; ++i) randomInt(10);
        return randomInt(1000000);
    };
    EXPECT_EQ(after(false, false), skip(6));
    EXPECT_EQ(after(true, false), skip(6));
    EXPECT_EQ(after(false, true), skip(0));

    // The aura emitter belongs to the circles: a leaving boss or a running talk emits nothing, and a stopped
    // game draws no number at all; the HUD sparks go on while the game runs.
    struct Case {
        const char* what;
        bool leaving, talking, stopped, hidden;
        int draws;
    };
    const Case cases[] = {
        {"leaving", true, false, false, false, 4},
        {"talking", false, true, false, false, 4},
        {"stopped", false, false, true, false, 0},
        {"hidden", false, false, false, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bossManager.leaving = c.leaving;
        talkManager.talking = c.talking;
        pauseManager.stopped = c.stopped;
        bossManager.hidden = c.hidden;
        const int next = after(false, false);
        bossManager.leaving = talkManager.talking = pauseManager.stopped = bossManager.hidden = false;
        EXPECT_EQ(next, skip(c.draws));
    }
}

TEST_F(GameplayDraw, HooksReachTheDraw) {
    joinDrawHooks();
    gameManager.fpsAverage = 16.0;
    drawGameplayFrame();
    programHooks.drawFps();
    EXPECT_FALSE(drawsOf("DrawImageAt").empty());
    EXPECT_EQ(row(*hb, 470), (Strings{"\"62.5 fps\"@580"}));
    gameplayDrawHook = nullptr;
    programHooks.drawFps = nullptr;
}

// The captured square: clamped inside the screen, absent when the boss is off the field's columns or above
// the screen; the aura picture is drawn either way.
TEST_F(GameplayDraw, RippleSquareFollowsTheBoss) {
    struct Case {
        double x, y;
        const char* capture;  // "left,top,right,bottom" or "" for none
    };
    const Case cases[] = {
        {32, 100, "0,0,256,256"},
        {128.9, 100, "0,0,256,256"},
        {200, 300.5, "72,172,328,428"},
        {320, 100, "192,0,448,256"},
        {416, 400, "192,224,448,480"},
        {31.9, 100, ""},
        {417, 100, ""},
        {224, -0.5, "96,0,352,256"},
        {224, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        bossManager.x = c.x;
        bossManager.y = c.y;
        hb->clearRecord();
        gameManager.drawGameplay();
        const auto captures = drawsOf("CaptureDrawTargetToImage");
        if (c.capture[0]) {
            ASSERT_EQ(captures.size(), 1u);
            const auto& a = captures[0].args;
            EXPECT_EQ(a[0] + "," + a[1] + "," + a[2] + "," + a[3], c.capture);
            EXPECT_EQ(a[5], "1");
            EXPECT_EQ(hb->recordOf({"DrawShaderPrimitives"}).size(), 1u);
        } else {
            EXPECT_TRUE(captures.empty());
        }
        EXPECT_EQ(tags({"RIPPLEAURA"}), (Strings{"RIPPLEAURA"}));
    }
    // With the shader effects turned off the frame is the same but for the ripple.
    bossManager.x = 224;
    bossManager.y = 120;
    shaderEffectsOn = false;
    hb->clearRecord();
    gameManager.drawGameplay();
    EXPECT_TRUE(drawsOf("CaptureDrawTargetToImage").empty());
    EXPECT_TRUE(drawsOf("DrawShaderPrimitives").empty());
    EXPECT_EQ(tags({"RIPPLEAURA", "MAGICCIRCLE", "LIFECIRCLE"}),
              (Strings{"RIPPLEAURA", "MAGICCIRCLE", "LIFECIRCLE"}));
}

// The ripple's amplitude and phase of the n-th drawn aura frame of a play.
std::pair<double, double> rippleConstants(const HeadlessBackend& hb) {
    for (const KitRecordEntry& e : hb.record())
        if (e.op == "StorePixelShaderConstant") return {std::stod(e.args[1]), std::stod(e.args[2])};
    return {-1, -1};
}

TEST_F(GameplayDraw, RippleRestartsWithEveryPlay) {
    rippleFrame = 500;
    resetPlayObjects();
    EXPECT_EQ(rippleFrame, 0);
    BossManager& b = bossManager;
    b.spawn(3, 3, handle("LUMBRIDOT"), "BOSS", "Lumbri");
    b.present = true;
    b.x = 224;
    b.y = 120;
    hb->clearRecord();
    gameManager.drawGameplay();
    EXPECT_EQ(rippleFrame, 1);
    // Frame 1: amplitude 0.05 + 0.02 sin(pi / 75), phase pi (20 + 10 sin(pi / 120)).
    auto [a, p] = rippleConstants(*hb);
    EXPECT_NEAR(a, 0.0508375, 1e-6);
    EXPECT_NEAR(p, 63.65421, 1e-4);
    // A paused frame draws the same ripple again.
    pauseManager.paused = true;
    hb->clearRecord();
    gameManager.drawGameplay();
    pauseManager.paused = false;
    EXPECT_EQ(rippleFrame, 1);
    EXPECT_EQ(rippleConstants(*hb), std::make_pair(a, p));
    // Frame 75: the amplitude is back at its middle, 0.05; frame 60: the phase at its crest, 30 pi.
    rippleFrame = 74;
    hb->clearRecord();
    gameManager.drawGameplay();
    EXPECT_NEAR(rippleConstants(*hb).first, 0.05, 1e-6);
    rippleFrame = 59;
    hb->clearRecord();
    gameManager.drawGameplay();
    EXPECT_NEAR(rippleConstants(*hb).second, 30 * 3.141592654, 1e-4);
}

// A boss keeps its bar layout, card name and animation counters from one battle to the next, not from one
// play to the next: the frame a boss enters a new play, before its first declaration, draws no bar of the
// play before.
TEST_F(GameplayDraw, ANewPlayDrawsNoBarOfThePlayBefore) {
    auto barRows = [this] {
        int n = 0;
        for (const KitRecordEntry& e : drawsOf("DrawRectangleShape")) n += e.args[1] == "20" ? 1 : 0;
        return n;
    };
    BossManager& b = bossManager;
    b.setLifeBar(106.0, 40.0, 20.0, 250.0, 67.0, 3);
    b.lifeBarMode = 1;
    b.setSpellName("old card");
    b.animStep = 7;
    b.poseFrames = 40;
    gameManager.drawGameplay();
    EXPECT_EQ(barRows(), 2);  // both parts of the battle's bar
    // The next play: its boss enters, present, undeclared, with no hit points yet.
    resetPlayObjects();
    b.spawn(3, 3, handle("LUMBRIDOT"), "BOSS", "Lumbri");
    b.present = true;
    b.x = 224;
    b.y = 120;
    hb->clearRecord();
    gameManager.drawGameplay();
    EXPECT_EQ(barRows(), 0);
    EXPECT_STREQ(b.getSpellName(), "");
    EXPECT_EQ(b.animStep, 0);  // the sprite's cells start again too
    EXPECT_EQ(b.poseFrames, 0);
    // Between two battles of one play the layout stays: the next boss's spawn keeps it.
    b.setLifeBar(106.0, 40.0, 20.0, 250.0, 67.0, 3);
    b.spawn(3, 3, handle("LUMBRIDOT"), "BOSS", "Lumbri");
    EXPECT_EQ(b.lifeBarLength2, 67.0);
}

// A hidden or intangible boss keeps its ripple but shows no aura picture or magic circle and emits nothing.
TEST_F(GameplayDraw, HiddenAndIntangibleBossesShowNoAura) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "hidden" : "intangible");
        BossManager& b = bossManager;
        b.hidden = which == 0;
        b.intangible = which == 1;
        b.auraFrame = 0;
        effectManager.clear();
        seedRandom(5);
        hb->clearRecord();
        gameManager.drawGameplay();
        const int next = randomInt(1000);
        seedRandom(5);
        EXPECT_EQ(next, randomInt(1000));  // no aura effects, no numbers drawn
        EXPECT_TRUE(effects().empty());
        EXPECT_EQ(tags({"RIPPLEAURA", "capture", "MAGICCIRCLE", "LIFECIRCLE", "LUMBRIDOT"}),
                  (Strings{"capture", "LIFECIRCLE", "LUMBRIDOT"}));
        b.hidden = b.intangible = false;
    }
}

// The separator lines of the panel: their rows and tints, for a story stage and for the boss challenge.
Strings panelLines(const HeadlessBackend& hb) {
    Strings out;
    std::string tint;
    for (const KitRecordEntry& e : hb.record()) {
        if (e.op == "SetDrawTint") tint = e.args[0] + "," + e.args[1] + "," + e.args[2];
        if (e.op == "DrawImageAt" && e.args[2] == "img:LINE") out.push_back(e.args[1] + " " + tint);
    }
    return out;
}

TEST_F(GameplayDraw, HudLinesLabelsAndBossBlock) {
    const Strings story = {"30 255,255,0", "60 128,128,128", "90 254,254,254",  "120 255,0,255",
                           "150 0,255,0",  "180 0,0,255",    "210 128,128,128", "240 192,192,255"};
    statusManager.drawHud();
    EXPECT_EQ(panelLines(*hb), story);
    EXPECT_EQ(row(*hb, 15), (Strings{"\"LAP :\"@430", "\"1\"@500"}));
    // The boss's connect bonus block shows while it fights, not once it is beaten.
    EXPECT_EQ(row(*hb, 285), (Strings{"\"Connect Score Bonus\"@430"}));
    bossManager.defeated = true;
    stageManager.lap2 = true;
    hb->clearRecord();
    statusManager.drawHud();
    EXPECT_TRUE(row(*hb, 285).empty());
    EXPECT_EQ(row(*hb, 15), (Strings{"\"LAP :\"@430", "\"2\"@500"}));
    stageManager.overdrive = true;
    hb->clearRecord();
    statusManager.drawHud();
    EXPECT_EQ(row(*hb, 15), (Strings{"\"OVERDRIVE\"@475"}));
    stageManager.lap2 = stageManager.overdrive = false;
    bossManager.defeated = false;

    Strings challenge = story;
    for (const char* l : {"270 255,192,192", "330 0,255,255", "390 255,0,0"}) challenge.push_back(l);
    stageManager.stageType = 22;
    hb->clearRecord();
    statusManager.drawHud();
    EXPECT_EQ(panelLines(*hb), challenge);
    EXPECT_TRUE(row(*hb, 285).empty());
}

}  // namespace
