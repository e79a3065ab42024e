// A whole play of stage type 10 in each lap from frame 0 to the clear, recorded with scripted input and played
// back, in the test and by the shipped replay tool: the play state hashes equal every frame (fast-forward
// included), the clear writes the lap's records, and the playbacks write none. The play meets every phase of
// the mid-boss and the boss, the orbs, the curtains and the sphere.
#include <map>
#include <string>
#include <vector>

#include "core/draw.h"
#include "core/gameplay.h"
#include "frame/menu_state.h"
#include "frame/program.h"
#include "kit/kit.h"
#include "fixture.h"
#include "support/stage_play.h"

namespace {

using namespace savefile;

class Stage10Play : public Stage10Test {
protected:
    void TearDown() override {
        gameplayDrawHook = nullptr;
        programHooks.drawFps = nullptr;
        Stage10Test::TearDown();
    }
    // The game's own draw after every update (the HUD, the boss's aura and her objects draw), with the boss's
    // sheet and aura pictures present.
    void useRealDraw() {
        joinDrawHooks();
        for (const char* key : {"MB1DOT", "TIGRANEDOT"}) pictureManager.addHandle(CreateBlankImage(344, 430, 1), key);
        h->registerImages({"RIPPLEAURA", "MAGICCIRCLE", "LIFECIRCLE", "EMARKER", "AURA1", "AURA2", "LIGHT",
                           "SPELLFRAME", "ENERGY", "HROOTY", "HROOTB", "HROOTR", "HROOTPI"});
    }
};

TEST_F(Stage10Play, ScriptedPlayReachesTheClearAndPlaysBackFrameForFrame) {
    // Lap 1 with the stand-in draw, lap 2 with the game's own draw.
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        if (lap2) useRealDraw();
        h->recordHashes(true);
        const size_t recordStart = h->hashes().size();
        std::map<std::string, int> firstFrame;  // stage frame at which each event was first seen
        auto seen = [&](const std::string& what) {
            if (!firstFrame.count(what)) firstFrame[what] = stageManager.stageFrame;
        };
        const StagePlay play = playStage(*h, {.stageType = 10, .teamB = true, .lap2 = lap2}, weavingPilot, 60000, [&] {
            if (bossManager.present) seen(bossManager.kind + " " + std::to_string(bossManager.phasesLeft));
            effectManager.forEach([&](const Effect& e) {
                if (e.key == "ITEMSHOT" || e.key == "HOTOROOT" || e.key == "SPHERE") seen(std::string(e.key));
            });
            for (int i = 0; i < shotManager.liveLasers; ++i) {
                const std::string& k = shotManager.laser(i).kind;
                if (k == "HCHILD" || k == "TRAY" || k == "WRAY") seen(k);
            }
            return true;
        });
        ASSERT_FALSE(h->inGameplay()) << "no clear after " << play.frames << " frames";
        // The mid-boss at 920, the boss at 3000; every phase and the objects came.
        EXPECT_EQ(firstFrame["MIDDLE 3"], 921);
        EXPECT_EQ(firstFrame["BOSS 7"], 3001);
        for (int p = 6; p >= 1; --p) EXPECT_EQ(firstFrame.count("BOSS " + std::to_string(p)), 1u) << p;
        for (const char* k : {"MIDDLE 2", "MIDDLE 1", "ITEMSHOT", "HOTOROOT", "SPHERE", "HCHILD", lap2 ? "WRAY" : "TRAY"})
            EXPECT_EQ(firstFrame.count(k), 1u) << k;
        EXPECT_EQ(firstFrame.count("BOSS 99"), 0u);
        EXPECT_TRUE(bossManager.defeated);
        EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplaySavePrompt));
        const int slot = lap2 ? 27 : 9;
        EXPECT_EQ(h->saveInt(kFlags, slot), 1);
        EXPECT_EQ(h->saveInt64(kScore, slot), statusManager.hiScore);
        EXPECT_EQ(h->saveInt(kSystem, 1), statusManager.playFrames - 1);
        // Every card of the lap was tried once.
        for (int k : lap2 ? std::vector<int>{132, 134, 136, 138} : std::vector<int>{124, 126, 128, 130})
            EXPECT_EQ(h->saveInt(kSpells, k), 1) << k;
        const std::vector<std::uint64_t> recorded(h->hashes().begin() + recordStart, h->hashes().end());
        expectReplayPlaysBack(*h, recorded, play.frames, slot, lap2 ? 132 : 124);
    }
}

}  // namespace
