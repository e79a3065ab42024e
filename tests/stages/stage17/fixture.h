#pragma once
// Stage type 17 on the headless harness, and helpers to run its role functions on single records.
#include <gtest/gtest.h>

#include "stages/common/stage_test.h"
#include "stages/stage17/stage17.h"
#include "stages/stages.h"

class Stage17Test : public StageTypeTest {
  protected:
    Stage17Test()
        : StageTypeTest({17, &stage17::registerPackage, &stage17::stageScript, &stage17::bossBattle, 8, 5,
                         "Lotessa Amberlin"}) {}
};
