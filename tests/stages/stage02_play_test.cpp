// Whole plays of stage type 2 from frame 0 to the clear: the recorded replay plays back with the same play
// state every frame (fast-forward included), the clear writes its records, and a playback writes none.
#include <algorithm>
#include <vector>

#include "core/gameplay.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/save_data.h"
#include "stages/stage02_fixture.h"

namespace {

class Stage02PlayTest : public Stage02Test {
protected:
    void SetUp() override {
        Stage02Test::SetUp();
        gameplayTraceHook = &untouchable;
    }
    void TearDown() override {
        gameplayTraceHook = nullptr;
        Stage02Test::TearDown();
    }
    // Shoots all the way; the skip row moves the talks on. Movement sweeps the ship left and right.
    static Rows script(int f) {
        Rows r{RowShot, RowSkip};
        const int phase = (f / 90) % 4;
        if (phase == 0) r = r.with(RowLeft);
        if (phase == 2) r = r.with(RowRight);
        return r;
    }
};

}  // namespace

TEST_F(Stage02PlayTest, FullPlayToTheClearPlaysBackFrameForFrame) {
    start();
    h->recordHashes(true);
    int f = 0;
    while (h->inGameplay() && f < 30000) h->frame(script(f++));
    ASSERT_FALSE(h->inGameplay()) << "stage frame " << stageManager.stageFrame;
    const std::vector<std::uint64_t> recorded = h->hashes();
    ASSERT_GT(recorded.size(), 5000u);

    // The clear: hi-score slot 1, cleared flag 1, play time; then the replay-save question.
    EXPECT_EQ(menuManager.scene, 9u);
    EXPECT_EQ(h->saveInt(savefile::kFlags, 1), 1);
    EXPECT_EQ(h->saveInt(savefile::kFlags, 19), 0);
    EXPECT_EQ(h->saveInt64(savefile::kScore, 1), statusManager.hiScore);
    EXPECT_GT(statusManager.hiScore, 0u);
    // Written in the update of the clear, before that update counts its own frame.
    EXPECT_EQ(h->saveInt(savefile::kSystem, 1), statusManager.playFrames - 1);
    EXPECT_EQ(h->saveInt(savefile::kSpells, 10), 1);  // the two cards were tried once each
    EXPECT_EQ(h->saveInt(savefile::kSpells, 12), 1);
    EXPECT_EQ(h->saveInt(savefile::kMusic, 3), 1);

    ASSERT_TRUE(h->copyFile(savefile::kReplay, "Replay\\Replay1.rpy"));
    const auto score = h->readFile(savefile::kScore);
    const auto flags = h->readFile(savefile::kFlags);
    const auto system = h->readFile(savefile::kSystem);
    const auto spells = h->readFile(savefile::kSpells);

    ASSERT_TRUE(h->startPlayback("Replay\\Replay1.rpy"));
    h->recordHashes(true);
    int frames = 0;
    while (h->inGameplay() && frames < 30000) {
        const bool fast = (frames / 200) % 2 == 1;
        h->frame(fast ? Rows{RowSkip} : Rows{});
        ++frames;
    }
    const std::vector<std::uint64_t>& played = h->hashes();
    ASSERT_GE(played.size(), recorded.size());
    const auto diff = std::mismatch(recorded.begin(), recorded.end(), played.begin());
    EXPECT_EQ(diff.first, recorded.end()) << "first differing update " << (diff.first - recorded.begin());
    EXPECT_LT(frames, static_cast<int>(recorded.size()));  // fast-forward ran four updates a frame

    // The playback reached the clear too, and wrote nothing: it goes to the replay list.
    EXPECT_FALSE(h->inGameplay());
    EXPECT_EQ(menuManager.scene, 6u);
    EXPECT_EQ(h->readFile(savefile::kScore), score);
    EXPECT_EQ(h->readFile(savefile::kFlags), flags);
    EXPECT_EQ(h->readFile(savefile::kSystem), system);
    EXPECT_EQ(h->readFile(savefile::kSpells), spells);
}
