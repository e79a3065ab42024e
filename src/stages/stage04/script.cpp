// Stage type 4's timeline: six waves and three big fairies, no mid-boss, then the boss, her talks and the
// clear. The script draws no random numbers.
#include <string_view>

#include "core/effect.h"
#include "core/stage.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "stages/common/themes.h"
#include "stages/stage04/stage04.h"

namespace stage04 {

namespace {

struct Spawn {
    const char* kind;
    int x, y;
    const char* image;  // null: the picture of the spawn before it in the same row
    int drawMode;
    int breakEffect;
    int variant;
};

void add(const Spawn& s, int image) {
    zakoManager.addZako(s.x, s.y, image, s.drawMode, s.breakEffect, s.variant, 0, 0, s.kind);
}

// One emission of a row: its spawns in order.
void emit(std::span<const Spawn> row) {
    int image = 0;
    for (const Spawn& s : row) {
        if (s.image) image = pictureManager.getHandle(s.image);
        add(s, image);
    }
}

constexpr Spawn kTree[] = {{"TREE", 224, 0, "HitemManagerAWARI", 1, 3, 0}};
constexpr Spawn kWaveA[] = {{"UFAIRY", 64, 496, "ZAKORED", 0, 0, 0},
                            {"UFAIRY", 384, 496, "ZAKORED", 0, 0, 1}};
constexpr Spawn kWaveB[] = {{"KEDAMA", 0, 0, "KEDAMAG", 2, 2, 0}, {"KEDAMA", 448, 0, "KEDAMAG", 2, 2, 1}};
constexpr Spawn kWaveC[] = {{"RFAIRY", 64, 0, "ZAKOBLUE", 0, 1, 0}, {"RFAIRY", 384, 0, "ZAKOBLUE", 0, 1, 1}};
constexpr Spawn kRedFurBalls[] = {{"KEDAMA", 0, 0, "KEDAMAR", 2, 0, 0},
                                  {"KEDAMA", 448, 0, "KEDAMAR", 2, 0, 1}};
constexpr Spawn kTwoSprash[] = {{"SPRASH", 320, 0, "HitemManagerAWARI", 1, 3, 1},
                                {"SPRASH", 128, 0, "HitemManagerAWARI", 1, 3, 3}};
constexpr Spawn kWaveF[] = {{"UFAIRY", 64, 496, "ZAKORED", 0, 0, 0},
                            {"UFAIRY", 384, 496, nullptr, 0, 0, 1},
                            {"RFAIRY", 64, 0, "ZAKOBLUE", 0, 1, 0},
                            {"RFAIRY", 384, 0, nullptr, 0, 1, 1}};

// A wave that emits its row on every 15th count from 0 to lastCount.
void every15(int lastCount, std::span<const Spawn> row) {
    stage::wave(lastCount, 0, [row](int c) {
        if (c % 15 == 0) emit(row);
    });
}

// The long wave: fur-ball pairs, blue-fairy pairs, and every 360 counts one big fairy whose side alternates
// through work[0].
void waveE(int c) {
    if (c < 720 && c % 60 == 0) {
        emit(kRedFurBalls);
    } else if (c >= 720 && c < 1440 && c % 120 == 0) {
        emit(kRedFurBalls);
        emit(kWaveC);
    } else if (c >= 1440 && c % 60 == 0) {
        emit(kWaveC);
    }
    if (c > 180 && c % 360 == 0) {
        const int image = pictureManager.handle<"HitemManagerAWARI">();
        if (stageManager.work[0] == 0.0) {
            add({"SPRASH", 320, 0, nullptr, 1, 3, 1}, image);
            stageManager.work[0] = 1.0;
        } else {
            add({"SPRASH", 128, 0, nullptr, 1, 3, 0}, image);
            stageManager.work[0] = 0.0;
        }
    }
}

}  // namespace

void stageScript() {
    switch (stageManager.stageFrame) {
        case 0:
            stage::stageStart(stage::themesOf(4));
            break;
        case 60:
            stage::stageBanners(stage::themesOf(4));
            break;
        case 110:
        case 960:
            emit(kTree);
            break;
        case 111:
            stage::waitForEmptyField();
            break;
        case 200:
        case 840:
            every15(120, kWaveA);
            break;
        case 420:
            every15(240, kWaveB);
            break;
        case 540:
            every15(120, kWaveC);
            break;
        case 961:
        case 1061:
        case 1301:
            stage::waitThenClearWork(1);
            break;
        case 1060:
            stage::wave(2160, 0, waveE);
            break;
        case 1300:
            emit(kTwoSprash);
            break;
        case 1480:
            every15(120, kWaveF);
            if (!stageManager.hold) stageManager.stageFrame += 60;  // the stretch after wave F is skipped
            break;
        case 2230:
            stage::spawnBossWithTalk(5, 3, "NUBBIDOT", "Hopsley Nubbi");
            break;
        case 2231:
            stage::continueTalk();
            // The first half of the fade; the boss battle brings the screen back 120 frames into its intro.
            if (!talkManager.talking) effectManager.addEffect(0, 8, 0, 0.0, 0.0, "FADEOUT", 120.0);
            break;
        case 2330:
            stage::waitForBossDefeat();
            break;
        case 2390:
            stage::runTalk();
            break;
        case 2520:
            stage::payClearBonus();
            break;
        case 2610:
            stage::endOfPlay();
            break;
        default:
            break;
    }
    stage::endStep();
}

}  // namespace stage04
