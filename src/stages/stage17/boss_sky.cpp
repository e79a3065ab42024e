// Lotessa Amberlin's survival card (set 4), fought with the boss above the field: blocks of rain, falling
// stars and two suns on a fixed timeline; from frame 3760 to the end of its time nothing more is fired.
#include "core/boss.h"
#include "core/bullet.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/stage17/boss_programs.h"
#include "stages/stage17/stage17.h"

namespace stage17 {

namespace {

void raindrop(int block) {
    const int x = randomInt(484) - 68;
    BulletParams p = bulletAt("MIZUDANB", 5, x, 8, 3, 4.5, 0);
    p.kind = "RAIN";
    p.intParam = block;
    p.speed = 5;
    p.speedLimit = 5;
    p.angle = 92;
    p.acceleration = 0.125;
    p.killOffscreen = false;
    shotManager.addBullet(p);
}

struct BigStar {
    const char* kind;
    int intParam;
    bool purple = false;
};

void star(bool big, const BigStar& s) {
    const int angle = big ? 100 + randomInt(10) : 135 + randomInt(25);
    const int x = 32 + randomInt(484);
    BulletParams p = big ? bulletAt(s.purple ? "BSTARPU" : "BSTARY", s.purple ? 7 : 2, x, 0, 5, 7.5, 0)
                         : bulletAt("STARY", 2, x, 8, 3.5, 5.25, 0);
    if (big) {
        p.kind = s.kind;
        p.intParam = s.intParam;
    }
    p.spinSprite = true;
    p.spinSpeed = 2;
    p.speed = 8;
    p.angle = angle;
    shotManager.addBullet(p);
}

// One star of a block: every N-th since the last reset is a big one.
void stars(BossManager& b, bool clearsSun, int n, const BigStar& big) {
    if (clearsSun) b.work[1] = 0.0;
    soundManager.playSe<"BELL2">();
    star(static_cast<int>(b.work[0]) % n == 0, big);
    b.work[0] += 1;
}

void sun(BossManager& b, int intParam) {
    b.work[1] = 1.0;
    BulletParams p = bulletAt("SHINREIR", 0, 0, 0, 14, 21, 0);
    p.kind = "SUN";
    p.intParam = intParam;
    p.uncancellable = true;
    p.additive = true;
    p.spinSprite = true;
    p.spinSpeed = 150;
    p.scaled = true;
    p.scale = 2.5;
    p.killOffscreen = false;
    shotManager.addBullet(p);
    b.work[0] = 0.0;
}

// A lap's timeline: the frames between drops and stars of each block, the big stars' kind and shot
// (intParam) in the first star blocks, the big star of every N-th in the late blocks, and the suns' shots.
struct SkyRules {
    int firstRainEvery, firstStarsEvery;
    const char* bigStarKind;
    int secondStarsShot;
    int lateEvery, lateBigEvery;
    int firstSunShot, secondSunShot;
};
constexpr SkyRules kSkyLap1{.firstRainEvery = 5,
                            .firstStarsEvery = 4,
                            .bigStarKind = "NORMAL",
                            .secondStarsShot = 0,
                            .lateEvery = 2,
                            .lateBigEvery = 5,
                            .firstSunShot = 0,
                            .secondSunShot = 1};
constexpr SkyRules kSkyLap2{.firstRainEvery = 2,
                            .firstStarsEvery = 2,
                            .bigStarKind = "HOSI",
                            .secondStarsShot = 1,
                            .lateEvery = 1,
                            .lateBigEvery = 3,
                            .firstSunShot = 1,
                            .secondSunShot = 2};

}  // namespace

void skyCard(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    const SkyRules& r = perLapRef(kSkyLap1, kSkyLap2);
    if (c >= 60 && c < 360) {
        if (c % r.firstRainEvery == 0) {
            soundManager.playSe<"SHOT">();
            raindrop(c - 60);
        }
    } else if (c >= 480 && c < 780) {
        if (c % r.firstStarsEvery == 0) stars(b, false, 5, {r.bigStarKind, 0});
    } else if (c == 810) {
        sun(b, r.firstSunShot);
    } else if (c >= 1500 && c < 1800) {
        if (c % 2 == 0) stars(b, true, 5, {r.bigStarKind, r.secondStarsShot});
    } else if (c >= 1920 && c < 2220) {
        if (c % r.lateEvery == 0) {
            soundManager.playSe<"SHOT">();
            raindrop(c - 1920);
            b.work[0] = 0.0;
        }
    } else if (c >= 2340 && c < 2640) {
        if (c % r.lateEvery == 0) stars(b, true, r.lateBigEvery, {"HOSI", 0});
    } else if (c == 2670) {
        sun(b, r.secondSunShot);
    } else if (c >= 3460 && c < 3760) {
        if (c % r.lateEvery == 0) stars(b, true, r.lateBigEvery, {"HOSI", 1, true});
    }
    b.phaseFrame += 1;
}

}  // namespace stage17
