#include "kitdata/archive_writer.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "kitdata/archive_format.h"
#include "kitdata/codepage.h"

namespace kitdata {
namespace {

constexpr size_t kLzMinMatch = 4;
constexpr size_t kLzMaxMatch = 8195;  // (31 | 255 << 5) + 4
constexpr size_t kLzMaxDistance = size_t(1) << 24;
// The encoder looks back no further than this (the format allows kLzMaxDistance): its chains and the data
// they point into stay in the processor's caches.
constexpr size_t kLzWindow = size_t(1) << 18;
static_assert(kLzWindow <= kLzMaxDistance);
constexpr int kLzChainLimit = 8;
constexpr size_t kLzNiceMatch = 32;  // a match this long is taken without looking further
constexpr unsigned kLzMinHashBits = 10, kLzMaxHashBits = 16;
// After a run of literals only some positions are searched, the fewer the longer the run, until a match is
// found: every fourth after 256 literals, every sixteenth after 4096.
bool LzSearchesAfter(size_t misses) {
    if (misses < 256) return true;
    return (misses & (misses < 4096 ? 3 : 15)) == 0;
}

// Number of equal bytes at a and b, at most n; eight at a time.
size_t MatchLength(const uint8_t* a, const uint8_t* b, size_t n) {
    size_t k = 0;
    if constexpr (std::endian::native == std::endian::little) {
        while (k + 8 <= n) {
            uint64_t x, y;
            std::memcpy(&x, a + k, 8);
            std::memcpy(&y, b + k, 8);
            if (x != y) return k + size_t(std::countr_zero(x ^ y) / 8);
            k += 8;
        }
    }
    while (k < n && a[k] == b[k]) ++k;
    return k;
}

class LsbBitWriter {
  public:
    explicit LsbBitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void bit(unsigned b) {
        acc_ |= (b & 1u) << n_;
        if (++n_ == 8) flush();
    }
    void finish() {
        if (n_ > 0) flush();
    }

  private:
    void flush() {
        out_.push_back(uint8_t(acc_));
        acc_ = 0;
        n_ = 0;
    }
    std::vector<uint8_t>& out_;
    unsigned acc_ = 0, n_ = 0;
};

class MsbBitWriter {
  public:
    explicit MsbBitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void bits(uint64_t v, unsigned n) {
        for (unsigned i = n; i-- > 0;) {
            acc_ = (acc_ << 1) | unsigned((v >> i) & 1);
            if (++n_ == 8) {
                out_.push_back(uint8_t(acc_));
                acc_ = 0;
                n_ = 0;
            }
        }
    }
    void finish() {
        if (n_ > 0) {
            out_.push_back(uint8_t(acc_ << (8 - n_)));
            acc_ = 0;
            n_ = 0;
        }
    }

  private:
    std::vector<uint8_t>& out_;
    unsigned acc_ = 0, n_ = 0;
};

unsigned BitLength(uint64_t v) {
    unsigned n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

void WriteSizeField(MsbBitWriter& w, uint64_t v) {
    unsigned bits = std::max(1u, BitLength(v));
    w.bits(bits - 1, 6);
    w.bits(v, bits);
}

}  // namespace

// Greedy LZ over hash chains of 4-byte prefixes in a sliding window. Each candidate is rejected on one byte
// (the one that would make it longer than the best so far) before it is compared eight bytes at a time; a
// long enough match ends the search, and a long run without matches is searched ever more sparsely
// (incompressible files such as PNG and OGG pass quickly), while every position still enters the chains.
std::vector<uint8_t> EncodeArchiveLz(const uint8_t* data, size_t size) {
    // The escape byte is the least frequent byte, so few literals need doubling.
    size_t freq[256] = {};
    for (size_t i = 0; i < size; ++i) ++freq[data[i]];
    const uint8_t esc = uint8_t(std::min_element(freq, freq + 256) - freq);

    std::vector<uint8_t> out(9);
    out.reserve(size / 2 + 16);
    unsigned hashBits = kLzMinHashBits;
    while (hashBits < kLzMaxHashBits && (size_t(1) << hashBits) < size) ++hashBits;
    constexpr uint32_t kNone = UINT32_MAX;
    std::vector<uint32_t> head(size_t(1) << hashBits, kNone);
    std::vector<uint32_t> prev(std::min(size, kLzWindow));  // a ring: position p at p % kLzWindow
    auto hashAt = [&](size_t i) { return (LoadU32(data + i) * 2654435761u) >> (32 - hashBits); };
    size_t inserted = 0;  // every position below this one is in the chains
    auto insertUpTo = [&](size_t end) {
        const size_t last = size >= 4 ? size - 3 : 0;  // positions with four bytes to hash
        for (end = std::min(end, last); inserted < end; ++inserted) {
            const uint32_t h = hashAt(inserted);
            prev[inserted % kLzWindow] = head[h];
            head[h] = uint32_t(inserted);
        }
    };

    size_t i = 0, misses = 0;
    while (i < size) {
        size_t bestLen = 0, bestDist = 0;
        const size_t maxLen = std::min(kLzMaxMatch, size - i);
        if (maxLen >= kLzMinMatch && LzSearchesAfter(misses)) {
            insertUpTo(i);
            const uint32_t first4 = LoadU32(data + i);
            size_t len = kLzMinMatch - 1;  // the length a candidate must beat
            uint32_t cand = head[hashAt(i)];
            for (int steps = 0; cand != kNone && steps < kLzChainLimit;
                 ++steps, cand = prev[cand % kLzWindow]) {
                const size_t dist = i - cand;
                if (dist >= kLzWindow) break;  // older slots of the ring hold newer positions
                const uint8_t* c = data + cand;
                if (c[len] != data[i + len] || LoadU32(c) != first4) continue;
                const size_t n =
                    kLzMinMatch + MatchLength(c + kLzMinMatch, data + i + kLzMinMatch, maxLen - kLzMinMatch);
                if (n > len) {
                    len = bestLen = n;
                    bestDist = dist;
                    if (n >= kLzNiceMatch || n == maxLen) break;
                }
            }
        }
        if (bestLen >= kLzMinMatch) {
            const size_t extra = bestLen - 4;
            const uint64_t dv = bestDist - 1;
            const unsigned code = dv < 0x100 ? 0 : dv < 0x10000 ? 1 : 2;
            unsigned cp = unsigned((extra & 31) << 3) | code;
            if (extra > 31) cp |= 4;
            out.push_back(esc);
            out.push_back(uint8_t(cp < esc ? cp : cp + 1));
            if (extra > 31) out.push_back(uint8_t(extra >> 5));
            for (unsigned j = 0; j <= code; ++j) out.push_back(uint8_t(dv >> (8 * j)));
            i += bestLen;
            misses = 0;
        } else {
            out.push_back(data[i]);
            if (data[i] == esc) out.push_back(esc);
            ++i;
            ++misses;
        }
    }
    StoreU32(out.data(), uint32_t(size));
    StoreU32(out.data() + 4, uint32_t(out.size()));
    out[8] = esc;
    return out;
}

std::vector<uint8_t> EncodeArchiveHuffman(const uint8_t* data, size_t size) {
    uint64_t freq[256] = {};
    for (size_t i = 0; i < size; ++i) ++freq[data[i]];
    // The weights stay below 65536 in total, so no sum of the tree wraps under any reading.
    uint16_t weights[256];
    for (int s = 0; s < 256; ++s) {
        if (freq[s] == 0) {
            weights[s] = 0;
        } else {
            weights[s] = uint16_t(std::max<uint64_t>(1, freq[s] * 65000 / size));
        }
    }
    ArchiveHuffmanTree tree;
    BuildArchiveHuffmanTree(weights, tree);
    std::vector<std::vector<uint8_t>> codes(256);
    for (int s = 0; s < 256; ++s) {
        if (freq[s] == 0) continue;
        std::vector<uint8_t>& code = codes[s];
        for (int n = s; tree.parent[n] >= 0; n = tree.parent[n])
            code.push_back(tree.child[tree.parent[n]][1] == n);
        std::reverse(code.begin(), code.end());
    }
    std::vector<uint8_t> body;
    LsbBitWriter bw(body);
    for (size_t i = 0; i < size; ++i)
        for (uint8_t b : codes[data[i]]) bw.bit(b);
    bw.finish();

    std::vector<uint8_t> out;
    MsbBitWriter hw(out);
    WriteSizeField(hw, size);
    WriteSizeField(hw, body.size());
    {
        unsigned w = 0;
        while (w < 7 && (uint32_t(weights[0]) >> (2 * w + 2)) != 0) ++w;
        hw.bits(w, 3);
        hw.bits(0, 1);
        hw.bits(weights[0], 2 * w + 2);
    }
    for (int s = 1; s < 256; ++s) {
        const int diff = int(weights[s]) - int(weights[s - 1]);
        const uint32_t m = uint32_t(diff < 0 ? -diff : diff);
        unsigned w = 0;
        while (w < 7 && (m >> (2 * w + 2)) != 0) ++w;
        hw.bits(w, 3);
        hw.bits(diff < 0 ? 1 : 0, 1);
        hw.bits(m, 2 * w + 2);
    }
    hw.finish();
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

namespace {

struct Prepared {
    std::string upper;   // code-page name, upper case
    std::string stored;  // code-page name, own case
};

// Huffman stage of a stream: whole, or head and tail only with the raw middle after it.
std::vector<uint8_t> HuffmanStage(const std::vector<uint8_t>& stream, uint8_t kib, uint64_t& huffmanSize) {
    const size_t h = size_t(kib) * 1024;
    if (kib == kHuffmanWhole || stream.size() <= 2 * h) {
        std::vector<uint8_t> out = EncodeArchiveHuffman(stream.data(), stream.size());
        huffmanSize = out.size();
        return out;
    }
    std::vector<uint8_t> ends(stream.begin(), stream.begin() + h);
    ends.insert(ends.end(), stream.end() - h, stream.end());
    std::vector<uint8_t> out = EncodeArchiveHuffman(ends.data(), ends.size());
    huffmanSize = out.size();
    out.insert(out.end(), stream.begin() + h, stream.end() - h);
    return out;
}

// Whether LZ coding is worth trying: a file that is already compressed (PNG, OGG, WMV) does not shrink in
// its first 64 KiB and is stored without the LZ stage (its entry's lzSize all ones), which every reader
// accepts. Small files are always tried; every file whose LZ stream is not smaller is stored as it is.
bool LzShrinks(const std::vector<uint8_t>& data) {
    constexpr size_t kProbe = size_t(64) << 10;
    if (data.size() <= 2 * kProbe) return true;
    return EncodeArchiveLz(data.data(), kProbe).size() < kProbe - kProbe / 32;
}

void AppendNameEntry(std::vector<uint8_t>& names, const Prepared& p) {
    const size_t units = (p.upper.size() + 4) / 4;
    const size_t at = names.size();
    names.resize(at + 4 + units * 8, 0);
    uint16_t parity = 0;
    for (unsigned char c : p.upper) parity = uint16_t(parity + c);
    StoreU16(&names[at], uint16_t(units));
    StoreU16(&names[at + 2], parity);
    std::memcpy(&names[at + 4], p.upper.data(), p.upper.size());
    std::memcpy(&names[at + 4 + units * 4], p.stored.data(), p.stored.size());
}

}  // namespace

bool BuildArchive(const ArchiveNode& root, const ArchiveWriteOptions& opt, std::vector<uint8_t>& out,
                  std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        out.clear();
        return false;
    };
    const std::string keyString = opt.keyString.empty() ? std::string(kDefaultArchiveKeyString)
                                                        : opt.keyString.substr(0, kKeyStringMax);

    // Lay out breadth first: the root entry, then the children of each folder together.
    struct Item {
        const ArchiveNode* node;
        int parentItem;  // -1 for the root
        Prepared name;
        uint64_t dirIndex = 0;  // folders: index of their directory record
        uint64_t firstChild = 0;
    };
    std::vector<Item> items;
    items.push_back({&root, -1, {}, 0, 0});
    std::vector<size_t> dirs{0};
    for (size_t d = 0; d < dirs.size(); ++d) {
        const size_t dirItem = dirs[d];
        items[dirItem].firstChild = items.size();
        for (const ArchiveNode& child : items[dirItem].node->children) {
            Item it{&child, int(dirItem), {}, 0, 0};
            if (child.name.empty()) return fail("empty name in folder tree");
            if (!Utf8ToCodePage(child.name, opt.codePage, it.name.stored))
                return fail("name cannot be written in code page " + std::to_string(opt.codePage) + ": " +
                            child.name);
            it.name.upper = it.name.stored;
            UpperCaseCoded(it.name.upper, opt.codePage);
            items.push_back(std::move(it));
            if (child.directory) {
                items.back().dirIndex = dirs.size();
                dirs.push_back(items.size() - 1);
            }
        }
    }

    std::vector<uint8_t> names;
    std::vector<uint64_t> nameAddress(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        nameAddress[i] = names.size();
        AppendNameEntry(names, items[i].name);
    }

    ArchiveProgress progress;
    for (const Item& it : items)
        if (!it.node->directory && it.node != &root) {
            ++progress.filesTotal;
            progress.bytesTotal += it.node->data.size();
        }
    if (opt.progress) opt.progress(progress);

    // Each file is coded and scrambled on its own (its key and scrambling depend on its name and its own
    // bytes only), so a few threads code them side by side; the data area is then laid out in table order.
    struct Coded {
        std::vector<uint8_t> stored;
        uint64_t lzSize = kAllOnes, huffmanSize = kAllOnes;  // as the entry has them when a stage is not used
    };
    std::vector<Coded> coded(items.size());
    std::vector<size_t> fileItems;
    for (size_t i = 1; i < items.size(); ++i)
        if (!items[i].node->directory) fileItems.push_back(i);
    std::atomic<size_t> next{0};
    std::mutex progressMutex;
    auto codeFiles = [&] {
        for (size_t k; (k = next++) < fileItems.size();) {
            const size_t i = fileItems[k];
            const Item& it = items[i];
            const std::vector<uint8_t>& data = it.node->data;
            Coded& c = coded[i];
            switch (opt.mode) {
                case ArchiveFileMode::Raw:
                    c.stored = data;
                    break;
                case ArchiveFileMode::Lz:
                    if (LzShrinks(data)) c.stored = EncodeArchiveLz(data.data(), data.size());
                    if (!c.stored.empty() && c.stored.size() < data.size()) {
                        c.lzSize = c.stored.size();
                    } else {  // stored as it is, without the LZ stage
                        c.stored = data;
                    }
                    break;
                case ArchiveFileMode::Huffman:
                    c.stored = HuffmanStage(data, opt.huffmanKiB, c.huffmanSize);
                    break;
                case ArchiveFileMode::LzHuffman: {
                    std::vector<uint8_t> lz;
                    if (LzShrinks(data)) lz = EncodeArchiveLz(data.data(), data.size());
                    if (!lz.empty() && lz.size() < data.size()) {
                        c.lzSize = lz.size();
                        c.stored = HuffmanStage(lz, opt.huffmanKiB, c.huffmanSize);
                    } else {
                        c.stored = HuffmanStage(data, opt.huffmanKiB, c.huffmanSize);
                    }
                    break;
                }
            }
            if (opt.scramble) {
                // The file's key: key string, its name, then each holding folder's name outward (root
                // excluded).
                std::string fileKey = keyString + it.name.upper;
                for (int p = it.parentItem; p > 0; p = items[size_t(p)].parentItem)
                    fileKey += items[size_t(p)].name.upper;
                if (fileKey.size() > kFileKeyStringMax) fileKey.resize(kFileKeyStringMax);
                ScrambleArchiveBytes(c.stored.data(), c.stored.size(), data.size(),
                                     DeriveArchiveKey(fileKey));
            }
            std::lock_guard<std::mutex> lock(progressMutex);
            ++progress.filesDone;
            progress.bytesDone += data.size();
            if (opt.progress) opt.progress(progress);
        }
    };
    {
        const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < threads && t < fileItems.size(); ++t) pool.emplace_back(codeFiles);
        codeFiles();
        for (std::thread& t : pool) t.join();
    }

    uint64_t storedTotal = 0;
    for (const Coded& c : coded) storedTotal += c.stored.size();
    // The data area is laid out in place, right after the header, so that a large archive is copied once.
    out.assign(kArchiveHeaderSize, 0);
    out.reserve(kArchiveHeaderSize + storedTotal + (uint64_t(1) << 20));
    uint64_t dataAreaSize = 0;
    std::vector<uint8_t> files(items.size() * kArchiveFileEntrySize);
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        ArchiveFileEntry e;
        e.nameAddress = nameAddress[i];
        e.created = it.node->created;
        e.lastAccess = it.node->lastAccess;
        e.lastWrite = it.node->lastWrite;
        if (i == 0 || it.node->directory) {
            e.attributes = kArchiveAttrDirectory;
            e.dataAddress = it.dirIndex * kArchiveDirectorySize;
        } else {
            Coded& c = coded[i];
            e.dataSize = it.node->data.size();
            e.dataAddress = dataAreaSize;
            e.lzSize = c.lzSize;
            e.huffmanSize = c.huffmanSize;
            out.insert(out.end(), c.stored.begin(), c.stored.end());
            dataAreaSize += c.stored.size();
            std::vector<uint8_t>().swap(c.stored);
        }
        WriteArchiveFileEntry(e, &files[i * kArchiveFileEntrySize]);
    }

    std::vector<uint8_t> dirTable(dirs.size() * kArchiveDirectorySize);
    for (size_t d = 0; d < dirs.size(); ++d) {
        const Item& it = items[dirs[d]];
        ArchiveDirectory rec;
        rec.entryAddress = dirs[d] * kArchiveFileEntrySize;
        rec.parentAddress =
            it.parentItem < 0 ? kAllOnes : items[size_t(it.parentItem)].dirIndex * kArchiveDirectorySize;
        rec.entryCount = it.node->children.size();
        rec.firstEntryAddress = it.firstChild * kArchiveFileEntrySize;
        WriteArchiveDirectory(rec, &dirTable[d * kArchiveDirectorySize]);
    }

    std::vector<uint8_t> table = names;
    table.insert(table.end(), files.begin(), files.end());
    table.insert(table.end(), dirTable.begin(), dirTable.end());
    if (table.size() > kMaxTableSize) return fail("table block too large");

    ArchiveHeader h;
    h.magic = kArchiveMagic;
    h.version = kArchiveVersion;
    h.tableSize = uint32_t(table.size());
    h.dataStart = kArchiveHeaderSize;
    h.tableStart = kArchiveHeaderSize + dataAreaSize;
    h.fileTableOffset = names.size();
    h.directoryTableOffset = names.size() + files.size();
    h.codePage = opt.codePage;
    h.flags = (opt.scramble ? 0 : kArchiveFlagUnscrambled) | (opt.compressTable ? 0 : kArchiveFlagRawTable);
    h.huffmanKiB = opt.huffmanKiB;

    std::vector<uint8_t> stored;
    if (opt.compressTable) {
        std::vector<uint8_t> lz = EncodeArchiveLz(table.data(), table.size());
        stored = EncodeArchiveHuffman(lz.data(), lz.size());
    } else {
        stored = std::move(table);
    }
    if (opt.scramble) ScrambleArchiveBytes(stored.data(), stored.size(), 0, DeriveArchiveKey(keyString));

    WriteArchiveHeader(h, out.data());
    out.insert(out.end(), stored.begin(), stored.end());
    return true;
}

namespace {

uint64_t ToFileTime(std::filesystem::file_time_type t) {
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::file_clock::to_sys(t).time_since_epoch())
                          .count();
    if (secs < -11644473600LL) return 0;
    return uint64_t(secs + 11644473600LL) * 10000000ULL;
}

bool ReadInto(const std::filesystem::path& folder, ArchiveNode& node, std::string* error, int depth) {
    namespace fs = std::filesystem;
    if (depth > 64) {
        if (error) *error = "folder tree too deep: " + folder.string();
        return false;
    }
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    if (ec) {
        if (error) *error = "cannot list " + folder.string() + ": " + ec.message();
        return false;
    }
    std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        return a.path().filename() < b.path().filename();
    });
    for (const fs::directory_entry& e : entries) {
        ArchiveNode child;
        child.name = e.path().filename().string();
        std::error_code tec;
        const uint64_t t = ToFileTime(e.last_write_time(tec));
        child.created = child.lastAccess = child.lastWrite = t;
        if (e.is_directory()) {
            child.directory = true;
            if (!ReadInto(e.path(), child, error, depth + 1)) return false;
        } else if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary | std::ios::ate);
            const std::streamoff length = in ? std::streamoff(in.tellg()) : -1;
            if (length >= 0) {
                child.data.resize(size_t(length));
                in.seekg(0);
                in.read(reinterpret_cast<char*>(child.data.data()), length);
            }
            if (length < 0 || !in) {
                if (error) *error = "cannot read " + e.path().string();
                return false;
            }
        } else {
            continue;
        }
        node.children.push_back(std::move(child));
    }
    return true;
}

}  // namespace

bool ReadFolderTree(const std::string& folder, ArchiveNode& root, std::string* error) {
    root = ArchiveNode{};
    root.directory = true;
    return ReadInto(folder, root, error, 0);
}

}  // namespace kitdata
