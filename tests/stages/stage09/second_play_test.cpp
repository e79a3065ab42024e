// Two plays in one program run: a play starts from what the program starts every play from, never from what
// the play before left behind. The phoenix card in spell practice, run again after a story play that reached
// the boss's two-part bar, plays and draws frame for frame as it did the first time.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/draw.h"
#include "core/gameplay.h"
#include "frame/game_manager.h"
#include "frame/program.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "play/scripted_pilots.h"
#include "stages/stage09/fixture.h"

namespace {

// FNV-1a over the text of every draw call of the record.
std::uint64_t recordHash(const HeadlessBackend& kit) {
    std::uint64_t h = 1469598103934665603ull;
    for (const KitRecordEntry& e : kit.record())
        for (char c : e.text() + '\n') {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
    return h;
}

class Stage09SecondPlay : public Stage09Test {
  protected:
    void SetUp() override {
        Stage09Test::SetUp();
        useRealDraw({"PYRRELDOT"},
                    {"FIRERING", "SPELLFRAME", "PYRRELOBJ1", "PYRRELOBJ2", "PYRRELOBJ3", "PYRRELOBJ4"});
        h->kit().setRecording(true);
    }
    void TearDown() override {
        h->kit().setRecording(false);
        Stage09Test::TearDown();
    }

    struct Run {
        std::vector<std::uint64_t> state, drawn;
    };
    // The phoenix card in spell practice, its first `frames` frames from the play start (the boss's entry,
    // the declaration, the first volleys) under the scripted pilot: the play state and the draw calls of
    // each. The practice file is put back as it was first, so that both runs show the same attempt count.
    Run phoenixInPractice(int frames) {
        static constexpr const char* kCopy = "SAVEDATA\\SpellsSP.copy";
        if (h->fileExists(kCopy)) {
            EXPECT_TRUE(h->copyFile(kCopy, savefile::kSpellsPractice));
        } else {
            EXPECT_TRUE(h->copyFile(savefile::kSpellsPractice, kCopy));
        }
        h->kit().setWallClock(1700000000);
        Run run;
        h->kit().clearRecord();
        if (!h->startPracticeCard(9, false, 1, false, false)) {
            ADD_FAILURE() << "the practice play did not start";
            return run;
        }
        for (int f = 0; f < frames && h->inGameplay(); ++f) {
            run.state.push_back(playStateHash());
            run.drawn.push_back(recordHash(h->kit()));
            h->kit().clearRecord();
            h->frame(storyPilot(f));
        }
        gameManager.programState = StateFrontEnd;  // left, as the pause menu's way out leaves it
        return run;
    }
};

TEST_F(Stage09SecondPlay, APracticeCardAfterAStoryPlayPlaysAndDrawsAsBefore) {
    const Run first = phoenixInPractice(240);
    ASSERT_EQ(first.state.size(), 240u);
    EXPECT_STREQ(bossManager.getSpellName(), "不滅「フェニックスの魂」");

    // A story play up to the boss's first phase, whose bar is the two-part one; then left.
    ASSERT_TRUE(h->startPlay({.stageType = 9}));
    toughPilot();
    for (int f = 0; f < 20000 && h->inGameplay() && !(bossManager.present && bossManager.phaseDeclared); ++f)
        h->frame(storyPilot(f));
    ASSERT_TRUE(bossManager.phaseDeclared);
    ASSERT_EQ(bossManager.lifeBarMode, 1);
    gameManager.programState = StateFrontEnd;

    const Run second = phoenixInPractice(240);
    ASSERT_EQ(second.state.size(), first.state.size());
    for (std::size_t f = 0; f < first.state.size(); ++f) {
        ASSERT_EQ(second.state[f], first.state[f]) << "play state, frame " << f;
        ASSERT_EQ(second.drawn[f], first.drawn[f]) << "draw calls, frame " << f;
    }
}

}  // namespace
