#pragma once
// Stage type 14 on the headless harness, and helpers to run its role functions on single records.
#include <gtest/gtest.h>

#include "core/pause.h"
#include "frame/picture_manager.h"
#include "kit/headless.h"
#include "stages/common/stage_test.h"
#include "stages/stage14/stage14.h"
#include "stages/stages.h"

class Stage14Test : public StageTypeTest {
  protected:
    Stage14Test()
        : StageTypeTest({14, &stage14::registerPackage, &stage14::stageScript, &stage14::bossBattle, 8, 4,
                         "Cravvet"}) {}

    // One pass of the records of an effect key (the draw walks them so, once per drawn frame).
    static void passOf(const char* key, int passes = 1) {
        for (int i = 0; i < passes; ++i)
            effectManager.forEach([&](Effect& e) {
                if (e.key == key) e.update();
            });
    }
    static int countZakos(const char* kind) { return countEnemies(kind); }
};
