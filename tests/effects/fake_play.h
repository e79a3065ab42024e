// A scripted play for the effect behaviours: the effect environment bound to plain fields a test sets, a
// random generator whose draws are counted (and can be scripted), and the headless kit recording draws.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/effect.h"
#include "effects/effect_env.h"
#include "effects/register.h"
#include "kit/headless.h"
#include "kit/kit.h"

struct FakeBullet {
    double x = 0, y = 0;
    int colour = 0;
    bool uncancellable = false;
    bool dead = false;
    int id = 0;
};

struct FakePlay {
    bool paused = false, stopped = false, pauseBlocked = false;
    // Random draws: the max of every call, in order; scripted results first, then max / 2.
    std::vector<int> draws;
    std::deque<int> scripted;
    double playerX = 224, playerY = 400;
    int summonState = -1;
    int bossX = 224, bossY = 120;
    bool bossPresent = false, spellCard = false;
    const char* spellName = "";
    bool bonusFailed = false, connectIncluded = false;
    std::uint64_t spellBonus = 0, connectBonus = 0;
    int captures = 0, attempts = 0;
    int spellSeconds = 0, spellFrames = 0, defeatSeconds = 0, defeatFrames = 0;
    int clearSpellResultCalls = 0;
    int lives = 3;
    bool connecting = false;
    bool talking = false;
    int talkStep = 0;
    int held[9] = {};
    std::vector<FakeBullet> bullets;
    std::vector<std::string> sounds;
    std::vector<std::string> numbers;  // "x,y,value,commas"
    // Pictures loaded from files for these keys (render tests); other keys get blank images.
    std::vector<std::pair<std::string, std::string>> picturePaths;
    std::vector<std::string> imageKeys, fontKeys;
    std::vector<int> imageHandles, fontHandles;

    int imageHandle(std::string_view key);
    int fontHandle(std::string_view key);
    // How the kit's record shows the picture registered under key.
    std::string imageArg(std::string_view key);
};

extern FakePlay* fakePlay;

// Installs the fake play, a fresh headless kit and the generic behaviours; empties the pool. Restores the
// game's environment when destroyed.
class FakePlayScope {
  public:
    // headless: install a fresh headless kit (otherwise the test has installed its own backend).
    explicit FakePlayScope(bool headless = true);
    ~FakePlayScope();
    FakePlay play;
    HeadlessBackend* kit = nullptr;
};

// One gameplay draw over every layer, in the game's order.
void drawAllLayers();
// Runs passes of the layer of the only record until it is gone; returns the number of passes (cap 100000).
int passesUntilGone(int layer);
