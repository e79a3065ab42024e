// The front end's state that the program frame and the gameplay read and write: scene, input locks, door frames,
// the boss-challenge set array, the chosen replay, the hi-score slots, the music-room and gallery tables and the
// title pictures. The front end (its scenes, their updates and drawing) fills and extends it; the fields here
// are the ones the layers below it use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MenuManager {
public:
    // Front end back to its start (opening scene, counters, cursors, locks and door cleared), then the 50
    // hi-score slots reloaded from "SAVEDATA\Score.svd" when it can be opened. Neither starts music nor changes
    // the program state.
    void reset();

    // Team of set k of a boss-challenge play (1 team A, 2 team B). Damaged values count as team A.
    int getChallengeSet(int k) const {
        if (k < 0 || k >= 10) return 1;
        return bcSet[k] == 2 ? 2 : 1;
    }

    // The nine front-end pictures, loaded first by the asset manifest.
    void loadLogoImages();
    void loadTitleImages();
    void loadPlateImages();

    std::uint32_t scene = 0;  // 0 opening ... 16 team distribution
    std::int32_t frontFrame = 0;  // frames since the scene started
    std::int32_t cursor = 0;
    std::int32_t target = 0;  // selected boss-challenge target

    bool decideLock = false;
    std::int32_t decideLockFrames = 0;
    bool moveLock = false;
    std::int32_t moveLockFrames = 0;

    std::int32_t doorFrames = 0;  // 1..64 while the title door runs, 0 when none
    bool doorClosing = false;

    std::int32_t bcSet[10] = {};      // team of each boss-challenge set: 1 team A, 2 team B
    std::string replayPath;           // the ".rpy" file chosen in the replay list
    std::uint64_t scoreSlot[50] = {}; // hi-score slots (slot rule of savefile::scoreSlot)
    std::uint64_t scoreTotalEven = 0; // sums of the even and of the odd slots, from reset
    std::uint64_t scoreTotalOdd = 0;

    // Music room: seven text columns (title, source, three comments, further line, file path) of 40 rows,
    // their loop positions and the index of the last kept row (-1 when none); the row after it reads "LAST".
    std::string musicText[7][40];
    std::int32_t musicLoopMs[40] = {};
    std::int32_t musicLastRow = -1;
    // Pictures of the gallery entry being shown.
    std::vector<std::int32_t> galleryImages;

    std::int32_t logoImages[2] = {};   // circle logos of the opening
    std::int32_t titleImages[3] = {};  // title background, title logo, menu icon
    std::int32_t plateImages[4] = {};  // "IronPlate", "MetalDerec", "Clear", "Challenge"
};

extern MenuManager menuManager;
