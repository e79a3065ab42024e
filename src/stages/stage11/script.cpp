// Stage type 11's timeline: three long rabbit waves, the mid-boss with her talk between the second and the
// third, then the boss, her talks and the clear. The script draws no random numbers.
#include <cmath>
#include <string_view>

#include "core/boss.h"
#include "core/stage.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "stages/common/themes.h"
#include "stages/stage11/stage11.h"

namespace stage11 {

namespace {

// The rabbits come in two colours, the carriers in the yellow body; each breaks in its own colour.
enum Look { Blue, Red, Yellow };

void spawn(const char* kind, Look look, int x, int y, int variant) {
    const char* image = look == Blue ? "USABLUE" : look == Red ? "USARED" : "HitemManagerAWARI";
    const int drawMode = look == Yellow ? 1 : 0;
    const int breakEffect = look == Blue ? BreakBlue : look == Red ? BreakRed : BreakYellow;
    zakoManager.addZako(x, y, pictureManager.getHandle(image), drawMode, breakEffect, variant, 0, 0, kind);
}

// The side columns of the first two waves step down by 40 pixels until count 900, then back up.
void stepColumn(int c) {
    stageManager.work[0] += c < 900 ? 1.0 : -1.0;
}
int columnY() {
    return static_cast<int>(32 + 40 * stageManager.work[0]);
}

void firstWave(int c) {
    if (c % 90 == 0 && c < 1800) {
        spawn("LITTLE", Blue, 0, columnY(), 0);
        spawn("LITTLE", Red, 448, columnY(), 1);
        stepColumn(c);
    }
    if (c == 900) spawn("ROUND", Yellow, 128, -16, 0);
    if (c == 2400) spawn("ROUND", Yellow, 320, -16, 0);
    if (c > 1200 && c < 2400 && c % 60 == 0) spawn("GATTAI", Red, 320, 0, 0);
    if (c > 1800 && c < 3000 && c % 60 == 0) spawn("GATTAI", Blue, 128, 0, 0);
}

void secondWave(int c) {
    if (c % 90 == 0 && c < 1800) {
        // The left column climbs from the bottom while the right one comes down from the top.
        spawn("LITTLE", Red, 0, static_cast<int>(448 - 40 * stageManager.work[0]), 0);
        spawn("LITTLE", Blue, 448, columnY(), 1);
        stepColumn(c);
    }
    if (c > 600 && c < 2100 && c % 60 == 0) spawn("GATTAI", Blue, 224, 0, 0);
    if (c > 2099 && c < 2700 && c % 60 == 0) {
        spawn("GATTAI", Blue, 64, 0, 0);
        spawn("GATTAI", Red, 384, 0, 0);
    }
    if (c == 900) spawn("MAKERING", Yellow, 448, 120, 1);
    if (c == 2400) spawn("MAKERING", Yellow, 0, 300, 0);
}

void column(Look look, int x, int variant) {
    for (int y = 32; y <= 437; y += 45) spawn("LITTLE", look, x, y, variant);
}

void thirdWave(int c) {
    const int sx = swayX(c);
    if (c % 15 == 0 && c < 900) spawn("GATTAI", Red, sx, 0, 0);
    if (c > 2400 && c < 4500 && c % 45 == 0) spawn("GATTAI", Red, sx, 0, 0);
    if (c == 1200) spawn("ROUND", Yellow, 224, -16, 0);
    if (c > 900 && c < 1800 && c % 60 == 0) spawn("LASER", Blue, 448, 0, 1);
    if (c == 1800) column(Red, 0, 0);
    if (c > 1800 && c < 4200 && c % 60 == 0) spawn("LASER", Blue, 0, 0, 0);
    if (c == 3000) {
        spawn("MAKERING", Yellow, 448, 240, 1);
        spawn("MAKERING", Yellow, 0, 240, 0);
    }
    if (c == 3600) {
        column(Blue, 448, 1);
        spawn("MAKERING", Yellow, 0, 180, 0);
    }
    if (c > 4200 && c < 4500 && c % 60 == 0) {
        spawn("LASER", Red, 448, 0, 1);
        spawn("LASER", Blue, 0, 0, 0);
    }
}

}  // namespace

int swayX(int c) {
    // Single precision: the angle, the sine narrowed before the product, the product and the sum.
    const float a = static_cast<float>(c) * 0.0174532924f;
    const float s = static_cast<float>(std::sin(static_cast<double>(a)));
    return static_cast<int>(224.0f + 182.0f * s);
}

void stageScript() {
    switch (stageManager.stageFrame) {
        case 0:
            stage::stageStart(stage::themesOf(11));
            break;
        case 60:
            stage::stageBanners(stage::themesOf(11));
            break;
        case 110:
            stage::wave(3000, 1, firstWave);
            break;
        case 300:
            stage::waveThenJump(2700, 1, 501, secondWave);
            break;  // on to 801
        case 801:
            stage::waitForEmptyField();
            break;
        case 860:
            stage::spawnMidBoss(3, 2, "NUBBIDOT", "Hopsley Nubbi");
            bossManager.present = true;
            stage::startTalk();
            break;
        case 921:
            stage::continueTalk();
            break;
        case 922:
            // The mid-boss's battle may start a talk of its own; it plays while the script waits.
            if (talkManager.talking) talkManager.runScript();
            stage::waitForBossDefeat();
            break;
        case 1100:
            stage::waveThenJump(4500, 1, 441, thirdWave);
            break;  // on to 1541
        case 1541:
            if (stage::waitForEmptyField()) stageManager.stageFrame = 2820;
            break;
        default:
            stage::bossAndClear(stageManager.stageFrame, 8, 4, "VOSSADOT", "Vossa");
            break;
    }
    stage::endStep();
}

}  // namespace stage11
