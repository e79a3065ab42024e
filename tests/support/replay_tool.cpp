#include "support/replay_tool.h"

#include <sys/wait.h>

#include <cstdio>

std::string ReplayToolRun::field(const std::string& name) const {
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

ReplayToolRun runReplayTool(const std::string& args) {
    return runReplayToolAt(std::string(VELMORA_BINARY_DIR) + "/tools/replayrun/replayrun", args);
}

ReplayToolRun runReplayToolAt(const std::string& binary, const std::string& args) {
    const std::string cmd = "'" + binary + "' " + args + " 2>&1";
    ReplayToolRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.out += buf;
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string hex64(std::uint64_t v) {
    char s[17];
    std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
    return s;
}
