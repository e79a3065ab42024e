// Stage type 5's timeline: two mid-bosses, gunner, turret and crawler waves under the tracking cannons and
// the trip-wire lasers, the flash that switches the background, then the boss with its talks and the clear.
// The script draws no random numbers.
#include <span>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/stage.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "stages/common/laser_presets.h"
#include "stages/common/stage_common.h"
#include "stages/common/themes.h"
#include "stages/stage05/shots.h"
#include "stages/stage05/stage05.h"

namespace stage05 {

namespace {

struct Spawn {
    const char* kind;
    int x, y;
    int variant;
};

// "GUN" and "WALLS" are the small robot, "LASERMEKA" the big one; all explode when shot down.
void add(const Spawn& s) {
    const bool big = std::string_view(s.kind) == "LASERMEKA";
    zakoManager.addZako(s.x, s.y, pictureManager.getHandle(big ? "MROBO" : "SROBO"), big ? 8 : 6,
                        BreakExplode, s.variant, 0, 0, s.kind);
}

void emit(std::span<const Spawn> row) {
    for (const Spawn& s : row) add(s);
}

constexpr Spawn kLeftGun{"GUN", 32, 0, 0};
constexpr Spawn kRightGun{"GUN", 416, 0, 1};
constexpr Spawn kLeftTurret{"LASERMEKA", 32, 16, 0};
constexpr Spawn kRightTurret{"LASERMEKA", 448, 16, 1};
constexpr Spawn kLowCrawler{"WALLS", 0, 432, 0};
constexpr Spawn kHighCrawler{"WALLS", 448, 48, 1};
constexpr Spawn kTurretPair[] = {kLeftTurret, kRightTurret};
constexpr Spawn kGunPair[] = {kLeftGun, kRightGun};
constexpr Spawn kCrawlerPair[] = {kLowCrawler, kHighCrawler};

// The tracking cannon of side n (0 and 2 left, 1 and 3 right).
void cannon(int n) {
    effectManager.addEffect(pictureManager.handle<"WLINE">(), 1, 0, 0.0, 0.0, "TUIBI", n);
}

// Four gunners from the left, then, from the third on, four from the right: stage work 0 counts them.
void gunnerWave(int c) {
    if (c % 45 != 0) return;
    double& n = stageManager.work[0];
    if (n < 5) {
        add(kLeftGun);
        n += 1;
    }
    if (n >= 3 && n < 8) {
        add(kRightGun);
        n += 1;
    }
}

// The trip wires: uncancellable, harmless thin lines until the player crosses one; their behaviour lays
// them out and flares them.
void tripWire(const char* image, int colour, int orientation, int segments, double x, double y,
              double angle) {
    shotManager.addLaser(stage::ThinLine{.image = pictureManager.getHandle(image),
                                         .colour = colour,
                                         .intParam = orientation,
                                         .segmentCount = segments,
                                         .headX = x,
                                         .headY = y,
                                         .angle = angle,
                                         .kind = "SENSOR"});
}

void verticalWires() {
    soundManager.playSe<"SLASER">();
    if (!lap2()) {
        for (double x : {160.0, 288.0}) tripWire("SLASERLB", 4, 0, 170, x, -2, 270);
    } else {
        for (double x : {109.0, 186.0, 263.0, 340.0}) tripWire("SLASERLB", 4, 0, 170, x, -2, 270);
    }
}

void horizontalWires() {
    soundManager.playSe<"SLASER">();
    if (!lap2()) {
        for (double y : {165.0, 314.0}) tripWire("SLASERPU", 7, 1, 142, 32, y, 180);
    } else {
        for (int i = 0; i < 4; ++i) tripWire("SLASERPU", 7, 1, 142, 32, 105.6 + 89.6 * i, 180);
    }
}

void midBoss(const char* image, const char* kind, const char* name) {
    bossManager.spawn(1, 0, pictureManager.getHandle(image), kind, name);
}

}  // namespace

void stageScript() {
    StageManager& s = stageManager;
    switch (s.stageFrame) {
        case 0:
            stage::stageStart(stage::themesOf(5));
            break;
        case 60:
            stage::stageBanners(stage::themesOf(5));
            break;
        case 120:
            midBoss("MB1DOT", "MIDDLE1", "Devazuzu");
            break;
        case 121:
        case 3441:
            bossManager.present = true;
            break;
        case 130:
        case 6840:
            stage::waitForBossDefeat();
            break;
        case 250:
            stage::waveThenJump(480, 1, 61, gunnerWave);
            break;
        case 320:
        case 1780:
        case 4600:
            cannon(0);
            break;
        case 1200:
            emit(kTurretPair);
            break;
        case 1201:
        case 6520:
            stage::waitForEmptyField();
            break;
        case 1270:
            cannon(1);
            break;
        case 1460:
            add(kLeftTurret);
            break;
        case 2060:
            add(kRightTurret);
            break;
        case 2460:
            cannon(2);
            cannon(3);
            break;
        case 2580:
            stage::waveThenJump(300, 0, 301, [](int c) {
                if (c % 30 == 0) add(kLeftGun);
            });
            break;
        case 3440:
            midBoss("MB2DOT", "MIDDLE2", "Interceptor");
            break;
        case 3450:
            if (stage::waitForBossDefeat()) s.stageFrame += 120;  // on to 3571
            break;
        case 3690:
            verticalWires();
            break;
        case 3800:
            stage::wave(599, 0, [](int c) {
                if (c % 60 != 0) return;
                emit(kGunPair);
                if (c == 300) add(kRightTurret);
            });
            break;
        case 4040:
            horizontalWires();
            break;
        case 4280:
            stage::wave(599, 0, [](int c) {
                if (c % 45 == 0) emit(kCrawlerPair);
            });
            break;
        case 5520:
            emit(kTurretPair);
            cannon(1);
            break;
        case 5640:
            stage::waveThenJump(299, 0, 301, [](int c) {
                if (c % 30 == 0) add(c < 150 ? kHighCrawler : kLowCrawler);
            });
            break;
        case 6521:
            stage::clearBulletsToItems();
            break;
        case 6610:
            effectManager.addEffect(0, 8, 0, 0.0, 0.0, "FLUSH", 120.0);
            s.backgroundSwitched = true;
            break;
        case 6611:
            s.backgroundSwitched = true;
            break;
        case 6800:
            // Stage type 5 clears no pools when its boss comes.
            stage::bossArrivesWithTalk(5, 3, "KALVODOT", "Ripplan Kalvo");
            break;
        case 6801:
            stage::continueTalk();
            break;
        case 6900:
            stage::runTalk();
            break;
        case 7020:
            stage::payClearBonus();
            break;
        // Only the boss theme fades out: the stage theme and the underwater theme stop at once.
        case 7140:
            stage::endOfPlay(1u << 0 | 1u << 2);
            break;
        default:
            break;
    }
    stage::endStep();
}

}  // namespace stage05
