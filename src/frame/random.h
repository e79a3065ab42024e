// The game's one random generator: MT19937 with the 1998 reference seeding.
// Replays store only the seed and the input rows, so the output sequence, the reduction in randomInt and the
// number of draws are part of the replay format: draw once per statement, in the order the game logic runs.
#pragma once

#include <cstdint>

// The next output reduced to 0..max (inclusive): the high 32 bits of the 64-bit product output * (max + 1).
// Always consumes exactly one output, randomInt(0) included; max = -1 gives 0.
int randomInt(int max);

// Seeds the generator (play start: the replay's seed). Returns 0.
int seedRandom(unsigned seed);

// The reduction of randomInt applied to a given output r.
int randomIntOf(std::uint32_t r, int max);

// Where the generator stands: the seed it was last given, the next output's index in its block of 624, and
// the outputs drawn since that seeding. A play that drew the same numbers stands at the same position, so a
// replay check compares this to find the first frame whose draws differ.
struct RandomPosition {
    bool seeded = false;
    std::uint32_t seed = 0;
    int index = 0;
    std::uint64_t draws = 0;
};
RandomPosition randomPosition();

void mt19937Seed(unsigned seed);
std::uint32_t mt19937Next();
void mt19937Refill();
// Back to the never-seeded state (tests of the first draw).
void mt19937Forget();
