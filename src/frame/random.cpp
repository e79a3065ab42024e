#include "frame/random.h"

namespace {

constexpr int kWords = 624;
constexpr int kShift = 397;

struct Mt19937State {
    std::uint32_t state[kWords]{};
    std::uint32_t output[kWords]{};
    int position = kWords;  // used up: the first draw seeds (if needed) and refills
    bool seeded = false;
    std::uint32_t seed = 0;
    std::uint64_t draws = 0;  // outputs taken since the last seeding
};

Mt19937State g;

}  // namespace

void mt19937Seed(unsigned seed) {
    std::uint32_t s = seed;
    for (int i = 0; i < kWords; ++i) {
        g.state[i] = s & 0xFFFF0000u;
        s = 69069u * s + 1u;
        g.state[i] |= s >> 16;
        s = 69069u * s + 1u;
    }
    g.seeded = true;
    g.seed = seed;
    g.draws = 0;
    mt19937Refill();
}

void mt19937Refill() {
    for (int i = 0; i < kWords; ++i) {
        const std::uint32_t y = (g.state[i] & 0x80000000u) | (g.state[(i + 1) % kWords] & 0x7FFFFFFFu);
        g.state[i] = g.state[(i + kShift) % kWords] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
    }
    for (int i = 0; i < kWords; ++i) {
        std::uint32_t y = g.state[i];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        g.output[i] = y;
    }
    g.position = 0;
}

std::uint32_t mt19937Next() {
    if (g.position >= kWords) {
        // An unseeded generator starts as if seeded with 4357; seeding already refills, so its first draw is
        // the first seeded output, not one from a second refill.
        if (!g.seeded)
            mt19937Seed(4357u);
        else
            mt19937Refill();
    }
    ++g.draws;
    return g.output[g.position++];
}

int seedRandom(unsigned seed) {
    mt19937Seed(seed);
    return 0;
}

int randomIntOf(std::uint32_t r, int max) {
    // max + 1 in 64 bits: randomInt(INT_MAX) must not overflow.
    const std::int64_t product = static_cast<std::int64_t>(r) * (static_cast<std::int64_t>(max) + 1);
    return static_cast<int>(product >> 32);
}

int randomInt(int max) {
    return randomIntOf(mt19937Next(), max);
}

void mt19937Forget() {
    g = Mt19937State{};
}

RandomPosition randomPosition() {
    return {g.seeded, g.seed, g.position, g.draws};
}
