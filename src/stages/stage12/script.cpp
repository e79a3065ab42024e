// Stage type 12's timeline: robot and yin-yang waves, the mid-boss Redazoderev at 2500, the boss Drumlin
// Dunmara at 3600 with her two talks, the clear bonus at 3880 and the end of the play from 4000. The script
// draws no random numbers.
#include <span>

#include "core/boss.h"
#include "core/stage.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "stages/common/themes.h"
#include "stages/stage12/stage12.h"

namespace stage12 {

namespace {

// The four looks of the stage's enemies, each always with its draw mode and break effect.
using Look = stage::EnemyLook;
constexpr Look kSmallRobot{"SROBO", 6, BreakExplode};
constexpr Look kRobot{"MROBO", 8, BreakExplode};
constexpr Look kRedOrb{"ONMYOUR", 5, BreakRed};
constexpr Look kGreenOrb{"ONMYOUG", 5, BreakGreen};

struct Spawn {
    const char* kind;
    const Look* look;
    int x, y;
    int mirror;  // param1: 1 sends the pattern to the left
};

void add(const Spawn& s) {
    zakoManager.addZako(s.x, s.y, pictureManager.getHandle(s.look->image), s.look->drawMode,
                        s.look->breakEffect, s.mirror, 0, 0, s.kind);
}

void add(const char* kind, const Look& look, int x, int y, int mirror = 0) {
    add({kind, &look, x, y, mirror});
}

struct Single {
    int frame;
    Spawn spawn;
};
constexpr Single kSingles[] = {
    {170, {"AULA", &kRobot, 128, -16, 0}},       {410, {"ONMYOU", &kRedOrb, 224, -48, 0}},
    {470, {"ONMYOU", &kRedOrb, 128, -48, 0}},    {530, {"ONMYOU", &kRedOrb, 224, -48, 0}},
    {590, {"ONMYOU", &kRedOrb, 320, -48, 0}},    {670, {"LASER", &kRobot, 128, -16, 0}},
    {940, {"ONMYOU", &kRedOrb, 320, -16, 0}},    {1000, {"ONMYOU", &kRedOrb, 224, -32, 0}},
    {1060, {"ONMYOU", &kRedOrb, 128, -48, 0}},   {1120, {"ONMYOU", &kRedOrb, 224, -16, 0}},
    {1150, {"ONMYOU", &kRedOrb, 320, -32, 0}},   {1240, {"BLOW", &kSmallRobot, 64, 480, 1}},
    {1420, {"WALL", &kRobot, 0, 240, 0}},        {1660, {"ONMYOU", &kRedOrb, 320, -32, 0}},
    {1720, {"ONMYOU", &kRedOrb, 224, -32, 0}},   {1780, {"ONMYOU", &kRedOrb, 128, -32, 0}},
    {1900, {"BLOW", &kSmallRobot, 384, 480, 0}}, {2010, {"LASER", &kRobot, 128, -16, 0}},
    {2220, {"WALL", &kRobot, 0, 240, 0}},        {2830, {"WINDER", &kRobot, 224, -16, 0}},
    {3310, {"WALL", &kRobot, 448, 240, 1}},
};

// The rows of 13 small robots across the top: x = 32, 64, ..., 416.
void robotRow(bool withRapid) {
    for (int x = 32; x <= 416; x += 32) {
        add("RENSYA", kSmallRobot, x, 0);
        if (withRapid) add("RAPID", kSmallRobot, x, 0);
    }
}

bool every(int c, int n, int from = 0, int to = 1 << 30) {
    return c >= from && c <= to && c % n == 0;
}

using stage::work;
using stage::workInt;

// The held waves: the last counter value and the spawns of a counter value.
void heldWave(int frame) {
    switch (frame) {
        case 110:
            stage::wave(180, 0, [](int c) {
                if (every(c, 30)) add("RAPID", kSmallRobot, 416, -16);
            });
            break;
        case 290:
            stage::wave(60, 0, [](int c) {
                if (every(c, 15)) add("RAPID", kSmallRobot, 384, -16);
            });
            break;
        case 790:
            stage::wave(180, 2, [](int c) {
                if (every(c, 30)) {
                    const int y = workInt(0);
                    add("RAPID", kSmallRobot, 432, y);
                    add("RAPID", kSmallRobot, 16, y);
                    work(0) += 20.0;
                }
                if (c == 150) add("AULA", kRobot, 320, -16);
            });
            break;
        case 1300:
            stage::wave(300, 0, [](int c) {
                if (every(c, 30, 0, 180)) add("RENSYA", kSmallRobot, 352, 0);
                if (every(c, 30, 120, 300)) add("RENSYA", kSmallRobot, 96, 0);
            });
            break;
        case 2130:
            stage::wave(150, 0, [](int c) {
                if (every(c, 15)) add("RAPID", kSmallRobot, 384, -16);
            });
            break;
        case 2380:
            stage::wave(180, 2, [](int c) {
                if (every(c, 45)) {
                    add("ONMYOU", kRedOrb, static_cast<int>(work(0) * 30.0 + 224.0), -32);
                    work(0) += 1.0;
                }
            });
            break;
        case 2440:
            stage::wave(120, 2, [](int c) {
                if (every(c, 30)) {
                    add("ONMYOU", kRedOrb, static_cast<int>(224.0 - work(0) * 30.0), -32);
                    work(0) += 1.0;
                }
            });
            break;
        case 2680:
            stage::wave(300, 0, [](int c) {
                if (c == 1) add("AULA", kRobot, 320, -16);
                if (every(c, 30, 0, 180)) add("RENSYA", kSmallRobot, 96, 0);
                if (every(c, 30, 210, 300)) add("RENSYA", kSmallRobot, 352, 0);
            });
            break;
        case 2741:
            stage::wave(60, 0, [](int) {});
            break;
        case 2950:
            stage::wave(420, 2, [](int c) {
                if (every(c, 60, 0, 239)) {
                    add("ONMYOUH", kGreenOrb, 432, static_cast<int>(76.0 - work(0)), 1);
                    work(0) += 20.0;
                }
                if (every(c, 60, 180, 420)) {
                    add("ONMYOUH", kGreenOrb, 16, static_cast<int>(76.0 - work(1)), 0);
                    work(1) += 20.0;
                }
                if (c == 420) add("WINDER", kRobot, 352, -16);
            });
            break;
        case 3070:
            stage::wave(180, 0, [](int c) {
                if (every(c, 45)) add("RENSYA", kSmallRobot, 64, 0);
                if (c == 180) add("BLOW", kSmallRobot, 352, 480);
            });
            break;
        case 3190:
            stage::wave(480, 0, [](int c) {
                if (every(c, 60)) add("ONMYOUH", kGreenOrb, 16, 16, 0);
                if (c == 180) add("WINDER", kRobot, 352, -16);
                if (c == 480) add("BLOW", kSmallRobot, 352, 480);
            });
            break;
        case 3430:
            stage::wave(300, 0, [](int c) {
                if (every(c, 60)) add("ONMYOUH", kGreenOrb, 432, 16, 1);
                if (c == 180) add("BLOW", kSmallRobot, 96, 480, 1);
            });
            break;
        default:
            break;
    }
}

}  // namespace

void stageScript() {
    const int frame = stageManager.stageFrame;
    for (const Single& s : kSingles)
        if (s.frame == frame) add(s.spawn);
    switch (frame) {
        case 0:
            stage::stageStart(stage::themesOf(12));
            break;
        case 60:
            stage::stageBanners(stage::themesOf(12));
            break;
        case 1540:
            robotRow(false);
            break;
        case 2740:
            robotRow(true);
            break;
        case 2500:
            // The mid-boss arrives over whatever the waves left on the field.
            bossManager.spawn(3, 0, pictureManager.handle<"MB2DOT">(), "MIDDLE", "Redazoderev");
            bossManager.present = true;
            break;
        case 2501:
        case 3700:
            stage::waitForBossDefeat();
            break;
        case 3550:
            stage::waitForEmptyField();
            break;
        case 3600:
            stage::spawnBossWithTalk(8, 4, "DUNMARADOT", "Drumlin Dunmara");
            break;
        case 3601:
            stage::continueTalk();
            break;
        case 3760:
            stage::runTalk();
            break;
        case 3880:
            stage::payClearBonus();
            break;
        case 4000:
            stage::endOfPlay();
            break;
        default:
            heldWave(frame);
            break;
    }
    stage::endStep();
}

}  // namespace stage12
