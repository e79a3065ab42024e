// Recorded plays and their playback, compared update by update: the one round trip that the tests, the
// benchmarks and the replay tool share.
//
//   HeadlessProgram program(folder);
//   const RoundTrip trip = runRoundTrip(program, playCases()[0]);
//   EXPECT_TRUE(trip.ok()) << trip.summary();
//
// A recording plays a case of the table with the pilot, through the program frame as the program runs, and
// keeps the play-state hash of every update that advanced the play; its replay is saved into a slot as the
// replay-save scene saves it. The playback plays that slot as the replay list starts it, hashing the same
// way; the first update whose hashes differ is reported with the part of the play that differs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/playhash.h"
#include "play/headless_program.h"
#include "play/play_cases.h"

// How a play ended.
enum class PlayEnd {
    Clear,  // the stage was cleared (the game left the play for the replay-save question or the replay list)
    GameOver,   // the play stopped: its last life was lost, or a stage stopped it (a recording stops at the
                // game-over menu; a playback ends in the update after, back to the title)
    Left,       // the play was left some other way (the pause row ending a playback, the pause menu's quit)
    InputOver,  // a playback ran on a minute after its last recorded input without an end
    GameOverWithoutInput,  // a playback's play stopped after the last input of a replay without an end
                           // marker: its recording never saw it stop
    Limit,                 // the frame limit was reached
    PastRecordedEnd,       // a playback went on past the frame at which its recording ended
    // A playback's play ended where its recording had not: it stopped (a game over, a stage's scripted stop)
    // before the frame at which its recording ended, or before recorded input; or it was cleared where its
    // recording stopped.
    GameOverBeforeRecordedEnd,
    ClearWhereRecordingStopped,
};
const char* playEndName(PlayEnd e);

struct PlayRun {
    PlayEnd end = PlayEnd::Limit;
    int programFrames = 0;
    int updates = 0;  // gameplay updates that advanced the play
    // The frames of its replay the play ran, the one in which it stopped included (a replay numbers its
    // frames from 0): a playback that ended where its recording did ran as many as the recording wrote.
    int replayFrames = 0;
    std::uint64_t score = 0;
    PlayStateHash finalHash;            // after the last update that advanced the play
    std::vector<PlayStateHash> hashes;  // every update's, when kept
    // A boss challenge's own score, as its HUD shows it.
    std::optional<std::uint64_t> challengeScore;
    // The updates before the play passed its stage type's ending cut, -1 when it did not (see
    // compareWithEnding).
    int updatesBeforeCut = -1;
    // Hashing::Last missed the play's end and the playback was played again, hashing every update.
    bool playedTwice = false;
};

struct RecordOptions {
    int frameLimit = 60000;
    // Every update's hash by default; a benchmark of the game's own speed takes none.
    HeadlessProgram::Hashing hashing = HeadlessProgram::Hashing::Every;
    int hashVersion = kPlayHashVersion;
    // The rows of each program frame (0, 1, ...); the case's pilot's when empty.
    std::function<Rows(int frame)> input;
    // Called before each program frame of the recording (0, 1, ...), before the pilot reads the play.
    std::function<void(int frame)> eachFrame;
};
// Records a play of the case with the pilot until it leaves the play, reaches the game-over menu (the replay
// is then closed, as a program that ends there closes it) or the frame limit.
PlayRun recordPlay(HeadlessProgram& program, const PlayCase& c, const RecordOptions& options = {});

enum class FastForward {
    Off,
    On,         // the skip row held all the way: four updates a program frame
    Stretches,  // held in every other stretch of 200 program frames
};
struct PlaybackOptions {
    FastForward fastForward = FastForward::On;
    // Under Hashing::Last a playback whose last hash was missed (an end not foreseen) is played once more,
    // hashing every update.
    HeadlessProgram::Hashing hashing = HeadlessProgram::Hashing::Every;
    int hashVersion = kPlayHashVersion;
    long frameLimit = 2000000;  // program frames
    // What the replay says of its recording's end (ReplayCheck), for a playback told apart from it. Unset,
    // -1 and true: nothing is compared.
    //
    // The replay frame of its last recorded input before any end marker, -1 when it has none. Without a
    // marker, a playback that has not ended a minute of play after it (after its start, without input) stops
    // there (a replay closed without a marker before its stage ended has no more input). A play that stops
    // before it (in a replay without the end frame) differs from its recording, which played on.
    std::optional<int> lastInputFrame;
    // False when the replay holds no end marker (ReplayCheck::endMarker): a play that stops where its input
    // has run out was never seen to stop by its recording (GameOverWithoutInput).
    bool endMarker = true;
    // The frame at which the recorded play ended (ReplayCheck::endFrame: the frames its recording ran, -1
    // when the file does not say). A playback still in play past it differs from its recording and stops
    // there; one whose play ends before it, or is cleared, differs too.
    int endFrame = -1;
    bool tough = false;  // toughPilot() right after the playback starts, as the recording had it
    std::function<void(int frame)> eachFrame;
};
// Plays a replay file (a game path) back to its end. nullopt when the game refused the replay.
std::optional<PlayRun> playBack(HeadlessProgram& program, const std::string& replayGamePath,
                                const PlaybackOptions& options = {});

// The first update whose hashes differ, with the first part that differs there (-1 when one list is only
// longer than the other).
struct Desync {
    int update = 0;
    int part = -1;
    bool atEnd = false;  // the plays' ends differ (plays with an ending: see compareWithEnding)
    std::string describe() const;
};
std::optional<Desync> firstDesync(const std::vector<PlayStateHash>& recorded,
                                  const std::vector<PlayStateHash>& played);

// The parts of the play an ending changes by itself, which a recording runs on through its talk and roll and
// its playback leaves out: the effects (the fades, the staff roll), the talk, the pause lock (the ending's
// fades hold the pause row while they run), the replay frame, and the ship's draw counters (its animation,
// marker turn and blink run on in the draw under the black of the cut; nothing moves the ship past the cut).
bool endingPart(PlayPart part);
// Compares a recording with its playback where the stage type has an ending (the final areas): the updates
// before the cut (`recordedCut`, `playedCut`: updates before each play passed its ending cut, -1 for a play
// that did not) update for update, then the end of the plays (the last hashes) in every part but the
// ending's own. Plays without a cut are compared as firstDesync compares them.
std::optional<Desync> compareWithEnding(const std::vector<PlayStateHash>& recorded, int recordedCut,
                                        const std::vector<PlayStateHash>& played, int playedCut);

struct RoundTrip {
    PlayRun recording;
    std::optional<PlayRun> playback;  // nullopt: the game refused the saved replay
    std::optional<Desync> desync;
    std::string replayPath;       // the slot the recording was saved to
    bool savesUntouched = false;  // the playback wrote no save file

    // The recording reached the clear and its playback matched it update for update, to the same end, and
    // wrote nothing.
    bool ok() const;
    std::string summary() const;
};
struct RoundTripOptions {
    RoundTripOptions() { playback.fastForward = FastForward::Stretches; }
    RecordOptions record;
    PlaybackOptions playback;
    int slot = 1;
    // Called after the recording, before its replay is saved and played back (tests read the clear's
    // records).
    std::function<void(const PlayRun& recording)> afterRecording;
};
RoundTrip runRoundTrip(HeadlessProgram& program, const PlayCase& c, const RoundTripOptions& options = {});

// A trace: a first line naming the hash function's version ("velmora play trace, hash version 2"), then one
// line per update, its number and then the hash of each part in hexadecimal (replayrun --trace writes it,
// --check reads it). A file without the first line is of version 1, written before traces named theirs.
// A play with an ending adds a last line "cut N", N the updates before its cut (PlayRun::updatesBeforeCut);
// a trace without it reads -1.
// False when the file cannot be written or read, a line is not a trace line, or the version is not one this
// build can hash (`why` says which).
struct PlayTrace {
    int version = kPlayHashVersion;
    std::vector<PlayStateHash> hashes;
    int updatesBeforeCut = -1;
};
bool writePlayTrace(const std::string& path, const std::vector<PlayStateHash>& hashes,
                    int version = kPlayHashVersion, int updatesBeforeCut = -1);
// The same into a file opened for writing (replayrun opens its trace before the play, so a trace it cannot
// write is said before the play), flushed and left open: its owner syncs it to the disk and closes it. False
// when a write fails (errno says why).
bool writePlayTrace(std::FILE* file, const std::vector<PlayStateHash>& hashes, int version = kPlayHashVersion,
                    int updatesBeforeCut = -1);
bool readPlayTrace(const std::string& path, PlayTrace& out, std::string& why);
