// Stage type 9's timeline: gunship pairs crossing the field between two long waves, in which several spawn
// rules overlap and count in the stage's five work values, then the boss, whose battle starts the mid-fight
// talk itself. The script draws no random numbers.
#include <string_view>

#include "core/boss.h"
#include "core/stage.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "stages/common/stage_common.h"
#include "stages/common/themes.h"
#include "stages/stage09/stage09.h"

namespace stage09 {

namespace {

// A blue enemy always breaks in blue, a red one in red.
enum class Hue { Blue, Red };

void add(const char* kind, const char* image, int drawMode, int breakEffect, int x, int y, int variant,
         int param4 = 0) {
    zakoManager.addZako(x, y, pictureManager.getHandle(image), drawMode, breakEffect, variant, param4, 0,
                        kind);
}

// The charm throwers, square shooters and fan shooters are fairies of either colour.
void fairy(const char* kind, Hue hue, int x, int y, int variant) {
    const bool blue = hue == Hue::Blue;
    add(kind, blue ? "ZAKOBLUE" : "ZAKORED", 0, blue ? BreakBlue : BreakRed, x, y, variant);
}

void ghost(Hue hue, int x, int y, int variant, int height) {
    const bool blue = hue == Hue::Blue;
    add("RAPID", blue ? "GHOSTBLUE" : "GHOSTRED", 4, blue ? BreakBlue : BreakRed, x, y, variant, height);
}

void gunshipPair(int y) {
    add("MIDDLE", "HitemManagerAWARI", 1, BreakYellow, 0, y, 0);
    add("MIDDLE", "HitemManagerAWARI", 1, BreakYellow, 448, y, 1);
}

using stage::work;
int asInt(double v) {
    return static_cast<int>(v);
}

// The mine layers come in pairs up both sides: every 60 frames 42 pixels apart in lap 1, every 30 frames 21
// apart in lap 2; work 0 counts them.
void mineLayers(int c) {
    if (c % perLap(60, 30) != 0) return;
    const int y = 48 + perLap(42, 21) * asInt(work(0));
    add("KEDAMA", "KEDAMAR", 2, BreakRed, 16, y, 0);
    add("KEDAMA", "KEDAMAR", 2, BreakRed, 432, y, 1);
    work(0) += 1;
}

// Each rule below is a step of the wave's frame, in the order the wave runs them; the counters they share
// make the order matter (the fan shooters of the first wave read the mine layers' count).
void firstWave(int c) {
    if (c <= 600) mineLayers(c);
    if (c > 360 && c < 810 && c % 45 == 0) {
        fairy("SeffectManagerIHOMING", Hue::Blue, asInt(64 + 40 * work(1)), 0, 0);
        work(1) += 1;
    }
    if (c > 900 && c < 1350 && c % 45 == 0) {
        fairy("SQUERE", Hue::Blue, asInt(384 - 40 * work(2)), 560, 1);
        work(2) += 1;
    }
    if (c > 1440 && c < 1890 && c % 45 == 0) {
        fairy("SQUERE", Hue::Red, asInt(64 + 40 * work(3)), 0, 0);
        work(3) += 1;
    }
    if (c > 1980 && c < 2430 && c % 45 == 0) {
        fairy("SeffectManagerIHOMING", Hue::Red, asInt(384 - 40 * work(4)), 528, 1);
        work(4) += 1;
        work(0) = 0;
    }
    if (c > 1440 && c % 120 == 0) {
        if (work(0) == 0) {
            fairy("WINDER", Hue::Red, 432, 61, 1);
        } else if (work(0) == 1) {
            fairy("WINDER", Hue::Red, 16, 61, 0);
        } else {
            fairy("WINDER", Hue::Red, 16, 61, 0);
            fairy("WINDER", Hue::Red, 432, 61, 1);
        }
        work(1) = 0;
        work(0) += 1;
        // Only an exact 3 goes back to 0: the 11 (21) left by the mine layers keeps both sides firing.
        if (work(0) == 3) work(0) = 0;
    }
    if (c > 2430 && c <= 2490 && c % 30 == 29) {
        fairy("SeffectManagerIHOMING", Hue::Blue, asInt(64 + 80 * work(1)), 0, 0);
        fairy("SeffectManagerIHOMING", Hue::Blue, asInt(384 - 80 * work(1)), 0, 0);
        work(1) += 1;
    }
}

// The heights of the fan shooters of the second wave, in turn.
constexpr int kGhostHeights[6] = {80, 240, 208, 144, 80, 144};

void secondWave(int c) {
    if (c > 300 && c <= 900) mineLayers(c);
    if ((c < 1081 && c % 120 == 0) || (c >= 1081 && c % 60 == 0)) {
        const int y = kGhostHeights[asInt(work(2)) % 6];
        if (work(1) == 0) {
            ghost(Hue::Blue, 16, y, 0, 20);
        } else if (work(1) == 1) {
            ghost(Hue::Red, 432, y, 1, 50);
        } else {
            ghost(Hue::Blue, 16, y, 0, 50);
            ghost(Hue::Red, 432, y, 1, 20);
        }
        work(1) += 1;
        if (work(1) == 3) work(1) = 0;
        work(2) += 1;
        if (work(2) == 6) work(2) = 0;
    }
    // Shares work 2 with the fan shooters, without the wrap.
    if (c < 180 && c % 30 == 0) {
        fairy("WINDER", Hue::Red, 16, asInt(61 + 30 * work(2)), 0);
        fairy("WINDER", Hue::Red, 432, asInt(61 + 30 * work(2)), 1);
        work(2) += 1;
    }
    if (c > 600 && c <= 660 && c % 30 == 0) {
        fairy("SQUERE", Hue::Blue, asInt(64 + 80 * work(3)), 480, 1);
        fairy("SQUERE", Hue::Blue, asInt(384 - 80 * work(3)), 480, 1);
        work(3) += 1;
    }
    if (c > 900 && c <= 1080 && c % 30 == 29) {
        fairy("WINDER", Hue::Blue, 16, asInt(61 + 30 * work(4)), 0);
        fairy("WINDER", Hue::Blue, 432, asInt(61 + 30 * work(4)), 1);
        work(4) += 1;
    }
}

// No pre-battle talk: the boss comes, and her battle starts the talk after her first card.
void boss() {
    stage::clearBulletsToItems();
    bossManager.spawn(10, 5, pictureManager.handle<"PYRRELDOT">(), "BOSS", "Ashgrove no Pyrrel");
    bossManager.present = true;
}

void waitForBossWithTalk() {
    if (talkManager.talking) talkManager.runScript();
    stage::waitForBossDefeat();
}

}  // namespace

void stageScript() {
    StageManager& s = stageManager;
    switch (s.stageFrame) {
        case 0:
            stage::stageStart(stage::themesOf(9));
            break;
        case 60:
            stage::stageBanners(stage::themesOf(9));
            break;
        case 110:
            gunshipPair(80);
            break;
        case 230:
            stage::waveThenJump(2670, 0, 71, firstWave);
            break;
        case 301:
        case 611:
            // The wait after a long wave also returns the five counters to 0.
            stage::waitThenClearWork(5);
            break;
        case 392:
            stage::clearBulletsToItems();
            break;
        case 480:
            gunshipPair(210);
            break;
        case 610:
            stage::wave(1680, 0, secondWave);
            break;
        case 800:
            gunshipPair(368);
            s.stageFrame += 1960;  // on to 2761
            break;
        case 3000:
            boss();
            break;
        case 3001:
            waitForBossWithTalk();
            break;
        case 3160:
            stage::runTalk();
            break;
        case 3280:
            stage::payClearBonus();
            break;
        case 3400:
            stage::endOfPlay();
            break;
        default:
            break;
    }
    stage::endStep();
}

}  // namespace stage09
