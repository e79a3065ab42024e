#pragma once
// A whole boss challenge of one stage type in one lap, as the program plays it: the story's whole-play
// checks (stages/common/story_play.h: the clear and its records in the lap's slot, the playback update for
// update, the pinned end, the replay tool in a process of its own, which starts from nothing and must show
// the recorded score), and what a challenge adds: every set is flown by the team the case assigned to it,
// the sets count down (to none, or to the last when its card leaves the sets standing), and the replay
// carries the case's set array (0 in the sets the target does not have), which its playback takes back as
// stored.
#include <vector>

#include "core/player.h"
#include "core/status.h"
#include "frame/game_manager.h"
#include "stages/common/story_play.h"

class ChallengePlayTest : public StoryPlayTest {
  protected:
    RoundTrip playChallenge(int stageType, const std::function<void(int frame)>& watch = {},
                            const std::function<void()>& afterClear = {}, int setsLeftAtTheEnd = 0) {
        const PlayCase* c = findPlayCase(stageType, lap2());
        if (!c) {
            ADD_FAILURE() << "no play case of stage type " << stageType;
            return {};
        }
        // The team flying when each set begins (1 team A, 2 team B).
        std::vector<int> teams;
        int lastSet = 0;
        const RoundTrip trip = playStage(
            stageType,
            [&](int frame) {
                if (watch) watch(frame);
                const int set = statusManager.totalSets - statusManager.setsLeft + 1;
                if (gameManager.programState == StateGameplay && set != lastSet &&
                    set <= statusManager.totalSets) {
                    teams.push_back(playerManager.teamB ? 2 : 1);
                    lastSet = set;
                }
            },
            [&] {
                EXPECT_EQ(statusManager.setsLeft, setsLeftAtTheEnd);
                if (afterClear) afterClear();
            });
        std::vector<int> assigned;
        for (int k = 0; k < statusManager.totalSets; ++k)
            assigned.push_back(c->sets[static_cast<std::size_t>(k)]);
        EXPECT_EQ(teams, assigned);
        // The playback took the set array back from the replay as it was recorded.
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(menuManager.bcSet[k], c->sets[static_cast<std::size_t>(k)]) << k;
        return trip;
    }
};
