#include "support/replay_tool.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>

std::string ReplayToolRun::field(const std::string& name) const {
    const auto at = out.find(name + " ");
    if (at == std::string::npos) return "";
    const auto end = out.find('\n', at);
    return out.substr(at + name.size() + 1, end - at - name.size() - 1);
}

ReplayToolRun runReplayTool(const std::string& args) {
    const std::string cmd = std::string(VELMORA_BINARY_DIR) + "/tools/replayrun/replayrun " + args + " 2>&1";
    ReplayToolRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.out += buf;
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::vector<std::uint64_t> readReplayToolHashes(const std::string& hostPath) {
    std::vector<std::uint64_t> hashes;
    std::ifstream in(hostPath);
    std::string line;
    while (std::getline(in, line)) hashes.push_back(std::stoull(line, nullptr, 16));
    return hashes;
}
