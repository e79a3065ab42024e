#pragma once
// A minimal stage type for tests, tools and benchmarks (never part of the game): a few waves of aimed and
// random bullets and a small enemy, then a boss with two phases (a 40-second non-spell attack and a
// 70-second spell card), run through the boss framework's phase protocol.

#include <cstdint>

struct TestStageOptions {
    int bossFrame = 240;  // stage frame of the boss entry
    int phase1Hp = 600;   // non-spell attack
    int phase1Seconds = 40;
    int spellHp = 800;  // spell card
    int spellSeconds = 70;
    std::uint64_t spellBonus = 1000000;
    int spellCard = 0;            // card number k: records at 2k and 2k + 1
    bool fillBulletPool = false;  // keep the bullet pool full of slow, long-lived bullets (benchmarks)
    bool waves = true;            // the bullet waves before the boss
};

extern TestStageOptions testStageOptions;

// Puts the test stage type into the role table row of stageType (replacing what was there).
void installTestStage(int stageType);
// Phase-script trace of the test boss for tests: the boss battle appends (phase, event) notes here.
struct TestBossEvent {
    int frame;       // gameplay updates since the boss entered
    int phasesLeft;  // when the event happened
    const char* what;
};
const TestBossEvent* testBossEvents(int* count);
void clearTestBossEvents();
