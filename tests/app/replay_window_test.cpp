// A play in the real program, as a player at the keyboard plays it: the SDL backend on SDL's offscreen driver
// with real GL and the game's own draw, every key an SDL key event pushed into SDL's queue and read back by
// the frame loop's poll. AREA01 with team A: the play shoots its way to the boss (the play table's dodging
// pilot chooses the keys), pauses and resumes on the way, taps decide through the boss's talk, then holds no
// key until the last life is lost. The replay is saved from the game-over menu, then played from the REPLAY
// menu and by the shipped replay tool: both end on the live score and the live play state's hash.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/pause.h"
#include "core/playhash.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/talk.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "frame/program.h"
#include "kit/gl/gl_backend.h"
#include "play/pilot.h"
#include "play/rows.h"
#include "support/replay_tool.h"
#include "support/standin_game.h"

namespace {

constexpr SDL_Scancode kRowScancodes[kInputRows] = {
    SDL_SCANCODE_LEFT, SDL_SCANCODE_UP,     SDL_SCANCODE_RIGHT,  SDL_SCANCODE_DOWN,  SDL_SCANCODE_Z,
    SDL_SCANCODE_X,    SDL_SCANCODE_LSHIFT, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_LCTRL,
};

// The play state's hash after the draw of every update that advanced the play, as the replay tool takes it.
struct HashWatch {
    static inline void (*update)() = nullptr;
    static inline void (*draw)() = nullptr;
    static inline bool advanced = false;
    static inline PlayStateHash last;

    static void install() {
        update = programHooks.updateGameplay;
        draw = programHooks.drawGameplay;
        programHooks.updateGameplay = [] {
            update();
            advanced =
                gameManager.programState == StateGameplay && !pauseManager.paused && !pauseManager.stopped;
        };
        programHooks.drawGameplay = [] {
            draw();
            if (!advanced) return;
            advanced = false;
            last = hashPlayState();
        };
    }
    static void uninstall() {
        if (update) programHooks.updateGameplay = update;
        if (draw) programHooks.drawGameplay = draw;
        update = draw = nullptr;
    }
};

class ReplayWindow : public StandInGameTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startGame(true));
        HashWatch::install();
    }
    void TearDown() override {
        HashWatch::uninstall();
        StandInGameTest::TearDown();
    }

    // One pass of the frame loop with these rows held: a key event for each row that changed.
    void play(Rows rows) {
        for (int r = 0; r < kInputRows; ++r) {
            if (rows.has(r) == held_.has(r)) continue;
            SDL_Event e{};
            e.type = rows.has(r) ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.state = rows.has(r) ? SDL_PRESSED : SDL_RELEASED;
            e.key.windowID = SDL_GetWindowID(gl->window());
            e.key.keysym.scancode = kRowScancodes[r];
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        held_ = rows;
        ASSERT_TRUE(loopPass());
    }
    // A press of one row, then released frames enough for any menu lock to run out.
    void tap(int row) {
        play(Rows{row});
        for (int i = 0; i < 16; ++i) play({});
    }
    bool runUntil(const std::function<bool()>& done, int limit, const std::function<Rows(int)>& keys) {
        for (int i = 0; i < limit && !done(); ++i) {
            play(keys(i));
            if (HasFailure()) return false;
        }
        return done();
    }

    Rows held_;
};

TEST_F(ReplayWindow, APlayThroughATalkAPauseAndAnIdleEndPlaysBackToItsLiveEnd) {
    // GAME START (the door), team A, AREA01, LAP 1.
    menuManager.scene = TitleMenu;
    menuManager.frameCounter = 1;
    menuManager.cursor = 0;
    for (int i = 0; i < 20; ++i) play({});
    tap(RowShot);
    ASSERT_TRUE(runUntil([] { return menuManager.scene == PlayerSelect; }, 100, [](int) { return Rows{}; }));
    for (int i = 0; i < 16; ++i) play({});
    tap(RowShot);  // team A
    ASSERT_EQ(menuManager.scene, StageSelect);
    tap(RowShot);  // AREA01
    ASSERT_EQ(menuManager.scene, LapSelect);
    play(Rows{RowShot});  // LAP 1
    ASSERT_TRUE(
        runUntil([] { return gameManager.programState == StateGameplay; }, 5, [](int) { return Rows{}; }));
    ASSERT_EQ(stageManager.stageType, 1);

    // The pilot plays to the boss's talk, with a pause opened and closed on the way.
    Pilot pilot;
    int frame = 0;
    bool paused = false;
    ASSERT_TRUE(runUntil([] { return talkManager.talking && stageManager.stageFrame > 1000; }, 20000,
                         [&](int) {
                             ++frame;
                             if (frame == 600) return Rows{RowPause};
                             if (pauseManager.paused) {
                                 paused = true;
                                 return frame % 20 == 0 ? Rows{RowShot} : Rows{};
                             }
                             return pilot.next();
                         }));
    EXPECT_TRUE(paused);
    // Decide taps through the talk: its first line waits for a fresh press after the shot held till now.
    ASSERT_TRUE(runUntil([] { return !talkManager.talking; }, 3000,
                         [](int i) { return i % 12 == 6 ? Rows{RowShot} : Rows{}; }));
    // No key at all until the last life is lost.
    ASSERT_TRUE(runUntil([] { return pauseManager.stopped; }, 40000, [](int) { return Rows{}; }));
    ASSERT_FALSE(statusManager.replaying);
    const std::uint64_t liveScore = statusManager.score;
    const PlayStateHash liveHash = HashWatch::last;

    // The game-over menu: back to the title (and yes), save the replay into slot 1, leave the save screen.
    for (int i = 0; i < 20; ++i) play({});
    tap(RowShot);
    tap(RowUp);
    tap(RowShot);
    ASSERT_EQ(gameManager.programState, StateFrontEnd);
    ASSERT_EQ(menuManager.scene, ReplaySavePrompt);
    tap(RowShot);
    ASSERT_EQ(menuManager.scene, ReplaySave);
    ASSERT_EQ(menuManager.cursor, 0);
    tap(RowShot);
    tap(RowBomb);
    ASSERT_EQ(menuManager.scene, StageSelect);
    tap(RowBomb);
    ASSERT_EQ(menuManager.scene, PlayerSelect);
    tap(RowBomb);
    ASSERT_EQ(menuManager.scene, TitleMenu);
    for (int i = 0; i < 70; ++i) play({});  // the door closes

    // REPLAY, slot 1, fast-forwarded with the skip key held, to its end.
    ASSERT_TRUE(runUntil([] { return menuManager.cursor == 4; }, 200,
                         [](int i) { return i % 6 == 0 ? Rows{RowDown} : Rows{}; }));
    for (int i = 0; i < 16; ++i) play({});
    tap(RowShot);
    ASSERT_EQ(menuManager.scene, ReplayList);
    play(Rows{RowShot});
    play({});
    ASSERT_EQ(gameManager.programState, StateGameplay);
    ASSERT_TRUE(statusManager.replaying);
    HashWatch::last = {};
    ASSERT_TRUE(runUntil([] { return gameManager.programState == StateFrontEnd; }, 40000,
                         [](int) { return Rows{RowSkip}; }));
    EXPECT_EQ(menuManager.scene, TitleMenu);
    EXPECT_EQ(statusManager.score, liveScore);
    EXPECT_EQ(HashWatch::last, liveHash)
        << "first part that differs: " << liveHash.firstDifference(HashWatch::last);

    // The replay tool on the same folder and slot.
    const ReplayToolRun tool = runReplayTool("'" + game.path("Replay/Replay1.rpy") + "'");
    EXPECT_EQ(tool.exitCode, 0) << tool.out;
    EXPECT_EQ(tool.field("end"), "game over") << tool.out;
    EXPECT_EQ(tool.field("score"), std::to_string(liveScore)) << tool.out;
    EXPECT_EQ(tool.field("hash"), hex64(liveHash.combined())) << tool.out;
}

}  // namespace
