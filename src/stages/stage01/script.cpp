// Stage type 1 (AREA01, team A): the timeline of waves, the mid-boss, the boss and the clear.
#include <cmath>

#include "core/boss.h"
#include "core/stage.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "stages/common/stage_common.h"
#include "stages/common/themes.h"
#include "stages/stage01/stage01.h"

namespace stage01 {

namespace {

// Runs the stage from a list of frame numbers: each call looks at the current stage frame, starts
// the wave, single enemy, boss or talk that belongs to it, and then ends the step whatever the
// frame was. The wave functions are handed to stage::wave and receive a running count, which tells
// them when to spawn; what they must remember between calls lives in the shared work() slots.
// Waits for an empty field or a beaten boss have frames of their own, between the groups they
// separate.
void zako(int x, int y, const char* image, int draw, int brk, int variant, int p2, int p3, const char* kind) {
    zakoManager.addZako(x, y, pictureManager.getHandle(image), draw, brk, variant, p2, p3, kind);
}

using stage::work;

// Work 0 numbers the spawns and moves p2 and p3 along a slanted line: k = 0 gives (48, 240), k = 1
// gives (87, 219), k = 2 gives (126, 198). It has to start at 0, or the line begins part way
// along.
void wave1(int count) {
    if (count % 30 == 0) {
        const double k = work(0);
        zako(0, 240, "ZAKOBLUE", 0, 1, 2, static_cast<int>(48 + 39 * k), static_cast<int>(240 - 21 * k),
             "NOSHOT");
        work(0) += 1;
    }
    if (count == 120) zako(0, 0, "HitemManagerAWARI", 1, 3, 0, 0, 0, "NOSHOTMIDDLE");
}

// Comes from the right with a narrower step: p2 runs 400, 365, 330 while p3 falls by 21 as in
// wave1.
void wave2(int count) {
    if (count % 30 == 0) {
        const double k = work(0);
        zako(448, 0, "ZAKOBLUE", 0, 1, 2, static_cast<int>(400 - 35 * k), static_cast<int>(240 - 21 * k),
             "NOSHOT");
        work(0) += 1;
    }
    if (count == 60) zako(480, 240, "HitemManagerAWARI", 1, 3, 2, 0, 0, "SHOTMIDDLE");
}

void wave3(int count) {
    if (count % 10 == 0) {
        // Each side has its own draw, left first; swapping the two would hand each side the
        // other's number.
        const int y1 = 16 + randomInt(224);
        zako(0, y1, "KEDAMAG", 2, 2, 1, 0, 0, "KEDAMA");
        const int y2 = 16 + randomInt(224);
        zako(448, y2, "KEDAMAG", 2, 2, 2, 0, 0, "KEDAMA");
    }
    if (count == 120) zako(0, 0, "HitemManagerAWARI", 1, 3, 0, 0, 0, "NOSHOTMIDDLE");
}

void wave4(int count) {
    if (count % 15 == 0 && count <= 60) {
        const int y = 16 + randomInt(224);
        zako(0, y, "KEDAMAG", 2, 2, 1, 0, 0, "KEDAMA");
    }
    if (count % 15 == 0 && count >= 75) {
        // Work 1 numbers the pairs, and both heights move away from 224 by the same amount: m = 0
        // gives p2 = 64 with 179 and 269, m = 1 gives 96 with 134 and 314.
        const double m = work(1);
        const int p2 = static_cast<int>(64 + 32 * m);
        const int up = static_cast<int>(224 - 45 * (m + 1));
        const int down = static_cast<int>(224 + 45 * (m + 1));
        // Work 0 flips between 0 and 1, so successive pairs differ in variant, in spawn order and
        // in the blue one's x, 448 or 416.
        if (work(0) == 0) {
            zako(0, 0, "ZAKORED", 0, 0, 0, p2, up, "NOSHOT");
            zako(448, 240, "ZAKOBLUE", 0, 1, 1, p2, down, "NOSHOT");
            work(0) = 1;
        } else {
            zako(416, 240, "ZAKOBLUE", 0, 1, 0, p2, down, "NOSHOT");
            zako(0, 0, "ZAKORED", 0, 0, 2, p2, up, "NOSHOT");
            work(0) = 0;
        }
        work(1) += 1;
    }
}

// The two colours stand mirrored about x 224: 92 against 356 and 124 against 324. Nothing is kept
// in work(), so the count alone decides what happens.
void forwarders(int count, bool red) {
    if (count % 15 == 0) {
        if (red) {
            zako(356, -32, "ZAKORED", 0, 0, 0, 0, 0, "FORWARDER");
            zako(324, -32, "ZAKORED", 0, 0, 0, 0, 0, "FORWARDER");
        } else {
            zako(92, -32, "ZAKOBLUE", 0, 1, 0, 0, 0, "FORWARDER");
            zako(124, -32, "ZAKOBLUE", 0, 1, 0, 0, 0, "FORWARDER");
        }
    }
    if (count == 90) zako(0, 0, "HitemManagerAWARI", 1, 3, red ? 1 : 0, 0, 0, "CIRCLER");
}

}  // namespace

void stageScript() {
    const bool lap2 = stageManager.lap2;
    switch (stageManager.stageFrame) {
        case 0:
            stage::stageStart(stage::themesOf(1));
            break;
        case 60:
            stage::stageBanners(stage::themesOf(1));
            break;
        case 110:
            stage::wave(240, 1, wave1);
            break;
        case 200:
            zako(224, -48, "HitemManagerAWARI", 1, 3, 0, 0, 0, "SHOTMANY");
            break;
        case 201:
        case 1881:
            stage::waitForEmptyField();
            break;
        case 260:
            stage::wave(300, 1, wave2);
            break;
        case 380:
            zako(-32, 240, "HitemManagerAWARI", 1, 3, 3, 0, 0, "SHOTMIDDLE");
            break;
        case 500:
            stage::wave(180, 1, wave3);
            break;
        case 620:
            zako(480, 240, "HitemManagerAWARI", 1, 3, 4, 0, 0, "SHOTMIDDLE");
            break;
        case 750:
            stage::wave(120, 2, wave4);
            break;
        case 751:
            // Frames 752 to 799 never run.
            if (stage::waitForEmptyField()) stageManager.stageFrame = 799;
            break;
        case 800:
            // The first argument is the phase count she enters with, so it has to match the top
            // MIDDLE row of her phase table: 2 in lap 1, 3 in lap 2.
            stage::spawnMidBoss(perLap(lap2, 2, 3), perLap(lap2, 0, 1), "LUMBRIDOT", " ");
            break;
        case 839:
            bossManager.present = true;
            break;
        case 840:
        case 2040:
            stage::waitForBossDefeat();
            break;
        case 900:
        case 1260:
        case 1440:
            stage::wave(120, 0, [](int c) { forwarders(c, false); });
            break;
        case 1140:
        case 1380:
        case 1500:
            stage::wave(120, 0, [](int c) { forwarders(c, true); });
            break;
        case 1700:
            zako(480, 240, "HitemManagerAWARI", 1, 3, 4, 0, 0, "SHOTMIDDLE");
            zako(-32, 240, "HitemManagerAWARI", 1, 3, 3, 0, 0, "SHOTMIDDLE");
            break;
        case 1880:
            zako(224, -48, "HitemManagerAWARI", 1, 3, 1, 0, 0, "SHOTMANY");
            break;
        case 1999:
            stage::spawnBossWithTalk(4, 2, "LUMBRIDOT", "Lumbri Glimmerfly");
            break;
        case 2000:
            stage::continueTalk();
            break;
        case 2100:
            stage::runTalk();
            break;
        case 2230:
            stage::payClearBonus();
            break;
        case 2320:
            stage::endOfPlay();
            break;
        default:
            break;
    }
    stage::endStep();
}

}  // namespace stage01
