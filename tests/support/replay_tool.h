#pragma once
// Runs a replay player in a process of its own, as a player would, and reads what it reports: the shipped
// replay tool (tools/replayrun, on a game folder) or the tests' replay player (tests/harness_replay, on a
// replay a test recorded through the play harness). Tests compare a recording with such a playback.
#include <cstdint>
#include <string>
#include <vector>

struct ReplayToolRun {
    int exitCode = -1;
    std::string out;  // standard output and error together
    // The value after "name " on a line of its own ("frames", "score", "end", "hash"); empty when missing.
    std::string field(const std::string& name) const;
};

// The shipped replayrun with the given arguments (options and the replay's host path).
ReplayToolRun runReplayTool(const std::string& args);
// The tests' harness-replay with the given arguments.
ReplayToolRun runHarnessReplay(const std::string& args);

// The hashes the harness player wrote with --hashes FILE, in order (empty when the file cannot be read).
std::vector<std::uint64_t> readReplayToolHashes(const std::string& hostPath);

// A 64-bit hash as the tools print it: 16 lower-case hex digits.
std::string hex64(std::uint64_t v);
