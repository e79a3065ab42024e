// Stage type 2 stage script: the timeline of AREA01 for team B, and the registration of the stage type.
#include <string_view>

#include "core/boss.h"
#include "core/stage.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "stages/common/themes.h"
#include "stages/stage02/stage02.h"

namespace stage02 {

namespace {

using stage::EnemyLook;
constexpr EnemyLook kRed{"ZAKORED", 0, BreakRed};
constexpr EnemyLook kBlue{"ZAKOBLUE", 0, BreakBlue};
constexpr EnemyLook kCrow{"KARASU", 3, BreakYellow};
constexpr EnemyLook kLarge{"HitemManagerAWARI", 1, BreakYellow};

// The look sets only picture, draw mode and break effect; kind selects the program. The meaning of
// variant and param2 depends on that program: a turning sense for "CWAY", a side for "MKUNAI",
// target coordinates for "LSHOT".
void enemy(const EnemyLook& look, int x, int y, int variant, int param2, const char* kind) {
    zakoManager.addZako(x, y, pictureManager.getHandle(look.image), look.drawMode, look.breakEffect, variant,
                        param2, 0, kind);
}

using stage::work;

// Waves A and C: one "NOSHOT" every 15 counts, marching right (A, blue) or left (C, red).
void noshotLine(int count, const EnemyLook& look, int x0, int dx) {
    if (count % 15 != 0) return;
    // work(0) counts the enemies sent so far and must be 0 at the first one. With x0 40 and dx 40
    // they appear at x 40, 80, 120; with 376 and -40 at 376, 336, 296.
    enemy(look, static_cast<int>(x0 + dx * work(0)), 0, 0, 0, "NOSHOT");
    work(0) += 1.0;
}

void crowPairs(int count) {
    if (count % 10 != 0) return;
    // The left crow's height is drawn before the right one's: replays depend on the order.
    const int left = randomInt(224);
    // Variant 1 is odd and sends the crow rightwards from the left edge; variant 2 does the
    // opposite from the right edge.
    enemy(kCrow, 0, 16 + left, 1, 0, "KARASU");
    const int right = randomInt(224);
    enemy(kCrow, 448, 16 + right, 2, 0, "KARASU");
}

// Layers several schedules on one count: "NOSHOT" pairs at the start and near the end, single
// large enemies at fixed counts, and an "LSHOT" pair every 75 counts. work(0) belongs to the first
// schedule and work(1) to the last.
void waveD(int count) {
    if ((count <= 120 || (count > 1800 && count <= 1920)) && count % 15 == 0) {
        const EnemyLook& left = work(0) == 0.0 ? kBlue : kRed;
        const EnemyLook& right = work(0) == 0.0 ? kRed : kBlue;
        // The two columns walk towards each other and cross: 40 and 376 for the first pair, 200
        // and 216 for the fifth, 240 and 176 for the sixth.
        enemy(left, static_cast<int>(40 + 40 * work(0)), 0, 0, 0, "NOSHOT");
        enemy(right, static_cast<int>(376 - 40 * work(0)), -20, 0, 0, "NOSHOT");
        work(0) += 1.0;
    }
    if (count == 180) {
        // Puts the columns back at their outer positions for the second window, which would
        // otherwise carry on from where the first one stopped.
        work(0) = 0.0;
        enemy(kLarge, 128, 0, 0, 0, "CWAY");
    }
    if (count == 800) enemy(kLarge, 320, 0, 1, 0, "CWAY");
    if (count == 1080) {
        enemy(kLarge, 288, 0, 0, 0, "CWAY");
        enemy(kLarge, 160, 0, 1, 0, "CWAY");
    }
    if (count > 240 && count % 75 == 0) {
        // s runs 0, 1, 2 and wraps, so three target pairs repeat: (128, 240) with (320, 48), (192,
        // 208) with (256, 80), (256, 176) with (192, 112). These reach the enemy as its flight
        // target.
        const double s = work(1);
        const int nearX = static_cast<int>(128 + 64 * s), nearY = static_cast<int>(240 - 32 * s);
        const int farX = static_cast<int>(320 - 64 * s), farY = static_cast<int>(48 + 32 * s);
        // The first pair comes at count 300. Up to and including 1050 red takes the near point;
        // from 1125 on the colours trade places.
        if (count <= 1050) {
            enemy(kRed, 224, 0, nearX, nearY, "LSHOT");
            enemy(kBlue, 224, 0, farX, farY, "LSHOT");
        } else {
            enemy(kRed, 224, 0, farX, farY, "LSHOT");
            enemy(kBlue, 224, 0, nearX, nearY, "LSHOT");
        }
        work(1) += 1.0;
        if (work(1) == 3.0) work(1) = 0.0;
    }
    // The variant has to match the side: 1 flies left from x 416, 0 flies right from x 32, so both
    // cross the whole field.
    if (count == 520 || count == 1640) enemy(kLarge, 416, 0, 1, 0, "MKUNAI");
    if (count == 660 || count == 1400) enemy(kLarge, 32, 0, 0, 0, "MKUNAI");
    if (count == 1860) {
        enemy(kLarge, 416, 0, 1, 0, "MKUNAI");
        enemy(kLarge, 32, 0, 0, 0, "MKUNAI");
        enemy(kLarge, 264, 0, 0, 0, "CEILING");
    }
}

}  // namespace

// Runs once per step and acts on the current stageFrame. A wave or a wait has to hold that frame,
// because its case must be entered again on every step until it is done.
void stageScript() {
    switch (stageManager.stageFrame) {
        case 0:
            stage::stageStart(stage::themesOf(2));
            break;
        case 60:
            stage::stageBanners(stage::themesOf(2));
            break;
        case 110:
            stage::wave(120, 1, [](int c) { noshotLine(c, kBlue, 40, 40); });
            break;
        case 170:
            // Spawned one frame ahead of the wait. Inside the held case it would be added again on
            // every step.
            enemy(kLarge, 264, 0, 0, 0, "CEILING");
            break;
        case 171:
            stage::waitForEmptyField();
            break;
        case 260:
            stage::wave(120, 1, crowPairs);
            break;
        case 350:
            stage::wave(120, 1, [](int c) { noshotLine(c, kRed, 376, -40); });
            break;
        case 410:
            enemy(kLarge, 168, 0, 0, 0, "CEILING");
            break;
        case 600:
            enemy(kLarge, 360, 0, 0, 0, "CEILING");
            break;
        case 601:
            stage::waitForEmptyField();
            break;
        case 820:
            // Unlike the other areas the mid-boss comes in over the bullets still flying: no clear here.
            bossManager.spawn(2, 0, pictureManager.handle<"SARVODOT">(), "MIDDLE", " ");
            break;
        case 821:
            bossManager.present = true;
            break;
        case 822:
            stage::waitForBossDefeat();
            break;
        case 940:
            enemy(kLarge, 224, 0, 0, 0, "CWAY");
            break;
        case 941:
            stage::waitForEmptyField();
            break;
        case 1000:
            // The jump depends on hold being released: made earlier, it would cut the wave off
            // after its first step.
            stage::wave(1860, 2, waveD);
            // The wave's end jumps the timeline: 1001 to 1180 never run.
            if (!stageManager.hold) stageManager.stageFrame = 1180;
            break;
        case 1580:
            enemy(kLarge, 224, 0, 0, 0, "FLOWER");
            break;
        case 1581:
            stage::waitForEmptyField();
            break;
        case 1960: {
            const bool lap2 = stageManager.lap2;
            stage::spawnBossWithTalk(perLap(lap2, 4, 5), perLap(lap2, 2, 3), "SARVODOT", "Sarvo Anchorie");
            break;
        }
        case 1961:
            stage::continueTalk();
            break;
        case 1962:
            stage::waitForBossDefeat();
            break;
        case 2022:
            stage::runTalk();
            break;
        case 2140:
            stage::payClearBonus();
            break;
        case 2320:
            stage::endOfPlay();
            break;
        default:
            break;
    }
    // Reached from every case, including the empty default, so frames without an event pass
    // through it too.
    stage::endStep();
}

}  // namespace stage02
