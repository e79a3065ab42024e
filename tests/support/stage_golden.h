// Frames of a stage type drawn by the real GL backend (SDL's offscreen driver) with stand-in sprites of one
// colour per key, compared with tests/stages/golden (VELMORA_UPDATE_GOLDEN=1 rewrites them). Every stage
// frame test starts the same way: startStage, then the timeline from a frame (playFrom) or a boss put in
// place (placeBoss) and run to an attack frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "support/tempgame.h"

class GlBackend;

// A w x h sheet of one colour: a soft disc in every cell (or a solid bar), so positions and turns show.
std::vector<std::uint8_t> discSheet(int w, int h, int cell, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                    bool bar);

struct GoldenSprite {
    const char* key;
    int w, h, cell;
    std::uint8_t r, g, b;
    bool bar = false;
};

// A boss put in place of the stage's own spawn, in the middle of its battle: spawned as the stage spawns it
// but with `phasesLeft` phases left, standing at (x, y), on the lap's phase table. The talk is over, the
// timeline stands at `stageFrame` (the frame that waits for the boss), held there unless `holdTimeline` is
// false, and the ship cannot be hit.
struct GoldenBoss {
    const char* name;
    const char* picture = nullptr;  // the key of its sheet; none draws no body
    int phasesLeft = 1;
    int spells = 0;
    const char* kind = "BOSS";
    double x = 224.0, y = 136.0;
    int stageFrame = 0;
    bool holdTimeline = true;
    bool lap2 = false;
};

class StageGoldenTest : public ::testing::Test {
  protected:
    // The GL backend (the test fails without a GL context), no key held and no replay running (a frame must
    // not depend on what an earlier test left), the stage type's row and effects, the hooks, the sprites
    // registered under their keys, and a fresh lap-1 story play of the type with its team (team B for an
    // even type: the radii decide the grazes), its generator seeded with `seed`.
    void startStage(int stageType, void (*registerStage)(), std::span<const GoldenSprite> sprites,
                    unsigned seed = 2026);
    // The stand-in models in the game folder and the model reader plugged into the kit (the tear-down
    // unplugs it).
    void useStandInModels();
    static void placeBoss(const GoldenBoss& boss);
    void TearDown() override;
    // One update and its draw, on a cleared frame (a fixture adds what each of its frames needs).
    virtual void step();
    void steps(int frames);
    // The timeline from `stageFrame` on, as if the play had reached it, for `frames` steps.
    void playFrom(int stageFrame, int frames);
    // Steps until the boss's attack step reaches attack frame `frame` (`beforeStep` runs before every step),
    // at most `limit` steps; whether it got there.
    bool runToAttackFrame(int frame, const std::function<void()>& beforeStep = {}, int limit = 6000);
    // The play field (32, 16, 384 x 448) against tests/stages/golden/<name>.png.
    void expectGolden(const std::string& name);
    // The whole 640 x 480 frame, the panel around the field too.
    void expectGoldenScreen(const std::string& name);

    TempGame game_{false};
    GlBackend* gl_ = nullptr;

  private:
    bool modelReader_ = false;
};
