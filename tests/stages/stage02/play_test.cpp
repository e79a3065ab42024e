// Whole plays of stage type 2 from frame 0 to the clear, in both laps: the recorded replay plays back with the
// same play state every frame (fast-forward included), the clear writes its records, and a playback writes
// none.
#include <algorithm>
#include <vector>

#include "core/gameplay.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/save_data.h"
#include "kit/kit.h"
#include "stages/stage02/fixture.h"

namespace {

bool whirlpoolCard() {
    const BossManager& b = bossManager;
    return b.present && b.kind == "BOSS" && b.phasesLeft == (stageManager.lap2 ? 2 : 1);
}

// Bullets never hit the ship. It is kept invincible too, except through the whirlpool cards, whose pull works
// only on a ship that is not (it holds the down row there, so the pull never drags it onto the boss). Set at
// the start of every gameplay update, so recording and fast-forwarded playback see the same play.
void guarded(const char* step) {
    if (std::string_view(step) != "gauge") return;
    playerManager.setHittable(false);
    if (whirlpoolCard()) {
        playerManager.invincible = false;
    } else {
        Stage02Test::keepAlive();
    }
}

class Stage02PlayTest : public Stage02Test, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        Stage02Test::SetUp();
        gameplayTraceHook = &guarded;
    }
    void TearDown() override {
        gameplayTraceHook = nullptr;
        Stage02Test::TearDown();
    }
    // Shoots all the way; the skip row moves the talks on. Movement sweeps the ship left and right, and
    // down through the boss fight.
    static Rows script(int f) {
        Rows r{RowShot, RowSkip};
        const int phase = (f / 90) % 4;
        if (phase == 0) r = r.with(RowLeft);
        if (phase == 2) r = r.with(RowRight);
        if (bossManager.present && bossManager.kind == "BOSS") r = r.with(RowDown);
        return r;
    }
};

}  // namespace

TEST_P(Stage02PlayTest, FullPlayToTheClearPlaysBackFrameForFrame) {
    const bool lap2 = GetParam();
    start(lap2);
    const auto scoreBefore = h->readFile(savefile::kScore);
    h->recordHashes(true);
    int f = 0;
    int pulled = 0;
    while (h->inGameplay() && f < 40000) {
        const double x = playerManager.x, y = playerManager.y;
        const bool card = whirlpoolCard();
        h->frame(script(f++));
        if (card && (playerManager.x != x || playerManager.y != y)) ++pulled;
    }
    ASSERT_FALSE(h->inGameplay()) << "stage frame " << stageManager.stageFrame;
    const std::vector<std::uint64_t> recorded = h->hashes();
    ASSERT_GT(recorded.size(), 5000u);
    EXPECT_GT(pulled, 100);  // the whirlpool moved the ship: its pull is part of the recorded play
    EXPECT_EQ(statusManager.lives, 3);

    // The clear: hi-score, cleared flag and play time in the lap's slot; then the replay-save question.
    const int slot = lap2 ? 19 : 1;
    EXPECT_EQ(menuManager.scene, 9u);
    EXPECT_EQ(h->saveInt(savefile::kFlags, slot), 1);
    EXPECT_EQ(h->saveInt(savefile::kFlags, lap2 ? 1 : 19), 0);
    EXPECT_EQ(h->saveInt64(savefile::kScore, slot), statusManager.hiScore);
    EXPECT_GT(statusManager.hiScore, 0u);
    // Written in the update of the clear, before that update counts its own frame.
    EXPECT_EQ(h->saveInt(savefile::kSystem, 1), statusManager.playFrames - 1);
    for (const int card : lap2 ? std::vector<int>{7, 8, 9} : std::vector<int>{5, 6})
        EXPECT_EQ(h->saveInt(savefile::kSpells, 2 * card), 1) << "card " << card;  // tried once
    EXPECT_EQ(h->saveInt(savefile::kMusic, 3), 1);

    ASSERT_TRUE(h->copyFile(savefile::kReplay, "Replay\\Replay1.rpy"));
    // The playback starts from the hi-score the recording started from (the clear raised the stored one).
    WriteWholePlainFile("SAVEDATA/Score.svd", scoreBefore.data(), scoreBefore.size());
    const auto score = h->readFile(savefile::kScore);
    const auto flags = h->readFile(savefile::kFlags);
    const auto system = h->readFile(savefile::kSystem);
    const auto spells = h->readFile(savefile::kSpells);

    ASSERT_TRUE(h->startPlayback("Replay\\Replay1.rpy"));
    const std::size_t playStart = h->hashes().size();
    int frames = 0;
    while (h->inGameplay() && frames < 40000) {
        const bool fast = (frames / 200) % 2 == 1;
        h->frame(fast ? Rows{RowSkip} : Rows{});
        ++frames;
    }
    const std::vector<std::uint64_t> played(h->hashes().begin() + static_cast<long>(playStart), h->hashes().end());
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

INSTANTIATE_TEST_SUITE_P(BothLaps, Stage02PlayTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Lap2" : "Lap1"; });
