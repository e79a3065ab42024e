/*
 * Pins down the Mersenne Twister behind the game's random numbers: its raw outputs, their
 * reduction to 0..max and the position it reports. The generator is shared state that outlives a
 * test, so the tests that draw from it first seed it or make it forget its seed. Changing how many
 * outputs a draw takes shifts the numbers that come after it.
 */
#include "frame/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

TEST(Random, SeededSequenceMatchesTheReferenceGenerator) {
    struct Case {
        unsigned seed;
        std::uint32_t first[3];
        std::uint32_t output625;
    };
    const Case cases[] = {
        {4357u, {2867219139u, 1585203162u, 3113124129u}, 1044672925u},
        {1u, {3556162021u, 4012392791u, 221657543u}, 2383753642u},
        {0u, {477480905u, 3667282373u, 2229421029u}, 1355199074u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        EXPECT_EQ(seedRandom(c.seed), 0);
        for (std::uint32_t expected : c.first) EXPECT_EQ(mt19937Next(), expected);
        // Three outputs are checked above, so 621 more use up the block of 624 and the next call
        // has to refill it.
        for (int i = 3; i < 624; ++i) mt19937Next();
        EXPECT_EQ(mt19937Next(), c.output625);  // the first output of the second refill
    }
}

TEST(Random, NeverSeededGeneratorStartsAsSeed4357) {
    mt19937Forget();
    EXPECT_EQ(mt19937Next(), 2867219139u);
    EXPECT_EQ(mt19937Next(), 1585203162u);
}

TEST(Random, RandomIntReducesOneOutputPerCall) {
    seedRandom(4357);
    // These fit output * (max + 1) / 2^32 rounded down: 2867219139 * 360 / 2^32 is 240.3, giving
    // 240.
    const int expected[] = {240, 132, 260, 247, 206};
    for (int e : expected) EXPECT_EQ(randomInt(359), e);

    // randomInt(0) is always 0 but still uses up an output.
    seedRandom(4357);
    EXPECT_EQ(randomInt(0), 0);
    EXPECT_EQ(mt19937Next(), 1585203162u);
}

TEST(Random, RandomIntEdges) {
    EXPECT_EQ(randomIntOf(0xFFFFFFFFu, 359), 359);
    EXPECT_EQ(randomIntOf(0u, 359), 0);
    EXPECT_EQ(randomIntOf(0xFFFFFFFFu, -1), 0);
    EXPECT_EQ(randomIntOf(0xFFFFFFFFu, INT_MAX), INT_MAX);  // max + 1 = 2^31 must not overflow
    EXPECT_EQ(randomIntOf(0x80000000u, INT_MAX), 1 << 30);
    seedRandom(99);
    for (int i = 0; i < 10000; ++i) {
        const int v = randomInt(359);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 359);
    }
}

TEST(Random, SameSeedGivesTheSameDraws) {
    seedRandom(123456789u);
    int a[50];
    for (int& v : a) v = randomInt(1000);
    seedRandom(123456789u);
    for (int v : a) EXPECT_EQ(randomInt(1000), v);
}

TEST(Random, PositionCountsTheDrawsSinceTheLastSeeding) {
    seedRandom(77u);
    RandomPosition p = randomPosition();
    EXPECT_TRUE(p.seeded);
    EXPECT_EQ(p.seed, 77u);
    EXPECT_EQ(p.index, 0);
    EXPECT_EQ(p.draws, 0u);
    for (int i = 0; i < 700; ++i) randomInt(10);  // past one refill
    p = randomPosition();
    // The index starts again with each block of 624 outputs, so 700 draws leave it at 76, while
    // draws keeps the full count.
    EXPECT_EQ(p.index, 700 - 624);
    EXPECT_EQ(p.draws, 700u);
    seedRandom(78u);
    EXPECT_EQ(randomPosition().draws, 0u);

    // A never-seeded generator seeds itself at its first draw, which then counts as draw 1 of seed 4357.
    mt19937Forget();
    EXPECT_FALSE(randomPosition().seeded);
    mt19937Next();
    p = randomPosition();
    EXPECT_EQ(p.seed, 4357u);
    EXPECT_EQ(p.draws, 1u);
}
