#pragma once
// Stage type 12 on the headless harness, and helpers to run its role functions on single records.
#include <gtest/gtest.h>

#include "core/pause.h"
#include "frame/picture_manager.h"
#include "kit/headless.h"
#include "stages/common/stage_test.h"
#include "stages/stage12/stage12.h"
#include "stages/stages.h"

class Stage12Test : public StageTypeTest {
  protected:
    Stage12Test()
        : StageTypeTest({12, &stage12::registerPackage, &stage12::stageScript, &stage12::bossBattle, 8, 4,
                         "Drumlin Dunmara"}) {}

    // The programs turn degrees into radians by this constant; its inverse is exact where kRadToDeg is not.
    static double degrees(double radians) { return radians / kDegToRad; }
};
