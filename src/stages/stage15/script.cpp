// Stage type 15's timeline: four waves of fluff balls and robots, the mid-boss Ripplan Kalvo at 1500 (the
// connect chain saved while she fights and restored after), the white flash at 1800 that switches the
// background, the jump from 2100 to 3000, the boss Delmarch Solvine, the clear bonus at 3280, and the ending
// from 3400 (stages/common/ending.h).
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/effect.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "kit/kit.h"
#include "stages/common/ending.h"
#include "stages/common/themes.h"
#include "stages/stage15/stage15.h"

namespace stage15 {

namespace {

StageManager& sm() {
    return stageManager;
}

// The kinds placed by their behaviour on their first frame are added off the field.
void robotAt(const char* kind, int p1, int p2, int p3) {
    const std::string_view k = kind;
    const bool large = k == "MROBOW" || k == "MROBOL";
    const int image = large ? pictureManager.handle<"MROBO">() : pictureManager.handle<"SROBO">();
    zakoManager.addZako(9999, 9999, image, large ? 8 : 6, BreakExplode, p1, p2, p3, kind);
}

// A small robot that glides from (x, y) to its target and fires volleys of the kind.
void glider(int x, int y, int volley, int tx, int ty) {
    zakoManager.addZako(x, y, pictureManager.handle<"SROBO">(), 6, BreakExplode, volley, tx, ty, "LROBOD");
}

enum class Fluff { Green, Blue, Red };

// One fluff ball: its entry frames, direction and speed drawn in that order, then its place.
void fluff(Fluff colour) {
    const int frames = randomInt(30) + 30;
    int direction = 0;
    switch (colour) {
        case Fluff::Green:
            direction = randomInt(70) + 10;
            break;
        case Fluff::Blue:
            direction = randomInt(70) + 100;
            break;
        case Fluff::Red:
            direction = randomInt(160) + 10;
            break;
    }
    const int speed = KitTruncate(randomInt(30) / 10.0 + 2.0);
    switch (colour) {
        case Fluff::Green: {
            const int y = randomInt(224) + 16;
            zakoManager.addZako(16, y, pictureManager.handle<"KEDAMAG">(), 2, BreakGreen, speed, direction,
                                frames, "KEDAMA");
            break;
        }
        case Fluff::Blue: {
            const int y = randomInt(224) + 16;
            zakoManager.addZako(432, y, pictureManager.handle<"KEDAMAB">(), 2, BreakBlue, speed, direction,
                                frames, "KEDAMA");
            break;
        }
        case Fluff::Red: {
            const int x = randomInt(384) + 32;
            zakoManager.addZako(x, 0, pictureManager.handle<"KEDAMAR">(), 2, BreakRed, speed, direction,
                                frames, "KEDAMA");
            break;
        }
    }
}

void wave1(int c) {
    if (c % 10 != 0) return;
    fluff(Fluff::Green);
    fluff(Fluff::Blue);
    fluff(Fluff::Red);
}

void wave2(int c) {
    double* w = sm().work;
    if (c <= 1200 && c % 90 == 0) {
        const bool first = w[1] == 0.0;
        glider(224, -16, first ? 0 : 1, KitTruncate(80 + w[0]), 136);
        glider(224, -16, 1, KitTruncate(368 - w[0]), 136);
        w[0] += 48;
        w[1] = 1 - w[1];
        if (w[0] == 288) w[0] = 0;
    }
    if (c == 1200) {
        w[0] = w[1] = 0;
    } else if (c > 1200 && c % 90 == 0) {
        const bool first = w[1] == 0.0;
        glider(16, 240, 1, 80, KitTruncate(w[0] + 48));
        glider(432, 240, first ? 0 : 1, 368, KitTruncate(432 - w[0]));
        w[1] = 1 - w[1];
        w[0] += 48;
        if (w[0] == 384) w[0] = 0;
    }
    if (c == 600) robotAt("MROBOL", 254, 76, -5);
    if (c == 1200) robotAt("MROBOW", 254, 106, 8);
    if (c == 1800) robotAt("MROBOL", 254, 136, 8);
}

void wave3(int c) {
    double* w = sm().work;
    if (c % 20 == 0) fluff(Fluff::Green);
    if (c % 90 == 89) {
        robotAt("LROBOE", 254, 106, KitTruncate(w[0] - 10));
        w[0] += 1.5;
    }
    if (c == 810) robotAt("MROBOL", 254, 46, 1);
}

void wave4(int c) {
    if (c % 60 != 0) return;
    double* w = sm().work;
    const double a = w[0] * kDegToRad;
    const double b = (w[0] + 180) * kDegToRad;
    glider(KitTruncate(224 + 270 * std::cos(a)), KitTruncate(240 + 270 * std::sin(a)), 1,
           KitTruncate(224 + 176 * std::cos(a)), KitTruncate(240 + 176 * std::sin(a)));
    glider(KitTruncate(224 + 270 * std::cos(b)), KitTruncate(240 + 270 * std::sin(b)), w[2] == 2 ? 1 : 0,
           KitTruncate(224 + 176 * std::cos(b)), KitTruncate(240 + 176 * std::sin(b)));
    if (w[1] == 0)
        w[0] += 30;
    else
        w[0] -= 30;
    if (w[0] == 360 || w[0] == -360) {
        w[0] = 0;
        w[1] = 1 - w[1];
    }
    w[2] += 1;
    if (w[2] == 3) w[2] = 0;
}

// The mid-boss comes with the field turned into items; the connect chain waits in work 3 and 4.
void midBossEntry() {
    sm().work[4] = static_cast<double>(statusManager.connectScore);
    sm().work[3] = statusManager.connectTimeLimit;
    stage::spawnMidBoss(5, 3, "KALVODOT", "Ripplan Kalvo");
    bossManager.x = 128;
    bossManager.y = -184;
    bossManager.present = true;
    stage::startTalk();
}

// The chain resumes as it stood before the mid-boss, whatever her fight did to it.
void restoreConnect() {
    statusManager.connecting = true;
    statusManager.connectTimeLimit = static_cast<int>(sm().work[3]);
    statusManager.connectScore = static_cast<std::uint64_t>(sm().work[4]);
}

// The boss comes without a field clear, and the chain is not saved.
void bossEntry() {
    bossManager.spawn(10, 6, pictureManager.handle<"SOLVINEDOT">(), "BOSS", "Delmarch Solvine");
    bossManager.present = true;
    stage::startTalk();
}

}  // namespace

void stageScript() {
    const int frame = sm().stageFrame;
    if (frame >= stage::kEndingFirstFrame) {
        stage::endingFrame();
        stage::endStep();
        return;
    }
    switch (frame) {
        case 0:
            stage::stageStart(stage::themesOf(15));
            break;
        case 60:
            stage::stageBanners(stage::themesOf(15));
            break;
        case 110:
            stage::wave(299, 0, wave1);
            break;
        case 250:
            robotAt("MROBOW", 254, 106, 1);
            break;
        case 251:
        case 1451:
            stage::waitForEmptyField();
            break;
        case 430:
            robotAt("LROBOE", 254, 76, 1);
            robotAt("LROBOE", 254, 106, -5);
            robotAt("LROBOE", 254, 106, 7);
            break;
        case 640:
            stage::wave(2399, 2, wave2);
            break;
        case 880:
            stage::wave(1619, 1, wave3);
            break;
        case 1200:
            stage::wave(2159, 3, wave4);
            break;
        case 1450:
            robotAt("MROBOW", 254, 136, -5);
            robotAt("MROBOW", 254, 136, 8);
            robotAt("MROBOL", 254, 76, 1);
            break;
        case 1500:
            midBossEntry();
            break;
        case 1501:
        case 3001:
            stage::continueTalk();
            break;
        case 1502:
            if (stage::waitForBossDefeat()) restoreConnect();
            break;
        case 1800:
            effectManager.addEffect(0, 8, 0, 0.0, 0.0, "FLUSH", 120.0);
            sm().backgroundSwitched = true;
            break;
        case 1801:
            sm().backgroundSwitched = true;
            break;
        case 2100:
            sm().stageFrame = 2999;
            break;
        case 3000:
            bossEntry();
            break;
        case 3100:
            stage::waitForBossDefeat();
            break;
        case 3280:
            stage::payClearBonus();
            break;
        default:
            break;
    }
    stage::endStep();
}

}  // namespace stage15
