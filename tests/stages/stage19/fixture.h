#pragma once
// Stage type 19 on the headless harness, and helpers to run its role functions on single records.
#include <gtest/gtest.h>

#include <string>

#include "frame/random.h"
#include "stages/common/stage_test.h"
#include "stages/stage19/stage19.h"

class Stage19Test : public StageTypeTest {
  protected:
    Stage19Test()
        : StageTypeTest({19, &stage19::registerPackage, &stage19::stageScript, &stage19::bossBattle, 8, 5,
                         "Haverel Umbrette"}) {}

    // A quiet play of the type with the pictures and sounds its records use.
    void startUmbrette(bool lap2 = false) {
        startQuiet(lap2);
        h->registerImages({"UROKODANR",  "UROKODANY",  "UROKODANG", "UROKODANB",  "UROKODANW", "UROKODANLB",
                           "UROKODANPU", "TSUBUDANW",  "SYOUDANW",  "SYOUDANPU",  "KAKUR",     "TARGET",
                           "YMAGIC",     "KUNAIDANPU", "KUNAIDANG", "TYOUDANG",   "TYOUDANR",  "TYOUDANB",
                           "OODAMAR",    "OODAMADB",   "BOSSBREAK", "UMBRETTEPIC"});
        h->registerSounds({"BELL", "SHOT", "LVUN", "BAN", "BVUN", "CONB", "CONS", "SPELLATTACK", "BBREAK",
                           "BFBREAK", "SPELLGET"});
    }

    int sounds(const char* key) const {
        int n = 0;
        for (const std::string& s : h->soundsPlayed()) n += s == key ? 1 : 0;
        return n;
    }
    static std::uint64_t draws() { return randomPosition().draws; }
};
