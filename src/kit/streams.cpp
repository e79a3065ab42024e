// The file source every asset load reads through: the plain table by default, the archive layer's table
// while archive access is on and that layer is installed, or a table the program installs.
#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>

#include "kit/data_limits.h"
#include "kit/kit.h"

namespace {

KitStream plainOpen(const char* path, int cacheFlag, int asyncFlag) {
    return OpenPlainFile(path, cacheFlag, 1, asyncFlag);
}
int plainReadFolder(std::string& out) {
    return ReadCurrentFolder(out);
}

const StreamFunctionTable kPlainTable = {
    plainOpen,        ClosePlainFile,     TellPlainFile,       SeekPlainFile,   ReadPlainFile,
    IsPlainFileAtEnd, IsPlainFileReady,   ChangeCurrentFolder, plainReadFolder, ReadCurrentFolderBounded,
    StartFileSearch,  ContinueFileSearch, CloseFileSearch,     StampPlainFile,
};

struct StreamState {
    const StreamFunctionTable* program = nullptr;
    const StreamFunctionTable* archive = nullptr;
    bool archiveAccess = true;
    std::string extension;  // empty: the archive layer's default extension
    // The reads of each file, by its path as the caller wrote it.
    std::unordered_map<std::string, std::uint64_t> reads;
};
StreamState& state() {
    static StreamState s;
    return s;
}

}  // namespace

const StreamFunctionTable& PlainStreamFunctions() {
    return kPlainTable;
}

void InstallStreamFunctions(const StreamFunctionTable* table) {
    state().program = table;
}
void InstallArchiveStreamFunctions(const StreamFunctionTable* table) {
    state().archive = table;
}

const StreamFunctionTable& CurrentStreamFunctions() {
    const StreamState& s = state();
    if (s.program) return *s.program;
    if (s.archiveAccess && s.archive) return *s.archive;
    return kPlainTable;
}

bool StampAssetFile(const char* path, AssetFileStamp& out) {
    const StreamFunctionTable& t = CurrentStreamFunctions();
    return path && *path && t.stamp && t.stamp(path, out);
}

int EnableArchiveAccess(int on) {
    state().archiveAccess = on != 0;
    return 0;
}
int IsArchiveAccessEnabled() {
    return state().archiveAccess ? 1 : 0;
}

int ChooseArchiveExtension(const char* ext) {
    std::string e = ext ? ext : "";
    state().extension = (e.empty() || e.size() > 63) ? std::string() : e;
    return 0;
}
std::string CurrentArchiveExtension() {
    return state().extension;
}

namespace {
// The first `limit` bytes of an asset (all of it when it is shorter), through the file source.
bool readAsset(const char* path, std::int64_t limit, std::vector<std::uint8_t>& out) {
    out.clear();
    if (!path || !*path) return false;
    const StreamFunctionTable& t = CurrentStreamFunctions();
    KitStream s = t.open(path, 0, 0);
    if (s == 0) return false;
    bool ok = false;
    if (t.seek(s, 0, 2) == 0) {
        std::int64_t size = t.tell(s);
        // Nothing is read of a stream that cannot say its size, nor of a file past its kind's limit (damaged
        // data), even where only its head is wanted: the game then sees the same failed load whichever
        // backend reads how much of it.
        if (size >= 0 && static_cast<std::uint64_t>(size) <= GameDataSizeLimit(path) &&
            t.seek(s, 0, 0) == 0) {
            ++state().reads[path];
            const std::int64_t want = std::min(size, limit);
            out.resize(static_cast<std::size_t>(want));
            std::int64_t got = want ? t.read(out.data(), 1, out.size(), s) : 0;
            if (got >= 0) {
                out.resize(static_cast<std::size_t>(got));
                ok = got == want;
            }
        }
    }
    t.close(s);
    if (!ok) out.clear();
    return ok;
}
}  // namespace

bool ReadAssetFile(const char* path, std::vector<std::uint8_t>& out) {
    return readAsset(path, std::numeric_limits<std::int64_t>::max(), out);
}

bool ReadAssetPrefix(const char* path, std::size_t bytes, std::vector<std::uint8_t>& out) {
    return readAsset(path, static_cast<std::int64_t>(std::min<std::size_t>(bytes, std::size_t{1} << 31)),
                     out);
}

std::uint64_t CountAssetFileReads(const char* path) {
    if (!path) return 0;
    const auto& reads = state().reads;
    const auto it = reads.find(path);
    return it == reads.end() ? 0 : it->second;
}

bool AssetFilePastItsLimit(const char* path) {
    AssetFileStamp stamp;
    return StampAssetFile(path, stamp) && stamp.size > GameDataSizeLimit(path);
}
