// libFuzzer target: the bytes as GAMEDATA.dat in a game folder, read the way the game's loaders read it:
// through the archive-aware file layer, with searches through every folder, streams opened by path, read in
// pieces, sought and told, and paths that are not there.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "kit/kit.h"
#include "kitdata/file_layer.h"

namespace {

std::string gameFolder;

void ReadFile(const std::string& path) {
    const KitStream h = kitdata::OpenStreamFile(path.c_str(), 0, 0);
    if (h == 0) return;
    std::uint8_t buf[1500];
    std::int64_t total = 0;
    for (int i = 0; i < 256; ++i) {
        const std::int64_t n = kitdata::ReadStreamFile(buf, 1 + (i % 3), sizeof buf / 3, h);
        if (n <= 0) break;
        total += n;
    }
    kitdata::IsStreamFileAtEnd(h);
    kitdata::SeekStreamFile(h, -7, 2);
    kitdata::ReadStreamFile(buf, 1, 100, h);
    kitdata::SeekStreamFile(h, total / 2, 0);
    kitdata::ReadStreamFile(buf, 4, 10, h);
    kitdata::SeekStreamFile(h, 1 << 30, 1);
    if (kitdata::TellStreamFile(h) < 0) __builtin_trap();
    kitdata::ReadStreamFile(buf, 1, 1, h);
    kitdata::IsStreamFileReady(h);
    if (kitdata::CloseStreamFile(h) != 0) __builtin_trap();
}

void Walk(const std::string& folder, int depth, int& budget) {
    if (depth > 6 || budget <= 0) return;
    KitFileInfo info;
    const std::int64_t search = kitdata::StartStreamSearch((folder + "/*").c_str(), &info);
    if (search == -1) return;
    std::vector<KitFileInfo> found;
    do found.push_back(info);
    while (--budget > 0 && kitdata::ContinueStreamSearch(search, &info) == 0);
    kitdata::EndStreamSearch(search);
    for (const KitFileInfo& f : found) {
        if (f.name == "." || f.name == ".." || f.name.empty()) continue;
        const std::string path = folder + "/" + f.name;
        if (f.isFolder)
            Walk(path, depth + 1, budget);
        else
            ReadFile(path);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gameFolder = fuzzsupport::MakeGameFolder();
    kitdata::InstallPackedDataAccess();
    EnableArchiveAccess(1);
    ChooseArchiveExtension("dat");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::WriteGameFile("GAMEDATA.dat", data, size);
    int budget = 48;
    Walk("GAMEDATA", 0, budget);
    for (const char* p : {"GAMEDATA\\IMG\\..\\img\\A.PNG", "GAMEDATA/missing.png"}) ReadFile(p);
    // Idle archives stay open until the layer ends: end it, so the next input is opened afresh.
    kitdata::EndArchiveLayer();
    const kitdata::ArchiveLayerState state = kitdata::GetArchiveLayerState();
    if (state.openFiles != 0 || state.openArchives != 0) __builtin_trap();  // every reference given back
    return 0;
}
