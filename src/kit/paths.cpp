// Game paths and plain files. The game writes paths the Windows way ("SAVEDATA\Spells.svd",
// "GAMEDATA//shader//Ripple.pso", "GameData/movie/1-8.mv1"); here every component is matched against the
// folder on disk without regard to letter case, relative to the game folder.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "kit/kit.h"

namespace {

std::string& gameFolderRef() {
    static std::string folder;  // "" = the working folder
    return folder;
}

bool isSep(char c) {
    return c == '/' || c == '\\';
}

bool asciiCaseEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool existsPath(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

std::string joinPath(const std::string& base, std::string_view comp) {
    if (base.empty()) return std::string(comp);
    if (base.back() == '/') return base + std::string(comp);
    return base + "/" + std::string(comp);
}

std::string foldAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The entry of folder whose name equals comp ignoring ASCII case; the smallest name when several do, so the
// choice does not depend on the order of the folder listing.
bool findCaseless(const std::string& folder, std::string_view comp, std::string& found) {
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return false;
    bool any = false;
    while (dirent* e = ::readdir(d)) {
        std::string_view name(e->d_name);
        if (asciiCaseEqual(name, comp) && (!any || name < found)) {
            found.assign(name);
            any = true;
        }
    }
    ::closedir(d);
    return any;
}

// Folder listings, each read once and kept while the folder stays as it was read. Every asset load resolves
// its path component by component, and the archive probing tries a folder name per component, so without
// them the asset manifest read the same few folders thousands of times at start.
//
// A listing is used only while a stat of its folder shows the same folder (device and inode) with the same
// modification and change times: creating, removing or renaming an entry changes both, whoever does it (the
// game's saves, replays and screenshots, or another program). A folder changed so recently that a further
// change could still carry the same time stamp is not listed: it is looked up as before until its stamps
// are older than the file system's time granularity.
struct Listing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
    std::unordered_set<std::string> names;
    // Names a stat may still refuse though the folder lists them (links, entries of unknown type).
    std::unordered_set<std::string> unsure;
    // Folded name to the smallest name that folds to it.
    std::unordered_map<std::string, std::string> caseless;
};

constexpr std::size_t kMaxListings = 512;

struct Listings {
    std::mutex lock;
    std::unordered_map<std::string, Listing> byFolder;
    std::uint64_t folderReads = 0;
};
Listings& listings() {
    static Listings* l = new Listings;  // never destroyed: files may still be opened during exit
    return *l;
}

bool sameStamp(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool sameFolder(const Listing& l, const struct stat& st) {
    return l.device == st.st_dev && l.inode == st.st_ino && sameStamp(l.modified, st.st_mtim) &&
           sameStamp(l.changed, st.st_ctim);
}

std::int64_t nanoseconds(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

timespec realNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// The file system's granularity of time stamps, as far as the stamps show it: those without nanoseconds come
// from a file system that keeps seconds (or two), others from one that keeps at least hundredths.
std::int64_t stampGranularity(bool wholeSeconds) {
    return wholeSeconds ? 3000000000 : 50000000;
}

// True when a change to the folder from now on could leave both its time stamps as they are: both are within
// the file system's granularity of now.
bool changedTooRecently(const struct stat& st, const timespec& now) {
    const std::int64_t margin = stampGranularity(st.st_mtim.tv_nsec == 0 && st.st_ctim.tv_nsec == 0);
    const std::int64_t older = std::min(nanoseconds(st.st_mtim), nanoseconds(st.st_ctim));
    return older > nanoseconds(now) - margin;
}

// Reads the entries of host, whose stat is st. False when it cannot be read whole while it stays as it was.
bool listFolder(Listings& all, const char* host, const struct stat& st, Listing& l) {
    if (::faccessat(AT_FDCWD, host, X_OK, AT_EACCESS) != 0) return false;
    DIR* d = ::opendir(host);
    if (!d) return false;
    ++all.folderReads;
    l.device = st.st_dev;
    l.inode = st.st_ino;
    l.modified = st.st_mtim;
    l.changed = st.st_ctim;
    while (dirent* e = ::readdir(d)) {
        std::string name(e->d_name);
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) l.unsure.insert(name);
        auto [slot, added] = l.caseless.try_emplace(foldAscii(name), name);
        if (!added && name < slot->second) slot->second = name;
        l.names.insert(std::move(name));
    }
    ::closedir(d);
    // A change while it was read leaves a listing that may hold part of it.
    struct stat after;
    return ::stat(host, &after) == 0 && sameFolder(l, after);
}

// The folders checked in the current GamePathLookups of this thread, and the listings of those among them
// that changed too recently to be kept: they serve the scope alone, which sees the folders as they were when
// it checked them.
struct CheckedFolders {
    int depth = 0;
    std::vector<std::string> folders;
    std::unordered_map<std::string, Listing> recent;
};
thread_local CheckedFolders checked;

// The listing of folder as it is now, or null when the folder cannot be listed, changed too recently (outside
// a GamePathLookups), or cannot be searched (a stat of its entries would fail, so the listing would answer
// otherwise).
const Listing* readListing(Listings& all, const std::string& folder) {
    const char* host = folder.empty() ? "." : folder.c_str();
    const timespec now = realNow();
    struct stat st;
    if (::stat(host, &st) != 0 || !S_ISDIR(st.st_mode)) {
        all.byFolder.erase(folder);
        return nullptr;
    }
    auto it = all.byFolder.find(folder);
    if (it != all.byFolder.end()) {
        if (sameFolder(it->second, st)) return &it->second;
        all.byFolder.erase(it);
    }
    const bool recent = changedTooRecently(st, now);
    if (recent && checked.depth == 0) return nullptr;
    Listing l;
    if (!listFolder(all, host, st, l)) return nullptr;
    if (recent) return &(checked.recent[folder] = std::move(l));
    if (all.byFolder.size() >= kMaxListings) all.byFolder.clear();
    return &all.byFolder.emplace(folder, std::move(l)).first->second;
}

bool checkedInScope(const std::string& folder) {
    return checked.depth > 0 &&
           std::find(checked.folders.begin(), checked.folders.end(), folder) != checked.folders.end();
}

// The listing of folder, checked once per GamePathLookups.
const Listing* listingOf(Listings& all, const std::string& folder) {
    if (checkedInScope(folder)) {
        if (auto it = checked.recent.find(folder); it != checked.recent.end()) return &it->second;
        auto it = all.byFolder.find(folder);
        if (it != all.byFolder.end()) return &it->second;
    }
    const Listing* l = readListing(all, folder);
    if (l && checked.depth > 0) checked.folders.push_back(folder);
    return l;
}

// The name under which comp is found in folder: comp itself when a stat finds it, else the smallest entry
// equal to it ignoring ASCII case; false when there is none.
bool findComponent(const std::string& folder, std::string_view comp, std::string& found) {
    Listings& all = listings();
    {
        std::lock_guard<std::mutex> g(all.lock);
        if (const Listing* l = listingOf(all, folder)) {
            const std::string name(comp);
            if (l->names.count(name) && (!l->unsure.count(name) || existsPath(joinPath(folder, comp)))) {
                found = name;
                return true;
            }
            auto it = l->caseless.find(foldAscii(comp));
            if (it == l->caseless.end()) return false;
            found = it->second;
            return true;
        }
    }
    if (existsPath(joinPath(folder, comp))) {
        found.assign(comp);
        return true;
    }
    return findCaseless(folder, comp, found);
}

std::string parentOf(const std::string& p) {
    if (p.empty()) return "..";
    std::size_t slash = p.find_last_of('/');
    std::string last = slash == std::string::npos ? p : p.substr(slash + 1);
    if (last == "..") return p + "/..";
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

}  // namespace

void SetGameFolder(const std::string& folder) {
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    if (f == ".") f.clear();
    gameFolderRef() = f;
}

std::string GameFolder() {
    return gameFolderRef();
}

GamePathLookups::GamePathLookups() {
    ++checked.depth;
}

GamePathLookups::~GamePathLookups() {
    if (--checked.depth == 0) {
        checked.folders.clear();
        checked.recent.clear();
    }
}

std::string ResolveGamePath(std::string_view path) {
    bool missing = false;
    return ResolveGamePath(path, missing);
}

std::string ResolveGamePath(std::string_view path, bool& missing) {
    std::string out;
    std::size_t i = 0;
    if (!path.empty() && isSep(path[0])) {
        out = "/";
        while (i < path.size() && isSep(path[i])) ++i;
    } else {
        out = gameFolderRef();
    }
    bool matching = true;  // once a component is missing, the rest are taken as written
    missing = false;       // surely: a ".." after a missing component may lead back to what exists
    while (i < path.size()) {
        std::size_t j = i;
        while (j < path.size() && !isSep(path[j])) ++j;
        std::string_view comp = path.substr(i, j - i);
        i = j;
        while (i < path.size() && isSep(path[i])) ++i;
        if (comp.empty() || comp == ".") continue;
        if (comp == "..") {
            out = parentOf(out);
            missing = false;
            continue;
        }
        if (matching) {
            std::string found;
            if (findComponent(out, comp, found)) {
                out = joinPath(out, found);
                continue;
            }
            matching = false;
            missing = true;
        }
        out = joinPath(out, comp);
    }
    if (out.empty()) out = ".";
    return out;
}

std::string GamePathAsFound(std::string_view path) {
    std::string found = ResolveGamePath(path);
    if (!gameFolderRef().empty()) TakeFolderOff(found, gameFolderRef());
    return found;
}

bool TakeFolderOff(std::string& path, std::string_view folder) {
    const std::size_t below = folder == "/" ? 1 : folder.size() + 1;  // where the part below begins
    if (path.size() < below || path.compare(0, folder.size(), folder) != 0 || path[below - 1] != '/')
        return false;
    path.erase(0, below);
    return true;
}

std::uint64_t CountFolderListingReads() {
    Listings& all = listings();
    std::lock_guard<std::mutex> g(all.lock);
    return all.folderReads;
}

namespace {

// How an open treats a name with nothing behind it.
enum class Create { Never, IfMissing, Exclusive };

// Opens a regular file (or a link to one) without ever waiting: a named pipe would hold a plain open until
// someone opens its other end, so the open does not block, and anything that is not a regular file (a pipe,
// a socket, a device, a folder) is let go at once, unread and unwritten. A file is made only where nothing
// is, and exclusively, which never follows a link: a dangling link in a save file's place would otherwise
// make its target, wherever it points. -1 with errno set when nothing was opened.
int openRegular(const char* p, int access, Create create, bool truncate) {
    const int flags = access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = -1;
    if (create == Create::Exclusive) {
        fd = ::open(p, flags | O_CREAT | O_EXCL, 0666);
    } else {
        // Twice at most: a file made by someone else between the two opens is opened on the second round; a
        // dangling link fails both and is refused.
        for (int round = 0; round < 2 && fd < 0; ++round) {
            fd = ::open(p, flags);
            if (fd >= 0 || errno != ENOENT || create == Create::Never) break;
            fd = ::open(p, flags | O_CREAT | O_EXCL, 0666);
            if (fd >= 0 || errno != EEXIST) break;
        }
    }
    if (fd < 0) return -1;
    struct stat st;
    const int status = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || status < 0 ||
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0 || (truncate && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// fopen's modes ("r", "wb", "r+b", "wbx", "a", ...) on openRegular.
std::FILE* openRegularStream(const std::string& p, const char* mode) {
    int access = 0;
    Create create = Create::Never;
    bool truncate = false;
    switch (mode[0]) {
        case 'r':
            break;
        case 'w':
            create = Create::IfMissing;
            truncate = true;
            break;
        case 'a':
            create = Create::IfMissing;
            access = O_APPEND;
            break;
        default:
            errno = EINVAL;
            return nullptr;
    }
    bool update = false;
    for (const char* m = mode + 1; *m; ++m) {
        if (*m == '+') update = true;
        if (*m == 'x' && mode[0] != 'r') create = Create::Exclusive;
    }
    access |= update ? O_RDWR : (mode[0] == 'r' ? O_RDONLY : O_WRONLY);
    const int fd = openRegular(p.c_str(), access, create, truncate);
    if (fd < 0) return nullptr;
    const char* streamMode = update ? (mode[0] == 'r'   ? "r+b"
                                       : mode[0] == 'w' ? "w+b"
                                                        : "a+b")
                                    : (mode[0] == 'r'   ? "rb"
                                       : mode[0] == 'w' ? "wb"
                                                        : "ab");
    std::FILE* f = ::fdopen(fd, streamMode);
    if (!f) ::close(fd);
    return f;
}

}  // namespace

std::FILE* OpenGameFile(const char* path, const char* mode) {
    return OpenSaveFile(path, mode);
}

std::FILE* OpenSaveFile(const char* path, const char* mode) {
    if (!path || !mode) return nullptr;
    bool missing = false;
    std::string p = ResolveGamePath(path, missing);
    if (missing && mode[0] == 'r') {
        errno = ENOENT;
        return nullptr;  // nothing there to read
    }
    return openRegularStream(p, mode);
}

std::FILE* OpenHostFile(const std::string& hostPath, const char* mode) {
    if (!mode) return nullptr;
    return openRegularStream(hostPath, mode);
}

namespace {
// True when a time stamp lies outside the file system's granularity of now, before it or after it: a time
// set to the moment of a change made from now on differs from it.
bool settledStamp(const timespec& t, const timespec& now) {
    const std::int64_t apart = nanoseconds(t) - nanoseconds(now);
    return (apart < 0 ? -apart : apart) >= stampGranularity(t.tv_nsec == 0);
}

// A regular file's stamp from its stat, taken after `now`. A write from now on sets both its times to its own
// time, and a program that puts the modification time back still leaves the change time at its own; so the
// stamp tells every change once both times are settled.
bool stampOf(int statResult, const struct stat& st, const timespec& now, std::string file,
             AssetFileStamp& out) {
    if (statResult != 0 || !S_ISREG(st.st_mode)) return false;
    out = AssetFileStamp{};
    out.file = std::move(file);
    out.device = static_cast<std::uint64_t>(st.st_dev);
    out.inode = static_cast<std::uint64_t>(st.st_ino);
    out.size = static_cast<std::uint64_t>(st.st_size);
    out.modified = nanoseconds(st.st_mtim);
    out.changed = nanoseconds(st.st_ctim);
    out.settled = settledStamp(st.st_mtim, now) && settledStamp(st.st_ctim, now);
    return true;
}
}  // namespace

bool StampPlainFile(const char* path, AssetFileStamp& out) {
    if (!path || !*path) return false;
    bool missing = false;
    std::string host = ResolveGamePath(path, missing);
    if (missing) return false;
    const timespec now = realNow();
    struct stat st;
    const int result = ::stat(host.c_str(), &st);
    return stampOf(result, st, now, std::move(host), out);
}

bool StampOpenHostFile(int fd, const std::string& hostPath, AssetFileStamp& out) {
    const timespec now = realNow();
    struct stat st;
    const int result = ::fstat(fd, &st);
    return stampOf(result, st, now, hostPath, out);
}

bool PlainFileExists(const char* path) {
    if (!path) return false;
    struct stat st;
    return ::stat(ResolveGamePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::int64_t PlainFileSize(const char* path) {
    AssetFileStamp stamp;
    return StampPlainFile(path, stamp) ? static_cast<std::int64_t>(stamp.size) : -1;
}

namespace {
// A whole file as it was when opened: its size then bounds the read, so a file that grows while it is read
// (another program writing into it) is never read without end. A file larger than maxBytes then is not read.
template <class Buf>
bool readAll(const char* path, Buf& out, std::uint64_t maxBytes = UINT64_MAX) {
    out.clear();
    std::FILE* f = OpenGameFile(path, "rb");
    if (!f) return false;
    struct stat st;
    bool ok = ::fstat(::fileno(f), &st) == 0 && static_cast<std::uint64_t>(st.st_size) <= maxBytes;
    std::uint64_t left = ok ? static_cast<std::uint64_t>(st.st_size) : 0;
    char buf[65536];
    while (ok && left > 0) {
        const std::size_t want = left < sizeof buf ? static_cast<std::size_t>(left) : sizeof buf;
        const std::size_t n = std::fread(buf, 1, want, f);
        out.insert(out.end(), buf, buf + n);
        left -= n;
        if (n < want) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    return ok;
}
}  // namespace

bool ReadWholePlainFile(const char* path, std::vector<std::uint8_t>& out) {
    return readAll(path, out);
}
bool ReadWholePlainFile(const char* path, std::string& out) {
    return readAll(path, out);
}
bool ReadWholePlainFile(const char* path, std::string& out, std::uint64_t maxBytes) {
    return readAll(path, out, maxBytes);
}

PlainFileRead ReadPlainFileHead(const char* path, std::size_t maxBytes, std::string& out) {
    out.clear();
    if (!path) return PlainFileRead::Missing;
    std::FILE* f = OpenGameFile(path, "rb");
    if (!f) {
        // Something at the name that could not be opened (a folder, a pipe, a link to nothing, a file that
        // may not be read) is not a missing file.
        struct stat st;
        return ::lstat(ResolveGamePath(path).c_str(), &st) == 0 ? PlainFileRead::Unreadable
                                                                : PlainFileRead::Missing;
    }
    // Unbuffered, so that no more than maxBytes are read from the file (a stream's buffer would take 4 KiB).
    std::setvbuf(f, nullptr, _IONBF, 0);
    out.resize(maxBytes);
    out.resize(std::fread(out.data(), 1, maxBytes, f));
    const bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) out.clear();
    return ok ? PlainFileRead::Read : PlainFileRead::Unreadable;
}

namespace {
// Writes to a temporary file beside the target and renames it over the target, so a failed write never
// leaves a half-written file in place of the old one.
bool writeReplacing(const std::string& target, const void* bytes, std::size_t size, bool failIfExists) {
    if (failIfExists && existsPath(target)) return false;
    // The temporary name is made anew, exclusively: whatever a previous run or someone else left there (a
    // file, a link that would lead the write elsewhere, a named pipe that would hold the open) is removed
    // first, and a name that cannot be freed stops the write.
    std::string tmp = target + ".tmp~";
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = static_cast<const char*>(bytes);
    std::size_t left = size;
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) ok = false;
    if (ok && failIfExists) {
        // link() refuses an existing name, so a file that appeared meanwhile is not replaced.
        ok = ::link(tmp.c_str(), target.c_str()) == 0;
        ::unlink(tmp.c_str());
        return ok;
    }
    if (ok) ok = ::rename(tmp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}
}  // namespace

bool WriteWholePlainFile(const char* path, const void* bytes, std::size_t size) {
    if (!path || (!bytes && size)) return false;
    return writeReplacing(ResolveGamePath(path), bytes, size, false);
}

int CopyPlainFile(const char* from, const char* to, int failIfExists) {
    if (!from || !to) return 0;
    std::vector<std::uint8_t> data;
    // A copy is of a plain file: a named pipe or a device in its place is not waited on.
    if (!readAll(from, data)) return 0;
    return writeReplacing(ResolveGamePath(to), data.data(), data.size(), failIfExists != 0) ? 1 : 0;
}

int DeletePlainFile(const char* path) {
    if (!path) return -1;
    return std::remove(ResolveGamePath(path).c_str()) == 0 ? 0 : -1;
}

int RenamePlainFile(const char* from, const char* to) {
    if (!from || !to) return -1;
    return std::rename(ResolveGamePath(from).c_str(), ResolveGamePath(to).c_str()) == 0 ? 0 : -1;
}

int MakeGameFolder(const char* path) {
    if (!path) return -1;
    std::string p = ResolveGamePath(path);
    struct stat st;
    if (::stat(p.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : -1;
    return ::mkdir(p.c_str(), 0755) == 0 ? 0 : -1;
}

namespace {

constexpr int kMaxListedFolderDepth = 64;

// The files below the folder open as fd (which it closes), their paths starting with prefix. Each folder is
// opened from the one above it, never through a link, so a folder exchanged for a link meanwhile leads
// nowhere; each file's size is told from its folder too.
void listFolderFiles(int fd, const std::string& prefix, int depth, bool (*wanted)(std::string_view),
                     std::vector<PlainFolderFile>& out) {
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return;
    }
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name(e->d_name);
        if (name == "." || name == "..") continue;
        unsigned char type = e->d_type;
        struct stat st;
        if (type == DT_UNKNOWN) {
            if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            type = S_ISDIR(st.st_mode)   ? DT_DIR
                   : S_ISLNK(st.st_mode) ? DT_LNK
                   : S_ISREG(st.st_mode) ? DT_REG
                                         : DT_UNKNOWN;
        }
        if (type == DT_DIR) {
            if (depth >= kMaxListedFolderDepth) continue;
            const int sub =
                ::openat(::dirfd(d), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (sub >= 0) listFolderFiles(sub, prefix + std::string(name) + "/", depth + 1, wanted, out);
            continue;
        }
        // A regular file, or through a link to one, as an open would go.
        if ((type != DT_REG && type != DT_LNK) || !wanted(name)) continue;
        if (::fstatat(::dirfd(d), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
            out.push_back({prefix + std::string(name), static_cast<std::uint64_t>(st.st_size)});
    }
    ::closedir(d);
}

}  // namespace

std::vector<PlainFolderFile> ListPlainFolderFiles(const char* path, bool (*wanted)(std::string_view name)) {
    std::vector<PlainFolderFile> out;
    if (!path || !wanted) return out;
    // The folder itself may be a link, as the game reads through one.
    const int fd = ::open(ResolveGamePath(path).c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) listFolderFiles(fd, "", 0, wanted, out);
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Plain-file streams
// ---------------------------------------------------------------------------------------------------------
namespace {

struct PlainFiles {
    std::map<KitStream, std::FILE*> open;
    KitStream next = 1;
};
PlainFiles& plainFiles() {
    static PlainFiles p;
    return p;
}
std::FILE* plainFile(KitStream s) {
    auto& o = plainFiles().open;
    auto it = o.find(s);
    return it == o.end() ? nullptr : it->second;
}

}  // namespace

KitStream OpenPlainFile(const char* path, int, int, int) {
    std::FILE* f = OpenGameFile(path, "rb");
    if (!f) return 0;
    PlainFiles& p = plainFiles();
    KitStream s = p.next++;
    p.open[s] = f;
    return s;
}

int ClosePlainFile(KitStream file) {
    auto& o = plainFiles().open;
    auto it = o.find(file);
    if (it == o.end()) return -1;
    std::fclose(it->second);
    o.erase(it);
    return 0;
}

std::int64_t TellPlainFile(KitStream file) {
    std::FILE* f = plainFile(file);
    return f ? static_cast<std::int64_t>(::ftello(f)) : -1;
}

int SeekPlainFile(KitStream file, std::int64_t offset, int origin) {
    std::FILE* f = plainFile(file);
    if (!f || origin < 0 || origin > 2) return -1;
    static constexpr int kWhence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return ::fseeko(f, static_cast<off_t>(offset), kWhence[origin]) == 0 ? 0 : -1;
}

std::int64_t ReadPlainFile(void* buffer, std::size_t elementSize, std::size_t count, KitStream file) {
    std::FILE* f = plainFile(file);
    if (!f) return -1;
    if (elementSize == 0 || count == 0) return 0;
    return static_cast<std::int64_t>(std::fread(buffer, elementSize, count, f));
}

int IsPlainFileAtEnd(KitStream file) {
    std::FILE* f = plainFile(file);
    if (!f) return -1;
    return std::feof(f) ? -1 : 0;
}

int IsPlainFileReady(KitStream file) {
    return plainFile(file) ? 1 : -1;
}

// ---------------------------------------------------------------------------------------------------------
// Folder search
// ---------------------------------------------------------------------------------------------------------
namespace {

struct Search {
    std::string folder;
    std::vector<std::string> names;
    std::size_t next = 0;
};
struct Searches {
    std::map<std::int64_t, Search> open;
    std::int64_t next = 1;
};
Searches& searches() {
    static Searches s;
    return s;
}

void fillInfo(const std::string& folder, const std::string& name, KitFileInfo* out) {
    if (!out) return;
    *out = KitFileInfo{};
    out->name = name;
    struct stat st;
    if (::stat(joinPath(folder, name).c_str(), &st) != 0) return;
    out->isFolder = S_ISDIR(st.st_mode);
    out->size = out->isFolder ? 0 : static_cast<std::uint64_t>(st.st_size);
    auto toFields = [](std::time_t t, KitDateFields& d) {
        std::tm tm{};
        ::localtime_r(&t, &tm);
        d.year = tm.tm_year + 1900;
        d.month = tm.tm_mon + 1;
        d.day = tm.tm_mday;
        d.hour = tm.tm_hour;
        d.minute = tm.tm_min;
        d.second = tm.tm_sec;
    };
    toFields(st.st_mtime, out->lastWritten);
    toFields(st.st_ctime, out->created);
}

}  // namespace

std::int64_t StartFileSearch(const char* pattern, KitFileInfo* out) {
    if (!pattern) return -1;
    std::string_view p(pattern);
    std::size_t cut = p.find_last_of("/\\");
    std::string folderPart =
        cut == std::string_view::npos ? std::string() : std::string(p.substr(0, cut + 1));
    std::string namePattern(cut == std::string_view::npos ? p : p.substr(cut + 1));
    Search s;
    s.folder = folderPart.empty() ? gameFolderRef() : ResolveGamePath(folderPart);
    DIR* d = ::opendir(s.folder.empty() ? "." : s.folder.c_str());
    if (!d) return -1;
    while (dirent* e = ::readdir(d)) {
        if (::fnmatch(namePattern.c_str(), e->d_name, FNM_CASEFOLD) == 0) s.names.emplace_back(e->d_name);
    }
    ::closedir(d);
    if (s.names.empty()) return -1;
    std::sort(s.names.begin(), s.names.end());
    fillInfo(s.folder, s.names[0], out);
    s.next = 1;
    Searches& all = searches();
    std::int64_t id = all.next++;
    all.open.emplace(id, std::move(s));
    return id;
}

int ContinueFileSearch(std::int64_t record, KitFileInfo* out) {
    auto& o = searches().open;
    auto it = o.find(record);
    if (it == o.end() || it->second.next >= it->second.names.size()) return -1;
    fillInfo(it->second.folder, it->second.names[it->second.next++], out);
    return 0;
}

int CloseFileSearch(std::int64_t record) {
    return searches().open.erase(record) ? 0 : -1;
}

int ChangeCurrentFolder(const char* path) {
    if (!path) return -1;
    std::string p = ResolveGamePath(path);
    struct stat st;
    if (::stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return -1;
    SetGameFolder(p);
    return 0;
}

int ReadCurrentFolder(std::string& out) {
    out = ResolveFullPath(gameFolderRef().empty() ? "." : gameFolderRef().c_str());
    return 0;
}

int ReadCurrentFolderBounded(char* buffer, std::size_t size) {
    std::string f;
    ReadCurrentFolder(f);
    if (!buffer || size == 0) return -1;
    if (f.size() + 1 > size) return -1;
    std::memcpy(buffer, f.c_str(), f.size() + 1);
    return 0;
}

std::string ResolveFullPath(const char* path, const char* currentFolder) {
    std::string p = path ? path : "";
    std::string base;
    if (p.empty() || !isSep(p[0])) {
        if (currentFolder && *currentFolder) {
            base = currentFolder;
        } else {
            const std::string& gf = gameFolderRef();
            if (!gf.empty() && gf[0] == '/') {
                base = gf;
            } else {
                char cwd[PATH_MAX];
                base = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
                if (!gf.empty()) base += "/" + gf;
            }
        }
        p = base + "/" + p;
    }
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < p.size()) {
        std::size_t j = i;
        while (j < p.size() && !isSep(p[j])) ++j;
        std::string comp = p.substr(i, j - i);
        i = j + 1;
        if (comp.empty() || comp == ".") continue;
        if (comp == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(std::move(comp));
    }
    std::string out;
    for (const auto& c : parts) out += "/" + c;
    return out.empty() ? "/" : out;
}

void FileTimeToDateFields(std::uint64_t fileTime, KitDateFields& out) {
    out = KitDateFields{};
    // 100 ns ticks since 1601-01-01; 11644473600 s separate that from 1970-01-01.
    std::uint64_t ms = fileTime / 10000;
    std::int64_t unixMs = static_cast<std::int64_t>(ms) - 11644473600000LL;
    std::int64_t secs = unixMs >= 0 ? unixMs / 1000 : -((-unixMs + 999) / 1000);
    std::time_t t = static_cast<std::time_t>(secs);
    std::tm tm{};
    if (!::gmtime_r(&t, &tm)) return;
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.milliseconds = static_cast<int>(unixMs - secs * 1000);
}

// ---------------------------------------------------------------------------------------------------------
// Single instance
// ---------------------------------------------------------------------------------------------------------
namespace {
int& lockFd() {
    static int fd = -1;
    return fd;
}
std::string& lockPath() {
    static std::string p;
    return p;
}
}  // namespace

// A POSIX record lock on the whole file: it belongs to this process alone and ends with it, a crash too. A
// lock of the open file (flock, or fcntl's open-file-description locks) would also belong to every process
// forked since, and SDL shows its message boxes on X11 from a forked child: a box left on screen after the
// game was stopped would keep the next start out. The one rule of such a lock, that closing any descriptor of
// the file drops it, holds here because nothing else in the game opens the lock file.
int AcquireSingleInstanceLock(const char* name) {
    if (lockFd() >= 0) return 1;
    std::string file = std::string(name && *name ? name : "velmora") + ".lock";
    std::string p = ResolveGamePath(file);
    // Opened as a save file is: a regular file, made only where nothing is (a link to nothing in its place
    // makes no file where it points), never waited on.
    int fd = openRegular(p.c_str(), O_RDWR, Create::IfMissing, false);
    if (fd < 0) return -1;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;  // from the start to the end, however long the file grows
    if (::fcntl(fd, F_SETLK, &whole) != 0) {
        int err = errno;
        ::close(fd);
        return err == EACCES || err == EAGAIN ? 0 : -1;
    }
    lockFd() = fd;
    lockPath() = p;
    return 1;
}

void ReleaseSingleInstanceLock() {
    if (lockFd() < 0) return;
    // The file stays: unlinking it would let a waiting second instance lock a file nobody else can see.
    // Closing it gives the lock back.
    ::close(lockFd());
    lockFd() = -1;
}
