#pragma once
// A play of stage type 10 on the headless harness, and helpers to run its role functions on single records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/laser.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/save_data.h"
#include "kit/headless.h"
#include "stages/common/stage_test.h"
#include "stages/stage10/stage10.h"
#include "stages/stages.h"
#include "support/playharness.h"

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
    // Runs attack frames until the bullet or laser pool grows; the attack frame of that call, or -1.
    static int runToFirstVolley(int limit = 2000) {
        for (int n = 0; n < limit; ++n) {
            const int t = bossManager.phaseFrame;
            const int before = shotManager.liveBullets + shotManager.liveLasers;
            stage10::bossBattle(bossManager);
            if (shotManager.liveBullets + shotManager.liveLasers != before) return t;
        }
        return -1;
    }
    static int countEffects(const char* key) {
        int n = 0;
        effectManager.forEach([&](const Effect& e) { n += e.key == key ? 1 : 0; });
        return n;
    }
    static Bullet& bullet(int i) { return shotManager.bullet(i); }
    static Laser& laser(int i) { return shotManager.laser(i); }
    static int countLaserKind(const char* kind) {
        int n = 0;
        for (int i = 0; i < shotManager.liveLasers; ++i) n += shotManager.laser(i).kind == kind ? 1 : 0;
        return n;
    }
    // Bullets of a kind (all kinds for null) in pool order.
    static std::vector<Bullet> bulletsOf(const char* kind = nullptr) {
        std::vector<Bullet> out;
        for (int i = 0; i < shotManager.liveBullets; ++i)
            if (!kind || shotManager.bullet(i).kind == kind) out.push_back(shotManager.bullet(i));
        return out;
    }
    static double degrees(double radians) { return radians * kRadToDeg; }
};
