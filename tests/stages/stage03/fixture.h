#pragma once
// Stage type 3 on the play harness: the sisters' pictures registered (so the sprite swaps can be told apart),
// and the boss put at a phase of the story fight.
#include <gtest/gtest.h>

#include "core/boss.h"
#include "core/stage.h"
#include "core/talk.h"
#include "frame/picture_manager.h"
#include "stages/common/stage_test.h"
#include "stages/stage03/stage03.h"

class Stage03Test : public StageTypeTest {
  protected:
    Stage03Test()
        : StageTypeTest({3, &stage03::registerPackage, &stage03::stageScript, &stage03::bossBattle, 5, 3,
                         "Harrowe sisters"}) {}

    void SetUp() override {
        StageTypeTest::SetUp();
        h->registerImages({"HESKDOT", "QUILLETDOT", "HESKPIC", "QUILLETPIC", "SLASERY", "SLASERO", "BLASERR",
                           "BLASERY", "OODAMAR", "OODAMAO", "OODAMAY", "KOMEDANR", "BOSSBREAK"});
    }

    // The boss at a phase of the story fight: the timeline waits for its defeat, no talk runs, and the
    // player cannot be hit (so no miss cancels the bullets a test counts).
    void bossAt(int phasesLeft, bool lap2 = false, bool overdrive = false) {
        start(lap2);
        stageManager.overdrive = overdrive;
        zakoManager.clear();
        shotManager.clear();
        bossManager.spawn(phasesLeft, 3, pictureManager.getHandle("QUILLETDOT"), "BOSS", "Harrowe sisters");
        bossManager.present = true;
        talkManager.talking = false;
        stageManager.stageFrame = 2100;
        stageManager.hold = true;
        playerManager.setHittable(false);
    }
};
