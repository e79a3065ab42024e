#pragma once
// Runs the shipped replay tool (tools/replayrun, on a game folder) in a process of its own, as a player
// would, and reads what it reports. Tests compare a recording with such a playback.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "play/round_trip.h"

// How a run of a tool ended: its exit status (-1 when it did not exit) and what it printed.
struct ReplayToolRun {
    int exitCode = -1;
    std::string out;  // standard output and error together
    // The value after "name " on a line of its own ("frames", "score", "end", "hash"); empty when missing.
    std::string field(const std::string& name) const;
};

// The shipped replayrun with the given arguments (options and the replay's host path).
ReplayToolRun runReplayTool(const std::string& args);
// The same with another build of the tool (a host path).
ReplayToolRun runReplayToolAt(const std::string& binary, const std::string& args);
// The shipped replayrun after a shell prefix: commands that set its limits, variables of its environment
// ("ulimit -v 1048576; TMPDIR=/some/folder").
ReplayToolRun runReplayToolAfter(const std::string& shellPrefix, const std::string& args);
// The shipped replayrun's host path.
std::string replayToolPath();
// Any shipped tool under build/tools ("archive/velmora-archive") with the given arguments, run from inside
// `folder`.
ReplayToolRun runBuiltTool(const std::string& folder, const std::string& tool, const std::string& args);
// A 64-bit hash as the tools print it: 16 lower-case hex digits.
std::string hex64(std::uint64_t v);
// A word quoted for the shell.
std::string quoted(const std::string& s);

// Little-endian int32 words, as replays and save files keep them.
std::string int32Words(const std::vector<std::int32_t>& words);
std::int32_t int32At(const std::string& bytes, std::size_t at);
// A replay of stage type `type` as the game writes it: the 80 written header bytes (team A, lap 1, seed 1,
// `header` changing words by index), entry 20, then the body's words.
std::string replayFile(int type, const std::vector<std::int32_t>& body,
                       const std::vector<std::pair<int, int>>& header = {});
// The bytes of a host file ("" when it cannot be read).
std::string readHostFile(const std::string& path);

// A recorded play that loses its lives where the ship starts: stage type 1 for team A, lap 1, the slow row
// held all the way (the replays these tests play end by a game over the game recorded itself).
PlayRun recordStillShipPlay(HeadlessProgram& program);
