/*
 * Opens an archive from a file or a memory image and serves lookups, listings, wildcard searches
 * and streams from it. Opening reads the header, derives the key, then descrambles, decodes and
 * validates the table block once; the small accessors afterwards index it without checks. File
 * contents are bounded separately, when a stream or an image is opened. Streams and searches keep
 * a pointer to their Archive, so it must stay open and in place while they are used. A file
 * descriptor of 0 or more tells a file archive from an image.
 */
#include "kitdata/archive_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "kitdata/codepage.h"

namespace kitdata {
namespace {

constexpr int kMaxFolderDepth = 4096;

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// 0 when every byte was read, else why not: the system's error, or kArchiveEndedEarly.
int ReadAt(int fd, uint64_t offset, uint8_t* buf, uint64_t count) {
    // pread may return fewer bytes than asked, so the loop goes on until all have come. It does
    // not move the descriptor's own offset, so streams sharing one archive do not disturb each
    // other.
    while (count > 0) {
        const size_t chunk = size_t(std::min<uint64_t>(count, uint64_t(1) << 30));
        const ssize_t n = pread(fd, buf, chunk, off_t(offset));
        // Zero stands for success, so a failure must never be reported as 0.
        if (n < 0) return errno != 0 ? errno : EIO;
        if (n == 0) return kArchiveEndedEarly;
        buf += n;
        offset += uint64_t(n);
        count -= uint64_t(n);
    }
    return 0;
}

// Views into a validated table block.
const uint8_t* FileEntryAt(const Archive& a, uint64_t address) {
    // No range check: the address must have passed ValidFileAddress first.
    return a.table.data() + a.header.fileTableOffset + address;
}
ArchiveFileEntry EntryAt(const Archive& a, uint64_t address) {
    return ParseArchiveFileEntry(FileEntryAt(a, address));
}
ArchiveDirectory DirectoryAt(const Archive& a, uint64_t address) {
    return ParseArchiveDirectory(a.table.data() + a.header.directoryTableOffset + address);
}
const uint8_t* NameAt(const Archive& a, uint64_t address) {
    return a.table.data() + address;
}
// A name record is two 16-bit numbers, units and parity, followed by an upper-case copy and a copy
// as stored, each units * 4 bytes long and zero-filled. "map.png" takes 2 units, so its record is
// 4 + 8 + 8 = 20 bytes. Lookups and keys use this first copy.
std::string_view UpperNameAt(const Archive& a, uint64_t address) {
    const uint8_t* n = NameAt(a, address);
    const size_t units = LoadU16(n);
    const char* s = reinterpret_cast<const char*>(n + 4);
    return {s, strnlen(s, units * 4)};
}
std::string_view StoredNameAt(const Archive& a, uint64_t address) {
    const uint8_t* n = NameAt(a, address);
    const size_t units = LoadU16(n);
    const char* s = reinterpret_cast<const char*>(n + 4 + units * 4);
    return {s, strnlen(s, units * 4)};
}

bool ValidName(const Archive& a, uint64_t address) {
    const uint64_t nameTableSize = a.nameTableSize;
    // The order matters: only once the address is known to be inside the table can the subtraction
    // be relied on not to wrap.
    if (address > nameTableSize || nameTableSize - address < 4) return false;
    const uint8_t* n = NameAt(a, address);
    const uint64_t units = LoadU16(n);
    // Each unit costs eight bytes, four in either copy. Dividing the room left avoids multiplying
    // a value read from the archive.
    if (units == 0 || (nameTableSize - address - 4) / 8 < units) return false;
    // Both copies must end inside their units.
    return std::memchr(n + 4, 0, units * 4) != nullptr &&
           std::memchr(n + 4 + units * 4, 0, units * 4) != nullptr;
}

// Written as a subtraction so that an address near 2^64 fails instead of wrapping past the limit.
bool ValidFileAddress(const Archive& a, uint64_t address) {
    return address <= a.fileTableSize && a.fileTableSize - address >= kArchiveFileEntrySize;
}
bool ValidDirectoryAddress(const Archive& a, uint64_t address) {
    return address <= a.directoryTableSize && a.directoryTableSize - address >= kArchiveDirectorySize;
}

// The name table starts the block; the header puts the file and directory tables anywhere after it, in either
// order. Each table runs up to the start of the next one (the last up to the end of the block), so the only
// layouts refused are two tables starting at one place (an overlap) and a table starting past the block.
bool LayOutTables(Archive& a) {
    const ArchiveHeader& h = a.header;
    const uint64_t files = h.fileTableOffset, folders = h.directoryTableOffset, end = h.tableSize;
    if (files > end || folders > end || files == folders) return false;
    // With a block of 1000 bytes, files at 400 and folders at 900, the names get 400 bytes, the
    // files 500 and the folders 100.
    const uint64_t first = std::min(files, folders), second = std::max(files, folders);
    a.nameTableSize = first;
    a.fileTableSize = files < folders ? second - first : end - second;
    a.directoryTableSize = files < folders ? end - second : second - first;
    return true;
}

// Checks the decoded table block: every folder reachable once from the root, every chain and name in
// range, parents consistent (so walking outward always ends at the root).
bool ValidateTables(Archive& a) {
    // The table sizes must be set first, since the address and name checks below measure against
    // them. File data ranges are not looked at here.
    if (!LayOutTables(a)) return false;
    if (!ValidDirectoryAddress(a, 0)) return false;
    if (DirectoryAt(a, 0).parentAddress != kAllOnes) return false;
    // All folders together cannot hold more entries than the file table has room for, which bounds
    // the walk whatever counts the folders claim.
    const uint64_t maxChildren = a.fileTableSize / kArchiveFileEntrySize;
    uint64_t totalChildren = 0;
    std::unordered_set<uint64_t> seen{0};
    std::vector<uint64_t> queue{0};
    for (size_t qi = 0; qi < queue.size(); ++qi) {
        const uint64_t dirAddress = queue[qi];
        const ArchiveDirectory d = DirectoryAt(a, dirAddress);
        if (!ValidFileAddress(a, d.entryAddress)) return false;
        // The root's entry must exist, but its name is not checked, so later code must not read
        // it.
        if (dirAddress != 0 && !ValidName(a, EntryAt(a, d.entryAddress).nameAddress)) return false;
        // With room for 10 entries and 7 already counted, a folder claiming 4 is refused. The
        // inner min keeps the subtraction from wrapping.
        if (d.entryCount > maxChildren - std::min(maxChildren, totalChildren)) return false;
        totalChildren += d.entryCount;
        // An empty folder may carry any first address, since nothing is read through it.
        if (d.entryCount > 0 &&
            (d.firstEntryAddress > a.fileTableSize ||
             (a.fileTableSize - d.firstEntryAddress) / kArchiveFileEntrySize < d.entryCount))
            return false;
        for (uint64_t i = 0; i < d.entryCount; ++i) {
            const ArchiveFileEntry e = EntryAt(a, d.firstEntryAddress + i * kArchiveFileEntrySize);
            if (!ValidName(a, e.nameAddress)) return false;
            if (!e.isDirectory()) continue;
            // A folder reached a second time fails the insert, which rules out loops and folders
            // shared by two parents.
            if (!ValidDirectoryAddress(a, e.dataAddress) || !seen.insert(e.dataAddress).second) return false;
            // The upward link must agree with the way down, because key building and path building
            // climb by it.
            if (DirectoryAt(a, e.dataAddress).parentAddress != dirAddress) return false;
            queue.push_back(e.dataAddress);
        }
    }
    return true;
}

// Mirrors a name record's two numbers and its upper-case copy, so a lookup can compare them
// directly.
struct NameKey {
    uint16_t units = 0;
    uint16_t parity = 0;
    std::string bytes;  // upper case, zero-filled to units * 4
};

// The element up to the first separator, as stored in the name table. Returns the bytes consumed.
size_t BuildNameKey(std::string_view path, uint32_t codePage, NameKey& key) {
    std::string upper;
    size_t i = 0;
    while (i < path.size() && !IsSeparator(path[i])) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        // Both bytes are copied untouched, because a trail byte may look like a separator or a
        // lower-case letter.
        if (IsLeadByte(codePage, c) && i + 1 < path.size()) {
            upper.push_back(char(c));
            upper.push_back(path[i + 1]);
            i += 2;
            continue;
        }
        upper.push_back(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : char(c));
        ++i;
    }
    key.parity = 0;
    // A 16-bit sum of the upper-cased bytes: "AB" gives 65 + 66 = 131.
    for (unsigned char c : upper) key.parity = uint16_t(key.parity + c);
    // Rounds up so that at least one zero follows the name: three characters take 1 unit, four
    // take 2.
    key.units = uint16_t(std::min<size_t>((upper.size() + 4) / 4, 0xFFFF));
    key.bytes = upper;
    key.bytes.resize(size_t(key.units) * 4, '\0');
    return i;
}

bool NameEquals(const Archive& a, uint64_t nameAddress, const NameKey& key) {
    const uint8_t* n = NameAt(a, nameAddress);
    // Equal units come first, so the memcmp that follows covers the same length in the key and the
    // record. The parity turns most other names away without comparing their bytes.
    return LoadU16(n) == key.units && LoadU16(n + 2) == key.parity &&
           std::memcmp(n + 4, key.bytes.data(), key.bytes.size()) == 0;
}

// The child folder of `dir` with the name, or kAllOnes.
uint64_t FindChildFolder(const Archive& a, uint64_t dir, const NameKey& key) {
    const ArchiveDirectory d = DirectoryAt(a, dir);
    for (uint64_t i = 0; i < d.entryCount; ++i) {
        const ArchiveFileEntry e = EntryAt(a, d.firstEntryAddress + i * kArchiveFileEntrySize);
        if (e.isDirectory() && NameEquals(a, e.nameAddress, key)) return e.dataAddress;
    }
    return kAllOnes;
}

// Splits a path into elements at "\" and "/", stepping over double-byte characters.
std::vector<std::string_view> SplitPath(std::string_view path, uint32_t codePage, bool& leadingSeparator) {
    std::vector<std::string_view> parts;
    leadingSeparator = !path.empty() && IsSeparator(path[0]);
    size_t start = leadingSeparator ? 1 : 0;
    size_t i = start;
    // Runs one step past the last character so that the final element is stored too. There is thus
    // at least one element, even for an empty path, and "a/b/" ends with an empty one.
    while (i <= path.size()) {
        if (i == path.size() || IsSeparator(path[i])) {
            parts.push_back(path.substr(start, i - start));
            start = i + 1;
            ++i;
            continue;
        }
        i += (IsLeadByte(codePage, static_cast<unsigned char>(path[i])) && i + 1 < path.size()) ? 2 : 1;
    }
    return parts;
}

// Walks the folder elements; empty elements after the first are skipped. kAllOnes when one is missing.
uint64_t WalkFolders(const Archive& a, uint64_t start, const std::vector<std::string_view>& parts,
                     size_t count, bool fromRoot) {
    uint64_t cur = fromRoot ? 0 : start;
    for (size_t i = 0; i < count; ++i) {
        const std::string_view part = parts[i];
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            const uint64_t parent = DirectoryAt(a, cur).parentAddress;
            // ".." at the root fails the walk instead of staying there.
            if (parent == kAllOnes) return kAllOnes;
            cur = parent;
            continue;
        }
        // A path element is matched in upper case, so folder names are found whatever the case of
        // their ASCII letters.
        NameKey key;
        BuildNameKey(part, a.codePage, key);
        cur = FindChildFolder(a, cur, key);
        if (cur == kAllOnes) return kAllOnes;
    }
    return cur;
}

// Stored bytes of a file: their count, or nullopt when the sizes are impossible.
std::optional<uint64_t> StoredSize(const ArchiveFileEntry& e, uint8_t huffmanKiB) {
    // Comes first because the bound below doubles dataSize, which could otherwise overflow.
    if (e.dataSize > kMaxFileSize) return std::nullopt;
    const bool lz = e.lzSize != kAllOnes;
    const bool huff = e.huffmanSize != kAllOnes;
    // No LZ stream needs more than two bytes per output byte plus its head.
    if (lz && (e.lzSize < 9 || e.lzSize > 2 * e.dataSize + 9)) return std::nullopt;
    if (!huff) return lz ? e.lzSize : e.dataSize;
    if (e.huffmanSize > kMaxFileSize * 2) return std::nullopt;
    const uint64_t L = lz ? e.lzSize : e.dataSize;
    const uint64_t h = uint64_t(huffmanKiB) * 1024;
    // Huffman may cover only the first and last h bytes of a long stream, with the middle stored
    // plainly after the coded part. With huffmanKiB 10 and L 50000, 20480 bytes are coded and
    // 29520 follow as they are. Up to 2 * h everything is coded.
    if (huffmanKiB == kHuffmanWhole || L <= 2 * h) return e.huffmanSize;
    return e.huffmanSize + (L - 2 * h);
}

bool InRange(uint64_t start, uint64_t size, uint64_t limit) {
    return start <= limit && limit - start >= size;
}

// Each file has its own key, made from the archive's key string, the file's upper-case name and
// its folders' names from the innermost out, without the root. A.PNG in IMG\UI appends "A.PNG",
// "UI" and "IMG". The order and the cut at the maximum length are part of the format.
std::string BuildFileKeyString(const Archive& a, const ArchiveLookup& f) {
    std::string s = a.keyString;
    s += UpperNameAt(a, f.entry.nameAddress);
    uint64_t dir = f.directoryAddress;
    for (int depth = 0;
         dir != 0 && dir != kAllOnes && depth < kMaxFolderDepth && s.size() < kFileKeyStringMax; ++depth) {
        const ArchiveDirectory d = DirectoryAt(a, dir);
        s += UpperNameAt(a, EntryAt(a, d.entryAddress).nameAddress);
        dir = d.parentAddress;
    }
    if (s.size() > kFileKeyStringMax) s.resize(kFileKeyStringMax);
    return s;
}

// Decodes a coded file from its descrambled stored bytes into `out` (dataSize bytes).
bool DecodeStored(const ArchiveFileEntry& e, uint8_t huffmanKiB, const uint8_t* stored, uint64_t storedSize,
                  std::vector<uint8_t>& out) {
    // storedSize must be what StoredSize gave for this entry: the copy of the plain middle part
    // reads up to that length without a check of its own.
    const bool lz = e.lzSize != kAllOnes;
    const bool huff = e.huffmanSize != kAllOnes;
    // The heads must promise exactly the sizes of the entry before anything is allocated for them.
    if (huff) {
        const uint64_t L = lz ? e.lzSize : e.dataSize;
        const uint64_t h = uint64_t(huffmanKiB) * 1024;
        const uint64_t expected = (huffmanKiB == kHuffmanWhole || L <= 2 * h) ? L : 2 * h;
        if (e.huffmanSize > storedSize ||
            DecodeArchiveHuffman(stored, size_t(e.huffmanSize), nullptr, 0) != int64_t(expected))
            return false;
    } else if (lz && DecodeArchiveLz(stored, size_t(storedSize), nullptr, 0) != int64_t(e.dataSize)) {
        return false;
    }
    out.assign(size_t(e.dataSize), 0);
    std::vector<uint8_t> lzStream;
    const uint8_t* lzSrc = stored;
    uint64_t lzLen = storedSize;
    if (huff) {
        const uint64_t L = lz ? e.lzSize : e.dataSize;
        const uint64_t h = uint64_t(huffmanKiB) * 1024;
        // With LZ underneath, Huffman output goes to a temporary stream; without it, straight into
        // the result, where L equals dataSize.
        std::vector<uint8_t>& target = lz ? lzStream : out;
        if (lz) target.assign(size_t(L), 0);
        if (huffmanKiB == kHuffmanWhole || L <= 2 * h) {
            if (DecodeArchiveHuffman(stored, size_t(e.huffmanSize), target.data(), size_t(L)) != int64_t(L))
                return false;
        } else {
            if (DecodeArchiveHuffman(stored, size_t(e.huffmanSize), target.data(), size_t(2 * h)) !=
                int64_t(2 * h))
                return false;
            // The decoded bytes are the head followed directly by the tail. The tail must move to
            // the end first, as the middle is then written where it lay: with h 10240 and L 50000
            // it moves from 10240 to 39760. The two ranges overlap when the middle is shorter than
            // h, hence memmove.
            std::memmove(target.data() + (L - h), target.data() + h, size_t(h));
            std::memcpy(target.data() + h, stored + e.huffmanSize, size_t(L - 2 * h));
        }
        lzSrc = lzStream.data();
        lzLen = lzStream.size();
    }
    if (lz) return DecodeArchiveLz(lzSrc, size_t(lzLen), out.data(), out.size()) == int64_t(e.dataSize);
    return true;
}

// The table is scrambled with the archive's own key from position 0, unlike files, which have keys
// of their own. A raw table needs nothing more; otherwise it is an LZ stream inside a Huffman one.
// The work is done on a copy, so the bytes passed in are left unchanged.
bool LoadTableBlock(Archive& a, const uint8_t* rest, uint64_t restSize) {
    const ArchiveHeader& h = a.header;
    if (h.tableSize > kMaxTableSize) return false;
    if (h.flags & kArchiveFlagRawTable) {
        if (restSize < h.tableSize) return false;
        a.table.assign(rest, rest + h.tableSize);
        if (!a.unscrambled) ScrambleArchiveBytes(a.table.data(), a.table.size(), 0, a.key);
        return ValidateTables(a);
    }
    if (restSize > kMaxTableSize * 8) return false;
    std::vector<uint8_t> stored(rest, rest + restSize);
    if (!a.unscrambled) ScrambleArchiveBytes(stored.data(), stored.size(), 0, a.key);
    const int64_t lzSize = DecodeArchiveHuffman(stored.data(), stored.size(), nullptr, 0);
    // The LZ stream of a table is never bigger than twice the table plus its head.
    if (lzSize < 9 || uint64_t(lzSize) > 2 * uint64_t(h.tableSize) + 9) return false;
    std::vector<uint8_t> lz(static_cast<size_t>(lzSize));
    if (DecodeArchiveHuffman(stored.data(), stored.size(), lz.data(), lz.size()) != lzSize) return false;
    // Stricter than the LZ decoder, which accepts extra bytes after its stream: here the two sizes
    // must agree exactly.
    if (LoadU32(lz.data() + 4) != uint64_t(lzSize) ||
        DecodeArchiveLz(lz.data(), lz.size(), nullptr, 0) != int64_t(h.tableSize))
        return false;
    a.table.assign(h.tableSize, 0);
    if (DecodeArchiveLz(lz.data(), lz.size(), a.table.data(), a.table.size()) != int64_t(h.tableSize))
        return false;
    return ValidateTables(a);
}

// Returns every field to the unopened state. It does not scramble a caller's image back, so
// CloseArchive does that first, and it clears readError, so a failing open sets that afterwards.
void ResetArchive(Archive& a) {
    if (a.fd >= 0) close(a.fd);
    a.fd = -1;
    a.inUse = false;
    a.header = {};
    a.keyString.clear();
    a.key = {};
    a.unscrambled = false;
    a.codePage = 932;
    a.path.clear();
    a.fileSize = 0;
    a.readError = 0;
    // Swapping with an empty vector releases the memory, which clear() need not do.
    std::vector<uint8_t>().swap(a.table);
    a.nameTableSize = a.fileTableSize = a.directoryTableSize = 0;
    a.currentFolder = 0;
    a.image = nullptr;
    std::vector<uint8_t>().swap(a.imageCopy);
    a.descrambledInPlace = false;
    a.keepScrambled = false;
}

void SetKey(Archive& a, std::optional<std::string_view> keyString) {
    std::string_view k = keyString ? *keyString : kDefaultArchiveKeyString;
    // The shortened text is kept as well as the key, because every file's key string begins with
    // it.
    a.keyString.assign(k.substr(0, kKeyStringMax));
    a.key = DeriveArchiveKey(a.keyString);
}

bool HeaderAccepted(const ArchiveHeader& h) {
    return h.magic == kArchiveMagic && h.version == kArchiveVersion;
}

// Every file of the tree, in folder order (iterative: the tree was validated, but stay off the stack).
template <typename F>
bool ForEachFile(const Archive& a, F&& f) {
    // A folder's own files are visited before anything in its subfolders, and the subfolder pushed
    // last is entered first. The callback ends the walk by returning false.
    std::vector<uint64_t> stack{0};
    while (!stack.empty()) {
        const uint64_t dirAddress = stack.back();
        stack.pop_back();
        const ArchiveDirectory d = DirectoryAt(a, dirAddress);
        for (uint64_t i = 0; i < d.entryCount; ++i) {
            ArchiveLookup l;
            l.entryAddress = d.firstEntryAddress + i * kArchiveFileEntrySize;
            l.entry = EntryAt(a, l.entryAddress);
            l.directoryAddress = dirAddress;
            if (l.entry.isDirectory()) {
                stack.push_back(l.entry.dataAddress);
            } else if (!f(l)) {
                return false;
            }
        }
    }
    return true;
}

// XOR undoes itself, so this one function both descrambles an image and scrambles it back. It must
// run only after every file's range was checked, since it uses the sizes without testing them.
void ScrambleImageFiles(Archive& a) {
    ForEachFile(a, [&](const ArchiveLookup& f) {
        const uint64_t size = *StoredSize(f.entry, a.header.huffmanKiB);
        // The key starts at the file's decoded size, not at 0: a dataSize of 100 begins with
        // key[2]. OpenArchiveStream and ReadArchiveStream use the same start.
        ScrambleArchiveBytes(a.image + a.header.dataStart + f.entry.dataAddress, size, f.entry.dataSize,
                             DeriveArchiveKey(BuildFileKeyString(a, f)));
        return true;
    });
}

}  // namespace

Archive::~Archive() {
    CloseArchive(*this);
}

int OpenArchiveFile(Archive& a, const std::string& path, std::optional<std::string_view> keyString) {
    // An archive already open is refused and left as it is; it has to be closed first.
    if (a.inUse) return -1;
    // Never waited on: a named pipe in the archive's place would hold a plain open until someone writes into
    // it. Anything but a regular file is let go unread.
    a.readError = 0;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        a.readError = errno;
        return -1;
    }
    struct stat st {};
    const bool statted = fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        // Something that is not a regular file leaves readError at 0, so the caller can tell it
        // from a system failure.
        a.readError = statted ? 0 : errno;
        close(fd);
        return -1;
    }
    // From here on the archive owns the descriptor, and ResetArchive closes it if a later step
    // fails.
    a.fd = fd;
    a.path = path;
    a.fileSize = uint64_t(st.st_size);
    SetKey(a, keyString);
    uint8_t head[kArchiveHeaderSize];
    int readError = 0;
    bool ok = a.fileSize >= kArchiveHeaderSize && (readError = ReadAt(fd, 0, head, kArchiveHeaderSize)) == 0;
    if (ok) {
        a.header = ParseArchiveHeader(head);
        // Checking tableStart against the file size here keeps the subtraction for restSize from
        // wrapping.
        ok = HeaderAccepted(a.header) && a.header.tableStart <= a.fileSize;
    }
    if (ok) {
        a.unscrambled = (a.header.flags & kArchiveFlagUnscrambled) != 0;
        a.codePage = EffectiveArchiveCodePage(a.header.codePage);
        // The header gives only the decoded table size, so a coded table is read up to the end of
        // the file. A raw one is cut to its exact size.
        uint64_t restSize = a.fileSize - a.header.tableStart;
        if (a.header.flags & kArchiveFlagRawTable)
            restSize = std::min<uint64_t>(restSize, a.header.tableSize);
        ok = restSize <= kMaxTableSize * 8;
        std::vector<uint8_t> rest;
        if (ok) {
            rest.resize(size_t(restSize));
            ok = (readError = ReadAt(fd, a.header.tableStart, rest.data(), restSize)) == 0 &&
                 LoadTableBlock(a, rest.data(), restSize);
        }
    }
    if (!ok) {
        ResetArchive(a);
        // Restored after the reset, which cleared it. A failure with readError 0 means the
        // contents were refused, not that reading failed.
        a.readError = readError;
        return -1;
    }
    a.inUse = true;
    return 0;
}

int OpenArchiveImage(Archive& a, uint8_t* image, uint64_t size, bool copy, bool keepScrambled,
                     std::optional<std::string_view> keyString, const std::string& path) {
    if (a.inUse || (image == nullptr && size > 0)) return -1;
    if (size < kArchiveHeaderSize) return -1;
    a.path = path;
    SetKey(a, keyString);
    if (copy) {
        // Works on a private copy, so the caller's buffer is neither changed nor needed
        // afterwards. Without a copy, the image must outlive the open archive.
        a.imageCopy.assign(image, image + size);
        a.image = a.imageCopy.data();
    } else {
        a.image = image;
    }
    a.fileSize = size;
    a.header = ParseArchiveHeader(a.image);
    bool ok = HeaderAccepted(a.header) && a.header.tableStart <= size;
    if (ok) {
        a.unscrambled = (a.header.flags & kArchiveFlagUnscrambled) != 0;
        a.codePage = 932;  // images always read as 932, whatever the header says
        ok = LoadTableBlock(a, a.image + a.header.tableStart, size - a.header.tableStart);
    }
    // Every stored range must lie inside the image before anything in it is changed.
    if (ok) {
        ok = ForEachFile(a, [&](const ArchiveLookup& f) {
            const std::optional<uint64_t> stored = StoredSize(f.entry, a.header.huffmanKiB);
            // dataStart is compared first so that the room left for file data cannot wrap.
            return stored && a.header.dataStart <= size &&
                   InRange(f.entry.dataAddress, *stored, size - a.header.dataStart);
        });
    }
    if (!ok) {
        a.image = nullptr;  // never scramble the caller's image back: nothing was changed
        ResetArchive(a);
        return -1;
    }
    // Means something only for a scrambled image used in place: its bytes stay as they are, and
    // each stream descrambles what it reads.
    a.keepScrambled = !copy && keepScrambled && !a.unscrambled;
    if (!a.unscrambled && !a.keepScrambled) {
        ScrambleImageFiles(a);
        // Remembers that the caller's own bytes were changed and must be scrambled back on
        // closing. A private copy is simply dropped.
        a.descrambledInPlace = !copy;
    }
    a.inUse = true;
    return 0;
}

int CloseArchive(Archive& a) {
    // Has to come before the reset, because the file keys are rebuilt from the table and key
    // string that it discards.
    if (a.inUse && a.descrambledInPlace && a.image != nullptr) ScrambleImageFiles(a);
    ResetArchive(a);
    return 0;
}

std::vector<ArchiveListedFile> ListArchiveFiles(const Archive& a) {
    std::vector<ArchiveListedFile> out;
    if (!a.inUse) return out;
    // A name as a lookup can reach it, in UTF-8; nullopt for one it cannot.
    auto reachable = [&](uint64_t nameAddress) -> std::optional<std::string> {
        std::string name;
        // A name that is "." or "..", or holds a separator once converted, would be read as
        // something else by SplitPath, so it is left out.
        if (!CodePageToUtf8(StoredNameAt(a, nameAddress), a.codePage, name) || name.empty() || name == "." ||
            name == ".." || name.find_first_of("/\\") != std::string::npos)
            return std::nullopt;
        return name;
    };
    // Each folder's path with a "/" after it, made once from its parent's; nullopt when it cannot be reached.
    // The tree was validated: every folder's parents lead to the root.
    std::unordered_map<uint64_t, std::optional<std::string>> folders{{0, std::string()}};
    auto folderPath = [&](uint64_t dir) -> const std::optional<std::string>& {
        std::vector<uint64_t> chain;
        // Climbs only until a folder whose path is already known. The root is entered beforehand,
        // so the climb ends.
        for (uint64_t d = dir; !folders.count(d); d = DirectoryAt(a, d).parentAddress) chain.push_back(d);
        // Goes back down from the outermost folder, so each parent's path exists before its
        // children need it.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const ArchiveDirectory d = DirectoryAt(a, *it);
            const std::optional<std::string>& parent = folders.at(d.parentAddress);
            std::optional<std::string> name;
            if (parent) name = reachable(EntryAt(a, d.entryAddress).nameAddress);
            // An unreachable folder is stored as nullopt, and that passes on to everything below
            // it.
            folders.emplace(*it, name ? std::optional<std::string>(*parent + *name + "/") : std::nullopt);
        }
        return folders.at(dir);
    };
    ForEachFile(a, [&](const ArchiveLookup& f) {
        // The reference stays valid while more folders are added, since an unordered_map does not
        // move its elements.
        const std::optional<std::string>& folder = folderPath(f.directoryAddress);
        // Skips just this file; returning false would end the whole listing.
        if (!folder) return true;
        if (const std::optional<std::string> name = reachable(f.entry.nameAddress))
            out.push_back({*folder + *name, f});
        return true;
    });
    return out;
}

std::optional<std::string> ArchiveEntryPath(const Archive& a, const ArchiveLookup& f) {
    if (!a.inUse) return std::nullopt;
    // From the file up to the root, which has no name of its own; the tree was validated, so the chain ends.
    std::vector<std::string_view> names = {StoredNameAt(a, f.entry.nameAddress)};
    for (uint64_t dir = f.directoryAddress; dir != 0 && dir != kAllOnes;
         dir = DirectoryAt(a, dir).parentAddress)
        names.push_back(StoredNameAt(a, EntryAt(a, DirectoryAt(a, dir).entryAddress).nameAddress));
    std::string path, name;
    // The names were gathered from the file outward, so they are joined in reverse. One name that
    // cannot be converted gives up the whole path.
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!CodePageToUtf8(*it, a.codePage, name)) return std::nullopt;
        if (!path.empty()) path += '/';
        path += name;
    }
    return path;
}

// The path's bytes are compared as they come, so they must already be in the archive's code page.
// A leading separator starts at the root, anything else at the current folder.
std::optional<ArchiveLookup> FindArchiveEntry(Archive& a, std::string_view path) {
    if (!a.inUse) return std::nullopt;
    bool leading = false;
    const std::vector<std::string_view> parts = SplitPath(path, a.codePage, leading);
    // Every element but the last must be a folder; the last must be a file.
    const uint64_t dir = WalkFolders(a, a.currentFolder, parts, parts.size() - 1, leading);
    if (dir == kAllOnes) return std::nullopt;
    const std::string_view last = parts.back();
    // A path ending in a separator names no file.
    if (last.empty()) return std::nullopt;
    NameKey key;
    BuildNameKey(last, a.codePage, key);
    const ArchiveDirectory d = DirectoryAt(a, dir);
    for (uint64_t i = 0; i < d.entryCount; ++i) {
        ArchiveLookup l;
        l.entryAddress = d.firstEntryAddress + i * kArchiveFileEntrySize;
        l.entry = EntryAt(a, l.entryAddress);
        // A folder with the wanted name is passed over, so a file of the same name in that folder
        // is still found.
        if (l.entry.isDirectory() || !NameEquals(a, l.entry.nameAddress, key)) continue;
        l.directoryAddress = dir;
        return l;
    }
    return std::nullopt;
}

int GetArchiveFileInfo(Archive& a, std::string_view path, uint32_t& offset, uint32_t& size) {
    const std::optional<ArchiveLookup> l = FindArchiveEntry(a, path);
    if (!l) return -1;
    const uint64_t off = a.header.dataStart + l->entry.dataAddress;
    // The first test catches a sum that wrapped past 64 bits; the others refuse what the 32-bit
    // results cannot hold. Both outputs are left alone on failure.
    if (off < a.header.dataStart || off > 0xFFFFFFFFu || l->entry.dataSize > 0xFFFFFFFFu) return -1;
    offset = uint32_t(off);
    // The decoded size, which for a coded file differs from the bytes held at the offset.
    size = uint32_t(l->entry.dataSize);
    return 0;
}

const uint8_t* GetArchiveImage(const Archive& a) {
    return a.fd >= 0 ? nullptr : a.image;
}

// maxSize limits the decoded size. The stored range is tested as well, so OpenArchiveStream can
// take the stored size without asking again.
bool ArchiveEntryStreamable(const Archive& a, const ArchiveFileEntry& e, uint64_t maxSize) {
    if (!a.inUse || e.isDirectory() || e.dataSize > maxSize) return false;
    const std::optional<uint64_t> storedSize = StoredSize(e, a.header.huffmanKiB);
    return storedSize && a.header.dataStart <= a.fileSize &&
           InRange(e.dataAddress, *storedSize, a.fileSize - a.header.dataStart);
}

std::optional<ArchiveLookup> FindArchiveStreamEntry(Archive& a, std::string_view path, uint64_t maxSize) {
    const std::optional<ArchiveLookup> l = FindArchiveEntry(a, path);
    if (!l || !ArchiveEntryStreamable(a, l->entry, maxSize)) return std::nullopt;
    return l;
}

int OpenArchiveStream(ArchiveStream& s, Archive& a, std::string_view path, bool /*asynchronous*/,
                      uint64_t maxSize) {
    // Drops whatever the stream held before, so a failed open leaves it empty and reads from it
    // return 0.
    s = ArchiveStream{};
    const std::optional<ArchiveLookup> l = FindArchiveStreamEntry(a, path, maxSize);
    if (!l) return -1;
    const ArchiveFileEntry& e = l->entry;
    const std::optional<uint64_t> storedSize = StoredSize(e, a.header.huffmanKiB);
    s.archive = &a;
    s.entry = e;
    s.storedOffset = a.header.dataStart + e.dataAddress;
    // A file archive is still scrambled on disk, while an image was descrambled on opening unless
    // it was told to stay scrambled.
    const bool scrambled = !a.unscrambled && (a.fd >= 0 || a.keepScrambled);
    if (scrambled) s.key = DeriveArchiveKey(BuildFileKeyString(a, *l));
    s.coded = e.lzSize != kAllOnes || e.huffmanSize != kAllOnes;
    // Plain files are read piece by piece on demand. Coded ones cannot be entered midway, so they
    // are decoded whole below and served from memory.
    if (!s.coded) {
        s.scrambled = scrambled;
        return 0;
    }
    std::vector<uint8_t> stored(static_cast<size_t>(*storedSize));
    if (a.fd >= 0) {
        if (const int error = ReadAt(a.fd, s.storedOffset, stored.data(), stored.size())) {
            s = ArchiveStream{};
            // Set after the reset, or the system's error would be lost with the rest of the
            // stream.
            s.readError = error;
            return -1;
        }
    } else {
        std::memcpy(stored.data(), a.image + s.storedOffset, stored.size());
    }
    if (scrambled) ScrambleArchiveBytes(stored.data(), stored.size(), e.dataSize, s.key);
    if (!DecodeStored(e, a.header.huffmanKiB, stored.data(), stored.size(), s.content)) {
        s = ArchiveStream{};
        return -1;
    }
    return 0;
}

uint64_t ReadArchiveStream(ArchiveStream& s, void* buffer, uint64_t count) {
    if (s.archive == nullptr || s.atEnd) return 0;
    // Only a read that starts at the end sets the flag. After reading all 10 bytes of a 10-byte
    // file it is still clear; the next read returns 0 and sets it.
    if (s.position >= s.entry.dataSize) {
        s.atEnd = true;
        return 0;
    }
    count = std::min(count, s.entry.dataSize - s.position);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    if (s.coded) {
        std::memcpy(out, s.content.data() + s.position, size_t(count));
    } else {
        const Archive& a = *s.archive;
        if (a.fd >= 0) {
            // A failed read leaves the position where it was, so the same range can be tried
            // again. A successful one resets readError to 0.
            if ((s.readError = ReadAt(a.fd, s.storedOffset + s.position, out, count)) != 0) return 0;
        } else {
            std::memcpy(out, a.image + s.storedOffset + s.position, size_t(count));
        }
        // The key follows the position in the file, so reads may start anywhere after a seek. With
        // dataSize 100 and position 10, the first byte uses key[110 mod 7], which is key[5].
        if (s.scrambled) ScrambleArchiveBytes(out, count, s.entry.dataSize + s.position, s.key);
    }
    s.position += count;
    s.atEnd = false;
    return count;
}

int SeekArchiveStream(ArchiveStream& s, int64_t offset, int origin) {
    const int64_t size = int64_t(s.entry.dataSize);  // at most 1 GiB
    // Origin 1 counts from the current position, 2 from the end, and any other value from the
    // start.
    int64_t base = origin == 1 ? int64_t(s.position) : origin == 2 ? size : 0;
    int64_t target;
    // A sum that overflows is pinned to the end the offset points toward, and the clamp then
    // handles ordinary overshoots. In a 100-byte file, -30 from the end gives 70 and +30 stays at
    // 100.
    if (__builtin_add_overflow(base, offset, &target)) target = offset < 0 ? 0 : size;
    s.position = uint64_t(std::clamp<int64_t>(target, 0, size));
    s.atEnd = false;
    return 0;
}

uint64_t TellArchiveStream(const ArchiveStream& s) {
    return s.position;
}
// Reports the flag, not the position, so it turns true only after a read has found nothing left.
int IsArchiveStreamAtEnd(const ArchiveStream& s) {
    return s.atEnd ? -1 : 0;
}
// Opening and reading finish before they return, so there is never anything to wait for.
int IsArchiveStreamReady(const ArchiveStream&) {
    return 1;
}

int CloseArchiveStream(ArchiveStream& s) {
    s = ArchiveStream{};
    return 0;
}

// Compares bytes exactly, so the caller brings name and pattern to the same case first; the search
// passes both in upper case.
bool MatchArchiveWildcard(std::string_view name, std::string_view pat, uint32_t codePage) {
    size_t i = 0, j = 0;
    auto charLen = [&](std::string_view s, size_t at) {
        return (IsLeadByte(codePage, static_cast<unsigned char>(s[at])) && at + 1 < s.size()) ? size_t(2)
                                                                                              : size_t(1);
    };
    while (true) {
        // Name and pattern must run out together, unless the pattern ends in "*".
        if (j == pat.size()) return i == name.size();
        if (pat[j] == '*') {
            while (j < pat.size() && pat[j] == '*') ++j;
            if (j == pat.size()) return true;
            // Skip to the first name character equal to the next pattern character; no going back.
            while (i < name.size() && name[i] != pat[j]) i += charLen(name, i);
            if (i >= name.size()) return false;
            continue;
        }
        if (i >= name.size()) return false;
        if (pat[j] == '?') {
            // "?" takes one whole character, which may be two bytes long.
            i += charLen(name, i);
            j += charLen(pat, j);
            continue;
        }
        const size_t n = charLen(pat, j);
        // Compares a double-byte character as a unit, so its trail byte is never taken for a
        // wildcard.
        if (name.substr(i, n) != pat.substr(j, n)) return false;
        i += n;
        j += n;
    }
}

ArchiveSearch* StartArchiveSearch(Archive& a, std::string_view pattern, ArchiveFileInfo& out) {
    if (!a.inUse) return nullptr;
    // Split at the last "\", "/" or ":" (double-byte aware).
    size_t split = std::string_view::npos;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (IsSeparator(c) || c == ':') split = i;
        i += (IsLeadByte(a.codePage, static_cast<unsigned char>(c)) && i + 1 < pattern.size()) ? 2 : 1;
    }
    std::string folderPart, namePart;
    if (split == std::string_view::npos) {
        namePart = pattern;
    } else {
        // "img\*.png" gives the folder "img" and the pattern "*.png". For "\*.png" the separator
        // itself is kept, so that the walk starts at the root and not at the current folder.
        folderPart = pattern.substr(0, split + (split == 0 ? 1 : 0));
        namePart = pattern.substr(split + 1);
    }
    // Stored names are matched through their upper-case copy, so the pattern must be in upper case
    // too.
    UpperCaseCoded(folderPart, a.codePage);
    UpperCaseCoded(namePart, a.codePage);
    uint64_t folder = a.currentFolder;
    if (!folderPart.empty()) {
        bool leading = false;
        const std::vector<std::string_view> parts = SplitPath(folderPart, a.codePage, leading);
        folder = WalkFolders(a, a.currentFolder, parts, parts.size(), leading);
        if (folder == kAllOnes) return nullptr;
    }
    auto* s = new ArchiveSearch{&a, folder, namePart, 0};
    // The first match is fetched at once, so a null result means nothing matched and there is
    // nothing to end. Otherwise the caller must pass the search to EndArchiveSearch.
    if (ContinueArchiveSearch(*s, out) != 0) {
        delete s;
        return nullptr;
    }
    return s;
}

int ContinueArchiveSearch(ArchiveSearch& s, ArchiveFileInfo& out) {
    const Archive& a = *s.archive;
    if (!a.inUse) return -1;
    const ArchiveDirectory d = DirectoryAt(a, s.folder);
    // After the entries come "." and, except in the root, "..". In a subfolder with 3 entries,
    // index 3 is "." and index 4 is "..".
    const uint64_t candidates = d.entryCount + (s.folder == 0 ? 1 : 2);
    while (s.next < candidates) {
        // Moved on before the tests, so the next call resumes after this candidate whether or not
        // it matched.
        const uint64_t index = s.next++;
        if (index < d.entryCount) {
            const ArchiveFileEntry e = EntryAt(a, d.firstEntryAddress + index * kArchiveFileEntrySize);
            if (!MatchArchiveWildcard(UpperNameAt(a, e.nameAddress), s.pattern, a.codePage)) continue;
            out = ArchiveFileInfo{};
            // A name that cannot be converted is returned with its stored bytes, so the entry is
            // not lost from the results.
            if (!CodePageToUtf8(StoredNameAt(a, e.nameAddress), a.codePage, out.name))
                out.name = std::string(StoredNameAt(a, e.nameAddress));
            out.isFolder = e.isDirectory();
            out.size = e.isDirectory() ? 0 : e.dataSize;
            out.created = e.created;
            out.lastWrite = e.lastWrite;
            return 0;
        }
        const char* dots = index == d.entryCount ? "." : "..";
        if (!MatchArchiveWildcard(dots, s.pattern, a.codePage)) continue;
        out = ArchiveFileInfo{dots, true, 0, 0, 0};
        return 0;
    }
    return -1;
}

void EndArchiveSearch(ArchiveSearch* s) {
    delete s;
}

}  // namespace kitdata
