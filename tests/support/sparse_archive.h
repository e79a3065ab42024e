// A packed archive whose files' bytes lie in a hole of the archive file: each entry of its index says its
// size and the file is as much longer, so that an entry of hundreds of megabytes costs no disk and no time to
// make. What the game reads of the entries is zeros.
//
//   ASSERT_EQ(writeSparseArchive(game.path("GAMEDATA.dat"), {{"music/title.ogg", 300u << 20}}), "");
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SparseEntry {
    std::string path;  // inside the archive, "/" between folders
    std::uint64_t size;
};
// Writes the archive at hostPath (unscrambled, its table uncoded). "" when done, else why not.
std::string writeSparseArchive(const std::string& hostPath, const std::vector<SparseEntry>& entries);
