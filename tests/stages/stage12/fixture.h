#pragma once
// A play of stage type 12 on the headless harness, and helpers to run its role functions on single records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/stagetype.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/zako.h"
#include "effects/register.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/save_data.h"
#include "kit/headless.h"
#include "stages/stage12/stage12.h"
#include "stages/stages.h"
#include "stages/common/stage_test.h"
#include "support/playharness.h"

class Stage12Test : public StageTypeTest {
protected:
    Stage12Test()
        : StageTypeTest({12, &stage12::registerPackage, &stage12::stageScript, &stage12::bossBattle, 8, 4,
                         "Drumlin Dunmara"}) {}

    static double degrees(double radians) { return radians / kDegToRad; }
};
