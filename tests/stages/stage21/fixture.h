#pragma once
// Stage type 21 on the headless harness, and helpers to run its role functions on single records.
#include <gtest/gtest.h>

#include <string>

#include "core/effect.h"
#include "frame/random.h"
#include "stages/common/stage_test.h"
#include "stages/stage21/stage21.h"

class Stage21Test : public StageTypeTest {
  protected:
    Stage21Test()
        : StageTypeTest({21, &stage21::registerPackage, &stage21::stageScript, &stage21::bossBattle, 9, 5,
                         "Pellam Vintreth"}) {}

    // A quiet play of the type with the pictures and sounds its records use.
    void startStones(bool lap2 = false) {
        startQuiet(lap2);
        h->registerImages({"WALLI",     "KOUDANR",   "KOUDANY",  "KOUDANDB",  "SYOUDANW",
                           "SYOUDANB",  "SYOUDANY",  "BIRDB",    "BIRDR",     "WAKUDANR",
                           "WAKUDANO",  "WAKUDANY",  "WAKUDANG", "WAKUDANLB", "WAKUDANB",
                           "WAKUDANPU", "MIZUDANPI", "ONPW",     "TARGET",    "BULLETEFFECT"});
        h->registerSounds({"DON", "BAN", "MISS", "SHOT", "BELL2", "LVUN", "BVUN", "CONB", "CONS", "BBREAK",
                           "BFBREAK", "SPELLGET", "SPELLATTACK"});
    }

    int sounds(const char* key) const {
        int n = 0;
        for (const std::string& s : h->soundsPlayed()) n += s == key ? 1 : 0;
        return n;
    }
    // Random draws made since `from`.
    static std::uint64_t drawsSince(std::uint64_t from) { return randomPosition().draws - from; }
    static std::uint64_t draws() { return randomPosition().draws; }
    // The effect record of a key as the pool holds it after one add (pool order: the last of the key).
    static Effect& lastEffect(const char* key) {
        Effect* found = nullptr;
        effectManager.forEach([&](Effect& e) {
            if (e.key == key) found = &e;
        });
        return *found;
    }
};
