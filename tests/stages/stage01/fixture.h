#pragma once
// Stage type 1 on the headless harness; its tests often switch the timeline off (startWithoutTimeline) so
// that they can put the boss, a bullet or an enemy in a chosen state and run one behaviour step at a time.
#include <gtest/gtest.h>

#include "core/effect.h"
#include "frame/random.h"
#include "stages/common/stage_test.h"
#include "stages/stage01/stage01.h"

class Stage01Test : public StageTypeTest {
  protected:
    Stage01Test()
        : StageTypeTest({1, &stage01::registerPackage, &stage01::stageScript, &stage01::bossBattle, 4, 2,
                         "Lumbri Glimmerfly"}) {}
};
