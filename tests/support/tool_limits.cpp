/*
 * Puts a tool under a small disk or an unprivileged user, and reads back the files it left.
 * SmallFileSystem moves the calling process into its own mount namespace and mounts a tmpfs there,
 * noting a failure in error_ rather than throwing. UnprivilegedTool changes its behaviour only
 * when the tests run as root: it then copies the tool into the work folder and starts it through
 * setpriv.
 */
#include "support/tool_limits.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "support/tempgame.h"

namespace fs = std::filesystem;

namespace {
// The same number is written out in the setpriv arguments of run(); change both together.
constexpr uid_t kNobody = 65534;

std::string sizeOption(std::size_t bytes) {
    return "size=" + std::to_string(bytes);
}
}  // namespace

SmallFileSystem::SmallFileSystem(const std::string& folder, std::size_t bytes) : folder_(folder) {
    const std::string size = sizeOption(bytes);
    // The order matters: a new namespace, then private mounts so nothing spreads back to the
    // parent, then the tmpfs. The first failure skips the rest, so errno belongs to it.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0)
        error_ = std::strerror(errno);
    else
        mounted_ = true;
}

SmallFileSystem::~SmallFileSystem() {
    // A lazy unmount works even while files on it are still open.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

bool SmallFileSystem::grow(std::size_t bytes) {
    const std::string size = sizeOption(bytes);
    if (mounted_ && ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT, size.c_str()) == 0) return true;
    error_ = mounted_ ? std::strerror(errno) : "not mounted";
    return false;
}

UnprivilegedTool::UnprivilegedTool(const TempGame& work, const std::string& tool)
    : tool_(std::string(VELMORA_BINARY_DIR) + "/tools/" + tool), root_(::geteuid() == 0) {
    if (!root_) return;
    // mkdtemp's folder is its owner's alone.
    if (::chmod(work.root().c_str(), 0755) != 0)
        throw std::runtime_error("cannot open " + work.root() + " to others: " + std::strerror(errno));
    // Only the file name is kept: "archive/velmora-archive" becomes "velmora-archive" in the work
    // folder.
    const std::string copy = work.path(fs::path(tool).filename().string());
    fs::copy_file(tool_, copy);
    fs::permissions(copy, fs::perms(0755));
    tool_ = copy;
}

void UnprivilegedTool::own(const std::string& hostPath) const {
    // lchown changes a symbolic link itself, not what it points to.
    if (root_ && ::lchown(hostPath.c_str(), kNobody, kNobody) != 0)
        throw std::runtime_error("cannot give " + hostPath + " away: " + std::strerror(errno));
}

ReplayToolRun UnprivilegedTool::run(const std::string& args) const {
    if (!root_) return runReplayToolAt(tool_, args);
    // Only the tool's path is quoted here; the caller quotes what its arguments need.
    return runReplayToolAt("/usr/bin/setpriv",
                           "--reuid=65534 --regid=65534 --clear-groups " + quoted(tool_) + " " + args);
}

std::map<std::string, std::string> filesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& f : fs::recursive_directory_iterator(folder))
        if (!f.is_directory())
            files[f.path().lexically_relative(folder).generic_string()] = readHostFile(f.path().string());
    return files;
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code an unreadable folder gives an empty range instead of a throw. Directory
    // order is unspecified, hence the sort.
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
