#pragma once
// Stage type 5 on the headless harness, and helpers that run its role functions on single records.
#include <gtest/gtest.h>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/pause.h"
#include "core/playershot.h"
#include "effects/register.h"
#include "frame/picture_manager.h"
#include "kit/headless.h"
#include "stages/common/stage_test.h"
#include "stages/stage05/stage05.h"
#include "stages/stages.h"

class Stage05Test : public StageTypeTest {
  protected:
    Stage05Test()
        : StageTypeTest({5, &stage05::registerPackage, &stage05::stageScript, &stage05::bossBattle, 5, 3,
                         "Ripplan Kalvo"}) {}

    // One enemy with the break effect the stage gives its enemies; its pool index.
    static int addEnemy(const char* kind, int x, int y, int variant) {
        return StageTypeTest::addEnemy(kind, x, y, variant, 4);
    }
    // The boss record (by kind) standing at (x, y) with `phases` left.
    void bossAt(int phases, const char* kind = "BOSS", double x = 224.0, double y = 136.0) const {
        StageTypeTest::bossAt(phases, x, y, kind);
    }
};
