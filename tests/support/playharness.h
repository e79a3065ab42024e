#pragma once
// The play harness: runs plays of any stage type, team and lap on the headless backend in a temporary game
// folder, frame by frame, with scripted input, and reads back pools, score and save files.
//
//   PlayHarness h;                                  // temporary folder, headless kit, boot
//   installTestStage(1);
//   h.startPlay({.stageType = 1, .teamB = false});  // program state 2, then gameplay
//   h.frames(120, Rows{RowShot});                   // 120 program frames holding the shot row
//   EXPECT_GT(statusManager.score, 0u);
//   h.saveInt("SAVEDATA\\Spells.svd", 0);
//
// Every program frame goes through the real input poll (InputManager::update, which records the replay)
// and the real program-state machine (runFrame), so fast-forwarded playback runs four update-and-draw
// passes per frame exactly as the game does.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/playhash.h"
#include "frame/input_manager.h"
#include "play/rows.h"

class HeadlessBackend;
class TempGame;

struct PlaySetup {
    int stageType = 1;
    bool teamB = false;
    bool lap2 = false;
    int level = 0;
    bool practice = false;
    std::int64_t wallClock = 1700000000;  // seconds: the recording's random seed comes from it
    int challengeSets[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

// The play-state hash (core/playhash.h) as one value.
std::uint64_t playStateHash();

class PlayHarness {
  public:
    // An empty temporary game folder (or `folder` when given, kept afterwards), a fresh headless backend, the
    // program's globals as a fresh process holds them, boot (save files created; the asset manifest is not
    // loaded), the gameplay update and the game's own draw joined.
    explicit PlayHarness(const std::string& folder = "");
    ~PlayHarness();
    PlayHarness(const PlayHarness&) = delete;
    PlayHarness& operator=(const PlayHarness&) = delete;

    HeadlessBackend& kit() { return *kit_; }
    const std::string& folder() const { return folder_; }
    std::string path(const std::string& gamePath) const;  // host path of a game path

    // Starts a recorded play as the front end would (team values, stage, lap, mode flags, program state 2)
    // and runs the play-start frame. True once gameplay runs.
    bool startPlay(const PlaySetup& setup);
    // Starts the playback of a replay file (a game path such as "Replay\\Replay1.rpy"). False when the
    // replay is refused (missing or damaged header).
    bool startPlayback(const std::string& replayPath);
    // Starts a spell-practice run as the practice menu's decide does (menu::startPracticeRun), its cursors on
    // the target of the stage type and team, slot `slot0` and the mode of the lap and overdrive flags (the
    // overdrive card is fought with the lap-2 flag, as its mode sets it). True once gameplay runs; false
    // also for a story stage type of the other team, which no target starts.
    bool startPracticeCard(int stageType, bool teamB, int slot0, bool lap2, bool overdrive);

    // One program frame holding `rows` (keyboard keys of the rows; `keyR` also holds the R key).
    void frame(Rows rows = {}, bool keyR = false);
    void frames(int n, Rows rows = {});
    // Runs frames holding `rows` until pred() or `limit` frames; returns the frames run.
    int runUntil(const std::function<bool()>& pred, int limit, Rows rows = {});
    // Gameplay state, front end or play start.
    bool inGameplay() const;

    // Per-update hashes: when on, playStateHash() is taken after the draw of every gameplay update that
    // advanced the play (not paused or stopped, still in gameplay). The list only grows: a test comparing a
    // recording with its playback takes hashes().size() before the playback and compares from there.
    void recordHashes(bool on) { hashing_ = on; }
    const std::vector<std::uint64_t>& hashes() const { return hashes_; }
    // The same hashes part by part (core/playhash.h), to name the part of a first difference.
    const std::vector<PlayStateHash>& partHashes() const { return partHashes_; }
    int updates() const { return updates_; }  // gameplay updates run
    int advancedUpdates() const { return advanced_; }

    // Registers a short stand-in sound under each key (and turns the kit's record on), so that
    // soundsPlayed() can tell which sound effects played.
    void registerSounds(std::initializer_list<const char*> keys);
    // Keys of the sounds started since the record was last cleared, in order.
    std::vector<std::string> soundsPlayed() const;
    // Registers a small blank picture under each key (e.g. "VEXLEY2" for the large-form tests).
    void registerImages(std::initializer_list<const char*> keys);

    // Save files.
    std::int32_t saveInt(const char* gamePath, int index) const;
    std::uint64_t saveInt64(const char* gamePath, int slot) const;
    bool fileExists(const char* gamePath) const;
    std::vector<std::uint8_t> readFile(const char* gamePath) const;
    bool copyFile(const char* fromGamePath, const char* toGamePath) const;

  private:
    HeadlessBackend* kit_ = nullptr;
    std::string folder_;
    TempGame* game_ = nullptr;  // the temporary folder, when the harness made one
    bool hashing_ = false;
    std::vector<std::uint64_t> hashes_;
    std::vector<PlayStateHash> partHashes_;
    int updates_ = 0;
    int advanced_ = 0;
    bool advancedThisUpdate_ = false;
    static PlayHarness* active_;
    static void hookedUpdate();
    static void hookedDraw();
};
