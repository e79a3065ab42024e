// Stage type 13's timeline: ghost and robot waves, a jump from the second wave to frame 801, the mid-boss
// Tarrick Revette at 860, ghosts, sunflowers and a charm wave, a wait for an empty field that jumps to 2821,
// then the boss with her two talks from 3000, the clear bonus at 3280 and the end of the play from 3400. The
// script draws no random numbers.
#include <cmath>
#include <utility>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/stage.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "kit/kit.h"
#include "stages/common/themes.h"
#include "stages/stage13/stage13.h"

namespace stage13 {

namespace {

// The stage's enemies: kind, picture, draw mode and break effect always go together.
struct Look {
    const char* kind;
    const char* image;
    int drawMode;
    int breakEffect;
};
constexpr Look kRedGhost{"ONRYOU", "GHOSTRED", 4, BreakRed};
constexpr Look kBlueGhost{"ONRYOU", "GHOSTBLUE", 4, BreakBlue};
constexpr Look kRobot{"LROBO", "SROBO", 6, BreakExplode};
constexpr Look kBigRobot{"RROBO", "MROBO", 8, BreakExplode};
constexpr Look kBlueFairy{"LITTLE", "ZAKOBLUE", 0, BreakBlue};
constexpr Look kRedFairy{"LITTLE", "ZAKORED", 0, BreakRed};
constexpr Look kSunflower{"MIDDLE", "HitemManagerAWARI", 1, BreakYellow};
constexpr Look kRedCharm{"ONMYOU", "ONMYOUR", 5, BreakRed};
constexpr Look kBlueCharm{"ONMYOU", "ONMYOUB", 5, BreakBlue};

void add(const Look& look, int x, int y, int param1 = 0) {
    zakoManager.addZako(x, y, pictureManager.getHandle(look.image), look.drawMode, look.breakEffect, param1,
                        0, 0, look.kind);
}

// The spawn counters of the waves are stage work values (k: how many that line has spawned before).
using stage::work;
int taken(int i) {
    const int k = static_cast<int>(work(i));
    work(i) += 1.0;
    return k;
}

bool every(int c, int period) {
    return c % period == 0;
}

void wave1(int c) {
    if (every(c, 8)) add(kRedGhost, 48 + 23 * taken(0), 32);
}

void wave2(int c) {
    if (every(c, 90) && c < 540) add(kRobot, 224 + 32 * taken(0), 0);
    if (every(c, 120) && c >= 240 && c <= 720) {
        const int k = taken(1);
        if (k % 2 == 0)
            add(kBlueFairy, 0, 240 + 45 * k, 0);
        else
            add(kRedFairy, 448, 240 + 45 * k, 1);
    }
    if (c == 541) work(0) = 0.0;
    if (every(c, 45) && c > 540 && c <= 1800) {
        const int k = taken(0);
        if (14.0 >= k)
            add(kBlueGhost, 48, 48 + 32 * k);
        else
            add(kRedGhost, 400, 48 + 32 * (k - 15));
    }
    if (c == 800) {
        add(kBigRobot, 224, -16);
        work(1) = 0.0;
    }
    if (every(c, 90) && c >= 1000 && c < 1540) {
        const int k = taken(1);
        if (k % 2 == 0)
            add(kRobot, 48 + 32 * k, 0, 1);
        else
            add(kRobot, 400 - 32 * k, 0, 0);
    }
    if (every(c, 120) && c >= 1240 && c <= 1720) add(kBlueFairy, 448, 464 - 45 * taken(2), 1);
}

void wave3(int c) {
    if (every(c, 75) && c <= 750) add(kRedCharm, 0, 432, 0);
    if (every(c, 75) && c > 400 && c <= 1250) add(kBlueCharm, 448, 432, 1);
    if (every(c, 60) && c > 200 && c < 800) {
        add(kRobot, 320, 0, c >= 500 ? 1 : 0);
        add(kRobot, 128, 0, c < 500 ? 1 : 0);
    }
    if (c == 920) add(kBigRobot, 224, -16);
    if (c == 1880) add(kSunflower, 224, 528);
    if (every(c, 60) && c > 800 && c < 1400) {
        add(kBlueFairy, 384, 240, 1);
        add(kRedFairy, 64, 240, 0);
    }
    if (every(c, 15) && c > 1580 && c < 1700) {
        // A ring of six ghosts 180 pixels round the centre, each ring turned 7.5 degrees on.
        const double turn = 7.5 * taken(0);
        for (int a = 0; a < 360; a += 60) {
            const double r = (turn + a) * kDegToRad;
            add(kRedGhost, KitTruncate(224 + 180 * std::cos(r)), KitTruncate(240 + 180 * std::sin(r)));
        }
    }
    if (every(c, 75) && c > 1890 && c <= 2360) {
        add(kRedCharm, 0, 432, 0);
        add(kBlueCharm, 448, 432, 1);
    }
}

void midBossEntry() {
    stage::spawnMidBoss(5, 0, "REVETTEDOT", " ");
    bossManager.x = 128;
    bossManager.y = -184;
    bossManager.present = true;
}

// Frame 1761: the field must be empty of enemies and their bullets; the timeline then goes on at 2821.
void waitThenJump() {
    if (zakoManager.liveZakos != 0 || shotManager.liveBullets != 0) {
        stageManager.hold = true;
        return;
    }
    stageManager.hold = false;
    stageManager.stageFrame = 2820;
}

}  // namespace

void stageScript() {
    const int frame = stageManager.stageFrame;
    switch (frame) {
        case 0:
            stage::stageStart(stage::themesOf(13));
            break;
        case 60:
            stage::stageBanners(stage::themesOf(13));
            break;
        case 110:
            stage::wave(120, 1, wave1);
            break;
        case 200:
            for (int k = 0; k < 32; ++k) add(kBlueGhost, 400 - 23 * k, 448);
            break;
        case 275:
            add(kBigRobot, 128, -16, 0);
            add(kRobot, 224, 0, 1);
            add(kRobot, 320, 0, 0);
            break;
        case 500:
            stage::waveThenJump(2040, 4, 301, wave2);
            break;
        case 801:
            stage::waitForEmptyField();
            break;
        case 860:
            midBossEntry();
            break;
        case 922:
            stage::waitForBossDefeat();
            break;
        case 1100:
            for (const auto& [x, y] : {std::pair{64, 48}, {64, 432}, {384, 48}, {384, 432}})
                add(kBlueGhost, x, y);
            break;
        case 1220:
            for (const auto& [x, y] : {std::pair{224, 48}, {224, 432}, {64, 240}, {384, 240}})
                add(kRedGhost, x, y);
            break;
        case 1460:
            add(kSunflower, 320, 528);
            break;
        case 1640:
            add(kSunflower, 128, 528);
            break;
        case 1760:
            stage::wave(2380, 1, wave3);
            break;
        case 1761:
            waitThenJump();
            break;
        default:
            stage::bossAndClear(frame, 8, 4, "REVETTEDOT", "Tarrick Revette");
            break;
    }
    stage::endStep();
}

}  // namespace stage13
