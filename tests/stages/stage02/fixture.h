#pragma once
// Stage type 2 on the headless harness, with helpers shared by its tests.
#include <gtest/gtest.h>

#include "core/boss.h"
#include "core/stage.h"
#include "core/talk.h"
#include "stages/common/stage_test.h"
#include "stages/stage02/stage02.h"

class Stage02Test : public StageTypeTest {
  protected:
    Stage02Test()
        : StageTypeTest({2, &stage02::registerPackage, &stage02::stageScript, &stage02::bossBattle, 4, 2,
                         "Sarvo Anchorie"}) {}

    // Parks the stage script on the boss wait and puts the boss (kind, phases) on stage without a talk.
    static void bossOnStage(const char* kind, int phases) {
        stageManager.stageFrame = 1962;
        stageManager.hold = true;
        bossManager.spawn(phases, 0, 0, kind, "Sarvo Anchorie");
        bossManager.present = true;
        talkManager.talking = false;
    }
};
