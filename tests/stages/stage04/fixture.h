#pragma once
// A play of stage type 4 on the headless harness, and helpers to run its role functions on single records.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/stagetype.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/save_data.h"
#include "stages/stage04/stage04.h"
#include "stages/stages.h"
#include "kit/headless.h"
#include "stages/common/stage_test.h"
#include "support/playharness.h"

class Stage04Test : public StageTypeTest {
protected:
    Stage04Test()
        : StageTypeTest({4, &stage04::registerPackage, &stage04::stageScript, &stage04::bossBattle, 5, 3,
                         "Hopsley Nubbi"}) {}
};
