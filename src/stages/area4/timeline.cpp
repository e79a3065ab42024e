// The timeline of area 4, flown by either rival team: fairies whose spawn points come from fixed position
// tables, orbs, flyers and heavy orbs, a mid-boss with a talk, then the boss. Stage work values 0 to 2 are
// the waves' colour toggle and table indices. The script draws no random numbers.
#include <iterator>

#include "core/boss.h"
#include "core/stage.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "stages/area4/area4.h"
#include "stages/common/stage_common.h"

namespace area4 {

namespace {

constexpr int kAx[] = {224, 224, 176, 256, 160, 224, 272, 288, 160, 192};
constexpr int kAy[] = {-44, 16, -14};
constexpr int kBx[] = {0, 96, 224, 288, 128, 288, 160, 224};
constexpr int kBy[] = {-14, 16, -44};
constexpr int kCx[] = {416, 352, 224, 160, 320, 160, 288, 224};
constexpr int kCy[] = {-14, 16, -44};
constexpr int kDx[] = {224, 480, 352, 416, 288};
constexpr int kDy[] = {-16, -80, -48, -32, -112};

double* work() {
    return stageManager.work;
}

// A table index held in a stage work value.
int index(int w) {
    return static_cast<int>(work()[w]);
}
// Steps a table index, back to 0 at the table's length.
void step(int w, int length) {
    work()[w] += 1.0;
    if (work()[w] >= length) work()[w] = 0.0;
}

enum class Colour { Red, Blue };

void spawn(const char* kind, int x, int y, const char* image, int drawMode, int breakEffect, int variant) {
    zakoManager.addZako(x, y, pictureManager.getHandle(image), drawMode, breakEffect, variant, 0, 0, kind);
}
// Fairies: red ones are variant 0 and break red, blue ones variant 1 and break blue, unless a row says.
void fairy(const char* kind, int x, int y, Colour c, int variant) {
    if (c == Colour::Red)
        spawn(kind, x, y, "ZAKORED", 0, BreakRed, variant);
    else
        spawn(kind, x, y, "ZAKOBLUE", 0, BreakBlue, variant);
}
void redOrb(int x, int y, int variant) {
    spawn("KEDAMA", x, y, "ONMYOUR", 5, BreakRed, variant);
}
void greenOrb(int x, int y, int variant) {
    spawn("KEDAMA", x, y, "ONMYOUG", 5, BreakGreen, variant);
}
void heavyOrb(int x, int y, int variant) {
    spawn("HOKAN", x, y, "HitemManagerAWARI", 1, BreakYellow, variant);
}

// A ring flyer at (0, 210) whose colour alternates through work[0]; `redFirst` tells which colour a 0 gives.
void ringFlyer(bool redFirst) {
    const bool red = (work()[0] == 0.0) == redFirst;
    fairy("RING", 0, 210, red ? Colour::Red : Colour::Blue, red ? 0 : 1);
    work()[0] = work()[0] == 0.0 ? 1.0 : 0.0;
}

// 110: 21 fairies cycling through table A's ten x and three y values independently.
void fairyStream(int c) {
    if (c % 15 != 0) return;
    const bool red = work()[0] == 0.0;
    fairy("SETSHOT", kAx[index(1)], kAy[index(2)], red ? Colour::Red : Colour::Blue, red ? 0 : 1);
    work()[0] = red ? 1.0 : 0.0;
    step(1, std::size(kAx));
    step(2, std::size(kAy));
}

// 420: red fairies from table B, orb pairs, four flyers from off the field.
void longWave(int c) {
    if (c % 45 == 0 && c <= 390) {
        fairy("SETSHOT", kBx[index(0)], kBy[index(1)], Colour::Red, 0);
        step(0, std::size(kBx));
        step(1, std::size(kBy));
    }
    if (c > 150 && c % 60 == 0) {
        redOrb(48, -34, 0);
        greenOrb(400, 504, 1);
    }
    switch (c) {
        case 450:
            fairy("LITTLE", -32, 120, Colour::Blue, 0);
            break;
        case 730:
            fairy("LITTLE", 480, 180, Colour::Red, 1);
            break;
        case 1010:
            fairy("LITTLE", 544, 180, Colour::Red, 1);
            break;
        case 1290:
            fairy("LITTLE", -96, 120, Colour::Blue, 0);
            break;
        default:
            break;
    }
}

// 950: orb pairs, then blue fairies from table C.
void orbWave(int c) {
    if (c % 60 == 0) {
        greenOrb(48, -34, 0);
        redOrb(400, 504, 1);
    }
    if (c > 120 && c % 60 == 0) {
        fairy("SETSHOT", kCx[index(0)], kCy[index(1)], Colour::Blue, 1);
        step(0, std::size(kCx));
        step(1, std::size(kCy));
    }
}

// 1150: rings, two flyers, red orbs, blue fairies from table D (one index for both), green orbs.
void lastWave(int c) {
    if (c % 30 == 0 && c <= 150) ringFlyer(false);
    if (c == 300) {
        fairy("LITTLE", 24, 240, Colour::Blue, 0);
        fairy("LITTLE", 424, 240, Colour::Red, 1);
    }
    if (c > 210 && c <= 360 && c % 45 == 0) redOrb(400, 504, 1);
    if (c > 400 && c % 60 == 0) {
        fairy("SETSHOT", kDx[index(1)], kDy[index(1)], Colour::Blue, 1);
        step(1, std::size(kDx));
    }
    if (c > 480 && c <= 650 && c % 45 == 0) greenOrb(48, -34, 0);
}

// Every wait for the enemies puts the colour toggle back when it releases.
bool waitForEmptyField() {
    if (!stage::waitForEmptyField()) return false;
    work()[0] = 0.0;
    return true;
}

}  // namespace

PositionTable positionTable(char name) {
    switch (name) {
        case 'A':
            return {kAx, kAy};
        case 'B':
            return {kBx, kBy};
        case 'C':
            return {kCx, kCy};
        default:
            return {kDx, kDy};
    }
}

void stageScript(const Timeline& t) {
    switch (stageManager.stageFrame) {
        case 0:
            stage::stageStart(t.music);
            break;
        case 60:
            stage::stageBanners(t.music);
            break;
        case 110:
            stage::wave(300, t.firstWaveClears, fairyStream);
            break;
        case 300:
            heavyOrb(512, 240, 1);
            break;
        case 301:
        case 421:
            waitForEmptyField();
            break;
        case 420:
            stage::wave(1470, 2, longWave);
            break;
        case 600:
            stage::spawnMidBoss(2, 1, t.midBossImage, t.midBossName);
            break;
        case 601:
            bossManager.present = true;
            stage::startTalk();
            break;
        case 602:
            stage::continueTalk();
            break;
        case 603:
            if (t.midBossTalks && talkManager.talking) talkManager.runScript();
            stage::waitForBossDefeat();
            break;
        case 680:
            stage::waveThenJump(180, 0, 91, [](int c) {
                if (c % 30 == 0) ringFlyer(true);
            });
            break;
        case 950:
            stage::wave(420, 2, orbWave);
            break;
        case 1050:
            heavyOrb(-57, 240, 0);
            break;
        case 1150:
            stage::wave(950, 2, lastWave);
            break;
        case 1340:
            heavyOrb(-6, t.lastHokanY[0], 0);
            heavyOrb(461, t.lastHokanY[1], 1);
            break;
        case 1341:
            if (waitForEmptyField()) stageManager.stageFrame = 2700;  // the stretch to 2701 never runs
            break;
        default:
            stage::bossAndClear(stageManager.stageFrame, 6, 3, t.bossImage, t.bossName);
            break;
    }
    stage::endStep();
}

}  // namespace area4
