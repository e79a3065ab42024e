/*
 * Turns the archive's on-disk records into structs and back, and holds the byte transforms laid
 * over its contents: a repeating XOR key, Huffman coding and an LZ stream. A reader undoes them in
 * that order. Both decoders are meant to be called twice, first without a destination to learn the
 * size and then with a buffer of that size. The record parsers read fixed offsets and check
 * nothing, so the caller must supply a full record and judge the values itself.
 */
#include "kitdata/archive_format.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace kitdata {

ArchiveHeader ParseArchiveHeader(const uint8_t* p) {
    ArchiveHeader h;
    h.magic = LoadU16(p + 0);
    h.version = LoadU16(p + 2);
    h.tableSize = LoadU32(p + 4);
    h.dataStart = LoadU64(p + 8);
    h.tableStart = LoadU64(p + 16);
    h.fileTableOffset = LoadU64(p + 24);
    h.directoryTableOffset = LoadU64(p + 32);
    h.codePage = LoadU32(p + 40);
    h.flags = LoadU32(p + 44);
    h.huffmanKiB = p[48];
    return h;
}

void WriteArchiveHeader(const ArchiveHeader& h, uint8_t* p) {
    // Clears the whole record first, so bytes 49 to 63, which no field covers, are written as
    // zero.
    std::memset(p, 0, kArchiveHeaderSize);
    StoreU16(p + 0, h.magic);
    StoreU16(p + 2, h.version);
    StoreU32(p + 4, h.tableSize);
    StoreU64(p + 8, h.dataStart);
    StoreU64(p + 16, h.tableStart);
    StoreU64(p + 24, h.fileTableOffset);
    StoreU64(p + 32, h.directoryTableOffset);
    StoreU32(p + 40, h.codePage);
    StoreU32(p + 44, h.flags);
    p[48] = h.huffmanKiB;
}

ArchiveFileEntry ParseArchiveFileEntry(const uint8_t* p) {
    ArchiveFileEntry e;
    e.nameAddress = LoadU64(p + 0);
    e.attributes = LoadU64(p + 8);
    e.created = LoadU64(p + 16);
    e.lastAccess = LoadU64(p + 24);
    e.lastWrite = LoadU64(p + 32);
    e.dataAddress = LoadU64(p + 40);
    e.dataSize = LoadU64(p + 48);
    e.lzSize = LoadU64(p + 56);
    e.huffmanSize = LoadU64(p + 64);
    return e;
}

void WriteArchiveFileEntry(const ArchiveFileEntry& e, uint8_t* p) {
    StoreU64(p + 0, e.nameAddress);
    StoreU64(p + 8, e.attributes);
    StoreU64(p + 16, e.created);
    StoreU64(p + 24, e.lastAccess);
    StoreU64(p + 32, e.lastWrite);
    StoreU64(p + 40, e.dataAddress);
    StoreU64(p + 48, e.dataSize);
    StoreU64(p + 56, e.lzSize);
    StoreU64(p + 64, e.huffmanSize);
}

ArchiveDirectory ParseArchiveDirectory(const uint8_t* p) {
    ArchiveDirectory d;
    d.entryAddress = LoadU64(p + 0);
    d.parentAddress = LoadU64(p + 8);
    d.entryCount = LoadU64(p + 16);
    d.firstEntryAddress = LoadU64(p + 24);
    return d;
}

void WriteArchiveDirectory(const ArchiveDirectory& d, uint8_t* p) {
    StoreU64(p + 0, d.entryAddress);
    StoreU64(p + 8, d.parentAddress);
    StoreU64(p + 16, d.entryCount);
    StoreU64(p + 24, d.firstEntryAddress);
}

// The result is one of the listed pages, so a header value of 0 also ends up as 932.
uint32_t EffectiveArchiveCodePage(uint32_t cp) {
    switch (cp) {
        case 932:
        case 936:
        case 949:
        case 950:
        case 1200:
        case 1201:
        case 1252:
        case 65001:
        case 32764:
        case 32766:
        case 32767:
            return cp;
        default:
            return 932;
    }
}

// Path code needs this because a trail byte can equal an ASCII one: in 932 the bytes 83 5C are a
// single character whose second byte is that of a backslash. Bytes A0 to DF are not lead bytes in
// 932, hence the two ranges.
bool IsLeadByte(uint32_t codePage, uint8_t b) {
    switch (codePage) {
        case 932:
            return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        case 936:
        case 949:
        case 950:
            return b >= 0x81 && b <= 0xFE;
        default:
            return false;
    }
}

uint32_t ComputeCrc32(const uint8_t* bytes, size_t length) {
    uLong crc = crc32(0L, Z_NULL, 0);
    while (length > 0) {
        // zlib takes its length as uInt, which can be narrower than size_t, so long input goes in
        // pieces of at most 1 GiB with the CRC carried along.
        uInt n = uInt(std::min<size_t>(length, 1u << 30));
        crc = crc32(crc, bytes, n);
        bytes += n;
        length -= n;
    }
    return uint32_t(crc);
}

// Characters at even and odd positions are hashed apart: "abcd" gives the CRCs of "ac" and "bd".
// The key is the four bytes of the first, lowest byte first, then the low three of the second.
// Padding short strings guarantees that both halves have characters.
ArchiveKey DeriveArchiveKey(std::string_view s) {
    std::string text(s);
    if (text.size() < 4) text += kDefaultArchiveKeyString;
    std::string even, odd;
    even.reserve(text.size() / 2 + 1);
    odd.reserve(text.size() / 2 + 1);
    for (size_t i = 0; i < text.size(); ++i) (i % 2 == 0 ? even : odd).push_back(text[i]);
    uint32_t e = ComputeCrc32(reinterpret_cast<const uint8_t*>(even.data()), even.size());
    uint32_t o = ComputeCrc32(reinterpret_cast<const uint8_t*>(odd.data()), odd.size());
    ArchiveKey k;
    for (int i = 0; i < 4; ++i) k[i] = uint8_t(e >> (8 * i));
    for (int i = 0; i < 3; ++i) k[4 + i] = uint8_t(o >> (8 * i));
    return k;
}

// The key byte depends only on the position, so a range may be handled in separate pieces.
// Position 9 starts at key[2], since 9 mod 7 is 2, and reaches key[0] five bytes later.
void ScrambleArchiveBytes(uint8_t* buffer, uint64_t length, uint64_t position, const ArchiveKey& key) {
    unsigned k = unsigned(position % 7);
    uint64_t i = 0;
    // Align the key to position 0, then work in whole rounds of 7.
    while (i < length && k != 0) {
        buffer[i++] ^= key[k];
        k = (k + 1) % 7;
    }
    while (length - i >= 7) {
        for (int j = 0; j < 7; ++j) buffer[i + j] ^= key[j];
        i += 7;
    }
    // Fewer than seven bytes are left and the key is aligned, so j stays a valid index.
    for (unsigned j = 0; i < length; ++i, ++j) buffer[i] ^= key[j];
}

// Bytes other than the escape byte are literals. An escape followed by itself is one literal
// escape; followed by anything else it starts a copy from earlier output, described by a code byte
// and up to four more bytes.
int64_t DecodeArchiveLz(const uint8_t* src, size_t srcLen, uint8_t* dst, size_t dstCap) {
    if (src == nullptr || srcLen < 9) return -1;
    const uint32_t decoded = LoadU32(src);
    const uint32_t streamSize = LoadU32(src + 4);
    const uint8_t esc = src[8];
    // The stream may be shorter than the buffer; the loop below stops at the stream's own size and
    // ignores what follows.
    if (streamSize < 9 || streamSize > srcLen) return -1;
    // One payload byte can yield at most 8195 / 3 bytes (a long copy takes three bytes): a head that claims
    // more is damaged, and must not make the caller allocate for it.
    if (uint64_t(decoded) > uint64_t(streamSize - 9) * kLzMaxExpansion) return -1;
    if (dst == nullptr) return decoded;
    if (decoded > dstCap) return -1;
    size_t pos = 9;
    size_t out = 0;
    uint64_t prevDistance = 0;
    while (pos < streamSize) {
        const uint8_t b = src[pos++];
        if (b != esc) {
            if (out >= decoded) return -1;
            dst[out++] = b;
            continue;
        }
        if (pos >= streamSize) return -1;
        const uint8_t c = src[pos++];
        if (c == esc) {
            if (out >= decoded) return -1;
            dst[out++] = esc;
            continue;
        }
        // Codes above the escape value are stored one higher, so that a code never looks like a
        // doubled escape. With escape 0x10, a stored 0x15 means 0x14: low length bits 2, a further
        // length byte, and a one-byte distance.
        const unsigned cp = c > esc ? unsigned(c) - 1 : unsigned(c);
        size_t length = cp >> 3;
        if (cp & 4) {
            if (pos >= streamSize) return -1;
            // The second byte supplies the bits above the low five: 2 with an extra byte of 1
            // gives 34, and 38 after the minimum of 4 is added.
            length |= size_t(src[pos++]) << 5;
        }
        length += 4;
        uint64_t distance;
        const unsigned code = cp & 3;
        if (code == 3) {
            // Read literally: the previous copy's distance plus one.
            distance = prevDistance + 1;
        } else {
            const size_t n = code + 1;
            // pos never exceeds streamSize here, so the subtraction cannot wrap.
            if (streamSize - pos < n) return -1;
            uint64_t v = 0;
            for (size_t j = 0; j < n; ++j) v |= uint64_t(src[pos + j]) << (8 * j);
            pos += n;
            distance = v + 1;
        }
        prevDistance = distance;
        // Checked before any copying: the source must lie inside the output so far, and the copy
        // must fit in what remains of the promised size.
        if (distance > out || length > decoded - out) return -1;
        uint8_t* d = dst + out;
        const uint8_t* s = d - distance;
        if (distance >= length) {
            std::memcpy(d, s, length);
        } else {
            // The pattern of the last `distance` bytes repeats: copy it in doubling blocks.
            size_t done = 0;
            // The source stays put while the repeated run behind it grows, so blocks never
            // overlap. Distance 3 and length 10 copy 3, 6 and then 1 bytes.
            size_t chunk = size_t(distance);
            while (done < length) {
                size_t n = std::min(chunk, length - done);
                std::memcpy(d + done, s, n);
                done += n;
                chunk *= 2;
            }
        }
        out += length;
    }
    if (out != decoded) return -1;
    return decoded;
}

// Merging 256 leaves takes 255 new nodes, which makes 510 the root. The tie order is part of the
// format: other choices among equal weights would give other codes, and existing archives would no
// longer decode.
void BuildArchiveHuffmanTree(const uint16_t weights[256], ArchiveHuffmanTree& t) {
    for (int i = 0; i < 511; ++i) {
        t.parent[i] = -1;
        t.child[i][0] = t.child[i][1] = -1;
    }
    for (int i = 0; i < 256; ++i) t.weight[i] = weights[i];
    // The scan of the parentless nodes in node-number order, where only a strictly smaller weight takes a
    // place, picks the smallest node by (weight, number) and then the smallest of the others. A heap ordered
    // the same way gives those two directly (the new node has the highest number, so ties still go to older
    // nodes).
    int16_t heap[256];
    int count = 256;
    for (int i = 0; i < 256; ++i) heap[i] = int16_t(i);
    // Standard heaps keep the greatest element on top, so the comparison is reversed to bring up
    // the smallest.
    auto later = [&t](int16_t a, int16_t b) {
        return t.weight[a] != t.weight[b] ? t.weight[a] > t.weight[b] : a > b;
    };
    std::make_heap(heap, heap + count, later);
    auto take = [&]() {
        std::pop_heap(heap, heap + count, later);
        return heap[--count];
    };
    for (int n = 256; n < 511; ++n) {
        const int16_t first = take();
        const int16_t second = take();
        // Sums are kept in 32 bits so they never wrap.
        t.weight[n] = t.weight[first] + t.weight[second];
        t.child[n][0] = first;
        t.child[n][1] = second;
        t.parent[first] = t.parent[second] = int16_t(n);
        // Two nodes were taken and one goes back, so the heap never outgrows its array.
        heap[count++] = int16_t(n);
        std::push_heap(heap, heap + count, later);
    }
}

namespace {

// Reads numbers highest bit first: the top three bits of 0xA0 give 5. A failed read is remembered
// and later ones return 0, so callers may read a run of fields and test once.
struct HeaderBits {
    const uint8_t* p;
    size_t len;
    uint64_t bit = 0;
    bool failed = false;
    uint64_t read(unsigned n) {
        if (failed || n > 64 || bit + n > uint64_t(len) * 8) {
            failed = true;
            return 0;
        }
        uint64_t v = 0;
        for (unsigned i = 0; i < n; ++i, ++bit) v = (v << 1) | ((p[bit >> 3] >> (7 - (bit & 7))) & 1);
        return v;
    }
};

}  // namespace

int64_t DecodeArchiveHuffman(const uint8_t* src, size_t srcLen, uint8_t* dst, size_t dstCap) {
    if (src == nullptr) return -1;
    HeaderBits hb{src, srcLen};
    // Six bits give a width minus one, then the number follows in that width: 100 is stored as 6
    // and then seven bits.
    const uint64_t decoded = hb.read(unsigned(hb.read(6)) + 1);
    hb.read(unsigned(hb.read(6)) + 1);  // coded size: not needed
    if (hb.failed || decoded > uint64_t(std::numeric_limits<int64_t>::max())) return -1;
    // Every symbol costs at least one bit of the stream.
    if (decoded > uint64_t(srcLen) * 8) return -1;
    if (dst == nullptr) return int64_t(decoded);
    if (decoded == 0) return 0;
    if (decoded > dstCap) return -1;
    uint16_t weights[256];
    {
        unsigned w = unsigned(hb.read(3));
        hb.read(1);
        weights[0] = uint16_t(hb.read(2 * w + 2));
        for (int i = 1; i < 256; ++i) {
            w = unsigned(hb.read(3));
            const uint64_t sign = hb.read(1);
            const uint16_t m = uint16_t(hb.read(2 * w + 2));
            // Weights are stored as differences from the one before: after 500, a set sign and 20
            // give 480. The arithmetic wraps at 16 bits.
            weights[i] = sign ? uint16_t(weights[i - 1] - m) : uint16_t(weights[i - 1] + m);
        }
    }
    if (hb.failed) return -1;
    // The coded symbols start on the next whole byte after the weights.
    const size_t start = size_t((hb.bit + 7) / 8);
    const uint64_t totalBits = uint64_t(srcLen - start) * 8;
    // Every symbol costs at least one bit.
    if (decoded > totalBits) return -1;

    ArchiveHuffmanTree tree;
    BuildArchiveHuffmanTree(weights, tree);
    // Lookup of the next 9 bits: the node reached and the bits used (a leaf at once, or the node at depth 9).
    struct Step {
        int16_t node;
        uint8_t bits;
    };
    Step table[512];
    // Unlike the header, codes are read lowest bit first, so bit 0 of the index is the first
    // branch. A leaf at depth 3 fills the 64 entries that share its three low bits.
    for (unsigned v = 0; v < 512; ++v) {
        int node = 510;
        unsigned used = 0;
        while (node >= 256 && used < 9) node = tree.child[node][(v >> used++) & 1];
        table[v] = {int16_t(node), uint8_t(used)};
    }

    const uint8_t* data = src + start;
    const size_t dataLen = srcLen - start;
    size_t bytePos = 0;
    uint64_t acc = 0;
    unsigned accBits = 0;
    uint64_t consumed = 0;
    auto refill = [&] {
        while (accBits <= 56) {
            // Past the end zeros are fed in, which keeps the loop simple; the count of consumed
            // bits below catches a symbol made from them.
            acc |= uint64_t(bytePos < dataLen ? data[bytePos] : 0) << accBits;
            ++bytePos;
            accBits += 8;
        }
    };
    for (uint64_t i = 0; i < decoded; ++i) {
        refill();
        const Step s = table[acc & 511];
        int node = s.node;
        acc >>= s.bits;
        accBits -= s.bits;
        consumed += s.bits;
        // Codes longer than nine bits finish one branch at a time. They can outlast the
        // accumulator in a lopsided tree, hence the refill inside the loop.
        while (node >= 256) {
            if (accBits == 0) refill();
            node = tree.child[node][acc & 1];
            acc >>= 1;
            --accBits;
            ++consumed;
        }
        if (consumed > totalBits) return -1;
        dst[i] = uint8_t(node);
    }
    return int64_t(decoded);
}

}  // namespace kitdata
