// A whole play of stage type 4 from frame 0 to the clear, recorded with scripted input and played back, in
// the test and by the shipped replay tool: the play state hashes equal every frame (fast-forward included),
// the clear writes the lap's records, and the playbacks write none.
#include <map>
#include <string>
#include <vector>

#include "core/draw.h"
#include "core/gameplay.h"
#include "frame/game_manager.h"
#include "frame/program.h"
#include "kit/kit.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "stages/stage04/fixture.h"
#include "support/stage_play.h"

namespace {

using namespace savefile;

class Stage04Play : public Stage04Test {
protected:
    void TearDown() override {
        gameplayDrawHook = nullptr;
        programHooks.drawFps = nullptr;
        Stage04Test::TearDown();
    }
    // The game's own draw after every update (the HUD and the boss's aura draw random numbers), with the
    // boss's sheet and aura pictures present.
    void useRealDraw() {
        joinDrawHooks();
        const int boss = CreateBlankImage(344, 430, 1);
        pictureManager.addHandle(boss, "NUBBIDOT");
        h->registerImages({"RIPPLEAURA", "MAGICCIRCLE", "LIFECIRCLE", "EMARKER", "AURA1", "AURA2", "LIGHT"});
    }
};

TEST_F(Stage04Play, ScriptedPlayReachesTheClearAndPlaysBackFrameForFrame) {
    // Lap 1 with the stand-in draw, lap 2 with the game's own draw.
    for (bool lap2 : {false, true}) {
        if (lap2) useRealDraw();
        h->recordHashes(true);
        const size_t recordStart = h->hashes().size();
        int bossFrame = -1;
        std::map<int, std::map<std::string, int>> alive;  // small enemies by kind when a frame is first seen
        const StagePlay play = playStage(*h, {.stageType = 4, .teamB = true, .lap2 = lap2}, weavingPilot, 40000, [&] {
            if (bossFrame < 0 && bossManager.present) bossFrame = stageManager.stageFrame;
            const int sf = stageManager.stageFrame;
            if (!alive.count(sf)) {
                auto& kinds = alive[sf];
                for (int i = 0; i < zakoManager.liveZakos; ++i) kinds[zakoManager.zakos[i].kind] += 1;
            }
            return true;
        });
        ASSERT_FALSE(h->inGameplay()) << "lap2 " << lap2 << ": no clear after " << play.frames << " frames";
        EXPECT_EQ(bossFrame, 2231) << lap2;
        // What lives when the timeline reaches these frames (the waits let nothing through before the field
        // is empty, and the frames after 1480 are skipped).
        using Kinds = std::map<std::string, int>;
        EXPECT_EQ(alive[111], (Kinds{{"TREE", 1}}));
        EXPECT_EQ(alive[1301], (Kinds{{"SPRASH", 2}}));
        // The second sunflower comes while wave D's last fairies are still rising; only fairies of wave A
        // live when it ends (each leaves 200 frames after it came).
        EXPECT_EQ(alive[961]["TREE"], 1);
        EXPECT_EQ(alive[961].size(), alive[961].count("UFAIRY") + 1);
        EXPECT_EQ(alive[201].size(), 1u);
        EXPECT_GT(alive[201]["UFAIRY"], 0);
        EXPECT_EQ(alive.count(1500), 0u);
        EXPECT_EQ(alive[2231], Kinds{});
        EXPECT_TRUE(bossManager.defeated);
        EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplaySavePrompt));
        const int slot = lap2 ? 21 : 3;
        EXPECT_EQ(h->saveInt(kFlags, slot), 1);
        EXPECT_EQ(h->saveInt64(kScore, slot), statusManager.hiScore);
        EXPECT_GT(statusManager.lives, 50);
        // The play time is saved in the clear's update, which still counts its own frame afterwards.
        EXPECT_EQ(h->saveInt(kSystem, 1), statusManager.playFrames - 1);
        // Every card of the lap was tried once.
        for (int k : lap2 ? std::vector<int>{38, 40, 42} : std::vector<int>{32, 34, 36})
            EXPECT_EQ(h->saveInt(kSpells, k), 1) << k;
        const std::vector<std::uint64_t> recorded(h->hashes().begin() + recordStart, h->hashes().end());
        expectReplayPlaysBack(*h, recorded, play.frames, slot, lap2 ? 38 : 32);
    }
}

}  // namespace
