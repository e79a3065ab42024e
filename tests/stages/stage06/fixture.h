#pragma once
// Stage type 6 on the headless harness, and helpers that run its role functions on single records.
#include <gtest/gtest.h>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/pause.h"
#include "frame/input_manager.h"
#include "frame/picture_manager.h"
#include "kit/headless.h"
#include "stages/common/stage_test.h"
#include "stages/stage06/stage06.h"
#include "stages/stages.h"

class Stage06Test : public StageTypeTest {
  protected:
    Stage06Test()
        : StageTypeTest({6, &stage06::registerPackage, &stage06::stageScript, &stage06::bossBattle, 6, 3,
                         "Evermoor Lunessa"}) {}

    // The mid-boss or the boss (by kind) standing at (x, y) with `phases` left.
    void bossAt(const char* kind, int phases, double x = 224.0, double y = 136.0) const {
        StageTypeTest::bossAt(phases, x, y, kind);
    }
    // Live bullets drawn with the picture of `key`.
    static int countImage(const char* key) {
        const int image = pictureManager.getHandle(key);
        int n = 0;
        for (int i = 0; i < shotManager.liveBullets; ++i)
            if (shotManager.bullet(i).image == image) ++n;
        return n;
    }
};
