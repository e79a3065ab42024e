#include "scratch_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "ending_signals.h"
#include "frame/save_data.h"
#include "kit/kit.h"

namespace fs = std::filesystem;

namespace {

// The handler's own stack: a crash may come from a stack that has run out. Large enough for the removal's
// few levels of folder listings.
alignas(16) char handlerStack[256 * 1024];

// The scratch folder of the run, for the signal handler: set and cleared with the signals blocked.
char scratchPath[4096];
volatile std::sig_atomic_t scratchMade = 0;

// Empties the folder open on `fd` with only the calls a signal handler may make: its entries read raw, links
// removed and never followed, folders emptied (a few levels down: the scratch folder holds SAVEDATA and what
// the game made in it) before they go. Entries removed while reading may be passed over, so it reads again
// until nothing is left or nothing more goes.
void emptyFolder(int fd, int depth) {
    alignas(8) char entries[4096];
    for (int pass = 0; pass < 64; ++pass) {
        if (lseek(fd, 0, SEEK_SET) < 0) return;
        bool left = false, removed = false;
        ssize_t n;
        while ((n = getdents64(fd, entries, sizeof entries)) > 0) {
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const struct dirent64*>(entries + at);
                at += e->d_reclen;
                const char* name = e->d_name;
                if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
                left = true;
                if (unlinkat(fd, name, 0) == 0) {
                    removed = true;
                    continue;
                }
                if (depth >= 8) continue;
                const int sub = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (sub >= 0) {
                    emptyFolder(sub, depth + 1);
                    close(sub);
                }
                if (unlinkat(fd, name, AT_REMOVEDIR) == 0) removed = true;
            }
        }
        if (!left || !removed) return;
    }
}

// Removes the scratch folder of the run, if any. It takes no memory, so it works as well in a signal's
// handler as when memory has run out.
void removeScratch() {
    if (!scratchMade) return;
    const int fd = open(scratchPath, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        emptyFolder(fd, 0);
        close(fd);
    }
    rmdir(scratchPath);
    scratchMade = 0;
}

extern "C" void removeScratchAndEnd(int sig) {
    const int savedErrno = errno;
    removeScratch();
    errno = savedErrno;
    // The signal's own action is put back only now: put back on entry, a second signal (timeout sends one to
    // the tool and one to its process group) would end the tool at once, half-way through the removal,
    // whatever the handler's mask. The signal stays blocked until the handler returns; then it ends the tool
    // as it would have without the handler (its exit status, its core file).
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(sig, &byDefault, nullptr);
    raise(sig);
}

// What each crash signal did before the tool took it (the default, or a sanitizer's report).
struct sigaction crashActions[std::size(kCrashSignals)];

extern "C" void removeScratchAndCrash(int sig, siginfo_t* info, void*) {
    const int savedErrno = errno;
    removeScratch();
    errno = savedErrno;
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        if (kCrashSignals[i] == sig) sigaction(sig, &crashActions[i], nullptr);
    // A fault comes again from the same instruction once the handler returns, now to the signal's own action
    // with its true address; a signal that was sent (abort, kill) is sent again.
    if (info == nullptr || info->si_code <= 0) raise(sig);
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// What the game reads of a save file by its name in SAVEDATA (the game's file layer finds its files whatever
// their case): the bytes of its layout, none of a file it does not keep or reads only after a player's own
// play (the replay being recorded).
std::size_t bytesTheGameReads(const fs::path& name) {
    const std::string wanted = lower(name.string());
    for (const savefile::Layout& l : savefile::kLayouts)
        if (lower(std::strchr(l.path, '\\') + 1) == wanted) return l.bytes;
    return 0;
}

// The first `bytes` bytes of a file the game can read (all of it when shorter); false when it cannot be read.
// Opened once, as the game opens a save file: a regular file only, never waited on.
bool readHead(const fs::path& path, std::size_t bytes, std::string& out) {
    std::FILE* f = OpenHostFile(path.string(), "rb");
    if (!f) return false;
    out.assign(bytes, '\0');
    out.resize(std::fread(out.data(), 1, bytes, f));
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// A file the game can read is copied, as far as the game reads it: a save file may be large (a sparse file,
// a damaged one) where the game reads a few entries. Anything else (a file it may not read, a link to
// nothing, a folder, a named pipe, a socket) is linked, so the game meets it there as it meets it in the
// folder itself: it reads as the game reads it (what is not a file, not at all), and opening it to write
// needs the reading that is refused.
bool addSaveEntry(const fs::path& from, const fs::path& to, std::error_code& ec) {
    std::string head;
    if (readHead(from, bytesTheGameReads(from.filename()), head)) {
        std::FILE* out = std::fopen(to.c_str(), "wb");
        bool written = out && std::fwrite(head.data(), 1, head.size(), out) == head.size();
        if (out && std::fclose(out) != 0) written = false;
        if (!written) ec = std::error_code(errno, std::generic_category());
        return written;
    }
    fs::create_symlink(fs::absolute(from), to, ec);
    return !ec;
}

// The replay the tool opened and checked, copied from that same open file: it is the file that was checked.
bool copyReplay(std::FILE* from, const fs::path& to, std::error_code& ec) {
    std::FILE* out = from ? std::fopen(to.c_str(), "wbx") : nullptr;
    bool ok = out && std::fseek(from, 0, SEEK_SET) == 0;
    char chunk[65536];
    for (std::size_t n; ok && (n = std::fread(chunk, 1, sizeof chunk, from)) > 0;)
        ok = std::fwrite(chunk, 1, n, out) == n;
    ok = ok && !std::ferror(from);
    if (out && std::fclose(out) != 0) ok = false;
    if (!ok) ec = std::error_code(errno ? errno : EIO, std::generic_category());
    return ok;
}

}  // namespace

void ScratchFolder::removeOnSignals() {
    stack_t stack{};
    stack.ss_sp = handlerStack;
    stack.ss_size = sizeof handlerStack;
    const bool ownStack = sigaltstack(&stack, nullptr) == 0;
    struct sigaction action {};
    action.sa_handler = removeScratchAndEnd;
    action.sa_mask = endingSignals();  // a second Ctrl+C waits for the first one's removal
    action.sa_flags = ownStack ? SA_ONSTACK : 0;
    for (int s : kEndingSignals) {
        // A signal ignored by whoever started the tool (nohup) stays ignored.
        struct sigaction was {};
        if (sigaction(s, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
        sigaction(s, &action, nullptr);
    }
    struct sigaction crash {};
    crash.sa_sigaction = removeScratchAndCrash;
    crash.sa_mask = endingSignals();
    crash.sa_flags = SA_SIGINFO | (ownStack ? SA_ONSTACK : 0);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        sigaction(kCrashSignals[i], &crash, &crashActions[i]);
}

ScratchFolder::ScratchFolder(const fs::path& folder, const fs::path& replay, std::FILE* replayFile) {
    std::error_code ec;
    // TMPDIR naming a file or nothing is passed over for the system's temporary folder: the scratch folder is
    // never made in the current folder, and a failure names the folder it was to be made in.
    fs::path temp = fs::temp_directory_path(ec);
    if (ec || temp.empty()) temp = P_tmpdir;
    std::string pattern = (temp / "replayrun-XXXXXX").string();
    {
        const EndingSignalsHeld held;
        if (!::mkdtemp(pattern.data())) {
            error_ = "cannot make a scratch folder to play in, in " + temp.string() + " (" +
                     std::strerror(errno) + ")";
            return;
        }
        made_.root = pattern;
        if (pattern.size() < sizeof scratchPath) {
            std::memcpy(scratchPath, pattern.c_str(), pattern.size() + 1);
            scratchMade = 1;
        }
    }
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        const fs::path to = made_.root / e.path().filename();
        std::error_code entry;
        if (lower(e.path().filename().string()) == "savedata" && e.is_directory(entry)) {
            if (!addSaveFolder(e.path(), to)) return;
            continue;
        }
        fs::create_symlink(fs::absolute(e.path()), to, entry);
        if (entry) {
            fail(e.path(), entry);
            return;
        }
    }
    if (ec) {
        fail(folder, ec);
        return;
    }
    if (!copyReplay(replayFile, made_.root / kReplayName, ec)) {
        fail(replay, ec);
        return;
    }
    ready_ = true;
}

ScratchFolder::Made::~Made() {
    if (root.empty()) return;
    const EndingSignalsHeld held;
    if (scratchMade) {
        removeScratch();
    } else {
        std::error_code ec;
        fs::remove_all(root, ec);  // a path too long to keep for the handler; links are never followed
    }
}

void ScratchFolder::fail(const fs::path& what, const std::error_code& ec) {
    error_ = what.string() + ": cannot be brought into the scratch folder to play in (" + ec.message() + ")";
}

// A SAVEDATA that cannot be listed gives the save files the game opens by their names, as the game finds
// them there.
bool ScratchFolder::addSaveFolder(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::create_directory(to, ec)) {
        fail(from, ec);
        return false;
    }
    std::vector<fs::path> names;
    for (const fs::directory_entry& e : fs::directory_iterator(from, ec))
        names.push_back(e.path().filename());
    if (ec) {
        names.clear();
        std::vector<const char*> files;
        for (const savefile::Layout& l : savefile::kLayouts) files.push_back(l.path);
        files.push_back(savefile::kReplay);
        for (const char* file : files) {
            const std::string name = std::strchr(file, '\\') + 1;
            std::error_code there;
            if (fs::symlink_status(from / name, there).type() != fs::file_type::not_found)
                names.emplace_back(name);
        }
    }
    for (const fs::path& name : names) {
        if (!addSaveEntry(from / name, to / name, ec)) {
            fail(from / name, ec);
            return false;
        }
    }
    return true;
}
