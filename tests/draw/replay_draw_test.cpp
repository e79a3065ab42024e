// The real gameplay draw inside a recorded play and its playback: the boss's aura effects draw random
// numbers from the draw, so playback (fast-forwarded in parts) must run the draw after every update and
// match the recording frame for frame, pauses included.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/boss.h"
#include "core/draw.h"
#include "core/effect.h"
#include "core/gameplay.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "frame/input_manager.h"
#include "frame/picture_manager.h"
#include "frame/program.h"
#include "frame/save_data.h"
#include "kit/kit.h"
#include "play/round_trip.h"
#include "support/playharness.h"
#include "support/teststage.h"

namespace {

class DrawReplay : public ::testing::Test {
  protected:
    void SetUp() override {
        clearStageRoles();
        testStageOptions = TestStageOptions{};
        testStageOptions.bossFrame = 120;
        clearTestBossEvents();
        installTestStage(1);
        h = std::make_unique<PlayHarness>();
        joinDrawHooks();
        // The test boss wears a picture of the aura table, so its aura effects draw numbers every 5 frames.
        const int boss = CreateBlankImage(344, 430, 1);
        pictureManager.addHandle(boss, "TESTSTAGEBOSS");
        pictureManager.addHandle(boss, "LUMBRIDOT");
        h->registerImages({"RIPPLEAURA", "MAGICCIRCLE", "LIFECIRCLE", "EMARKER", "AURA1", "AURA2", "LIGHT"});
    }
    void TearDown() override {
        h.reset();
        gameplayDrawHook = nullptr;
        programHooks.drawFps = nullptr;
        clearStageRoles();
    }
    std::unique_ptr<PlayHarness> h;
};

int auraEffects() {
    int n = 0;
    for (const Effect& e : effectManager.records())
        if (!e.erased && (e.key == "BOSSAURA" || e.key == "BOSSAURA2")) ++n;
    return n;
}

TEST_F(DrawReplay, PlaybackDrawsTheSameNumbersAsTheRecording) {
    ASSERT_TRUE(h->startPlay(PlaySetup{}));
    h->recordHashes(true);
    int auraSeen = 0;
    for (int f = 0; f < 600; ++f) {
        // Pauses during the boss fight, the first while its magic circle still grows: the paused frames are
        // drawn but must draw no number.
        if (f == 125 || f == 250 || f == 400) {
            h->frame(Rows{RowPause});
            h->frames(25);
            h->frame(Rows{RowPause});
        }
        Rows r{RowShot};
        if ((f / 60) % 2 == 0)
            r = r.with(RowLeft);
        else
            r = r.with(RowRight);
        h->frame(r);
        auraSeen = std::max(auraSeen, auraEffects());
    }
    ASSERT_TRUE(bossManager.present || bossManager.defeated);
    EXPECT_GT(auraSeen, 0);  // the draw did add aura effects
    const std::vector<PlayStateHash> recorded = h->partHashes();
    inputManager.closeReplayFile();
    ASSERT_TRUE(h->copyFile(savefile::kReplay, "Replay\\Replay1.rpy"));

    ASSERT_TRUE(h->startPlayback("Replay\\Replay1.rpy"));
    // The harness keeps one list of hashes: the playback's follow the recording's.
    const std::size_t first = h->partHashes().size();
    int frames = 0;
    while (h->inGameplay() && h->partHashes().size() - first < recorded.size() && frames < 3000) {
        h->frame((frames / 50) % 2 == 1 ? Rows{RowSkip} : Rows{});
        ++frames;
    }
    std::vector<PlayStateHash> played(h->partHashes().begin() + static_cast<std::ptrdiff_t>(first),
                                      h->partHashes().end());
    ASSERT_GE(played.size(), recorded.size());
    played.resize(recorded.size());
    const auto desync = firstDesync(recorded, played);
    EXPECT_FALSE(desync) << desync->describe();
    EXPECT_LT(frames, static_cast<int>(recorded.size()));  // fast-forward ran
}

}  // namespace
