// Stage type 16's timeline: robots and orbs materialising from the field's centre in five waves, the area
// music started late at 581 and faded in, the wait for an empty field at 1101 (then on at 1501), the
// blackout into the 3-D scene at 1800, the jump from 2100 to the boss at 3000, the clear bonus at 3280 and
// the ending from 3400 (stages/common/ending.h). The script draws no random numbers.
#include "core/boss.h"
#include "core/effect.h"
#include "core/stage.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/save_data.h"
#include "stages/common/ending.h"
#include "stages/stage16/stage16.h"

namespace stage16 {

namespace {

// The looks of the stage's enemies, each always with its draw mode and break effect.
using Look = stage::EnemyLook;
constexpr Look kRobot{"MROBO", 8, BreakExplode};
constexpr Look kSmallRobot{"SROBO", 6, BreakExplode};
constexpr Look kRedOrb{"ONMYOUR", 5, BreakRed};
constexpr Look kGreenOrb{"ONMYOUG", 5, BreakGreen};
constexpr Look kRedGhost{"GHOSTRED", 4, BreakRed};
constexpr Look kBlueGhost{"GHOSTBLUE", 4, BreakBlue};

// Every robot and orb is added off the field with its target point; its behaviour places it.
constexpr int kOffField = 9999;

void materialise(const char* kind, const Look& look, int tx, int ty, int turn = 0) {
    zakoManager.addZako(kOffField, kOffField, pictureManager.getHandle(look.image), look.drawMode,
                        look.breakEffect, tx, ty, turn, kind);
}
void ghost(const Look& look, int x, int y) {
    zakoManager.addZako(x, y, pictureManager.getHandle(look.image), look.drawMode, look.breakEffect, 0, 0, 0,
                        "ONRYOU");
}

// The small robots' targets, walked by the indexes work[0] (12 columns) and work[1] (5 rows).
constexpr int kTargetX[12] = {32, 48, 352, 192, 247, 78, 126, 300, 210, 180, 64, 336};
constexpr int kTargetY[5] = {208, 106, 35, 86, 165};
// The orbs' four points.
constexpr int kPoints[4][2] = {{192, 144}, {288, 112}, {128, 208}, {320, 240}};

using stage::work;
using stage::workInt;

// A small robot at the tables' current entries (forwards, or walked from their ends), then both indexes on.
void smallRobot(bool backwards) {
    const int i = workInt(0), j = workInt(1);
    const int x = backwards ? kTargetX[11 - i] : kTargetX[i];
    const int y = backwards ? kTargetY[4 - j] : kTargetY[j];
    materialise("LROBO", kSmallRobot, x + 32, y + 16);
    work(0) += 1.0;
    if (workInt(0) == 12) work(0) = 0.0;
    work(1) += 1.0;
    if (workInt(1) == 5) work(1) = 0.0;
}

void orb(const char* kind, const Look& look, int point, int turn = 0) {
    materialise(kind, look, kPoints[point][0], kPoints[point][1], turn);
}

void wave400(int c) {
    if (c % 15 == 0) smallRobot(false);
}

void wave580(int c) {
    switch (c) {
        case 60:
        case 600:
            ghost(kRedGhost, 224, 240);
            break;
        case 240:
            ghost(kBlueGhost, 80, 61);
            ghost(kBlueGhost, 368, 61);
            break;
        case 420:
            ghost(kBlueGhost, 176, 166);
            ghost(kBlueGhost, 272, 166);
            break;
        default:
            break;
    }
    if (c > 700 && c <= 1200 && c % 120 == 0) {
        materialise("ONMYOUS", kRedOrb, static_cast<int>(224.0 - 32.0 * work(0)), 240);
        materialise("ONMYOUS", kRedOrb, static_cast<int>(384.0 - 32.0 * work(0)), 240);
        work(0) += 1.0;
    }
    if (c == 1201) work(0) = 0.0;
    if (c > 1300 && c % 120 == 0) {
        materialise("ONMYOUS", kRedOrb, static_cast<int>(32.0 * work(0) + 64.0), 240);
        materialise("ONMYOUS", kRedOrb, static_cast<int>(32.0 * work(0) + 224.0), 240);
        ghost(kRedGhost, static_cast<int>(192.0 * work(1) + 128.0), static_cast<int>(240.0 - 32.0 * work(0)));
        work(0) += 1.0;
        work(1) = 1.0 - work(1);
    }
}

void wave860(int c) {
    if (c % 120 == 119) {
        const int k = workInt(0) % 4;
        orb("ONMYOUR", kGreenOrb, k, 1);
        orb("ONMYOUR", kGreenOrb, 3 - k, -1);
    }
    if (c == 720) materialise("MROBOH", kRobot, 320, 106);
    if (c % 60 == 59) smallRobot(true);
}

void wave861(int c) {
    if (c % 90 == 89 && c < 2000) orb("ONMYOUS", kRedOrb, 3 - c % 4);
    if (c % 120 == 119 && c >= 2000) {
        ghost(kRedGhost, kPoints[3 - workInt(1)][0], kPoints[3 - workInt(1)][1]);
        work(1) += 1.0;
        if (workInt(1) == 4) work(1) = 0.0;
    }
    switch (c) {
        case 400:
            materialise("MROBOK", kRobot, 128, 106);
            break;
        case 1000:
            materialise("MROBOK", kRobot, 320, 106);
            break;
        case 1600:
            materialise("MROBOH", kRobot, 224, 106);
            break;
        case 2200:
            materialise("MROBOK", kRobot, 128, 106);
            materialise("MROBOK", kRobot, 320, 106);
            break;
        default:
            break;
    }
    if (c % 60 == 59 && c < 1000) smallRobot(false);
    if (c == 1000) work(0) = work(1) = 0.0;
    if (c % 90 == 89 && c >= 1000) {
        orb("ONMYOUR", kGreenOrb, workInt(0), -1);
        work(0) += 1.0;
        if (workInt(0) == 4) work(0) = 0.0;
    }
}

// The stage's theme row: its stage theme starts late, at stageThemeFrom.
constexpr const MusicTraits& kMusic = stage::themesOf(16);

// Frame 0: the themes opened but silent (the area music starts late, at 581), the fade in from black.
void opening() {
    stage::loadStageMusic(kMusic);
    effectManager.addEffect(0, 0, 0, 0.0, 0.0, "FADEIN", 30.0);
    work(0) = 0.0;
}

// Frame 581: the music starts and fades in, with its title plate and its music-room entry.
void lateMusic() {
    effectManager.addEffect(0, 0, 0, 0.0, 0.0, "BGMC", 0.0);
    effectManager.addEffect(0, 8, 0, 0.0, 0.0, "BGMNAME", kMusic.stageTheme.title);
    const int track = kMusic.stageTheme.musicRoomTrack;
    if (saveDataManager.readInt(savefile::kMusic, track) != 1)
        saveDataManager.writeInt(savefile::kMusic, track, 1);
}

}  // namespace

void stageScript() {
    StageManager& s = stageManager;
    const int frame = s.stageFrame;
    if (frame >= stage::kEndingFirstFrame) {
        stage::endingFrame();
        stage::endStep();
        return;
    }
    switch (frame) {
        case 0:
            opening();
            break;
        case 60:
            effectManager.addEffect(pictureManager.handle<"ITEMLINE">(), 8, 0, 0.0, 0.0, "ITEMLINE", 0.0);
            break;
        case 110:
            materialise("MROBOK", kRobot, 224, 106);
            break;
        case 400:
            stage::wave(300, 2, &wave400);
            break;
        case 580:
            stage::wave(1800, 2, &wave580);
            break;
        case kMusic.stageThemeFrom:
            lateMusic();
            break;
        case 860:
            stage::wave(1440, 2, &wave860);
            break;
        case 861:
            stage::wave(2800, 2, &wave861);
            break;
        case 1101:
            if (stage::waitForEmptyField()) s.stageFrame = 1500;
            break;
        case 1800:
            effectManager.addEffect(0, 8, 0, 0.0, 0.0, "BOUT", 120.0);
            s.backgroundSwitched = true;
            break;
        case 1801:
            s.backgroundSwitched = true;
            break;
        case 2100:
            s.stageFrame = 2999;
            break;
        case 3000:
            // The boss arrives over whatever is on the field, with her talk.
            stage::bossArrivesWithTalk(15, 9, "GLOWMAWDOT", "Glowmaw Ω");
            break;
        case 3001:
            stage::continueTalk();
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

}  // namespace stage16
