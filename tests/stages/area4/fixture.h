#pragma once
// Stage types 7 and 8 (area 4, one timeline) on the headless harness: both packages registered, and the type
// a test plays chosen by its start.
#include <gtest/gtest.h>

#include "kit/headless.h"
#include "stages/common/stage_test.h"
#include "stages/stage07/stage07.h"
#include "stages/stage08/stage08.h"

inline const StageUnderTest kStage07{
    7, &stage07::registerPackage, &stage07::stageScript, &stage07::bossBattle, 6, 3, "Valka＆Prunia"};
inline const StageUnderTest kStage08{
    8, &stage08::registerPackage, &stage08::stageScript, &stage08::bossBattle, 6, 3, "Haverel Oruse"};

class Area4Test : public StageTypeTest {
  protected:
    Area4Test() : StageTypeTest(kStage07) {}

    void SetUp() override {
        StageTypeTest::SetUp();
        kStage08.registerPackage();
    }

    // A recorded play of the type (7 team A, 8 team B); the quiet one then empties the pools and stills the
    // player, for tests that drive the role functions themselves.
    void start(int type, bool lap2 = false) {
        underTest(type == 8 ? kStage08 : kStage07);
        StageTypeTest::start(lap2);
    }
    void startQuiet(int type, bool lap2 = false) {
        underTest(type == 8 ? kStage08 : kStage07);
        StageTypeTest::startQuiet(lap2);
    }

    // One enemy as the area's waves add them (drawn in mode 9, breaking with effect 1); its pool index.
    static int addEnemy(const char* kind, double x, double y, int variant = 0) {
        return StageTypeTest::addEnemy(kind, static_cast<int>(x), static_cast<int>(y), variant, 1, 9);
    }
    using StageTypeTest::addBullet;
    // One bullet of a kind at (x, y) with the given angle (degrees) and speed; its pool index.
    static int addBullet(const char* kind, double x, double y, double angle, double speed, int intParam = 0) {
        return addBullet(
            {.intParam = intParam, .x = x, .y = y, .speed = speed, .angle = angle, .kind = kind});
    }
    // The mid-boss or the boss (by kind) standing at (x, y) with `phases` left.
    void bossAt(const char* kind, int phases, double x = 224.0, double y = 136.0) const {
        StageTypeTest::bossAt(phases, x, y, kind);
    }
};
