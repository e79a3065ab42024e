// The stand-in game data: every file the game loads, generated.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace standin {

struct Report {
    int pictures = 0, sounds = 0, music = 0, movies = 0, models = 0, tables = 0, fonts = 0, other = 0;
    bool skipped = false;  // the folder already held this version of the data
    bool refused = false;  // the folder holds game data that the generator did not write: nothing was written
    std::string reason;    // why, when refused
    // The files that could not be made, each as the game finds its path with why ("GAMEDATA/shader/Ripple.pso
    // (not made)"), also listed in GAMEDATA/standin-missing.txt. Where any is, the data is not marked
    // finished: the next run makes it again.
    std::vector<std::string> missing;
};

struct Options {
    bool force = false;  // rewrite data that is already up to date
    // Called with 0 before the first file is made and after each file, from any thread, one call at a time.
    std::function<void(int done, int total)> progress;
};

// Writes the stand-in data into gameFolder (GAMEDATA and, when missing, "Config.cfg"; SAVEDATA and Replay are
// left alone). A folder that holds a GAMEDATA.dat or a GAMEDATA folder it did not write itself is refused and
// left exactly as it is.
Report writeStandInData(const std::string& gameFolder, const Options& options);

}  // namespace standin
