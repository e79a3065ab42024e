// velmora-standin <game folder> [--force]: writes the stand-in game data into the folder.
#include <cstdio>
#include <cstring>

#include "standin.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmora-standin <game folder> [--force]\n");
        return 2;
    }
    const bool force = argc > 2 && std::strcmp(argv[2], "--force") == 0;
    const standin::Report r = standin::writeStandInData(argv[1], force);
    if (r.skipped) {
        std::printf("stand-in data in %s is up to date\n", argv[1]);
        return 0;
    }
    std::printf(
        "stand-in data written to %s: %d pictures, %d sounds, %d music tracks, %d movies, %d model files, %d tables, "
        "%d fonts\n",
        argv[1], r.pictures, r.sounds, r.music, r.movies, r.models, r.tables, r.fonts);
    return r.pictures > 0 && r.sounds > 0 ? 0 : 1;
}
