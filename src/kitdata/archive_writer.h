// The project's own archive writer: packs a folder tree into the archive format the game reads.
// Used by the archive tool, the stand-in data build, the tests and the benchmarks; the game never writes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kitdata {

// LZ stream (9-byte head and payload). Never emits the distance code 3 ("previous distance"), so the
// stream reads the same under either reading of that code.
std::vector<uint8_t> EncodeArchiveLz(const uint8_t* data, size_t size);
// Whole Huffman stream of the bytes.
std::vector<uint8_t> EncodeArchiveHuffman(const uint8_t* data, size_t size);

struct ArchiveNode {
    std::string name;  // UTF-8; empty for the root
    bool directory = false;
    std::vector<uint8_t> data;
    std::vector<ArchiveNode> children;
    uint64_t created = 0, lastAccess = 0, lastWrite = 0;  // Windows file times
};

enum class ArchiveFileMode { Raw, Lz, Huffman, LzHuffman };

// How far BuildArchive is: reported once before the first file and after each file (files are coded on a few
// threads; the calls come one at a time, from any of them).
struct ArchiveProgress {
    size_t filesDone = 0, filesTotal = 0;
    uint64_t bytesDone = 0, bytesTotal = 0;  // of the files' own (unpacked) data
};

struct ArchiveWriteOptions {
    // With Lz and LzHuffman, a file that the LZ stage does not shrink (an already compressed picture, sound
    // or movie) skips it: its entry says it is not LZ-coded.
    ArchiveFileMode mode = ArchiveFileMode::Lz;
    bool scramble = true;
    bool compressTable = true;
    uint8_t huffmanKiB = 255;  // 255: whole streams; n: only the first and last n KiB of longer streams
    std::string keyString;     // empty: the default key string
    uint32_t codePage = 932;
    std::function<void(const ArchiveProgress&)> progress;  // optional
};

// Returns false (with a reason) when a name cannot be written in the code page.
bool BuildArchive(const ArchiveNode& root, const ArchiveWriteOptions& options, std::vector<uint8_t>& out,
                  std::string* error = nullptr);
// Reads a folder of the disk into a tree (entries sorted by name; times from the file system).
bool ReadFolderTree(const std::string& folder, ArchiveNode& root, std::string* error = nullptr);

}  // namespace kitdata
