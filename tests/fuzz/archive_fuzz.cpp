// libFuzzer target: the archive reader on arbitrary bytes, opened as a memory image, with every entry
// listed, opened and read; plus the two decoders on their own.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "asan_options.h"
#include "kitdata/archive_format.h"
#include "kitdata/archive_reader.h"

using namespace kitdata;

namespace {

void ReadTree(Archive& a, const std::string& folder, int depth, int& budget) {
    if (depth > 8 || budget <= 0) return;
    ArchiveFileInfo info;
    ArchiveSearch* s = StartArchiveSearch(a, folder.empty() ? "*" : folder + "\\*", info);
    if (!s) return;
    std::vector<ArchiveFileInfo> found;
    do found.push_back(info);
    while (ContinueArchiveSearch(*s, info) == 0 && --budget > 0);
    EndArchiveSearch(s);
    for (const ArchiveFileInfo& f : found) {
        if (f.name == "." || f.name == "..") continue;
        const std::string path = folder.empty() ? f.name : folder + "\\" + f.name;
        if (f.isFolder) {
            ReadTree(a, path, depth + 1, budget);
            continue;
        }
        ArchiveStream st;
        if (OpenArchiveStream(st, a, path) != 0) continue;
        uint8_t buf[4096];
        while (ReadArchiveStream(st, buf, sizeof buf) > 0) {
        }
        SeekArchiveStream(st, -3, 2);
        ReadArchiveStream(st, buf, 7);
        CloseArchiveStream(st);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        static std::vector<uint8_t> out(1 << 16);  // made once: a write past it still lands in its redzone
        DecodeArchiveLz(data, size, out.data(), out.size());
        DecodeArchiveHuffman(data, size, out.data(), out.size());
    }
    std::vector<uint8_t> image(data, data + size);
    for (int mode = 0; mode < 2; ++mode) {
        Archive a;
        // In place with the keep-scrambled flag, then as a private copy.
        if (OpenArchiveImage(a, image.data(), image.size(), mode == 1, mode == 0) != 0) continue;
        int budget = 256;
        ReadTree(a, "", 0, budget);
        CloseArchive(a);
    }
    if (size > 0 && std::memcmp(image.data(), data, size) != 0) __builtin_trap();  // the image must come back
    return 0;
}
