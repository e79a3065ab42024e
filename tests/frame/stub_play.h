// A minimal play behind the program hooks, standing in for the gameplay layer: it consumes the input rows
// each frame the way the gameplay update does (replay input, pause entry and menu, then the play) and draws
// random numbers in its update and in its draw, so a replay that feeds other rows or skips a draw shows up at
// once.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/program.h"
#include "frame/random.h"

struct StubPlay {
    PlaySettings settings;
    bool paused = false;
    bool stopped = false;
    int stageFrame = 0;
    int clearAtFrame = -1;  // the stage ends (replay closed, back to the front end) at this stage frame
    int gameOverAtFrame = -1;
    bool closesReplay = true;  // the stage end closes the replay file itself  // the last life is lost (end
                               // marker, game-over menu) at this stage frame
    std::uint64_t hiScore = 0;
    std::int32_t playFrames = 0;
    int resets = 0, updates = 0, draws = 0, fpsDraws = 0, poolClears = 0;

    // What each advancing gameplay frame saw: its stage frame, the nine rows and the draws of update and
    // draw.
    struct Frame {
        int stageFrame;
        std::array<int, 9> rows;
        int updateDraw;
        int drawDraw;
    };
    std::vector<Frame> frames;

    static StubPlay* current;

    void install() {
        current = this;
        programHooks.readPlaySettings = [](PlaySettings& s) { s = current->settings; };
        programHooks.applyReplayHeader = [](const PlaySettings& h) {
            current->settings.teamB = h.teamB;
            current->settings.stageType = h.stageType;
            current->settings.lap2 = h.lap2;
            current->settings.level = h.level;
        };
        programHooks.setSessionRecords = [](std::uint64_t hi, std::int32_t frames) {
            current->hiScore = hi;
            current->playFrames = frames;
        };
        programHooks.isReplaying = [] { return current->settings.replaying; };
        programHooks.setReplaying = [](bool on) { current->settings.replaying = on; };
        programHooks.isPaused = [] { return current->paused; };
        programHooks.isStopped = [] { return current->stopped; };
        programHooks.resetPlayObjects = [] {
            current->resets++;
            current->paused = current->stopped = false;
            current->stageFrame = 0;
        };
        programHooks.clearPlayPools = [] { current->poolClears++; };
        programHooks.updateGameplay = [] { current->update(); };
        programHooks.drawGameplay = [] {
            current->draws++;
            // Like the effects, the draw takes random numbers only on passes where the play runs.
            if (current->paused || current->stopped) return;
            const int v = randomInt(1000);
            if (!current->frames.empty() && current->frames.back().drawDraw < 0)
                current->frames.back().drawDraw = v;
        };
        programHooks.drawFps = [] { current->fpsDraws++; };
    }

    void update() {
        updates++;
        if (settings.replaying) {
            if (inputManager.getLiveHeldFrames(RowPause) > 0) {
                menuManager.reset();
                poolClears++;
                menuManager.scene = 6;
                gameManager.programState = StateFrontEnd;
                settings.replaying = false;
                return;
            }
            if (!inputManager.rebuildFromReplay()) return;
        }
        if (stageFrame > 30 && inputManager.getHeldFrames(RowPause) == 1 && !paused && !stopped) {
            paused = true;
            return;
        }
        if (paused || stopped) {
            // The menu: a decide press resumes (the rest of the frame then runs).
            if (paused && inputManager.getHeldFrames(RowShot) == 1)
                paused = false;
            else
                return;
        }
        Frame f{stageFrame, {}, -1, -1};
        for (int r = 0; r < 9; ++r) f.rows[r] = inputManager.getHeldFrames(r);
        f.updateDraw = randomInt(1 << 20);
        frames.push_back(f);
        if (stageFrame == gameOverAtFrame) {
            if (!settings.replaying) inputManager.writeReplayEndMarker();
            stopped = true;
        }
        if (stageFrame == clearAtFrame) {
            if (closesReplay) inputManager.closeReplayFile();
            menuManager.scene = settings.replaying ? 6 : 9;
            gameManager.programState = StateFrontEnd;
            settings.replaying = false;
        }
        stageFrame++;
    }
};

inline StubPlay* StubPlay::current = nullptr;
