#pragma once
// State of the current play that belongs to no pool: score, lives, bombs, graze, the maximum point value,
// the connect chain, the boss-challenge set counters, the play's mode flags and the HUD frame pictures.

#include <cstdint>

// A value record for local geometry (effects and boss scripts keep arrays of them).
struct Point {
    double x = 0.0;
    double y = 0.0;
};

class StatusManager {
  public:
    std::int32_t frameImage = 0;     // HUD frame picture, loaded once at boot
    std::int32_t bombMarkImage = 0;  // HUD bomb mark
    std::int32_t lifeMarkImage = 0;  // HUD life mark
    std::int32_t pointImage = 0;     // HUD point-value icon
    std::uint64_t hiScore = 0;
    std::uint64_t score = 0;
    std::int32_t lives = 3;
    std::int32_t bombs = 3;
    std::int32_t maxPointValue = 10000;  // value of a score item, 50000 at most
    std::int32_t graze = 0;
    std::int32_t playFrames = 0;  // frames played over all plays (System.svd entry 1)
    bool replaying = false;
    bool cancelBullets = false;  // set only around one ShotManager::clear: cleared bullets become items
    std::int32_t lineImage = 0;  // HUD separator line
    bool practice = false;
    bool connecting = false;            // a connect chain runs
    std::int32_t connectTimeLimit = 0;  // frames left in the chain, 1260 at most
    std::uint64_t connectScore = 0;
    std::int32_t hudTick = 0;
    std::int32_t bannerFadeA = 0;
    std::int32_t bannerFadeB = 0;
    std::int32_t setsLeft = 0;
    std::int32_t totalSets = 0;
    std::uint64_t challengeTotal = 0;

    static constexpr std::int32_t kMaxPointValueCap = 50000;
    static constexpr std::int32_t kConnectTimeCap = 1260;

    std::uint64_t getScore() const { return score; }
    void setScore(std::uint64_t v) { score = v; }
    std::int32_t getLives() const { return lives; }
    bool isReplaying() const { return replaying; }
    bool isPractice() const { return practice; }
    bool isConnecting() const { return connecting; }
    std::int32_t getSetsLeft() const { return setsLeft; }
    void setSetsLeft(std::int32_t v) { setsLeft = v; }

    // Draws a number digit by digit: the units digit at x (or right-aligned to fit the span [x, x + width]
    // when centred), each further digit pitch + spacing to the left, with a "," every three digits when
    // commas.
    void drawNumber64(int x, int y, std::uint32_t colour, int font, int pitch, std::uint64_t value,
                      int spacing, bool commas, bool centred, int width);
    void drawNumber32(int x, int y, std::uint32_t colour, int font, int pitch, std::int32_t value,
                      int spacing, bool commas, bool centred, int width);

    // The right-hand panel (effect layer 4 inside); the running connect chain in the field.
    void drawHud();
    void drawConnectBanner();

    // Adds a signed amount to the unsigned score; a negative amount adds nothing (never wraps).
    void addScore(std::int64_t v) {
        if (v > 0) score += static_cast<std::uint64_t>(v);
    }

    // The counters a play start resets (hi-score and play frames are read from the save files by the
    // play start itself; the mode flags are set by the front end before it).
    void resetForPlay() {
        score = 0;
        lives = practice ? 1 : 3;
        bombs = practice ? 0 : 3;
        maxPointValue = 10000;
        graze = 0;
        cancelBullets = false;
        connecting = false;
        connectTimeLimit = 0;
        connectScore = 0;
        hudTick = 0;
        bannerFadeA = 0;
        bannerFadeB = 0;
        setsLeft = totalSets;
        if (practice) hiScore = 0;
    }
};

extern StatusManager statusManager;
