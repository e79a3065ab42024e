#pragma once
// Stage type 16 on the headless harness, and helpers to run its role functions on single records.
#include <gtest/gtest.h>

#include <string>

#include "stages/common/stage_test.h"
#include "stages/stage16/stage16.h"

class Stage16Test : public StageTypeTest {
  protected:
    Stage16Test()
        : StageTypeTest({16, &stage16::registerPackage, &stage16::stageScript, &stage16::bossBattle, 15, 9,
                         "Glowmaw Ω"}) {}

    // One pass of the records of an effect key (the draw walks them so, once per drawn frame).
    static void passOf(const char* key, int passes = 1) {
        for (int i = 0; i < passes; ++i)
            effectManager.forEach([&](Effect& e) {
                if (e.key == key) e.update();
            });
    }
    // A record of the key that has not finished.
    static bool liveEffect(const char* key) {
        return effectManager.findFirst([&](const Effect& e) { return e.key == key && !e.finished; }) !=
               nullptr;
    }
    int sounds(const char* key) const {
        int n = 0;
        for (const std::string& s : h->soundsPlayed()) n += s == key ? 1 : 0;
        return n;
    }
};
