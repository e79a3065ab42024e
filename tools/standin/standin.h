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
    // The folder could not be made or written in (the user may not, the disk is full): nothing was made.
    bool cannotWrite = false;
    std::string reason;  // why, when refused or when it cannot write (the folder and the system's reason)
    // The files that could not be made or written whole, each as the game finds its path with why, the
    // system's reason where it gave one ("GAMEDATA/shader/Ripple.pso (not made: No space left on device)");
    // none of them is left empty or cut. Where any is, the data is not marked finished, so the next run makes
    // it again, and they are listed in GAMEDATA/standin-missing.txt where that can be written (`listed`);
    // finished data holds no such list.
    std::vector<std::string> missing;
    bool listed = false;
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
