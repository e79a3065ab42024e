// A corpus of damaged musics, made from the tests' own encoder and damaged as files are on disks, in copies
// and by hand: pages cut out whole, dropped or zeroed, checksums broken, bytes changed under a checksum made
// right, files cut short, sequence numbers and granule positions that lie. The same corpus, byte for byte,
// every time it is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace damagedmusic {

using Bytes = std::vector<std::uint8_t>;

// A music as the encoder wrote it.
struct Music {
    std::string name;
    Bytes bytes;
};

// A damaged copy of one of the corpus' musics.
struct Damaged {
    std::string name;   // the music's name, then what was done to it
    std::size_t music;  // of Corpus::musics
    Bytes bytes;
};

struct Corpus {
    std::vector<Music> musics;
    std::vector<Damaged> damaged;
};

// The corpus, made once.
const Corpus& corpus();
// A corpus of the same musics, damaged with random numbers from `seed` on.
Corpus makeCorpus(std::uint64_t seed);

// A short, stable fingerprint of a file's bytes (FNV-1a, 64 bits), to tell that a file is the one a row was
// measured on.
std::uint64_t fingerprint(const Bytes& bytes);

}  // namespace damagedmusic
