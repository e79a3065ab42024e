/*
 * Runs the built tools through the shell, collecting exit status and output, and packs and unpacks
 * the little-endian words of replay files. The run functions differ in the command they build, and
 * all end in runShell with standard error joined to the output. Tool and folder paths are quoted
 * here, while arguments and shell prefixes go in as they stand, so callers quote their own.
 */
#include "support/replay_tool.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "frame/input_manager.h"

std::string ReplayToolRun::field(const std::string& name) const {
    // The space keeps "frames" from matching a line such as "framesRun 3". The first matching line
    // wins, and a last line without a newline still counts.
    const std::string key = name + " ";
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return "";
}

namespace {
ReplayToolRun runShell(const std::string& cmd) {
    ReplayToolRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.out += buf;
    const int status = pclose(p);
    // A shell that outlives a tool killed by a signal exits with 128 plus the signal's number, so
    // a crash can show as 139 instead of -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
}  // namespace

std::string replayToolPath() {
    return std::string(VELMORA_BINARY_DIR) + "/tools/replayrun/replayrun";
}

ReplayToolRun runReplayTool(const std::string& args) {
    return runReplayToolAt(replayToolPath(), args);
}

ReplayToolRun runReplayToolAt(const std::string& binary, const std::string& args) {
    return runShell(quoted(binary) + " " + args + " 2>&1");
}

ReplayToolRun runBuiltTool(const std::string& folder, const std::string& tool, const std::string& args) {
    // When the folder cannot be entered the tool does not run, and the exit status is that of cd.
    return runShell("cd " + quoted(folder) + " && " +
                    quoted(std::string(VELMORA_BINARY_DIR) + "/tools/" + tool) + " " + args + " 2>&1");
}

ReplayToolRun runReplayToolAfter(const std::string& shellPrefix, const std::string& args) {
    return runShell(shellPrefix + " " + quoted(replayToolPath()) + " " + args + " 2>&1");
}

std::string hex64(std::uint64_t v) {
    char s[17];
    std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
    return s;
}

std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

std::string int32Words(const std::vector<std::int32_t>& words) {
    std::string out;
    for (std::int32_t w : words) {
        const auto u = static_cast<std::uint32_t>(w);
        // Lowest byte first: 300 becomes 2C 01 00 00 and -1 becomes four FF bytes.
        for (int i = 0; i < 4; ++i) out += static_cast<char>(u >> (8 * i));
    }
    return out;
}

// `bytes` must reach at least to at + 4. Going through unsigned char keeps a byte of 80 or more
// from spreading its sign over the higher bits.
std::int32_t int32At(const std::string& bytes, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

std::string replayFile(int type, const std::vector<std::int32_t>& body,
                       const std::vector<std::pair<int, int>>& header) {
    // Words 0 to 19 are the 80 header bytes, word 20 the entry after them. The `header` changes
    // come last, so they can replace the type too; their indexes must stay within 0 to 20.
    std::vector<std::int32_t> v(21, 0);
    v[1] = type;
    v[4] = 1;
    for (auto [at, value] : header) v[static_cast<std::size_t>(at)] = value;
    v.insert(v.end(), body.begin(), body.end());
    return int32Words(v);
}

std::string readHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

PlayRun recordStillShipPlay(HeadlessProgram& program) {
    RecordOptions o;
    o.input = [](int) { return Rows{RowSlow}; };
    return recordPlay(program, *findPlayCase(1, false), o);
}
