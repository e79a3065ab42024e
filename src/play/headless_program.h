// The program as src/app runs it, on the headless backend: the same joined layers, the same start-up (but the
// single-instance lock, so a tool can run beside the game), the boot frame with the whole asset manifest, the
// program-state machine with its fast-forward, and the paced frame loop on the backend's virtual clock. Input
// comes from scripted keys; the play state can be hashed after every update.
//
//   HeadlessProgram program(gameFolder);           // start-up and the boot frame
//   program.startPlay({.stageType = 1});            // as the lap select leaves it, then the play-start frame
//   while (program.inGameplay()) program.frame(Rows{RowShot});
//
// A game folder holds what the game needs: "Config.cfg" and the game data (GAMEDATA, or GAMEDATA.dat beside
// the GAMEDATA folder of fonts and text tables). Save files and replays go to its SAVEDATA and Replay
// folders.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/playhash.h"
#include "frame/startup.h"
#include "play/rows.h"

class HeadlessBackend;

// The teams of a boss challenge's sets as the team distribution assigns them: element k the team of set
// k + 1 (1 team A, 2 team B, 0 for the sets the target does not have).
using ChallengeSets = std::array<std::int32_t, 10>;

// A story play as the team, area and lap selects choose it, or a boss challenge (stage types 17 to 22) as the
// challenge, lap and team-distribution scenes leave it (the team is then the first set's).
struct PlayChoice {
    int stageType = 1;
    bool teamB = false;
    bool lap2 = false;
    std::int64_t wallClock = 1700000000;  // seconds at the play start: the replay's seed and date
    ChallengeSets sets{};
};

// A spell-practice run as the practice menu's cursors choose it: the target row (0..13) and team (0 team A,
// 1 team B), the card slot (1-based, "SPELLCARD 1" ...) and the mode (0 LAP 1, 1 LAP 2, 2 the overdrive
// card).
struct PracticeChoice {
    int row = 0;
    int team = 0;
    int slot = 1;
    int mode = 0;
    std::int64_t wallClock = 1700000000;  // seconds at the run's start: the replay's seed and date
};

class HeadlessProgram {
  public:
    // Hashes of the play state after the draw of a gameplay update that advanced the play.
    enum class Hashing {
        Off,
        // Only the last one: taken when asked for, or before an update that may leave the play or stop it
        // (the stage's end, a death, the pause row, the end of the replay's input), so a play costs no hash
        // per update. An update that stopped the play unforeseen leaves it missed (lastHashMissed()).
        Last,
        Every,  // every one, kept in order
    };

    // Installs a fresh headless backend on the game folder, puts the program's globals back to their start-up
    // values, joins the game, starts it and runs the boot frame.
    explicit HeadlessProgram(const std::string& gameFolder);
    ~HeadlessProgram();
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;

    // True when start-up succeeded (a folder without "Config.cfg" stops it, as it stops the program).
    bool started() const { return started_; }
    HeadlessBackend& kit() { return *kit_; }
    const std::string& folder() const { return folder_; }

    // One pass of the frame loop holding the keys of `rows`. False once the loop has ended.
    bool frame(Rows rows = {});
    bool inGameplay() const;

    // Starts a recorded story play as the lap select does (team, stage type, level, lap, the play count) and
    // runs the play-start frame; a boss-challenge stage type starts as startChallenge. True once gameplay
    // runs.
    bool startPlay(const PlayChoice& choice);
    // Starts a recorded boss challenge as the team distribution's decide does (stage type, lap, the total,
    // the play count, the set array and its record in BCSet.svd, the first set's team, the sets) and runs the
    // play-start frame. True once gameplay runs.
    bool startChallenge(const PlayChoice& choice);
    // Starts a spell-practice run as the practice menu's decide does, its cursors on the choice, and runs the
    // play-start frame. True once gameplay runs.
    bool startPractice(const PracticeChoice& choice);
    // Starts the playback of a replay file as the replay list does (a game path such as
    // "Replay\\Replay1.rpy") and runs the play-start frame. False when the game refused the replay.
    bool startPlayback(const std::string& replayGamePath);

    // Both play starts clear the hashes and the update counts. `version`: the hash function's
    // (core/playhash.h).
    void setHashing(Hashing h, int version = kPlayHashVersion) {
        hashing_ = h;
        hashVersion_ = version;
    }
    int hashVersion() const { return hashVersion_; }
    const std::vector<PlayStateHash>& hashes() const { return hashes_; }
    // The hash after the latest update that advanced the play (all zero before the first). Under
    // Hashing::Last ask for it between frames, once the play has ended or stopped where it should.
    const PlayStateHash& lastHash();
    // Hashing::Last could not take the last hash: an update stopped the play where none was foreseen.
    bool lastHashMissed() const { return missed_; }
    int updates() const { return updates_; }           // gameplay updates run in this play
    int advancedUpdates() const { return advanced_; }  // those that advanced it
    // The updates that advanced the play before its stage frame passed the stage type's ending cut
    // (StageTraits::endingCutFrame); -1 while it has not passed one. What comes after the cut (the ending
    // talk, the staff roll) a playback leaves out.
    int updatesBeforeEndingCut() const { return beforeCut_; }

  private:
    static void hookedUpdate();
    static void hookedDraw();
    void resetCounts();
    static bool mayStopAdvancing();

    HeadlessBackend* kit_ = nullptr;
    std::string folder_;
    std::string previousFolder_;
    bool started_ = false;
    FramePacer pacer_;
    void (*update_)() = nullptr;  // the joined gameplay update and draw
    void (*draw_)() = nullptr;
    Hashing hashing_ = Hashing::Off;
    int hashVersion_ = kPlayHashVersion;
    std::vector<PlayStateHash> hashes_;
    PlayStateHash last_;
    bool lastPending_ = false;  // Hashing::Last: the play advanced since last_ was taken
    bool missed_ = false;
    int updates_ = 0;
    int advanced_ = 0;
    int beforeCut_ = -1;
    bool advancedThisUpdate_ = false;
    static HeadlessProgram* active_;
};
