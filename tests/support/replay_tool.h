#pragma once
// Runs the shipped replay tool (tools/replayrun, on a game folder) in a process of its own, as a player
// would, and reads what it reports. Tests compare a recording with such a playback.
#include <cstdint>
#include <string>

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
// A 64-bit hash as the tools print it: 16 lower-case hex digits.
std::string hex64(std::uint64_t v);
