// A whole play of stage type 12 from frame 0 to the clear in each lap, recorded with scripted input and
// played back: the play state hashes equal every frame (fast-forward included), the clear writes the lap's
// records, and the playback writes none.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/gameplay.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "fixture.h"

namespace {

using namespace savefile;

// The scripted pilot: always shooting, skipping the talks, weaving before the boss and following the boss's x
// during the fight. Its choices read the play state, so the rows differ from play to play; the replay keeps
// them.
Rows pilot(int f) {
    Rows r{RowShot};
    if (talkManager.talking) return f % 2 == 0 ? r.with(RowSkip) : r;
    const double px = playerManager.x;
    if (bossManager.present) {
        if (px < bossManager.x - 4.0) r = r.with(RowRight);
        if (px > bossManager.x + 4.0) r = r.with(RowLeft);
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

// The test pilot cannot be shot down: bullets pass through it and it has lives to spare for the rest.
void toughPilot() {
    playerManager.hittable = false;
    statusManager.lives = 99;
}

class Stage12Play : public Stage12Test {};

TEST_F(Stage12Play, ScriptedPlayReachesTheClearAndPlaysBackFrameForFrame) {
    for (bool lap2 : {false, true}) {
        start(lap2);
        toughPilot();
        h->recordHashes(true);
        const size_t recordStart = h->hashes().size();
        int frames = 0;
        int midFrame = -1, bossFrame = -1;
        std::map<int, std::map<std::string, int>> alive;  // small enemies by kind when a stage frame is first seen
        while (h->inGameplay() && frames < 60000) {
            if (midFrame < 0 && bossManager.present && bossManager.kind == "MIDDLE") midFrame = stageManager.stageFrame;
            if (bossFrame < 0 && bossManager.present && bossManager.kind == "BOSS") bossFrame = stageManager.stageFrame;
            const int sf = stageManager.stageFrame;
            if (!alive.count(sf)) {
                auto& kinds = alive[sf];
                for (int i = 0; i < zakoManager.liveZakos; ++i) kinds[zakoManager.zakos[i].kind] += 1;
            }
            h->frame(pilot(frames));
            ++frames;
        }
        ASSERT_FALSE(h->inGameplay()) << "lap2 " << lap2 << ": no clear after " << frames << " frames";
        EXPECT_EQ(midFrame, 2501) << lap2;
        EXPECT_EQ(bossFrame, 3601) << lap2;
        EXPECT_EQ(alive[3601], (std::map<std::string, int>{})) << lap2;
        EXPECT_TRUE(bossManager.defeated);
        EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplaySavePrompt));
        const int slot = lap2 ? 29 : 11;
        EXPECT_EQ(h->saveInt(kFlags, slot), 1);
        EXPECT_EQ(h->saveInt64(kScore, slot), statusManager.hiScore);
        EXPECT_EQ(h->saveInt(kSystem, 1), statusManager.playFrames - 1);
        EXPECT_EQ(h->saveInt(kMusic, 5), 1);
        // Every card of the lap was tried once.
        for (int k : lap2 ? std::vector<int>{172, 174, 176, 178} : std::vector<int>{164, 166, 168, 170})
            EXPECT_EQ(h->saveInt(kSpells, k), 1) << k;
        const std::vector<std::uint64_t> recorded(h->hashes().begin() + recordStart, h->hashes().end());
        const std::uint64_t score = statusManager.score;
        const int card = lap2 ? 172 : 164;
        saveDataManager.writeInt(kFlags, slot, 7);
        saveDataManager.writeInt(kSpells, card, 5);
        saveDataManager.writeInt(kSystem, 1, 0);
        saveDataManager.writeInt64(kScore, slot, 0);
        const auto flags = h->readFile(kFlags);
        const auto spells = h->readFile(kSpells);
        const auto system = h->readFile(kSystem);
        const auto scores = h->readFile(kScore);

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
        EXPECT_LT(played, frames);
        EXPECT_EQ(h->readFile(kFlags), flags);
        EXPECT_EQ(h->readFile(kSpells), spells);
        EXPECT_EQ(h->readFile(kSystem), system);
        EXPECT_EQ(h->readFile(kScore), scores);
        std::printf("lap %d: %d frames, score %llu\n", lap2 ? 2 : 1, frames, static_cast<unsigned long long>(score));
    }
}

}  // namespace
