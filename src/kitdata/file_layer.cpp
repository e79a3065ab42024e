#include "kitdata/file_layer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "kit/data_limits.h"
#include "kitdata/archive_reader.h"
#include "kitdata/codepage.h"
#include "kitdata/model_reader.h"

namespace kitdata {
namespace {

constexpr size_t kMaxSearchPathBytes = 1536;

struct ArchiveSlot {
    std::unique_ptr<Archive> archive;  // null when free
    int refCount = 0;
    std::string candidate;  // absolute host path it was opened under
    // Entries found whole whose stored bytes could not be read or decoded: their opens went on to the loose
    // file, and so do their stamps.
    std::set<std::uint64_t> unreadable;
};

struct StreamFileEntry {
    bool inArchive = false;
    KitStream plain = 0;
    int archiveSlot = -1;
    ArchiveStream stream;
};

struct SearchRecord {
    bool inArchive = false;
    int archiveSlot = -1;
    ArchiveSearch* search = nullptr;
    std::int64_t plain = -1;
};

// A candidate that exists but could not be opened as an archive, as it was then. Every later probe would read
// and refuse it again (a damaged GAMEDATA.dat: every picture of the game re-reading the whole file), so it is
// skipped until the file changes.
struct RefusedCandidate {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
};
constexpr std::size_t kMaxRefusedCandidates = 64;

bool SameFile(const RefusedCandidate& r, const struct stat& st) {
    return r.device == st.st_dev && r.inode == st.st_ino && r.size == st.st_size &&
           r.modified.tv_sec == st.st_mtim.tv_sec && r.modified.tv_nsec == st.st_mtim.tv_nsec;
}

struct Layer {
    std::recursive_mutex lock;
    bool started = false;
    std::vector<ArchiveSlot> archives = std::vector<ArchiveSlot>(kMaxOpenArchives);
    int archiveCount = 0;
    std::vector<std::unique_ptr<StreamFileEntry>> files =
        std::vector<std::unique_ptr<StreamFileEntry>>(kMaxOpenStreamFiles);
    int fileCount = 0;
    int firstFreeHint = 0;
    // The last archive found by probing: the game folder and upper-case folder prefix it stands for.
    struct {
        bool valid = false;
        std::string root;
        std::string upperPrefix;
        std::string candidate;
        int slot = -1;
    } cache;
    std::vector<RefusedCandidate> refused;
    std::map<std::int64_t, SearchRecord> searches;
    std::int64_t nextSearch = 1;
};

Layer& layer() {
    static Layer* l = new Layer;  // never destroyed: loaders may still close files during exit
    return *l;
}

void ReleaseIdleArchives(Layer& l) {
    // Only the occupied slots are visited: the scan ends once all of them were seen.
    int occupied = l.archiveCount;
    for (ArchiveSlot& s : l.archives) {
        if (occupied == 0) break;
        if (!s.archive) continue;
        --occupied;
        if (s.refCount <= 0) {
            s.archive.reset();
            s.refCount = 0;
            s.candidate.clear();
            s.unreadable.clear();
            --l.archiveCount;
        }
    }
}

void ReleaseArchive(Layer& l, int slot) {
    if (slot < 0 || slot >= kMaxOpenArchives) return;
    ArchiveSlot& s = l.archives[size_t(slot)];
    if (s.refCount > 0) --s.refCount;
}

// A reference on the archive opened under the candidate path: reuse the remembered slot or any slot opened
// under that path, else open it into a free slot. -1 when it is not an archive or the table is full.
int AcquireArchive(Layer& l, const std::string& candidate, int remembered) {
    if (remembered >= 0 && remembered < kMaxOpenArchives) {
        ArchiveSlot& s = l.archives[size_t(remembered)];
        if (s.archive && s.candidate == candidate) {
            ++s.refCount;
            return remembered;
        }
    }
    for (int i = 0, seen = 0; i < kMaxOpenArchives && seen < l.archiveCount; ++i) {
        ArchiveSlot& s = l.archives[size_t(i)];
        if (!s.archive) continue;
        ++seen;
        if (s.candidate == candidate) {
            ++s.refCount;
            return i;
        }
    }
    if (l.archiveCount >= kMaxOpenArchives) {
        ReleaseIdleArchives(l);
        if (l.archiveCount >= kMaxOpenArchives) return -1;
    }
    struct stat st {};
    if (stat(candidate.c_str(), &st) != 0) return -1;  // no archive there
    for (const RefusedCandidate& r : l.refused)
        if (r.path == candidate && SameFile(r, st)) return -1;
    auto archive = std::make_unique<Archive>();
    if (OpenArchiveFile(*archive, candidate) != 0) {
        if (l.refused.size() >= kMaxRefusedCandidates) l.refused.erase(l.refused.begin());
        l.refused.push_back({candidate, st.st_dev, st.st_ino, st.st_size, st.st_mtim});
        return -1;
    }
    for (int i = 0; i < kMaxOpenArchives; ++i) {
        ArchiveSlot& s = l.archives[size_t(i)];
        if (s.archive) continue;
        s.archive = std::move(archive);
        s.refCount = 1;
        s.candidate = candidate;
        ++l.archiveCount;
        return i;
    }
    return -1;
}

// The host path as an absolute path (the resolver answers relative to the working folder when the game
// folder is relative).
std::string AbsoluteHostPath(const std::string& p) {
    if (!p.empty() && p[0] == '/') return p;
    char cwd[4096];
    const std::string base = getcwd(cwd, sizeof cwd) ? cwd : "/";
    return ResolveFullPath(p.c_str(), base.c_str());
}

std::string UpperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

struct FoundArchive {
    int slot = -1;
    std::string inside;  // path inside the archive, in its code page
};

// The archive standing for a folder on the path, with the path inside it; nullopt when there is none.
std::optional<FoundArchive> FindArchiveForPath(Layer& l, const char* path, size_t maxInsideBytes) {
    if (!IsArchiveAccessEnabled()) return std::nullopt;
    const std::string root = ResolveFullPath("");
    // Only paths inside the game folder are probed: an archive beside a folder above it never counts.
    std::string rel = ResolveFullPath(path);
    if (!TakeFolderOff(rel, root) || rel.empty()) return std::nullopt;
    const std::string upper = UpperAscii(rel);

    FoundArchive found;
    size_t prefixLength = 0;
    if (l.cache.valid && l.cache.root == root && upper.size() > l.cache.upperPrefix.size() &&
        upper.compare(0, l.cache.upperPrefix.size(), l.cache.upperPrefix) == 0 &&
        upper[l.cache.upperPrefix.size()] == '/') {
        found.slot = AcquireArchive(l, l.cache.candidate, l.cache.slot);
        if (found.slot < 0) return std::nullopt;
        prefixLength = l.cache.upperPrefix.size();
    } else {
        std::string ext = CurrentArchiveExtension();
        if (ext.empty()) ext = kDefaultArchiveExtension;
        size_t pos = 0;
        while (true) {
            const size_t sep = rel.find('/', pos);
            if (sep == std::string::npos) return std::nullopt;  // the file name itself is never tried
            bool missing = false;
            const std::string candidate =
                AbsoluteHostPath(ResolveGamePath(rel.substr(0, sep) + "." + ext, missing));
            found.slot = missing ? -1 : AcquireArchive(l, candidate, -1);
            if (found.slot >= 0) {
                prefixLength = sep;
                l.cache.valid = true;
                l.cache.root = root;
                l.cache.upperPrefix = upper.substr(0, sep);
                l.cache.candidate = candidate;
                l.cache.slot = found.slot;
                break;
            }
            pos = sep + 1;
        }
    }
    const Archive& a = *l.archives[size_t(found.slot)].archive;
    if (!Utf8ToCodePage(rel.substr(prefixLength + 1), a.codePage, found.inside)) {
        ReleaseArchive(l, found.slot);
        return std::nullopt;
    }
    if (found.inside.size() > maxInsideBytes) found.inside.resize(maxInsideBytes);
    return found;
}

StreamFileEntry* EntryOf(KitStream handle) {
    if ((std::uint64_t(handle) & ~std::uint64_t(0x0FFFFFFF)) != kStreamHandleTag) return nullptr;
    const std::int64_t slot = handle & 0x0FFFFFFF;
    if (slot >= kMaxOpenStreamFiles) return nullptr;
    return layer().files[size_t(slot)].get();
}

void FillInfo(const ArchiveFileInfo& in, KitFileInfo* out) {
    if (!out) return;
    out->name = in.name;
    out->isFolder = in.isFolder;
    out->size = in.size;
    FileTimeToDateFields(in.created, out->created);
    FileTimeToDateFields(in.lastWrite, out->lastWritten);
    if (in.created == 0) out->created = KitDateFields{};
    if (in.lastWrite == 0) out->lastWritten = KitDateFields{};
}

KitStream TableOpen(const char* path, int cacheFlag, int asyncFlag) {
    return OpenStreamFile(path, cacheFlag, asyncFlag);
}

const StreamFunctionTable kArchiveTable = {
    TableOpen,         CloseStreamFile,      TellStreamFile,     SeekStreamFile,   ReadStreamFile,
    IsStreamFileAtEnd, IsStreamFileReady,    ChangeStreamFolder, ReadStreamFolder, ReadStreamFolderBounded,
    StartStreamSearch, ContinueStreamSearch, EndStreamSearch,    StampStreamFile,
};

bool ParseModelForKit(const std::uint8_t* bytes, std::size_t size, const char* path, KitModelData& out) {
    return ReadModelFile(bytes, size, path, out) == 0;
}

}  // namespace

void InstallPackedDataAccess() {
    InstallArchiveStreamFunctions(&kArchiveTable);
    InstallModelFileParser(ParseModelForKit);
}

const StreamFunctionTable& ArchiveStreamFunctions() {
    return kArchiveTable;
}

int StartArchiveLayer() {
    Layer& l = layer();
    std::lock_guard<std::recursive_mutex> g(l.lock);
    if (l.started) return -1;
    l.started = true;
    ReleaseIdleArchives(l);
    return 0;
}

int EndArchiveLayer() {
    Layer& l = layer();
    std::lock_guard<std::recursive_mutex> g(l.lock);
    if (!l.started) return -1;
    l.started = false;
    ReleaseIdleArchives(l);
    l.cache = {};
    l.refused.clear();
    return 0;
}

namespace {

// True when OpenStreamFile reads the entry of the archive in slot for path, as it chooses it from the index
// alone: within its kind's limit, its bytes inside the archive, not found unreadable by an earlier open.
bool ReadsEntry(const ArchiveSlot& slot, const ArchiveLookup& entry, const char* path) {
    return ArchiveEntryStreamable(*slot.archive, entry.entry, GameDataSizeLimit(path)) &&
           !slot.unreadable.count(entry.entryAddress);
}

// The entry of the archive in slot that OpenStreamFile reads for path, inside being its path in the archive;
// nullopt where the open goes on to the loose file.
std::optional<ArchiveLookup> ChosenEntry(const ArchiveSlot& slot, std::string_view inside, const char* path) {
    std::optional<ArchiveLookup> entry = FindArchiveEntry(*slot.archive, inside);
    if (entry && !ReadsEntry(slot, *entry, path)) entry.reset();
    return entry;
}

// Calls use(archive, entry, inside) with the archive that stands for one of path's folders, held meanwhile:
// entry is the one OpenStreamFile reads for path (ChosenEntry), inside is the path in the archive. Without
// such an archive nothing is called.
template <class Use>
void WithArchiveChoice(Layer& l, const char* path, Use&& use) {
    const std::optional<FoundArchive> found = FindArchiveForPath(l, path, ~size_t(0));
    if (!found) return;
    const ArchiveSlot& slot = l.archives[size_t(found->slot)];
    use(*slot.archive, ChosenEntry(slot, found->inside, path), found->inside);
    ReleaseArchive(l, found->slot);
}

// Calls use(archive, entry, read) with the entry a stamp of path tells, where an archive stands for one of
// path's folders: the entry OpenStreamFile reads (read true), else one it refuses for its size (read false),
// which tells what the open finds only where no loose file stands in for it.
template <class Use>
void WithToldEntry(Layer& l, const char* path, Use&& use) {
    WithArchiveChoice(l, path,
                      [&](Archive& a, const std::optional<ArchiveLookup>& entry, const std::string& inside) {
                          std::optional<ArchiveLookup> told = entry ? entry : FindArchiveEntry(a, inside);
                          if (!entry && told && told->entry.dataSize <= GameDataSizeLimit(path)) told.reset();
                          if (told) use(a, *told, entry.has_value());
                      });
}

}  // namespace

KitStream OpenStreamFile(const char* path, int cacheFlag, int asyncFlag) {
    if (!path) return 0;
    Layer& l = layer();
    std::lock_guard<std::recursive_mutex> g(l.lock);
    if (!l.started) StartArchiveLayer();
    if (l.fileCount >= kMaxOpenStreamFiles) {
        WriteLogText("同時に開けるファイルの数が限界を超えました\n");
        return 0;
    }
    int slot = l.firstFreeHint;
    while (slot < kMaxOpenStreamFiles && l.files[size_t(slot)]) ++slot;
    if (slot >= kMaxOpenStreamFiles) {
        slot = 0;
        while (slot < kMaxOpenStreamFiles && l.files[size_t(slot)]) ++slot;
        if (slot >= kMaxOpenStreamFiles) return 0;
    }
    auto entry = std::unique_ptr<StreamFileEntry>(new (std::nothrow) StreamFileEntry);
    if (!entry) {
        WriteLogText("ファイルの情報を格納するメモリの確保に失敗しました\n");
        return 0;
    }
    bool opened = false;
    const GamePathLookups lookups;  // the probing and the open see each folder as one
    if (std::optional<FoundArchive> found = FindArchiveForPath(l, path, ~size_t(0))) {
        Archive& a = *l.archives[size_t(found->slot)].archive;
        // An entry past its kind's size limit is damaged data, which the file source's readers refuse whole
        // (kit/data_limits.h): it is refused here already, before a coded one is decoded into memory.
        if (OpenArchiveStream(entry->stream, a, found->inside, asyncFlag != 0, GameDataSizeLimit(path)) ==
            0) {
            entry->inArchive = true;
            entry->archiveSlot = found->slot;
            opened = true;
        } else {
            if (const std::optional<ArchiveLookup> e =
                    FindArchiveStreamEntry(a, found->inside, GameDataSizeLimit(path)))
                l.archives[size_t(found->slot)].unreadable.insert(e->entryAddress);
            ReleaseArchive(l, found->slot);
        }
    }
    if (!opened) {
        entry->plain = OpenPlainFile(path, cacheFlag, 1, asyncFlag);
        if (entry->plain == 0) return 0;
    }
    l.files[size_t(slot)] = std::move(entry);
    ++l.fileCount;
    l.firstFreeHint = slot + 1;
    return KitStream(std::uint64_t(slot) | kStreamHandleTag);
}

bool StampStreamFile(const char* path, AssetFileStamp& out) {
    if (!path) return false;
    Layer& l = layer();
    std::lock_guard<std::recursive_mutex> g(l.lock);
    if (!l.started) StartArchiveLayer();
    const GamePathLookups lookups;  // the probing and the loose file's stamp see each folder as one
    bool read = false, refused = false;
    AssetFileStamp refusedEntry;
    WithToldEntry(l, path, [&](Archive& a, const ArchiveLookup& told, bool reads) {
        AssetFileStamp s;
        if (!StampOpenHostFile(a.fd, a.path, s)) return;
        s.entry = told.entryAddress + 1;
        s.size = told.entry.dataSize;
        s.settled = true;  // the archive does not change while the game runs
        if (reads) {
            out = std::move(s);
            read = true;
        } else {
            refusedEntry = std::move(s);
            refused = true;
        }
    });
    if (read || StampPlainFile(path, out)) return true;
    if (refused) out = std::move(refusedEntry);
    return refused;
}

std::string StreamFileArchiveName(const char* path) {
    if (!path) return {};
    Layer& l = layer();
    std::lock_guard<std::recursive_mutex> g(l.lock);
    if (!l.started) StartArchiveLayer();
    const GamePathLookups lookups;  // as StampStreamFile sees the folders
    std::string name;
    bool read = false;
    WithToldEntry(l, path, [&](Archive& a, const ArchiveLookup& told, bool reads) {
        const std::optional<std::string> inside = ArchiveEntryPath(a, told);
        if (!inside) return;
        // The archive stands for the folder of its own name, less the extension, where it lies in the game
        // folder.
        std::string folder = a.path;
        TakeFolderOff(folder, ResolveFullPath(""));
        const std::size_t dot = folder.rfind('.');
        if (dot != std::string::npos && folder.find('/', dot) == std::string::npos) folder.erase(dot);
        name = folder + "/" + *inside;
        read = reads;
    });
    if (read || name.empty()) return name;
    AssetFileStamp loose;
    return StampPlainFile(path, loose) ? std::string() : name;
}

int CloseStreamFile(KitStream handle) {
    Layer& l = layer();
    std::lock_guard<std::recursive_mutex> g(l.lock);
    StreamFileEntry* e = EntryOf(handle);
    if (!e) return -1;
    if (e->inArchive) {
        ReleaseArchive(l, e->archiveSlot);
        CloseArchiveStream(e->stream);
    } else {
        ClosePlainFile(e->plain);
    }
    const int slot = int(handle & 0x0FFFFFFF);
    l.files[size_t(slot)].reset();
    --l.fileCount;
    l.firstFreeHint = std::min(l.firstFreeHint, slot);
    return 0;
}

std::int64_t TellStreamFile(KitStream handle) {
    StreamFileEntry* e = EntryOf(handle);
    if (!e) return -1;
    return e->inArchive ? std::int64_t(TellArchiveStream(e->stream)) : TellPlainFile(e->plain);
}

int SeekStreamFile(KitStream handle, std::int64_t offset, int origin) {
    StreamFileEntry* e = EntryOf(handle);
    if (!e) return -1;
    return e->inArchive ? SeekArchiveStream(e->stream, offset, origin)
                        : SeekPlainFile(e->plain, offset, origin);
}

std::int64_t ReadStreamFile(void* buffer, std::size_t elementSize, std::size_t count, KitStream handle) {
    StreamFileEntry* e = EntryOf(handle);
    if (!e) return -1;
    if (!e->inArchive) return ReadPlainFile(buffer, elementSize, count, e->plain);
    if (elementSize == 0 || count == 0 || buffer == nullptr) return 0;
    std::size_t bytes;
    if (__builtin_mul_overflow(elementSize, count, &bytes)) bytes = ~std::size_t(0);
    return std::int64_t(ReadArchiveStream(e->stream, buffer, bytes) / elementSize);
}

int IsStreamFileAtEnd(KitStream handle) {
    StreamFileEntry* e = EntryOf(handle);
    if (!e) return -1;
    return e->inArchive ? IsArchiveStreamAtEnd(e->stream) : IsPlainFileAtEnd(e->plain);
}

int IsStreamFileReady(KitStream handle) {
    StreamFileEntry* e = EntryOf(handle);
    if (!e) return -1;
    return e->inArchive ? IsArchiveStreamReady(e->stream) : IsPlainFileReady(e->plain);
}

int ChangeStreamFolder(const char* path) {
    return ChangeCurrentFolder(path);
}
int ReadStreamFolder(std::string& out) {
    return ReadCurrentFolder(out);
}
int ReadStreamFolderBounded(char* buffer, std::size_t size) {
    return ReadCurrentFolderBounded(buffer, size);
}

std::int64_t StartStreamSearch(const char* pattern, KitFileInfo* out) {
    if (!pattern) return -1;
    Layer& l = layer();
    std::lock_guard<std::recursive_mutex> g(l.lock);
    SearchRecord rec;
    const GamePathLookups lookups;
    if (std::optional<FoundArchive> found = FindArchiveForPath(l, pattern, kMaxSearchPathBytes)) {
        ArchiveFileInfo info;
        rec.search = StartArchiveSearch(*l.archives[size_t(found->slot)].archive, found->inside, info);
        if (!rec.search) {
            ReleaseArchive(l, found->slot);
            return -1;
        }
        rec.inArchive = true;
        rec.archiveSlot = found->slot;
        FillInfo(info, out);
    } else {
        rec.plain = StartFileSearch(pattern, out);
        if (rec.plain == -1) return -1;
    }
    const std::int64_t id = l.nextSearch++;
    l.searches[id] = rec;
    return id;
}

int ContinueStreamSearch(std::int64_t record, KitFileInfo* out) {
    Layer& l = layer();
    std::lock_guard<std::recursive_mutex> g(l.lock);
    auto it = l.searches.find(record);
    if (it == l.searches.end()) return -1;
    if (!it->second.inArchive) return ContinueFileSearch(it->second.plain, out);
    // The archive search advances its own index, once per candidate tested.
    ArchiveFileInfo info;
    if (ContinueArchiveSearch(*it->second.search, info) != 0) return -1;
    FillInfo(info, out);
    return 0;
}

int EndStreamSearch(std::int64_t record) {
    Layer& l = layer();
    std::lock_guard<std::recursive_mutex> g(l.lock);
    auto it = l.searches.find(record);
    if (it == l.searches.end()) return -1;
    if (it->second.inArchive) {
        EndArchiveSearch(it->second.search);
        ReleaseArchive(l, it->second.archiveSlot);
    } else {
        CloseFileSearch(it->second.plain);
    }
    l.searches.erase(it);
    return 0;
}

std::vector<ArchiveFolderFile> ListArchiveFolderFiles(const std::string& folder) {
    std::vector<ArchiveFolderFile> out;
    Layer& l = layer();
    std::lock_guard<std::recursive_mutex> g(l.lock);
    if (!l.started) StartArchiveLayer();
    const GamePathLookups lookups;
    // Probed as a search of the folder is; only an archive that stands for the folder itself leaves the
    // pattern alone inside.
    const std::optional<FoundArchive> found = FindArchiveForPath(l, (folder + "/*").c_str(), ~size_t(0));
    if (!found) return out;
    const ArchiveSlot& slot = l.archives[size_t(found->slot)];
    if (found->inside == "*") {
        // Each entry is judged by itself, with no lookup of its name: where a lookup finds an entry spelt
        // alike before it, that one is listed too, and judged as well.
        for (const ArchiveListedFile& listed : ListArchiveFiles(*slot.archive)) {
            ArchiveFolderFile file{folder + "/" + listed.path};
            file.read = ReadsEntry(slot, listed.lookup, file.path.c_str());
            out.push_back(std::move(file));
        }
    }
    ReleaseArchive(l, found->slot);
    return out;
}

ArchiveLayerState GetArchiveLayerState() {
    Layer& l = layer();
    std::lock_guard<std::recursive_mutex> g(l.lock);
    return {l.archiveCount, l.fileCount, l.started, int(l.refused.size())};
}

bool IsStreamFileInArchive(KitStream handle) {
    StreamFileEntry* e = EntryOf(handle);
    return e && e->inArchive;
}

}  // namespace kitdata
