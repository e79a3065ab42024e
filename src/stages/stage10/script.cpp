// Stage type 10's timeline: robots from the top and wall turrets from both edges, the mid-boss without a
// talk, the orb carriers, two long waves and the boss. Nothing in it depends on the lap but the save slots;
// it draws no random numbers.
#include "core/boss.h"
#include "core/stage.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "stages/common/stage_common.h"
#include "stages/common/themes.h"
#include "stages/stage10/stage10.h"

namespace stage10 {

namespace {

// "RAPID" and "ITEMSHOT" are the big robot, the rest the small one; all explode when shot down.
void bigRobot(const char* kind, int x, int y) {
    zakoManager.addZako(x, y, pictureManager.handle<"MROBO">(), 8, BreakExplode, 0, 0, 0, kind);
}
void smallRobot(const char* kind, int x, int y, int variant) {
    zakoManager.addZako(x, y, pictureManager.handle<"SROBO">(), 6, BreakExplode, variant, 0, 0, kind);
}

// Two rows of twelve, the first a little higher, left to right.
void winderRows() {
    for (int x = 48; x <= 368; x += 64) smallRobot("HWINDER", x, -80, 0);
    for (int x = 80; x <= 400; x += 64) smallRobot("HWINDER", x, -48, 1);
}

void turretColumns(int c) {
    if (c <= 300 && c % 30 == 0) {
        smallRobot("WALLA", 48, 480, 0);
        smallRobot("WALLA", 400, 480, 1);
    }
    if (c >= 180 && c % 30 == 0) {
        smallRobot("WALLB", 48, 0, 0);
        smallRobot("WALLB", 400, 0, 1);
    }
}

// Work 0 counts the robots from the top in the two long waves.
using stage::work;

void firstLongWave(int c) {
    if (c <= 300 && c % 45 == 0) smallRobot("WALLA", 48, 480, 0);
    if (c > 239 && c < 600 && c % 60 == 0) {
        smallRobot("HWINDER", static_cast<int>(48 + 64 * work(0)), -80, 0);
        work(0) += 1;
    }
    if (c == 500) bigRobot("RAPID", 128, -16);
    if (c >= 600 && c <= 899 && c % 45 == 0) smallRobot("WALLB", 400, 0, 1);
}

void secondLongWave(int c) {
    if (c <= 600 && c % 60 == 0) {
        smallRobot("WALLA", 400, 480, 1);
        smallRobot("WALLB", 48, 0, 0);
    }
    if (c > 399 && c < 800 && c % 45 == 0) {
        smallRobot("HWINDER", static_cast<int>(80 + 32 * work(0)), -48, 1);
        work(0) += 1;
    }
    if (c == 800) bigRobot("RAPID", 320, -16);
    // The wave ends at 900 first, so only 840 and 900 come.
    if (c >= 800 && c <= 1199 && c % 60 == 0) smallRobot("WALLB", 48, 0, 0);
}

}  // namespace

void stageScript() {
    StageManager& s = stageManager;
    switch (s.stageFrame) {
        case 0:
            stage::stageStart(stage::themesOf(10));
            break;
        case 60:
            stage::stageBanners(stage::themesOf(10));
            break;
        case 110:
            bigRobot("RAPID", 224, -16);
            break;
        case 480:
            winderRows();
            break;
        case 800:
            stage::wave(480, 0, turretColumns);
            break;
        case 801:
            stage::waitForEmptyField();
            break;
        // The mid-boss comes without a talk and at once.
        case 920:
            bossManager.spawn(3, 0, pictureManager.handle<"MB1DOT">(), "MIDDLE", "Devazuzu");
            bossManager.present = true;
            break;
        case 921:
            stage::waitForBossDefeat();
            break;
        case 1040:
        case 1380:
            bigRobot("ITEMSHOT", 224, -16);
            break;
        case 1200:
            stage::wave(900, 1, firstLongWave);
            break;
        case 1540:
            stage::wave(900, 1, secondLongWave);
            break;
        case 1541:
            if (stage::waitForEmptyField()) s.stageFrame += 1279;  // on to 2821
            break;
        default:
            stage::bossAndClear(s.stageFrame, 7, 4, "TIGRANEDOT", "Stripewell Tigrane");
            break;
    }
    stage::endStep();
}

}  // namespace stage10
