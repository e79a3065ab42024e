// velmora-archive: packs a folder into a packed data archive, and lists or extracts any archive through the
// game's own reader.
//
//   velmora-archive pack FOLDER ARCHIVE [--mode plain|lz|huffman|lzhuffman] [--huffman-kib N]
//                        [--raw-table] [--unscrambled] [--key KEY] [--utf8] [--quiet]
//   velmora-archive list ARCHIVE [--key KEY]
//   velmora-archive extract ARCHIVE DIR [--key KEY]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/text/shown_name.h"
#include "kitdata/archive_reader.h"
#include "kitdata/archive_writer.h"
#include "kitdata/codepage.h"

namespace {

using namespace kitdata;
// Every name the tool prints (an entry's, a file's or folder's on disk, the paths it was given) is spelt as
// terminalName spells it: an archive may name its entries anything, and a name holding ESC ] 0 ; ... BEL
// would set the terminal's title, a line end split the listing's line in two.
using kit::text::terminalName;

int Usage(std::FILE* to = stderr) {
    std::fprintf(
        to,
        "usage: velmora-archive pack FOLDER ARCHIVE [--mode plain|lz|huffman|lzhuffman] [--huffman-kib N]\n"
        "                            [--raw-table] [--unscrambled] [--key KEY] [--utf8] [--quiet]\n"
        "       velmora-archive list ARCHIVE [--key KEY]\n"
        "       velmora-archive extract ARCHIVE DIR [--key KEY]\n");
    return to == stderr ? 2 : 0;
}

// A folder or file argument that starts with "-" is an option this tool does not know.
bool IsOption(const char* a) {
    return a[0] == '-';
}

struct Entry {
    std::string path;  // UTF-8, "/" between folders
    bool folder;
    uint64_t size;
};

// Every entry below the folder, depth first, through the archive's own search.
bool Walk(Archive& a, const std::string& folder, std::vector<Entry>& out, int depth) {
    if (depth > 256) return false;
    std::string pattern = folder.empty() ? "*" : folder + "/*";
    std::string coded;
    if (!Utf8ToCodePage(pattern, a.codePage, coded)) return false;
    ArchiveFileInfo info;
    ArchiveSearch* s = StartArchiveSearch(a, coded, info);
    if (!s) return true;
    std::vector<Entry> here;
    do {
        if (info.name == "." || info.name == "..") continue;
        here.push_back({folder.empty() ? info.name : folder + "/" + info.name, info.isFolder, info.size});
    } while (ContinueArchiveSearch(*s, info) == 0);
    EndArchiveSearch(s);
    for (const Entry& e : here) {
        out.push_back(e);
        if (e.folder && !Walk(a, e.path, out, depth + 1)) return false;
    }
    return true;
}

bool SafeName(const std::string& path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string::npos ||
            part.find('\0') != std::string::npos)
            return false;
        start = end + 1;
    }
    return true;
}

// An open descriptor, closed when it goes.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& o) noexcept {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(o.fd_, -1);
        return *this;
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

// A file made anew under `name` in the folder open as `folder` (AT_FDCWD: a path from the current folder), as
// the game makes its copies: whatever is at the name (a file, a link that would lead the write elsewhere) is
// removed first, and the exclusive open never follows a link. Null when the name cannot be freed or the file
// made.
std::FILE* CreateAnew(int folder, const std::string& name) {
    ::unlinkat(folder, name.c_str(), 0);
    const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) ::close(fd);
    return f;
}

// Why the archive could not be read (Archive::readError, ArchiveStream::readError).
const char* ReadFailure(int readError) {
    return readError == kArchiveEndedEarly ? "the archive ends early" : std::strerror(readError);
}

// Why something could not be made in a folder: the folder's own (the user may not write in it or enter it,
// it lies on a read-only or immutable file system), which every name made in it would meet too; else that
// name's alone.
bool FolderRefuses(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Why nothing more can be written: the file system is full, the user's quota or the largest file they may
// write (ulimit -f) reached. Every entry after it would meet it too.
bool NoRoomLeft(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

// Removes the file the tool made at `name` in the folder open as `folder` (`made`: its status when it was
// made), and nothing else: a file put at the name since then stays.
void RemoveMade(int folder, const std::string& name, const struct stat& made) {
    struct stat there;
    if (::fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && there.st_dev == made.st_dev &&
        there.st_ino == made.st_ino)
        ::unlinkat(folder, name.c_str(), 0);
}

// The folders of `rel` ("a/b") below the folder open as `dir` (named `dirName`), made where missing and each
// opened from the one before it, never through a link; `out` is the last of them. Nothing is looked up by its
// whole path after it was checked, so a folder exchanged for a link meanwhile leads nothing outside. Link: a
// link stands in the place of one of them (`at` names it). Failed: something else is there, or a folder
// cannot be made or opened; `at` names it, `in` the folder it was to be made or opened in, and `error` says
// why.
enum class Folders { Made, Link, Failed };
Folders OpenFolders(int dir, const std::filesystem::path& dirName, const std::string& rel, Descriptor& out,
                    std::string& at, std::string& in, int& error) {
    // O_PATH: a folder the tool may enter and write in but not list is used as when it was reached by path.
    // Without O_DIRECTORY the open takes whatever is at the name, a link itself too, and its kind is that of
    // what was opened, not of what is there a moment later while someone swaps a folder for a link.
    constexpr int kWhatIsThere = O_PATH | O_NOFOLLOW | O_CLOEXEC;
    std::filesystem::path path = dirName;
    at = in = path.string();
    const auto failed = [&](int why) {
        error = why;
        return Folders::Failed;
    };
    Descriptor here(::fcntl(dir, F_DUPFD_CLOEXEC, 0));
    if (here.get() < 0) return failed(errno);
    size_t start = 0;
    while (start < rel.size()) {
        size_t end = rel.find('/', start);
        if (end == std::string::npos) end = rel.size();
        const std::string name = rel.substr(start, end - start);
        start = end + 1;
        in = path.string();
        path /= name;
        at = path.string();
        int fd = ::openat(here.get(), name.c_str(), kWhatIsThere);
        if (fd < 0 && errno == ENOENT) {
            if (::mkdirat(here.get(), name.c_str(), 0777) != 0 && errno != EEXIST) return failed(errno);
            fd = ::openat(here.get(), name.c_str(), kWhatIsThere);
        }
        if (fd < 0) return failed(errno);
        Descriptor opened(fd);
        struct stat st;
        if (::fstat(opened.get(), &st) != 0) return failed(errno);
        if (S_ISLNK(st.st_mode)) return Folders::Link;
        if (!S_ISDIR(st.st_mode)) return failed(ENOTDIR);
        here = std::move(opened);
    }
    out = std::move(here);
    return Folders::Made;
}

// One line at the start and at every further tenth of the data, so a long pack shows how far it is.
void ReportPackProgress(const std::string& out, const ArchiveProgress& p, int& lastTenth) {
    const int tenth = p.bytesTotal == 0 ? 10 : int(p.bytesDone * 10 / p.bytesTotal);
    if (p.filesDone != 0 && tenth == lastTenth) return;
    lastTenth = tenth;
    std::printf("velmora-archive: packing %s: %3d%% (%zu of %zu files, %.1f of %.1f MB)\n",
                terminalName(out).c_str(), tenth * 10, p.filesDone, p.filesTotal, double(p.bytesDone) / 1e6,
                double(p.bytesTotal) / 1e6);
    std::fflush(stdout);
}

int Pack(const std::string& folder, const std::string& out, const std::vector<std::string>& opts) {
    ArchiveWriteOptions o;
    bool quiet = false;
    int lastTenth = -1;
    for (size_t i = 0; i < opts.size(); ++i) {
        const std::string& a = opts[i];
        const bool hasValue = i + 1 < opts.size();
        if (a == "--mode" && hasValue) {
            const std::string m = opts[++i];
            if (m == "plain")
                o.mode = ArchiveFileMode::Raw;
            else if (m == "lz")
                o.mode = ArchiveFileMode::Lz;
            else if (m == "huffman")
                o.mode = ArchiveFileMode::Huffman;
            else if (m == "lzhuffman")
                o.mode = ArchiveFileMode::LzHuffman;
            else
                return Usage();
        } else if (a == "--huffman-kib" && hasValue) {
            const int k = std::atoi(opts[++i].c_str());
            if (k < 0 || k > 255) return Usage();
            o.huffmanKiB = uint8_t(k);
        } else if (a == "--raw-table") {
            o.compressTable = false;
        } else if (a == "--unscrambled") {
            o.scramble = false;
        } else if (a == "--key" && hasValue) {
            o.keyString = opts[++i];
        } else if (a == "--utf8") {
            o.codePage = 65001;
        } else if (a == "--quiet") {
            quiet = true;
        } else {
            return Usage();
        }
    }
    if (!quiet) o.progress = [&](const ArchiveProgress& p) { ReportPackProgress(out, p, lastTenth); };
    ArchiveNode root;
    std::string error;
    // The reader's and the builder's words name the files and folders of FOLDER: spelt whole, as their own
    // words hold no control byte.
    if (!ReadFolderTree(folder, root, &error)) {
        std::fprintf(stderr, "velmora-archive: %s\n", terminalName(error).c_str());
        return 1;
    }
    std::vector<uint8_t> bytes;
    if (!BuildArchive(root, o, bytes, &error)) {
        std::fprintf(stderr, "velmora-archive: %s\n", terminalName(error).c_str());
        return 1;
    }
    const std::string tmp = out + ".tmp";
    std::FILE* f = CreateAnew(AT_FDCWD, tmp);
    bool written = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0) written = false;
    if (!written) {
        std::fprintf(stderr, "velmora-archive: cannot write %s\n", terminalName(tmp).c_str());
        if (f) ::unlink(tmp.c_str());
        return 1;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, out, ec);
    if (ec) {
        std::fprintf(stderr, "velmora-archive: cannot write %s: %s\n", terminalName(out).c_str(),
                     ec.message().c_str());
        return 1;
    }
    return 0;
}

int ListOrExtract(const std::string& archivePath, const std::string* dir,
                  const std::vector<std::string>& opts) {
    std::optional<std::string> key;
    for (size_t i = 0; i < opts.size(); ++i) {
        if (opts[i] == "--key" && i + 1 < opts.size())
            key = opts[++i];
        else
            return Usage();
    }
    Archive a;
    if (OpenArchiveFile(a, archivePath, key ? std::optional<std::string_view>(*key) : std::nullopt) != 0) {
        if (a.readError != 0)
            std::fprintf(stderr, "velmora-archive: cannot read %s: %s\n", terminalName(archivePath).c_str(),
                         ReadFailure(a.readError));
        else
            std::fprintf(
                stderr, "velmora-archive: %s is not a readable archive (wrong key, damaged, or not a file)\n",
                terminalName(archivePath).c_str());
        return 1;
    }
    std::vector<Entry> entries;
    if (!Walk(a, "", entries, 0)) {
        std::fprintf(stderr, "velmora-archive: folder tree too deep or names not convertible\n");
        return 1;
    }
    int failures = 0;
    Descriptor dirFd;
    if (dir) {
        // DIR itself is taken as named, a link or not, and opened once; below it the entries make their own
        // folders, found from this descriptor alone.
        std::error_code made;
        std::filesystem::create_directories(*dir, made);
        dirFd = Descriptor(::open(dir->c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (dirFd.get() < 0) {
            // Said once: no entry could be written. The reason is why it was not made where nothing could be
            // opened, unless something stood at its name (a link to nothing, say); then the open's.
            const int openError = errno;
            const bool notMade = openError == ENOENT && made && made != std::errc::file_exists;
            const std::string reason = notMade ? made.message() : std::strerror(openError);
            std::fprintf(stderr, "velmora-archive: cannot make or open %s: %s\n", terminalName(*dir).c_str(),
                         reason.c_str());
            return 1;
        }
    }
    // A folder the user may not write in is said once, with the reason, not once for every entry it refuses;
    // an entry that fails for a reason of its own is said on its own line. Where no room is left, the entry
    // that met it is said with the count of files after it (from `next` on), which are not extracted: the
    // extract stops there (true).
    std::set<std::string> refusingFolders, linkedFolders;
    const auto cannotWrite = [&](const std::string& folder, const std::string& entry, int error,
                                 size_t next) {
        ++failures;
        if (NoRoomLeft(error)) {
            const auto left = std::count_if(entries.begin() + std::ptrdiff_t(next), entries.end(),
                                            [](const Entry& e) { return !e.folder; });
            std::string stopped;
            if (left > 0)
                stopped = "; stopped, " + std::to_string(left) + (left == 1 ? " more file" : " more files") +
                          " not extracted";
            std::fprintf(stderr, "velmora-archive: cannot write %s: %s%s\n", terminalName(entry).c_str(),
                         std::strerror(error), stopped.c_str());
            return true;
        }
        if (!FolderRefuses(error)) {
            std::fprintf(stderr, "velmora-archive: cannot write %s: %s\n", terminalName(entry).c_str(),
                         std::strerror(error));
        } else if (refusingFolders.insert(folder).second) {
            std::fprintf(stderr, "velmora-archive: cannot write in %s: %s\n", terminalName(folder).c_str(),
                         std::strerror(error));
        }
        return false;
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (!dir) {
            if (!e.folder)
                std::printf("%s %llu\n", terminalName(e.path).c_str(),
                            static_cast<unsigned long long>(e.size));
            continue;
        }
        if (!SafeName(e.path)) {
            std::fprintf(stderr, "velmora-archive: skipping unsafe name %s\n", terminalName(e.path).c_str());
            ++failures;
            continue;
        }
        const std::filesystem::path target = std::filesystem::path(*dir) / e.path;
        // Nothing is written through a link placed in DIR, or put there while the tool runs: a folder on the
        // way that is a link refuses the entry, and a link at the entry's own name is replaced by the file
        // (CreateAnew).
        const size_t slash = e.path.rfind('/');
        const std::string folder = e.folder                     ? e.path
                                   : slash == std::string::npos ? ""
                                                                : e.path.substr(0, slash);
        const std::string name = slash == std::string::npos ? e.path : e.path.substr(slash + 1);
        std::string at, in;
        int error = 0;
        Descriptor folderFd;
        const Folders made = OpenFolders(dirFd.get(), *dir, folder, folderFd, at, in, error);
        if (made == Folders::Link) {
            // Said once for the link, as a folder that refuses is: every entry below it meets it too.
            if (linkedFolders.insert(at).second)
                std::fprintf(stderr, "velmora-archive: not extracting into %s: it is a link\n",
                             terminalName(at).c_str());
            ++failures;
            continue;
        }
        if (e.folder) {
            // An empty folder of the archive is an entry too: one that cannot be made is not extracted.
            if (made == Folders::Failed && cannotWrite(in, target.string(), error, i + 1)) break;
            continue;
        }
        std::string coded;
        ArchiveStream s;
        if (!Utf8ToCodePage(e.path, a.codePage, coded) || OpenArchiveStream(s, a, coded) != 0) {
            // A coded entry is read whole as it opens: a read that fails there is said as one part-way is.
            if (s.readError != 0)
                std::fprintf(stderr, "velmora-archive: cannot read %s: %s\n", terminalName(e.path).c_str(),
                             ReadFailure(s.readError));
            else
                std::fprintf(stderr, "velmora-archive: cannot read %s (damaged)\n",
                             terminalName(e.path).c_str());
            ++failures;
            continue;
        }
        // The file is made in its folder, `at`, once every folder on its way is there.
        std::FILE* f = nullptr;
        struct stat madeAs {};
        if (made == Folders::Made) {
            f = CreateAnew(folderFd.get(), name);
            if (!f || ::fstat(::fileno(f), &madeAs) != 0) error = errno ? errno : EIO;
        }
        // The stream gives 0 at its end and where the archive cannot be read (an input/output error, an
        // archive cut since it was opened): what was copied, short of the entry's size, tells the two apart.
        std::vector<char> buf(1 << 16);
        const uint64_t size = s.entry.dataSize;
        uint64_t copied = 0;
        int readError = 0;
        while (error == 0 && copied < size) {
            const uint64_t n = ReadArchiveStream(s, buf.data(), buf.size());
            if (n == 0) {
                readError = s.readError != 0 ? s.readError : kArchiveEndedEarly;
                break;
            }
            copied += n;
            errno = 0;
            if (std::fwrite(buf.data(), 1, size_t(n), f) != n) error = errno ? errno : EIO;
        }
        if (f && std::fclose(f) != 0 && error == 0) error = errno;
        CloseArchiveStream(s);
        if (error == 0 && readError == 0) continue;
        // A file not written whole goes again: under the entry's name it would look extracted.
        if (f) RemoveMade(folderFd.get(), name, madeAs);
        if (error == 0) {
            // The archive's fault, not DIR's: the next entry may lie where it can be read.
            std::fprintf(stderr, "velmora-archive: cannot read %s: %s\n", terminalName(e.path).c_str(),
                         ReadFailure(readError));
            ++failures;
            continue;
        }
        if (cannotWrite(made == Folders::Made ? at : in, target.string(), error, i + 1)) break;
    }
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Past the largest file the user may write (ulimit -f) a write fails with EFBIG, which the tool reports
    // and cleans up after, where the signal would end it in the middle of a file, leaving that file cut.
    std::signal(SIGXFSZ, SIG_IGN);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return Usage(stdout);
    if (argc < 3 || IsOption(argv[2]) ||
        (argc >= 4 && IsOption(argv[3]) && std::strcmp(argv[1], "list") != 0))
        return Usage();
    const std::string cmd = argv[1];
    if (cmd == "pack" && argc >= 4) return Pack(argv[2], argv[3], {argv + 4, argv + argc});
    if (cmd == "list") return ListOrExtract(argv[2], nullptr, {argv + 3, argv + argc});
    if (cmd == "extract" && argc >= 4) {
        const std::string dir = argv[3];
        return ListOrExtract(argv[2], &dir, {argv + 4, argv + argc});
    }
    return Usage();
}
