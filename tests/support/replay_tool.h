#pragma once
// Runs the shipped replay tool (tools/replayrun) on a replay file, as a player would, and reads what it
// reports: tests compare a recording with the tool's playback of it.
#include <cstdint>
#include <string>
#include <vector>

struct ReplayToolRun {
    int exitCode = -1;
    std::string out;  // standard output and error together
    // A "name value" line of the output ("frames", "score", "hash"); empty when missing.
    std::string field(const std::string& name) const;
};

// replayrun with the given arguments (options and the replay's host path).
ReplayToolRun runReplayTool(const std::string& args);

// The hashes the tool wrote with --hashes FILE, in order (empty when the file cannot be read).
std::vector<std::uint64_t> readReplayToolHashes(const std::string& hostPath);
