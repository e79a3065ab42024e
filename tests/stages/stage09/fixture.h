#pragma once
// Stage type 9 on the headless harness, and helpers that run its role functions on single records.
#include <gtest/gtest.h>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/pause.h"
#include "core/playershot.h"
#include "frame/picture_manager.h"
#include "kit/headless.h"
#include "stages/common/stage_test.h"
#include "stages/stage09/stage09.h"
#include "stages/stages.h"

class Stage09Test : public StageTypeTest {
  protected:
    Stage09Test()
        : StageTypeTest({9, &stage09::registerPackage, &stage09::stageScript, &stage09::bossBattle, 10, 5,
                         "Ashgrove no Pyrrel"}) {}

    using StageTypeTest::addBullet;
    // One bullet of a kind at (x, y), as a boss program adds it; its pool index.
    static int addBullet(const char* kind, double x, double y, double speed, double angleDeg) {
        return addBullet({.x = x, .y = y, .speed = speed, .angle = angleDeg, .kind = kind});
    }
};
