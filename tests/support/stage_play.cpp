/*
 * Runs scripted plays through a PlayHarness and checks that their replays repeat them. playStage
 * asks a pilot for the held rows before each frame, and the pilot reads the global managers, so
 * its input depends on the state the previous frame left. expectReplayPlaysBack copies the
 * recorded replay to a numbered file, plays it here and then in a second process, and compares
 * hashes, score and save files. It has to be called while the recorded play's score and replay
 * file are still in place.
 */
#include "support/stage_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/player.h"
#include "core/status.h"
#include "core/talk.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/save_data.h"
#include "kit/kit.h"
#include "support/replay_tool.h"

namespace {

// Where two hash lists first differ ("none" when one is the start of the other).
std::string firstDifference(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b) {
    // The callers compare the sizes as well, since a list that is cut short passes here. For
    // example {5, 6, 7} against {5, 9} gives "update 1".
    const std::size_t n = std::min(a.size(), b.size());
    const auto diff = std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin());
    return diff.first == a.begin() + static_cast<std::ptrdiff_t>(n) ? "none"
                                                                     : "update " + std::to_string(diff.first - a.begin());
}

}  // namespace

Rows weavingPilot(int f) {
    Rows r{RowShot};
    // The skip row is held on even frames only, so that it is pressed anew each time instead of
    // being one long hold.
    if (talkManager.talking) return f % 2 == 0 ? r.with(RowSkip) : r;
    const double px = playerManager.x;
    if (bossManager.present) {
        // Within 4 units of the boss's x neither side row is held, which keeps the ship from
        // swinging back and forth: with the boss at 200 it rests anywhere from 196 to 204.
        if (px < bossManager.x - 4.0) r = r.with(RowRight);
        if (px > bossManager.x + 4.0) r = r.with(RowLeft);
        if (playerManager.y < 380.0) r = r.with(RowDown);
        return r;
    }
    // A cycle of 360 frames in four quarters: left on 0-89, up on 90-179, right on 180-269, down
    // on 270-359. Up and down are held one frame in four, 22 frames each per cycle, so the
    // vertical drift is small and the two balance.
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
    statusManager.bombs = 99;
}

StagePlay playStage(PlayHarness& h, const PlaySetup& setup, const std::function<Rows(int)>& pilot, int limit,
                    const std::function<bool()>& beforeFrame) {
    StagePlay run;
    // A play that does not start returns zero frames, which the caller can tell from a real run.
    if (!h.startPlay(setup)) return run;
    toughPilot();
    while (h.inGameplay() && run.frames < limit) {
        if (beforeFrame && !beforeFrame()) break;
        h.frame(pilot(run.frames));
        // Read after the frame has run, so the bullets of the last frame count too.
        run.maxBullets = std::max(run.maxBullets, shotManager.liveBullets);
        ++run.frames;
    }
    return run;
}

void expectReplayPlaysBack(PlayHarness& h, const std::vector<std::uint64_t>& recorded, int recordedFrames,
                           int slot, int card) {
    using namespace savefile;
    // Kept before the playback replaces the live score with its own.
    const std::uint64_t score = statusManager.score;
    // Records a playback must not touch.
    saveDataManager.writeInt(kFlags, slot, 7);
    saveDataManager.writeInt(kSpells, card, 5);
    saveDataManager.writeInt(kSystem, 1, 0);
    // The playback starts from the hi-score the recording started from, or the HUD's state differs.
    saveDataManager.writeInt64(kScore, slot, 0);
    // The snapshot is taken after the changes above, and both playbacks are measured against it.
    const auto flags = h.readFile(kFlags);
    const auto spells = h.readFile(kSpells);
    const auto system = h.readFile(kSystem);
    const auto scores = h.readFile(kScore);
    auto expectNothingWritten = [&] {
        EXPECT_EQ(h.readFile(kFlags), flags);
        EXPECT_EQ(h.readFile(kSpells), spells);
        EXPECT_EQ(h.readFile(kSystem), system);
        EXPECT_EQ(h.readFile(kScore), scores);
    };

    // In this process, alternate stretches fast-forwarded.
    ASSERT_TRUE(h.copyFile(kReplay, "Replay\\Replay1.rpy"));
    ASSERT_TRUE(h.startPlayback("Replay\\Replay1.rpy"));
    toughPilot();
    // The harness's hash list already holds earlier entries, so the playback's own part starts at
    // this index.
    const std::size_t playStart = h.hashes().size();
    int played = 0;
    // Twice the recorded length is only a stop for a playback that does not end by itself.
    while (h.inGameplay() && played < 2 * recordedFrames) {
        h.frame(((played / 200) % 2 == 1) ? Rows{RowSkip} : Rows{});
        ++played;
    }
    const std::vector<std::uint64_t> hashes(h.hashes().begin() + static_cast<std::ptrdiff_t>(playStart),
                                            h.hashes().end());
    EXPECT_EQ(firstDifference(recorded, hashes), "none");
    EXPECT_EQ(hashes.size(), recorded.size());
    EXPECT_EQ(statusManager.score, score);
    EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplayList));
    // Hashes count updates while played counts program frames, so fast-forwarding shows as fewer
    // frames for the same number of hashes.
    EXPECT_LT(played, recordedFrames);  // fast-forward ran
    expectNothingWritten();
    EXPECT_EQ(h.saveInt(kSpells, card), 5);

    // The tests' replay player, in a process of its own, from the same save files.
    const std::string hashFile = h.path("Replay/hashes.txt");
    const std::string picturesFile = h.path("Replay/pictures.txt");
    // The second process gets the picture sizes as lines of key, width and height; pictures
    // without a positive handle or a readable size are left out.
    if (std::FILE* out = std::fopen(picturesFile.c_str(), "w")) {
        pictureManager.pictures.forEach([&](const std::string& key, int image) {
            int w = 0, hgt = 0;
            if (image > 0 && ReadImageSize(image, &w, &hgt) == 0)
                std::fprintf(out, "%s %d %d\n", key.c_str(), w, hgt);
        });
        std::fclose(out);
    }
    const ReplayToolRun tool = runHarnessReplay("--tough-pilot --pictures " + picturesFile + " --hashes " +
                                                hashFile + " " + h.path("Replay/Replay1.rpy"));
    EXPECT_EQ(tool.exitCode, 0) << tool.out;
    const std::vector<std::uint64_t> toolHashes = readReplayToolHashes(hashFile);
    EXPECT_EQ(firstDifference(recorded, toolHashes), "none");
    EXPECT_EQ(toolHashes.size(), recorded.size());
    EXPECT_EQ(tool.field("score"), std::to_string(score)) << tool.out;
    expectNothingWritten();
}
