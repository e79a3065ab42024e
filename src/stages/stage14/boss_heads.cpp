// Cravvet's phases 8 to 5, fought alone: rings and a stream of flying heads (invisible movers that drop the
// visible trail bullets) with stop-and-go fans, the camera head with its laser fans, and the five (nine)
// searching heads. The head effects do the rest of their cards (stages/stage14/heads.cpp).
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/laser.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/laser_presets.h"
#include "stages/stage14/boss_programs.h"
#include "stages/stage14/stage14.h"

namespace stage14 {

namespace {

// The values of a normal attack that differ between the laps.
struct HeadRings {
    int heads, step;
    int fanPeriod;
    StopFans fans;
};
constexpr HeadRings kRings[2] = {{12, 30, 30, {3, 5, 15, 30, 3.0}}, {20, 18, 20, {4, 9, 10, 40, 4.5}}};

struct HeadStream {
    int period;
    double numberStep;
    int fanPeriod;
    StopFans fans;
    int wanderFrom, restart;
};
constexpr HeadStream kStreams[2] = {{5, 1, 60, {3, 5, 15, 30, 1.0}, 240, 300},
                                    {3, 0.5, 40, {4, 9, 10, 40, 1.0}, 260, 320}};

}  // namespace

// Phase 8: every second a ring of heads from a random start; stop-and-go fans once the wandering began.
void headRings(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    const HeadRings& v = perLapRef(kRings[0], kRings[1]);
    if (f >= 120 && f % 60 == 0) {
        w[4] = randomInt(360);
        for (int i = 0; i < v.heads; ++i) {
            const double a = w[4] + w[0];
            shotManager.addBullet(headBullet("NECK1", 0, 60, b.x + 30 * std::cos(radians(a)),
                                             b.y + 15 * std::sin(radians(a)), a, i - 1));
            w[0] += v.step;
        }
    }
    if (w[1] == 1 && f % v.fanPeriod == 0) stopAndGoFans(b, v.fans);
    if (f >= 240) {
        b.wander(1.5, 60);
        w[1] = 1;
    }
    if (f >= 300) {
        b.moving = false;
        f = 120;
        b.spriteMode = 0;
    }
    f += 1;
}

// Phase 7: the camera head goes out at 60; laser fans that never point at the player.
void cameraHead(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    const bool two = lap2();
    if (f == 60) sendHeads(b, "HEAD1", 1, 0);
    if (f > 120 && f % perLap(two, 90, 60) == 0) {
        soundManager.playSe<"BLASER">();
        shotManager.addLaserFan(stage::WideBeamFan{.image = pictureManager.handle<"BLASERR">(),
                                                   .segmentCount = 40,
                                                   .count = perLap(two, 8, 10),
                                                   .angleStep = perLap(two, 45, 36),
                                                   .headX = b.x,
                                                   .headY = b.y,
                                                   .speed = perLap(two, 6.0, 8.0),
                                                   .angle = aimDegrees(b) - perLap(two, 22.5, 18.0),
                                                   .kind = "STRAIGHT"});
    }
    f += 1;
}

// Phase 6: a stream of heads turning 30 degrees a head, stop-and-go fans once the wandering began.
void headStream(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    const HeadStream& v = perLapRef(kStreams[0], kStreams[1]);
    if (f > 119 && f % v.period == 0) {
        shotManager.addBullet(headBullet("NECK2", 0, static_cast<int>(w[3]),
                                         b.x + 30 * std::cos(radians(w[0])),
                                         b.y + 15 * std::sin(radians(w[0])), w[0], streamLimit(w[0])));
        w[0] += 30;
        w[3] += v.numberStep;
    }
    if (w[1] == 1 && f % v.fanPeriod == 0) stopAndGoFans(b, v.fans);
    if (f >= v.wanderFrom) {
        b.wander(1.5, 60);
        w[1] = 1;
    }
    if (f >= v.restart) {
        b.moving = false;
        f = 120;
        b.spriteMode = 0;
    }
    f += 1;
}

// Phase 5: the heads go out at 60; the boss rises and can be hit from 300, charging every six seconds.
void flyingHeads(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    const bool two = lap2();
    if (f == 60) sendHeads(b, "HEAD2", perLap(two, 5, 9), perLap(two, 72, 40));
    if (f >= 240 && f < 300) b.moveAtAngle(3.5, 270, 60);
    if (f == 300) {
        b.invulnerable = false;
        stage::shortCharge(b);
        b.spriteMode = 3;
    }
    f += 1;
    if (f == 660) f = 300;
}

}  // namespace stage14
