// The hooks through which the frame reaches the layers above it (gameplay, front end), which src/app fills
// at start-up; an unset hook does nothing (reads give false / zero). The program-state machine
// (frame/program.h) and the asset manifest both call through them.
#pragma once

#include <cstdint>

// The play settings the front end leaves for a play start, and that a replay header restores on playback.
struct PlaySettings {
    bool teamB = false;
    int stageType = 0;  // 1..22
    bool lap2 = false;
    int level = 0;
    bool replaying = false;
    bool practice = false;
};

// The sets a boss challenge is fought in and how many of them each team must take; all 0 for a story type.
struct ChallengeSetRule {
    int count = 0;
    int teamA = 0;
    int teamB = 0;
};

struct ProgramHooks {
    // Front end.
    void (*frontEndReset)() = nullptr;   // the front end's own state, at the end of MenuManager::reset
    void (*frontEndUpdate)() = nullptr;  // the update of menuManager.scene (none for the opening)
    void (*frontEndDraw)() = nullptr;    // the front end's draw (frontend/scenes.h: menu::draw)

    // Gameplay.
    void (*updateGameplay)() = nullptr;
    void (*drawGameplay)() = nullptr;    // GameManager::drawGameplay
    void (*drawFps)() = nullptr;         // GameManager::drawFps
    void (*clearPlayPools)() = nullptr;  // small enemies, bullets and lasers, player shots, items, effects
    // Play start: status, stage, stage movie and model, pause menu, player (1 life and 0 bombs in practice),
    // pools, the idle boss, the talk and the effects, in that order.
    void (*resetPlayObjects)() = nullptr;

    // The play settings held by the gameplay objects (player team, stage type, lap, level, replay, practice).
    void (*readPlaySettings)(PlaySettings& out) = nullptr;
    // Playback: team with its radii and option offsets, stage type, lap and level from the replay header.
    void (*applyReplayHeader)(const PlaySettings& header) = nullptr;
    // Play start: the stage's hi-score and the total play time so far.
    void (*setSessionRecords)(std::uint64_t hiScore, std::int32_t playFrames) = nullptr;
    // Play start, recorded or played back (the stage type then the replay's), before the play's objects are
    // reset: what the stage type starts every play with (the boss challenge's total and sets).
    void (*beginPlay)(const PlaySettings& play) = nullptr;
    // The sets a boss-challenge stage type is fought in and each team's quota, as its descriptor gives them.
    ChallengeSetRule (*challengeSets)(int stageType) = nullptr;
    bool (*isReplaying)() = nullptr;
    void (*setReplaying)(bool on) = nullptr;
    bool (*isPaused)() = nullptr;
    bool (*isStopped)() = nullptr;

    // Pictures handed to their owners by the asset manifest (frame/asset_manifest.h: assetHandOver) and the
    // player's team pictures of each play start.
    void (*handOverImages)() = nullptr;
    void (*applyTeamSprites)(bool teamB) = nullptr;
};

extern ProgramHooks programHooks;

// The play settings as the gameplay objects hold them now (defaults when no hook is set).
PlaySettings currentPlaySettings();
bool isReplayPlayback();
