#include "trace_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <utility>

#include "ending_signals.h"

namespace fs = std::filesystem;

namespace {

// The new file, for the signal handler: set and cleared with the ending signals blocked.
char newTracePath[PATH_MAX];
volatile std::sig_atomic_t newTraceMade = 0;

// A signal the handler took while the new file is there, and what the tool did on it before: the scratch
// folder's removal, or the signal's own action.
struct Taken {
    int signal;
    bool crash;
    bool taken;
    struct sigaction before;
};
Taken taken[std::size(kEndingSignals) + std::size(kCrashSignals)];

extern "C" void removeNewTrace(int sig, siginfo_t* info, void*) {
    const int savedErrno = errno;
    if (newTraceMade) unlink(newTracePath);
    newTraceMade = 0;
    bool crash = false;
    for (const Taken& t : taken) {
        if (!t.taken || t.signal != sig) continue;
        sigaction(sig, &t.before, nullptr);
        crash = t.crash;
    }
    errno = savedErrno;
    // The signal goes on to what the tool did before, once this returns (the scratch folder's removal, which
    // then ends the tool as the signal would): one that was sent is sent again, where a fault comes again
    // from the same instruction.
    if (!crash || info == nullptr || info->si_code <= 0) raise(sig);
}

void takeSignals() {
    struct sigaction action {};
    action.sa_sigaction = removeNewTrace;
    action.sa_mask = endingSignals();  // a second Ctrl+C waits for the first one's removal
    // On the handler's own stack where the tool has one: a crash may come from a stack that has run out.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    std::size_t i = 0;
    for (int s : kEndingSignals) taken[i++] = {s, false, false, {}};
    for (int s : kCrashSignals) taken[i++] = {s, true, false, {}};
    for (Taken& t : taken) {
        // A signal ignored by whoever started the tool (nohup) stays ignored.
        struct sigaction was {};
        if (sigaction(t.signal, nullptr, &was) != 0 || (!t.crash && was.sa_handler == SIG_IGN)) continue;
        t.taken = sigaction(t.signal, &action, &t.before) == 0;
    }
}

void giveSignalsBack() {
    for (Taken& t : taken) {
        if (t.taken) sigaction(t.signal, &t.before, nullptr);
        t.taken = false;
    }
}

// The mode fopen gives a file it makes: 0666 less the umask (the tool runs on one thread).
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// FILE with the links it names followed: the trace takes the place of the file a link leads to, which fopen
// would write into, and the link stays.
fs::path followed(fs::path path) {
    std::error_code ec;
    for (int i = 0; i < 40 && fs::is_symlink(fs::symlink_status(path, ec)); ++i) {
        const fs::path to = fs::read_symlink(path, ec);
        if (ec) break;
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return path;
}

}  // namespace

TraceFile::TraceFile(const std::string& path) : target_(followed(path)) {
    struct stat st {};
    const bool there = ::stat(target_.c_str(), &st) == 0;
    if (!there && errno != ENOENT) return;
    if ((there && S_ISDIR(st.st_mode)) || target_.filename().empty()) {
        errno = EISDIR;
        return;
    }
    if (there && !S_ISREG(st.st_mode)) {
        file_ = std::fopen(target_.c_str(), "w");
        return;
    }
    // A trace the user may not write is not replaced either.
    if (there && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) return;
    constexpr const char* kSuffix = ".new-XXXXXX";
    std::string name = target_.filename().string();
    name.resize(std::min(name.size(), std::size_t{NAME_MAX} - std::strlen(kSuffix)));
    std::string made = (target_.parent_path() / (name + kSuffix)).string();
    const mode_t mode = there ? st.st_mode & 0777 : newFileMode();
    const EndingSignalsHeld held;
    const int fd = ::mkostemp(made.data(), O_CLOEXEC);
    if (fd < 0) return;
    newPath_ = made;
    if (made.size() < sizeof newTracePath) {
        std::memcpy(newTracePath, made.c_str(), made.size() + 1);
        newTraceMade = 1;
        takeSignals();
    }
    if (::fchmod(fd, mode) != 0 || (file_ = ::fdopen(fd, "w")) == nullptr) {
        const int error = errno;
        ::close(fd);
        discard();
        errno = error;
    }
}

TraceFile::~TraceFile() {
    discard();
}

bool TraceFile::commit() {
    std::FILE* f = std::exchange(file_, nullptr);
    bool ok = f && std::fflush(f) == 0 && (newPath_.empty() || ::fsync(::fileno(f)) == 0);
    int error = errno;
    if (f && std::fclose(f) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && !newPath_.empty()) {
        const EndingSignalsHeld held;
        if (::rename(newPath_.c_str(), target_.c_str()) == 0) {
            newTraceMade = 0;
            newPath_.clear();
            giveSignalsBack();
        } else {
            ok = false;
            error = errno;
        }
    }
    if (!ok) discard();
    errno = error;
    return ok;
}

void TraceFile::discard() {
    const int error = errno;
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!newPath_.empty()) {
        const EndingSignalsHeld held;
        ::unlink(newPath_.c_str());
        newTraceMade = 0;
        newPath_.clear();
        giveSignalsBack();
    }
    errno = error;
}
