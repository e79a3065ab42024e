// The stand-in game data: every file the game loads, generated.
#pragma once

#include <string>

namespace standin {

struct Report {
    int pictures = 0, sounds = 0, music = 0, movies = 0, models = 0, tables = 0, fonts = 0, other = 0;
    bool skipped = false;  // the folder already held this version of the data
};

// Writes the stand-in data into gameFolder (GAMEDATA and Config.cfg; SAVEDATA and Replay are left alone).
// force rewrites data that is already there.
Report writeStandInData(const std::string& gameFolder, bool force);

}  // namespace standin
