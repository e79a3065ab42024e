#pragma once
// Stage type 20 on the headless harness, and helpers to run its role functions on single records.
#include <gtest/gtest.h>

#include <string>

#include "frame/random.h"
#include "stages/common/stage_test.h"
#include "stages/stage20/stage20.h"

class Stage20Test : public StageTypeTest {
  protected:
    Stage20Test()
        : StageTypeTest({20, &stage20::registerPackage, &stage20::stageScript, &stage20::bossBattle, 8, 5,
                         "Glacette"}) {}

    // A quiet play of the type with the pictures and sounds its records use.
    void startIce(bool lap2 = false) {
        startQuiet(lap2);
        h->registerImages({"ICE1", "ICE2", "ICE3", "ICE4", "KOORIDANDB", "KOORIDANB", "KOORIDANLB",
                           "KOUDANDB", "KOUDANB", "KOUDANLB", "SYOUDANDB", "FIREB"});
        h->registerSounds(
            {"BELL", "BELL2", "ICE1", "ICE2", "ZBREAK", "SHOT", "LVUN", "CONB", "CONS", "BVUN"});
    }

    int sounds(const char* key) const {
        int n = 0;
        for (const std::string& s : h->soundsPlayed()) n += s == key ? 1 : 0;
        return n;
    }
    // Random draws made since `from`.
    static std::uint64_t drawsSince(std::uint64_t from) { return randomPosition().draws - from; }
    static std::uint64_t draws() { return randomPosition().draws; }
};
