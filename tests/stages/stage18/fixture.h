#pragma once
// Stage type 18 on the headless harness, and helpers to run its role functions on single records.
#include <gtest/gtest.h>

#include <string>

#include "frame/random.h"
#include "stages/common/stage_test.h"
#include "stages/stage18/stage18.h"

class Stage18Test : public StageTypeTest {
  protected:
    Stage18Test()
        : StageTypeTest({18, &stage18::registerPackage, &stage18::stageScript, &stage18::bossBattle, 9, 5,
                         "Drizzlow Brisquel"}) {}

    // A quiet play of the type with the pictures and sounds its records use.
    void startFamiliars(bool lap2 = false) {
        startQuiet(lap2);
        h->registerImages({"STARR",        "STARO",   "STARY",      "STARG",      "STARLB",     "STARB",
                           "STARDB",       "STARPI",  "STARPU",     "STARW",      "BSTARY",     "BSTARB",
                           "BSTARR",       "SLASERY", "ZAKOBREAKR", "ZAKOBREAKB", "ZAKOBREAKG", "ENERGY",
                           "BULLETEFFECT", "OODAMAY", "KAKUY",      "BEAMY"});
        h->registerSounds({"SHOT", "BELL", "BELL2", "CONS", "CONB", "BBREAK", "BFBREAK", "SPELLATTACK",
                           "SPELLGET", "SLASER", "BVUN", "LVUN", "UFO", "BOMB", "BAN", "BLASER", "ZBREAK"});
    }

    int sounds(const char* key) const {
        int n = 0;
        for (const std::string& s : h->soundsPlayed()) n += s == key ? 1 : 0;
        return n;
    }
    static std::uint64_t draws() { return randomPosition().draws; }
};
