// Stage type 6's timeline: rabbit waves, the homing waves with their travelling spawn point, the mid-boss and
// her talks, the boss, her talks and the clear. The script draws no random numbers.
#include <string_view>

#include "core/boss.h"
#include "core/stage.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "stages/common/themes.h"
#include "stages/stage06/stage06.h"

namespace stage06 {

namespace {

// Each kind comes with its own picture, draw layout and break effect.
struct Look {
    std::string_view kind;
    const char* image;
    int drawMode;
    int breakEffect;
};
constexpr Look kLooks[] = {
    {"REFLECT", "USARED", 0, BreakRed},
    {"LITTLE", "USARED", 0, BreakRed},
    {"FALL", "USABLUE", 0, BreakBlue},
    {"HOMING", "USABLUE", 0, BreakBlue},
    {"MIDDLE", "HitemManagerAWARI", 1, BreakYellow},
    {"WALL", "HitemManagerAWARI", 1, BreakYellow},
};

void spawn(const char* kind, int x, int y, int variant) {
    for (const Look& l : kLooks) {
        if (l.kind != kind) continue;
        zakoManager.addZako(x, y, pictureManager.getHandle(l.image), l.drawMode, l.breakEffect, variant, 0, 0,
                            kind);
        return;
    }
}

// A wave that spawns on every 15th count from 0 to lastCount.
template <class Spawn>
void every15(int lastCount, Spawn&& spawnRow) {
    stage::wave(lastCount, 0, [&](int c) {
        if (c % 15 == 0) spawnRow(c);
    });
}

// A homing enemy at the travelling point, then the point's step.
void homingAtPoint(int variant, Sweep rule) {
    const double* w = stageManager.work;
    const double y = rule == Sweep::Circuit ? w[2] + 16 : 0.0;
    spawn("HOMING", static_cast<int>(w[0] + 32), static_cast<int>(y), variant);
    stepSpawnPoint(rule);
}

void longHomingWave(int c) {
    if (c % 15 == 0) homingAtPoint(1, perLap(Sweep::Top16, Sweep::Circuit));
    // The two walls come on their counts whatever the wave's period.
    if (c == 1560) spawn("WALL", 480, 136, 1);
    if (c == 2340) spawn("WALL", -32, 136, 0);
}

}  // namespace

void stepSpawnPoint(Sweep rule) {
    double* w = stageManager.work;
    if (rule != Sweep::Circuit) {
        const double step = rule == Sweep::Top32 ? 32.0 : 16.0;
        if (w[1] == 0.0) {
            w[0] += step;
            if (w[0] >= 384.0) w[1] = 1.0;
        } else {
            w[0] -= step;
            if (w[0] <= 0.0) w[1] = 0.0;
        }
        return;
    }
    // Clockwise along the field's edge: the top, the right side, the bottom, the left side.
    switch (static_cast<int>(w[1])) {
        case 0:
            w[0] += 32.0;
            if (w[0] >= 384.0) w[1] = 1.0;
            break;
        case 1:
            w[2] += 32.0;
            if (w[2] >= 448.0) w[1] = 2.0;
            break;
        case 2:
            w[0] -= 32.0;
            if (w[0] <= 0.0) w[1] = 3.0;
            break;
        default:
            w[2] -= 32.0;
            if (w[2] <= 0.0) w[1] = 0.0;
            break;
    }
}

void stageScript() {
    switch (stageManager.stageFrame) {
        case 0:
            stage::stageStart(stage::themesOf(6));
            break;
        case 60:
            stage::stageBanners(stage::themesOf(6));
            break;
        case 110:
            every15(300, [](int) { spawn("REFLECT", 0, 0, 0); });
            break;
        case 880:
            every15(150, [](int) { spawn("REFLECT", 0, 0, 0); });
            break;
        case 125:
            every15(300, [](int) { spawn("FALL", 224, 0, 0); });
            break;
        case 140:
        case 1350:
            every15(300, [](int) { spawn("REFLECT", 416, 0, 1); });
            break;
        case 320:
            spawn("MIDDLE", 224, 0, 0);
            break;
        case 620:
            spawn("MIDDLE", 320, 0, 0);
            break;
        case 321:
        case 621:
        case 1901:
        case 2121:
        case 2701:
            stage::waitThenClearWork(1);
            break;
        case 440:
            spawn("LITTLE", 48, 0, 1);
            break;
        case 470:
            spawn("LITTLE", 112, -96, 1);
            break;
        case 500:
            spawn("LITTLE", 176, -192, 1);
            break;
        case 700:
            spawn("LITTLE", 400, -192, 0);
            break;
        case 730:
            spawn("LITTLE", 336, -96, 0);
            break;
        case 760:
            spawn("LITTLE", 272, 0, 0);
            break;
        case 1000:
            every15(600, [](int c) {
                spawn("FALL", 224, 0, 0);
                if (c == 300) spawn("MIDDLE", 48, 0, 1);
            });
            break;
        case 1200:
            every15(450, [](int) { homingAtPoint(0, Sweep::Top32); });
            break;
        case 1580:
            stage::clearBulletsToItems();
            break;
        case 1700:
            // The mid-boss comes without a clear of the field (the field was cleared at 1580).
            bossManager.spawn(3, 1, pictureManager.handle<"NUBBIDOT">(), "MIDDLE", "Hopsley Nubbi");
            break;
        case 1701:
            bossManager.present = true;
            stage::startTalk();
            break;
        case 1702:
            stage::continueTalk();
            break;
        case 1703:
            // The mid-boss's own talk phase starts the talk of her leave.
            if (talkManager.talking) talkManager.runScript();
            stage::waitForBossDefeat();
            break;
        case 1900:
            spawn("LITTLE", 400, 0, 0);
            spawn("LITTLE", 48, 0, 1);
            spawn("MIDDLE", 224, 0, 1);
            break;
        case 2120:
            spawn("WALL", -32, 136, 0);
            spawn("WALL", 480, 136, 1);
            break;
        case 2300:
            every15(150, [](int) {
                spawn("FALL", 208, 0, 0);
                spawn("FALL", 240, 0, 0);
            });
            break;
        case 2330:
            every15(150, [](int) {
                spawn("REFLECT", 32, 0, 0);
                spawn("REFLECT", 416, 0, 1);
            });
            break;
        case 2700:
            stage::wave(3120, 0, longHomingWave);
            break;
        default:
            stage::bossAndClear(stageManager.stageFrame, 6, 3, "LUNESSADOT", "Evermoor Lunessa");
            break;
    }
    stage::endStep();
}

}  // namespace stage06
