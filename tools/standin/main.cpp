// velmora-standin <game folder> [--force]: writes the stand-in game data into the folder, showing how far it
// is. Exits 0 when the data is written or already up to date, 3 when the folder holds a player's game data
// (which is left untouched), 1 when files could not be made.
#include <cstdio>
#include <cstring>

#include "standin.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmora-standin <game folder> [--force]\n");
        return 2;
    }
    const char* folder = argv[1];
    standin::Options options;
    options.force = argc > 2 && std::strcmp(argv[2], "--force") == 0;
    int lastTenth = -1;
    options.progress = [&](int done, int total) {
        const int tenth = done * 10 / total;
        if (tenth == lastTenth) return;
        if (lastTenth < 0)
            std::printf("velmora-standin: writing the stand-in data into %s (%d files)\n", folder, total);
        else
            std::printf("velmora-standin: %3d%% (%d of %d files)\n", tenth * 10, done, total);
        lastTenth = tenth;
        std::fflush(stdout);
    };
    const standin::Report r = standin::writeStandInData(folder, options);
    if (r.refused) {
        std::fprintf(stderr, "velmora-standin: %s\n", r.reason.c_str());
        return 3;
    }
    if (r.skipped) {
        std::printf("velmora-standin: the stand-in data in %s is up to date\n", folder);
        return 0;
    }
    std::printf(
        "velmora-standin: written to %s: %d pictures, %d sounds, %d music tracks, %d movies, %d model files, "
        "%d tables, %d fonts\n",
        folder, r.pictures, r.sounds, r.music, r.movies, r.models, r.tables, r.fonts);
    return r.pictures > 0 && r.sounds > 0 ? 0 : 1;
}
