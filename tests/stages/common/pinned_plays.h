#pragma once
// What every play of the play table ends on: its score and the play-state hash after its last update, under
// the current hash version and under version 1 (the hash traces were first written with, kept so that they
// still check). A change to the engine that means to leave every play as it was (a faster pool, a cached
// lookup) must keep these; a change that means to change a play updates its row, in a commit that says why.
#include <cstdint>
#include <string_view>

struct PinnedPlay {
    std::string_view name;  // the play case's
    int updates;
    std::uint64_t score;
    std::uint64_t finalHash;    // under the current hash version (core/playhash.h)
    std::uint64_t finalHashV1;  // under version 1
};

inline constexpr PinnedPlay kPinnedPlays[] = {
    {"Stage01Lap1", 14309, 28692512u, 0x22cabf151de3a129u, 0xc925bc896438363bu},
    {"Stage01Lap2", 16313, 37044340u, 0x1cb104f525ae2f46u, 0x4c34f2051e580782u},
    {"Stage02Lap1", 9220, 29644723u, 0x725aa1373403264fu, 0x745b64b88c5c47b5u},
    {"Stage02Lap2", 12835, 47571845u, 0x324e78cd30b92a7eu, 0x66675c8fb35b46e2u},
    {"Stage03Lap1", 13029, 33293726u, 0xf1bebdbb70f43de2u, 0x8497f9bc21381ad4u},
    {"Stage03Lap2", 13784, 40450622u, 0x1118d51d0ade57a4u, 0x73fbe105731824fcu},
    {"Stage04Lap1", 11311, 31524925u, 0x7185787275117cceu, 0x2c16a9350f90b0c1u},
    {"Stage04Lap2", 11595, 40667165u, 0x67c31569167dcf96u, 0xcf4d758af1796d93u},
    {"Stage05Lap1", 16137, 857473106u, 0x076c6823a5c538c8u, 0x91a06f58d57b0981u},
    {"Stage05Lap2", 15957, 867357826u, 0x2641e14bbf6ec4efu, 0xcead60681f182a7du},
    {"Stage06Lap1", 23205, 933352656u, 0xa327684a2759b2b1u, 0x65c13e4a3049c32cu},
    {"Stage06Lap2", 22765, 904452600u, 0x4ee82f55c8544ea5u, 0xd1f1f6eabc4a9f72u},
    {"Stage07Lap1", 29551, 887426360u, 0x1dfe1c84ff9317d6u, 0xd898793be671cacfu},
    {"Stage07Lap2", 30803, 874444710u, 0x62174b577fe6e3b5u, 0x09c8b308c9e23d7bu},
    {"Stage08Lap1", 16495, 894958195u, 0x8909ff895e82f26bu, 0x7853bd5e75d6da0eu},
    {"Stage08Lap2", 16135, 906357805u, 0x1dc51e58dae266bcu, 0xfbf82a68a5f4dc46u},
    {"Stage09Lap1", 15989, 1001710410u, 0x2eb413f69cd6d7f7u, 0xbc5639a202fc22fau},
    {"Stage09Lap2", 15949, 1013028830u, 0x0099489b0aa49ed5u, 0x08beba228c2fb3b8u},
    {"Stage10Lap1", 12889, 839605500u, 0x9d8a6343fd719000u, 0x8ef3ef8192c123fcu},
    {"Stage10Lap2", 13001, 869581605u, 0x572cdbe5eb8e6381u, 0x4aa42baaa34f549cu},
    {"Stage11Lap1", 47129, 763839410u, 0xb63e53f128a71903u, 0x0b21374a59f705ccu},
    {"Stage11Lap2", 47051, 779182945u, 0xf4403b9fbc727f31u, 0x8cdd4346cc9bc326u},
    {"Stage12Lap1", 16531, 988892850u, 0x5b3dfe563ea4ee03u, 0xeb5d257703074b7du},
    {"Stage12Lap2", 21701, 976829170u, 0x5df0d0e33585fa25u, 0xfd50edefd15b75b3u},
};

inline const PinnedPlay* findPinnedPlay(std::string_view name) {
    for (const PinnedPlay& p : kPinnedPlays)
        if (p.name == name) return &p;
    return nullptr;
}
