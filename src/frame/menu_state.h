// The front end's state (menuManager): its fields as the front end keeps them, with the few operations the
// layers below the front end call (reset, the picture loaders of the asset manifest, the set lookup). The
// scenes, and the update and draw that the program frame runs through its hooks, belong to the front end
// (frontend/scenes.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// MenuManager::scene values.
enum FrontEndScene : std::uint32_t {
    Opening = 0,
    TitleMenu = 1,
    PlayerSelect = 2,
    StageSelect = 3,
    LapSelect = 4,
    ResultArchive = 5,
    ReplayList = 6,
    MusicRoom = 7,
    Option = 8,
    ReplaySavePrompt = 9,
    ReplaySave = 10,
    SpellPractice = 11,
    Gallery = 12,
    GalleryView = 13,
    BossChallengeSelect = 14,
    BossChallengeLapSelect = 15,
    TeamDistribution = 16,
};

class MenuManager {
  public:
    // The front end back to its start (opening scene, counters, locks, door and list state cleared; the
    // cursors, page and loaded tables kept), then the 50 hi-score slots and team totals reloaded from
    // "SAVEDATA\Score.svd" when it can be opened. Neither starts music nor changes the program state.
    void reset();

    // Team of boss-challenge set k + 1 as assigned (1 team A, 2 team B, 0 unassigned). The team switch after
    // a set acts only on 1 or 2, so an unassigned entry (practice before any setup, the entry after a
    // five-set boss's last set) must read 0 and leave the flying team alone; an index outside the array reads
    // 0 too.
    int getChallengeSet(int k) const {
        if (k < 0 || k >= 10) return 0;
        return bcSet[k];
    }

    // The nine front-end pictures, loaded first by the asset manifest.
    void loadLogoImages();   // circleLogoImage, circleTextImage
    void loadTitleImages();  // backgroundImage, titleLogoImage, cursorIconImage
    void loadPlateImages();  // ironPlateImage, metalDirectionImage, clearMarkImage, challengeMarkImage

    std::int32_t frameCounter = 0;  // frames since the current scene began
    std::int32_t cursor = 0;
    std::int32_t subCursor = 0;
    std::int32_t cardCursor = 0;
    std::int32_t modeCursor = 0;
    std::uint32_t scene = Opening;
    std::int32_t decideLockFrames = 0;
    bool decideLock = false;
    std::int32_t moveLockFrames = 0;
    bool moveLock = false;
    bool altMode = false;
    std::int32_t circleLogoImage = 0;
    std::int32_t circleTextImage = 0;
    std::int32_t backgroundImage = 0;
    std::int32_t titleLogoImage = 0;
    std::int32_t doorFrames = 0;  // 1..64 while the title door runs
    bool doorMoving = false;
    bool doorClosing = false;
    // Music room: seven text columns (title, source, three comments, last line, file path), the loop-back
    // position of each row and the index of the last loaded row; the row after it reads "LAST".
    std::string musicText[7][40];
    std::int32_t musicNumber[40] = {};
    std::int32_t musicLast = 0;
    std::int32_t listScroll = 0;
    std::string replayLine[25];
    std::string replayPath;  // the ".rpy" file chosen for playback
    std::uint64_t scoreSlot[50] = {};
    std::uint64_t teamTotal[2] = {};  // sums of the even and of the odd slots
    std::uint64_t grandTotal = 0;
    std::int32_t gamesStarted = 0;
    std::int32_t totalPlayFrames = 0;
    std::int32_t cursorIconImage = 0;
    std::int32_t spellCaptures[300] = {};
    std::int32_t spellAttempts[300] = {};
    std::int32_t page = 0;
    std::int32_t blinkFrames = 0;
    std::int32_t practiceCaptures[300] = {};
    std::int32_t practiceAttempts[300] = {};
    bool practiceRowFlag[3] = {};
    std::int32_t ironPlateImage = 0;
    std::int32_t metalDirectionImage = 0;
    std::int32_t clearMarkImage = 0;
    std::int32_t challengeMarkImage = 0;
    std::vector<std::int32_t> galleryImages;  // pictures of the opened gallery entry
    std::int32_t galleryUnlocks = 0;
    std::int32_t galleryStoryCount = 0;
    std::int32_t galleryChallengeCount = 0;
    std::int32_t setCount = 0;
    std::int32_t bcSet[10] = {};  // team of each boss-challenge set: 1 team A, 2 team B
    std::int32_t teamALeft = 0, teamBLeft = 0;
    std::int32_t teamAQuota = 0, teamBQuota = 0;
};

extern MenuManager menuManager;
