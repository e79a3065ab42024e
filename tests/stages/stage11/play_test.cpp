// A whole play of stage type 11 from frame 0 to the clear in each lap, recorded with scripted input and played
// back: the play state hashes equal every frame (fast-forward included), the clear writes the lap's records,
// and the playback writes none.
#include <algorithm>
#include <string>
#include <vector>

#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "stages/stage11/fixture.h"

namespace {

using namespace savefile;

// The scripted pilot: always shooting, skipping the talks, following the boss's x during the fights and
// weaving through the waves. Its choices read the play state; the replay keeps them.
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

void toughPilot() {
    playerManager.hittable = false;
    statusManager.lives = 99;
}

using Stage11Play = Stage11Test;

TEST_F(Stage11Play, ScriptedPlayReachesTheClearAndPlaysBackFrameForFrame) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2);
        start(lap2);
        toughPilot();
        h->recordHashes(true);
        const size_t recordStart = h->hashes().size();
        int frames = 0;
        int midFrame = -1, bossFrame = -1;
        std::vector<int> bossPhases;
        while (h->inGameplay() && frames < 60000) {
            if (bossManager.present) {
                if (bossManager.kind == "MIDDLE" && midFrame < 0) midFrame = stageManager.stageFrame;
                if (bossManager.kind == "BOSS" && bossFrame < 0) bossFrame = stageManager.stageFrame;
                if (bossManager.kind == "BOSS" && (bossPhases.empty() || bossPhases.back() != bossManager.phasesLeft))
                    bossPhases.push_back(bossManager.phasesLeft);
            }
            h->frame(pilot(frames));
            ++frames;
        }
        ASSERT_FALSE(h->inGameplay()) << "no clear after " << frames << " frames";
        EXPECT_EQ(midFrame, 861);
        EXPECT_EQ(bossFrame, 3001);
        EXPECT_EQ(bossPhases, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1}));
        EXPECT_TRUE(bossManager.defeated);
        EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplaySavePrompt));
        const int slot = lap2 ? 28 : 10;
        EXPECT_EQ(h->saveInt(kFlags, slot), 1);
        EXPECT_EQ(h->saveInt64(kScore, slot), statusManager.hiScore);
        // Every card of the lap was tried once.
        const int first = lap2 ? 152 : 140;
        for (int k = first; k < first + 12; k += 2) EXPECT_EQ(h->saveInt(kSpells, k), 1) << k;
        const std::vector<std::uint64_t> recorded(h->hashes().begin() + recordStart, h->hashes().end());
        const std::uint64_t score = statusManager.score;
        // Records a playback must not touch.
        saveDataManager.writeInt(kFlags, slot, 7);
        saveDataManager.writeInt(kSpells, first, 5);
        saveDataManager.writeInt64(kScore, slot, 0);
        const auto flags = h->readFile(kFlags);
        const auto spells = h->readFile(kSpells);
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
        EXPECT_EQ(h->readFile(kScore), scores);
    }
}

}  // namespace
