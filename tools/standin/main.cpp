// velmora-standin <game folder> [--force]: writes the stand-in game data into the folder, showing how far it
// is. Exits 0 when the data is written or already up to date, 3 when the folder holds a player's game data
// (which is left untouched), 1 when the folder cannot be written in (said once, before anything is made) or
// files could not be made (each named; the next run makes them again).
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "kit/text/shown_name.h"
#include "standin.h"

namespace {
int usage(std::FILE* to) {
    std::fprintf(to, "usage: velmora-standin <game folder> [--force]\n");
    if (to == stdout)
        std::fprintf(
            to,
            "Writes the stand-in game data into the folder (made when missing) and marks it as its own.\n"
            "  --force   write it again even when it is up to date\n"
            "  --help    print this and exit\n");
    return to == stderr ? 2 : 0;
}
}  // namespace

int main(int argc, char** argv) {
    // Past the largest file the user may write (ulimit -f) a write fails with EFBIG, and that file is named
    // as one not made, where the signal would end the run in the middle of its files.
    std::signal(SIGXFSZ, SIG_IGN);
    const char* folder = nullptr;
    standin::Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return usage(stdout);
        if (std::strcmp(argv[i], "--force") == 0) {
            options.force = true;
        } else if (argv[i][0] == '-' || folder) {
            return usage(stderr);  // an option it does not know, or a second folder
        } else {
            folder = argv[i];
        }
    }
    if (!folder || !*folder) return usage(stderr);
    // The folder and the files as the terminal gets them, as every name from outside is spelt.
    using kit::text::terminalName;
    const std::string shown = terminalName(folder);
    int lastTenth = -1;
    options.progress = [&](int done, int total) {
        const int tenth = done * 10 / total;
        if (tenth == lastTenth) return;
        if (lastTenth < 0)
            std::printf("velmora-standin: writing the stand-in data into %s (%d files)\n", shown.c_str(),
                        total);
        else
            std::printf("velmora-standin: %3d%% (%d of %d files)\n", tenth * 10, done, total);
        lastTenth = tenth;
        std::fflush(stdout);
    };
    const standin::Report r = standin::writeStandInData(folder, options);
    if (r.refused || r.cannotWrite) {
        std::fprintf(stderr, "velmora-standin: %s\n", terminalName(r.reason).c_str());
        return r.refused ? 3 : 1;
    }
    if (r.skipped) {
        std::printf("velmora-standin: the stand-in data in %s is up to date\n", shown.c_str());
        return 0;
    }
    std::printf(
        "velmora-standin: written to %s: %d pictures, %d sounds, %d music tracks, %d movies, %d model files, "
        "%d tables, %d fonts\n",
        shown.c_str(), r.pictures, r.sounds, r.music, r.movies, r.models, r.tables, r.fonts);
    if (!r.missing.empty()) {
        std::fprintf(stderr,
                     "velmora-standin: %zu %s could not be made in %s%s; the next run makes %s again:\n",
                     r.missing.size(), r.missing.size() == 1 ? "file" : "files", shown.c_str(),
                     r.listed ? " (listed in GAMEDATA/standin-missing.txt)" : "",
                     r.missing.size() == 1 ? "it" : "them");
        for (const std::string& m : r.missing) std::fprintf(stderr, "  %s\n", terminalName(m).c_str());
        return 1;
    }
    return r.pictures > 0 && r.sounds > 0 ? 0 : 1;
}
