#pragma once
// Stage type 13 on the headless harness, and helpers to run its role functions on single records.
#include <gtest/gtest.h>

#include "stages/common/stage_test.h"
#include "stages/stage13/stage13.h"
#include "stages/stages.h"

class Stage13Test : public StageTypeTest {
  protected:
    Stage13Test()
        : StageTypeTest({13, &stage13::registerPackage, &stage13::stageScript, &stage13::bossBattle, 8, 4,
                         "Tarrick Revette"}) {}
};
