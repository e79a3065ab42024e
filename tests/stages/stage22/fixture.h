#pragma once
// Stage type 22 on the headless harness, and helpers to run its role functions on single records.
#include <gtest/gtest.h>

#include <string>

#include "frame/random.h"
#include "stages/common/stage_test.h"
#include "stages/stage22/stage22.h"

class Stage22Test : public StageTypeTest {
  protected:
    Stage22Test()
        : StageTypeTest({22, &stage22::registerPackage, &stage22::stageScript, &stage22::bossBattle, 18, 10,
                         "Vexley"}) {}

    // A quiet play of the type with the pictures and sounds its records use.
    void startQuietPlay(bool lap2 = false) {
        startQuiet(lap2);
        h->registerImages({"KOUDANG", "KOUDANB", "KOUDANW", "KOUDANPI", "SYOUDANG", "OODAMAW", "OODAMAY",
                           "KOGATAKI32", "KOGATAKI64", "SLASERR", "SLASERB", "SLASERG", "ENERGY", "MOLINE",
                           "BCNAME", "WHITE", "TARGET", "TYUUDANW", "KAKUG"});
        h->registerSounds({"SPELLATTACK", "CONS", "CONB", "BBREAK", "BFBREAK", "SHOT", "LVUN", "BVUN", "BELL",
                           "BELL2", "UFO", "SLASER", "BAN", "CLICK", "SPELLGET", "SEXPLODE", "PROTECT"});
    }
    // The boss at (224, 136), with `phases` left in the lap, no talk running, empty pools.
    void fresh(bool lap2, int phases) {
        stageManager.lap2 = lap2;
        bossAt(phases, 224.0, 136.0);
        bossManager.connectBonus = 0;
        bossManager.spellName = "";
        shotManager.clear();
        effectManager.clear();
    }

    int sounds(const char* key) const {
        int n = 0;
        for (const std::string& s : h->soundsPlayed()) n += s == key ? 1 : 0;
        return n;
    }
};
