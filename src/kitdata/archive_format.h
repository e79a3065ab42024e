// The packed data archive (GAMEDATA.dat): on-disk records, keys, scrambling and the two decoders.
// Every decoder here checks its input against the buffers it is given: archives come from users, so a
// damaged stream gives -1 instead of reading or writing outside a buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kitdata {

// The key string used when the program sets none. The archive tool writes archives with the same one.
inline constexpr std::string_view kDefaultArchiveKeyString = "VELMORAD";

inline constexpr uint16_t kArchiveMagic = 0x5844;  // "DX"
inline constexpr uint16_t kArchiveVersion = 8;
inline constexpr uint64_t kAllOnes = ~uint64_t{0};
inline constexpr size_t kArchiveHeaderSize = 64;
inline constexpr size_t kArchiveFileEntrySize = 72;
inline constexpr size_t kArchiveDirectorySize = 32;
inline constexpr uint32_t kArchiveFlagUnscrambled = 1;
inline constexpr uint32_t kArchiveFlagRawTable = 2;
inline constexpr uint64_t kArchiveAttrDirectory = 0x10;
inline constexpr uint8_t kHuffmanWhole = 255;
inline constexpr size_t kKeyStringMax = 63;
inline constexpr size_t kFileKeyStringMax = 2040;

// Limits on what a damaged archive may ask us to allocate.
inline constexpr uint64_t kMaxTableSize = uint64_t{256} << 20;
inline constexpr uint64_t kMaxFileSize = uint64_t{1} << 30;
inline constexpr uint64_t kLzMaxExpansion = 2732;

struct ArchiveHeader {
    uint16_t magic = 0;
    uint16_t version = 0;
    uint32_t tableSize = 0;
    uint64_t dataStart = 0;
    uint64_t tableStart = 0;
    uint64_t fileTableOffset = 0;
    uint64_t directoryTableOffset = 0;
    uint32_t codePage = 0;
    uint32_t flags = 0;
    uint8_t huffmanKiB = 0;
};

struct ArchiveFileEntry {
    uint64_t nameAddress = 0;
    uint64_t attributes = 0;
    uint64_t created = 0;
    uint64_t lastAccess = 0;
    uint64_t lastWrite = 0;
    uint64_t dataAddress = 0;
    uint64_t dataSize = 0;
    uint64_t lzSize = kAllOnes;
    uint64_t huffmanSize = kAllOnes;
    bool isDirectory() const { return (attributes & kArchiveAttrDirectory) != 0; }
};

struct ArchiveDirectory {
    uint64_t entryAddress = 0;
    uint64_t parentAddress = kAllOnes;
    uint64_t entryCount = 0;
    uint64_t firstEntryAddress = 0;
};

using ArchiveKey = std::array<uint8_t, 7>;

// Little-endian access.
inline uint16_t LoadU16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
inline uint32_t LoadU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint64_t LoadU64(const uint8_t* p) {
    return uint64_t(LoadU32(p)) | (uint64_t(LoadU32(p + 4)) << 32);
}
inline void StoreU16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void StoreU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void StoreU64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = uint8_t(v >> (8 * i));
}

ArchiveHeader ParseArchiveHeader(const uint8_t* p);  // 64 bytes
void WriteArchiveHeader(const ArchiveHeader& h, uint8_t* p);
ArchiveFileEntry ParseArchiveFileEntry(const uint8_t* p);  // 72 bytes
void WriteArchiveFileEntry(const ArchiveFileEntry& e, uint8_t* p);
ArchiveDirectory ParseArchiveDirectory(const uint8_t* p);  // 32 bytes
void WriteArchiveDirectory(const ArchiveDirectory& d, uint8_t* p);

// Code pages the archive header may name; anything else reads as 932.
uint32_t EffectiveArchiveCodePage(uint32_t headerCodePage);

uint32_t ComputeCrc32(const uint8_t* bytes, size_t length);
// length 0 means "up to the terminator" for a C string; here the view's size is used.
ArchiveKey DeriveArchiveKey(std::string_view s);
// XOR with key[(position + i) mod 7]; its own inverse.
void ScrambleArchiveBytes(uint8_t* buffer, uint64_t length, uint64_t position, const ArchiveKey& key);

// LZ stream: 9-byte head (u32 decoded size, u32 stream size with head, escape byte), then the payload.
// With dst == nullptr returns the decoded size from the head (or -1 when the head is bad: stream size outside
// 9..srcLen, or a decoded size no stream of that length can give).
// Otherwise decodes into dst (capacity dstCap) and returns the decoded size, or -1 on damaged data:
// stream size outside 9..srcLen, reads past the stream, a copy reaching before the output, output past
// the decoded size or past dstCap, or fewer bytes than the decoded size.
int64_t DecodeArchiveLz(const uint8_t* src, size_t srcLen, uint8_t* dst, size_t dstCap);

// Huffman stream. With dst == nullptr returns the decoded size from the header (or -1 when the header
// runs past the stream or claims more bytes than the stream has bits). Otherwise decodes exactly that many
// bytes into dst and returns the count, or -1 when the size exceeds dstCap or the coded data run past srcLen.
int64_t DecodeArchiveHuffman(const uint8_t* src, size_t srcLen, uint8_t* dst, size_t dstCap);

// The merge tree both the decoder and the archive writer build from the 256 symbol weights.
struct ArchiveHuffmanTree {
    uint32_t weight[511];
    int16_t child[511][2];  // internal nodes 256..510 only
    int16_t parent[511];    // -1 for the root
};
void BuildArchiveHuffmanTree(const uint16_t weights[256], ArchiveHuffmanTree& tree);

// True when b starts a two-byte character in the code page (932, 936, 949, 950); a trail byte is never
// upper-cased.
bool IsLeadByte(uint32_t codePage, uint8_t b);

}  // namespace kitdata
