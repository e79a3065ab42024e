// Whole plays of stage types 7 and 8, each lap, from frame 0 to the clear, recorded with scripted input and
// played back: the play-state hashes are equal every frame (fast-forward included), the clear writes the
// lap's records, every card of the lap was tried, and the playback writes nothing.
#include <algorithm>
#include <string>
#include <vector>

#include "core/draw.h"
#include "core/gameplay.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/program.h"
#include "kit/kit.h"
#include "stages/area4/fixture.h"

namespace {

using namespace savefile;

// The scripted pilot: always shooting, skipping the talks, weaving before the boss and following the boss's
// x during the fights (or, while the boss is away above the field, the centre). Its choices read the play
// state, so the rows differ from play to play; the replay keeps them.
Rows pilot(int f) {
    Rows r{RowShot};
    if (talkManager.talking) return f % 2 == 0 ? r.with(RowSkip) : r;
    const double px = playerManager.x;
    if (bossManager.present) {
        const double tx = bossManager.y < 0 ? 224.0 : bossManager.x;
        if (px < tx - 4.0) r = r.with(RowRight);
        if (px > tx + 4.0) r = r.with(RowLeft);
        if (playerManager.y < 380.0) r = r.with(RowDown);
        return r;
    }
    const int phase = (f / 90) % 4;
    if (phase == 0) r = r.with(RowLeft);
    if (phase == 2) r = r.with(RowRight);
    if (phase == 1 && f % 4 == 0) r = r.with(RowUp);
    if (phase == 3 && f % 4 == 0) r = r.with(RowDown);
    return r;
}

// The test pilot cannot be shot down: bullets pass through it and it has lives to spare for the rest (the
// poison's misses still count).
void toughPilot() {
    playerManager.hittable = false;
    statusManager.lives = 99;
}

struct PlayCase {
    int type;
    bool lap2;
    std::vector<int> cards;  // attempt indices of the lap's cards
};

class Area4Play : public Area4Test, public ::testing::WithParamInterface<PlayCase> {
protected:
    void TearDown() override {
        gameplayDrawHook = nullptr;
        programHooks.drawFps = nullptr;
        Area4Test::TearDown();
    }
    // The game's own draw after every update (the HUD and the boss's aura draw random numbers), with the
    // bosses' sheets and the aura pictures present.
    void useRealDraw() {
        joinDrawHooks();
        for (const char* k : {"EMIRELDOT", "EVALKADOT", "ETAVIDOT", "EORUSEDOT", "PRUNIA"})
            pictureManager.addHandle(CreateBlankImage(344, 430, 1), k);
        h->registerImages({"RIPPLEAURA", "MAGICCIRCLE", "LIFECIRCLE", "EMARKER", "AURA1", "AURA2", "LIGHT"});
    }
};

// Lap 1 with the stand-in draw, lap 2 with the game's own draw.
TEST_P(Area4Play, ScriptedPlayReachesTheClearAndPlaysBackFrameForFrame) {
    const PlayCase& c = GetParam();
    {
        if (c.lap2) useRealDraw();
        start(c.type, c.lap2);
        toughPilot();
        h->recordHashes(true);
        const size_t recordStart = h->hashes().size();
        int frames = 0;
        int midBossFrame = -1, bossFrame = -1;
        while (h->inGameplay() && frames < 60000) {
            if (bossManager.present && bossManager.kind == "MIDDLE" && midBossFrame < 0)
                midBossFrame = stageManager.stageFrame;
            if (bossManager.present && bossManager.kind == "BOSS" && bossFrame < 0) bossFrame = stageManager.stageFrame;
            h->frame(pilot(frames));
            ++frames;
        }
        ASSERT_FALSE(h->inGameplay()) << "no clear after " << frames << " frames";
        EXPECT_EQ(midBossFrame, 602);
        EXPECT_EQ(bossFrame, 3001);
        EXPECT_TRUE(bossManager.defeated);
        EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplaySavePrompt));
        const int slot = c.lap2 ? c.type + 17 : c.type - 1;
        EXPECT_EQ(h->saveInt(kFlags, slot), 1);
        EXPECT_EQ(h->saveInt64(kScore, slot), statusManager.hiScore);
        EXPECT_EQ(h->saveInt(kSystem, 1), statusManager.playFrames - 1);
        for (int k : c.cards) EXPECT_EQ(h->saveInt(kSpells, k), 1) << k;
        const std::vector<std::uint64_t> recorded(h->hashes().begin() + recordStart, h->hashes().end());
        const std::uint64_t score = statusManager.score;
        // Records a playback must not touch.
        saveDataManager.writeInt(kFlags, slot, 7);
        saveDataManager.writeInt(kSpells, c.cards.front(), 5);
        saveDataManager.writeInt(kSystem, 1, 0);
        // The playback starts from the hi-score the recording started from, or the HUD's state differs.
        saveDataManager.writeInt64(kScore, slot, 0);
        const auto flags = h->readFile(kFlags);
        const auto spells = h->readFile(kSpells);
        const auto system = h->readFile(kSystem);
        const auto scores = h->readFile(kScore);

        // The playback, with stretches fast-forwarded.
        ASSERT_TRUE(h->copyFile(kReplay, "Replay\\Replay1.rpy"));
        ASSERT_TRUE(h->startPlayback("Replay\\Replay1.rpy"));
        toughPilot();
        const size_t playStart = h->hashes().size();
        int played = 0;
        while (h->inGameplay() && played < 60000) {
            h->frame(((played / 200) % 2 == 1) ? Rows{RowSkip} : Rows{});
            ++played;
        }
        const std::vector<std::uint64_t> hashes(h->hashes().begin() + playStart, h->hashes().end());
        const size_t n = std::min(hashes.size(), recorded.size());
        const auto diff = std::mismatch(recorded.begin(), recorded.begin() + n, hashes.begin());
        EXPECT_EQ(diff.first, recorded.begin() + n) << "first differing update " << (diff.first - recorded.begin());
        EXPECT_EQ(hashes.size(), recorded.size());
        EXPECT_EQ(statusManager.score, score);
        EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplayList));
        EXPECT_LT(played, frames);  // fast-forward ran
        EXPECT_EQ(h->readFile(kFlags), flags);
        EXPECT_EQ(h->readFile(kSpells), spells);
        EXPECT_EQ(h->readFile(kSystem), system);
        EXPECT_EQ(h->readFile(kScore), scores);
    }
}

INSTANTIATE_TEST_SUITE_P(BothTypesBothLaps, Area4Play,
                         ::testing::Values(PlayCase{7, false, {72, 74, 76, 78}}, PlayCase{7, true, {80, 82, 84, 86}},
                                           PlayCase{8, false, {88, 90, 92, 94}},
                                           PlayCase{8, true, {96, 98, 100, 102}}),
                         [](const ::testing::TestParamInfo<PlayCase>& i) {
                             return "Type" + std::to_string(i.param.type) + (i.param.lap2 ? "Lap2" : "Lap1");
                         });

}  // namespace
