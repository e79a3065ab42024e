// A whole play of stage type 9 in each lap from frame 0 to the clear, recorded with scripted input and played
// back: in the game (the play state hashes equal every frame, fast-forward included) and through the shipped
// replay tool (the same frames, score and final hash); the clear writes the lap's records and the playback
// none. The play meets every phase of the boss, her revivals and the mid-fight talk.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "stages/stage09/fixture.h"
#include "support/story_pilot.h"

namespace {

using namespace savefile;

// The recording and its playback start alike: bullets pass through the ship, lives and bombs to spare (the
// replay tool's --untouchable).
void toughPilot() {
    playerManager.hittable = false;
    statusManager.lives = 99;
    statusManager.bombs = 99;
}

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string field(const std::string& name) const {
        const auto at = out.find(name + " ");
        if (at == std::string::npos) return "";
        const auto end = out.find('\n', at);
        return out.substr(at + name.size() + 1, end - at - name.size() - 1);
    }
};

ToolRun replayTool(const std::string& args) {
    const std::string cmd = std::string(VELMORA_BINARY_DIR) + "/tools/replayrun/replayrun " + args + " 2>&1";
    ToolRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.out += buf;
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

using Stage09Play = Stage09Test;

TEST_F(Stage09Play, ScriptedPlayReachesTheClearAndPlaysBackFrameForFrame) {
    // Both laps with the stand-in draw, which the replay tool plays with too.
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        start(lap2);
        toughPilot();
        h->recordHashes(true);
        const int advancedBefore = h->advancedUpdates();
        const size_t recordStart = h->hashes().size();
        int frames = 0;
        std::map<std::string, int> firstFrame;  // stage frame at which each event was first seen
        auto seen = [&](const std::string& what) {
            if (!firstFrame.count(what)) firstFrame[what] = stageManager.stageFrame;
        };
        int revivalTalkFrames = 0;
        while (h->inGameplay() && frames < 60000) {
            if (bossManager.present) seen("BOSS " + std::to_string(bossManager.phasesLeft));
            if (bossManager.present && talkManager.talking) ++revivalTalkFrames;
            effectManager.forEach([&](const Effect& e) {
                if (e.key == "REFRAME" || e.key == "FIRERING" || e.key == "PYRRELOBJ" || e.key == "FIRELINE")
                    seen(std::string(e.key));
            });
            h->frame(storyPilot(frames));
            ++frames;
        }
        ASSERT_FALSE(h->inGameplay()) << "no clear after " << frames << " frames";
        const int advanced = h->advancedUpdates() - advancedBefore;
        EXPECT_EQ(firstFrame["BOSS 10"], 3001);
        for (int p = 9; p >= 1; --p) EXPECT_EQ(firstFrame.count("BOSS " + std::to_string(p)), 1u) << p;
        for (const char* k : {"REFRAME", "FIRERING", "PYRRELOBJ", "FIRELINE"}) EXPECT_EQ(firstFrame.count(k), 1u) << k;
        EXPECT_EQ(firstFrame.count("BOSS 99"), 0u);
        EXPECT_GT(revivalTalkFrames, 0);  // the talk after card 1, while she is there
        EXPECT_TRUE(bossManager.defeated);
        EXPECT_EQ(menuManager.scene, static_cast<unsigned>(ReplaySavePrompt));
        const int slot = lap2 ? 26 : 8;
        EXPECT_EQ(h->saveInt(kFlags, slot), 1);
        EXPECT_EQ(h->saveInt64(kScore, slot), statusManager.hiScore);
        EXPECT_EQ(h->saveInt(kSystem, 1), statusManager.playFrames - 1);
        // Every card of the lap was tried once.
        for (int k : lap2 ? std::vector<int>{114, 116, 118, 120, 122} : std::vector<int>{104, 106, 108, 110, 112})
            EXPECT_EQ(h->saveInt(kSpells, k), 1) << k;
        const std::vector<std::uint64_t> recorded(h->hashes().begin() + recordStart, h->hashes().end());
        const std::uint64_t score = statusManager.score;
        // Records a playback must not touch.
        const int card = lap2 ? 114 : 104;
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
        EXPECT_EQ(h->saveInt(kSpells, card), 5);

        // The shipped replay tool, fast-forwarding all the way in a process of its own, ends on the same hash.
        char expected[32];
        std::snprintf(expected, sizeof expected, "%016llx", static_cast<unsigned long long>(recorded.back()));
        const ToolRun r = replayTool("--untouchable " + h->path("Replay/Replay1.rpy"));
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(r.field("hash"), expected) << r.out;
        EXPECT_EQ(r.field("frames"), std::to_string(advanced)) << r.out;
        EXPECT_EQ(r.field("score"), std::to_string(score)) << r.out;
    }
}

}  // namespace
