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

std::string ResolveGamePath(std::string_view path) {
    std::string out;
    std::size_t i = 0;
    if (!path.empty() && isSep(path[0])) {
        out = "/";
        while (i < path.size() && isSep(path[i])) ++i;
    } else {
        out = gameFolderRef();
    }
    bool matching = true;  // once a component is missing, the rest are taken as written
    while (i < path.size()) {
        std::size_t j = i;
        while (j < path.size() && !isSep(path[j])) ++j;
        std::string_view comp = path.substr(i, j - i);
        i = j;
        while (i < path.size() && isSep(path[i])) ++i;
        if (comp.empty() || comp == ".") continue;
        if (comp == "..") {
            out = parentOf(out);
            continue;
        }
        std::string exact = joinPath(out, comp);
        if (matching && !existsPath(exact)) {
            std::string found;
            if (findCaseless(out, comp, found)) {
                out = joinPath(out, found);
                continue;
            }
            matching = false;
        }
        out = std::move(exact);
    }
    if (out.empty()) out = ".";
    return out;
}

std::FILE* OpenGameFile(const char* path, const char* mode) {
    if (!path || !mode) return nullptr;
    std::string p = ResolveGamePath(path);
    struct stat st;
    if (::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return nullptr;
    return std::fopen(p.c_str(), mode);
}

bool PlainFileExists(const char* path) {
    if (!path) return false;
    struct stat st;
    return ::stat(ResolveGamePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {
template <class Buf>
bool readAll(const char* path, Buf& out) {
    out.clear();
    std::FILE* f = OpenGameFile(path, "rb");
    if (!f) return false;
    char buf[65536];
    bool ok = true;
    for (;;) {
        std::size_t n = std::fread(buf, 1, sizeof buf, f);
        out.insert(out.end(), buf, buf + n);
        if (n < sizeof buf) {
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

namespace {
// Writes to a temporary file beside the target and renames it over the target, so a failed write never
// leaves a half-written file in place of the old one.
bool writeReplacing(const std::string& target, const void* bytes, std::size_t size, bool failIfExists) {
    if (failIfExists && existsPath(target)) return false;
    std::string tmp = target + ".tmp~";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
    if (!ReadWholePlainFile(from, data)) return 0;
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
            char cwd[PATH_MAX];
            base = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
            const std::string& gf = gameFolderRef();
            if (!gf.empty()) base = gf[0] == '/' ? gf : base + "/" + gf;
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
#include <sys/file.h>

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

int AcquireSingleInstanceLock(const char* name) {
    if (lockFd() >= 0) return 1;
    std::string file = std::string(name && *name ? name : "velmora") + ".lock";
    std::string p = ResolveGamePath(file);
    int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    // flock is released by the system when the process ends, so a crash never leaves the game locked out.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? 0 : -1;
    }
    lockFd() = fd;
    lockPath() = p;
    return 1;
}

void ReleaseSingleInstanceLock() {
    if (lockFd() < 0) return;
    // The file stays: unlinking it would let a waiting second instance lock a file nobody else can see.
    ::flock(lockFd(), LOCK_UN);
    ::close(lockFd());
    lockFd() = -1;
}
