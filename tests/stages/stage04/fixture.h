#pragma once
// A play of stage type 4 on the headless harness, and helpers to run its role functions on single records.
#include <gtest/gtest.h>

#include "core/pause.h"
#include "frame/picture_manager.h"
#include "kit/headless.h"
#include "stages/common/stage_test.h"
#include "stages/stage04/stage04.h"
#include "stages/stages.h"

class Stage04Test : public StageTypeTest {
  protected:
    Stage04Test()
        : StageTypeTest({4, &stage04::registerPackage, &stage04::stageScript, &stage04::bossBattle, 5, 3,
                         "Hopsley Nubbi"}) {}
};
