#pragma once
// Stage type 15 on the headless harness, and helpers to run its role functions on single records.
#include <gtest/gtest.h>

#include "stages/common/stage_test.h"
#include "stages/stage15/stage15.h"

class Stage15Test : public StageTypeTest {
  protected:
    Stage15Test()
        : StageTypeTest({15, &stage15::registerPackage, &stage15::stageScript, &stage15::bossBattle, 10, 6,
                         "Delmarch Solvine"}) {}
};
