#pragma once
// Stage type 11 on the headless harness, and helpers that run its role functions on single records.
#include <gtest/gtest.h>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/laser.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "stages/common/stage_test.h"
#include "stages/stage11/stage11.h"
#include "stages/stages.h"

class Stage11Test : public StageTypeTest {
  protected:
    Stage11Test()
        : StageTypeTest(
              {11, &stage11::registerPackage, &stage11::stageScript, &stage11::bossBattle, 8, 4, "Vossa"}) {}

    // Empty pools and a still player, for tests that drive the role functions themselves; the kinds compare
    // and set pictures by handle, so each key gets its own.
    void startQuiet(bool lap2 = false) {
        StageTypeTest::startQuiet(lap2);
        h->registerImages({"SYOUDANG", "TYUUDANG", "OODAMAG", "SYOUDANR", "SYOUDANB", "SYOUDANY", "KAKUR",
                           "KAKUB", "KAKUY", "KAKUG", "KOUDANB", "SWORDR", "SWORDY", "SAW", "USABLUE",
                           "USARED"});
        seedRandom(1234);
    }
};
