// A whole play of stage type 5 in each lap from frame 0 to the clear, recorded with scripted input and
// played back, in the test and by the shipped replay tool: the play state hashes equal every frame
// (fast-forward included), the clear writes the lap's records, and the playbacks write none.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/draw.h"
#include "core/gameplay.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/program.h"
#include "kit/kit.h"
#include "stage05_fixture.h"
#include "support/replay_tool.h"
#include "support/stage05_pilot.h"

namespace {

using namespace savefile;

// Where two hash lists first differ ("none" when one is the start of the other).
std::string firstDifference(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b) {
    const size_t n = std::min(a.size(), b.size());
    const auto diff = std::mismatch(a.begin(), a.begin() + n, b.begin());
    return diff.first == a.begin() + n ? "none" : "update " + std::to_string(diff.first - a.begin());
}

// The recording and its playback start alike: bullets pass through the ship, lives and bombs to spare.
void toughPilot() {
    playerManager.hittable = false;
    statusManager.lives = 99;
    statusManager.bombs = 99;
}

class Stage05Play : public Stage05Test {
protected:
    void TearDown() override {
        gameplayDrawHook = nullptr;
        programHooks.drawFps = nullptr;
        Stage05Test::TearDown();
    }
    // The game's own draw after every update (the HUD, the boss's aura and the floods draw), with the boss's
    // sheet and aura pictures present.
    void useRealDraw() {
        joinDrawHooks();
        pictureManager.addHandle(CreateBlankImage(344, 430, 1), "KALVODOT");
        h->registerImages({"RIPPLEAURA", "MAGICCIRCLE", "LIFECIRCLE", "EMARKER", "AURA1", "AURA2", "LIGHT", "WATER",
                           "BABBLE", "DEFENSE", "CANNON", "CANNONL", "WLINE"});
    }
};

TEST_F(Stage05Play, ScriptedPlayReachesTheClearAndPlaysBackFrameForFrame) {
    // Lap 1 with the stand-in draw, lap 2 with the game's own draw.
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        if (lap2) useRealDraw();
        start(lap2);
        toughPilot();
        h->recordHashes(true);
        const size_t recordStart = h->hashes().size();
        int frames = 0;
        std::map<std::string, int> firstFrame;  // stage frame at which each event was first seen
        auto seen = [&](const std::string& what) {
            if (!firstFrame.count(what)) firstFrame[what] = stageManager.stageFrame;
        };
        while (h->inGameplay() && frames < 60000) {
            if (bossManager.present) seen(bossManager.kind + " " + std::to_string(bossManager.phasesLeft));
            effectManager.forEach([&](const Effect& e) {
                if (e.key.substr(0, 5) == "FLOOD") seen(std::string(e.key));
            });
            if (pauseManager.stopped) break;
            h->frame(stage05::pilot(frames));
            ++frames;
        }
        ASSERT_FALSE(pauseManager.stopped) << "the air ran out at stage frame " << stageManager.stageFrame << " (phase " << bossManager.phasesLeft << ", attack frame " << bossManager.phaseFrame << ")";
        ASSERT_FALSE(h->inGameplay()) << "no clear after " << frames << " frames";
        // Every battle and every phase came, the mid-bosses on their frames, each card with its flood.
        EXPECT_EQ(firstFrame["MIDDLE1 1"], 122);
        EXPECT_EQ(firstFrame["MIDDLE2 1"], 3442);
        EXPECT_EQ(firstFrame["BOSS 5"], 6801);
        for (const char* k : {"BOSS 4", "BOSS 3", "BOSS 2", "BOSS 1", "FLOODSP1", "FLOODSP2", "FLOODSP3"})
            EXPECT_EQ(firstFrame.count(k), 1u) << k;
        EXPECT_EQ(firstFrame["FLOODSP1"], 6840);  // the script waits there for the boss
        EXPECT_EQ(firstFrame.count("FLOODSP2OD"), 0u);
        EXPECT_TRUE(bossManager.defeated);
        EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplaySavePrompt));
        const int slot = lap2 ? 22 : 4;
        EXPECT_EQ(h->saveInt(kFlags, slot), 1);
        EXPECT_EQ(h->saveInt64(kScore, slot), statusManager.hiScore);
        EXPECT_EQ(h->saveInt(kSystem, 1), statusManager.playFrames - 1);
        // Every card of the lap was tried once.
        for (int k : lap2 ? std::vector<int>{50, 52, 54} : std::vector<int>{44, 46, 48})
            EXPECT_EQ(h->saveInt(kSpells, k), 1) << k;
        const std::vector<std::uint64_t> recorded(h->hashes().begin() + recordStart, h->hashes().end());
        const std::uint64_t score = statusManager.score;
        // Records a playback must not touch.
        const int card = lap2 ? 50 : 44;
        saveDataManager.writeInt(kFlags, slot, 7);
        saveDataManager.writeInt(kSpells, card, 5);
        saveDataManager.writeInt(kSystem, 1, 0);
        // The playback starts from the hi-score the recording started from, or the HUD's state differs.
        saveDataManager.writeInt64(kScore, slot, 0);
        const auto flags = h->readFile(kFlags);
        const auto spells = h->readFile(kSpells);
        const auto system = h->readFile(kSystem);
        const auto scores = h->readFile(kScore);

        // The playback: alternate stretches fast-forwarded.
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
        EXPECT_EQ(firstDifference(recorded, hashes), "none");
        EXPECT_EQ(hashes.size(), recorded.size());
        EXPECT_EQ(statusManager.score, score);
        EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplayList));
        EXPECT_LT(played, frames);  // fast-forward ran
        EXPECT_EQ(h->readFile(kFlags), flags);
        EXPECT_EQ(h->readFile(kSpells), spells);
        EXPECT_EQ(h->readFile(kSystem), system);
        EXPECT_EQ(h->readFile(kScore), scores);
        EXPECT_EQ(h->saveInt(kSpells, card), 5);

        // The shipped replay tool, in a process of its own and fast-forwarding all the way, plays the same
        // replay from the same save files frame for frame alike, and writes nothing either.
        const std::string hashFile = h->path("Replay/hashes.txt");
        const ReplayToolRun tool =
            runReplayTool("--tough-pilot --hashes " + hashFile + " " + h->path("Replay/Replay1.rpy"));
        EXPECT_EQ(tool.exitCode, 0) << tool.out;
        const std::vector<std::uint64_t> toolHashes = readReplayToolHashes(hashFile);
        EXPECT_EQ(firstDifference(recorded, toolHashes), "none");
        EXPECT_EQ(toolHashes.size(), recorded.size());
        EXPECT_EQ(tool.field("score"), std::to_string(score)) << tool.out;
        EXPECT_EQ(h->readFile(kFlags), flags);
        EXPECT_EQ(h->readFile(kSpells), spells);
        EXPECT_EQ(h->readFile(kSystem), system);
        EXPECT_EQ(h->readFile(kScore), scores);
    }
}

}  // namespace
