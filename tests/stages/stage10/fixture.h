#pragma once
// Stage type 10 on the headless harness, and helpers that run its role functions on single records.
#include <gtest/gtest.h>

#include "core/boss.h"
#include "core/talk.h"
#include "frame/picture_manager.h"
#include "kit/headless.h"
#include "stages/common/stage_test.h"
#include "stages/stage10/stage10.h"
#include "stages/stages.h"

class Stage10Test : public StageTypeTest {
  protected:
    Stage10Test()
        : StageTypeTest({10, &stage10::registerPackage, &stage10::stageScript, &stage10::bossBattle, 7, 4,
                         "Stripewell Tigrane"}) {}

    // The mid-boss record as the stage spawns it, with `phases` left.
    static void midBossAt(int phases, double x = 224.0, double y = 136.0) {
        bossManager.spawn(3, 0, 0, "MIDDLE", "Devazuzu");
        bossManager.present = true;
        bossManager.phasesLeft = phases;
        bossManager.x = x;
        bossManager.y = y;
        talkManager.talking = false;
    }
};
