// The small-enemy movement routines. Each keeps its state in work[8..14] of the enemy and sets its facing.
#include "core/movement.h"

#include <cmath>

#include "core/bullet.h"
#include "core/gameplaytalk.h"
#include "core/pause.h"
#include "frame/random.h"

namespace {

enum : int {
    kTargetX = 8,
    kTargetY = 9,
    kStartX = 10,
    kStartY = 11,
    kProgress = 12,
    kSpeed = 13,
    kAngle = 14
};

bool playHalted() {
    return pauseManager.paused || pauseManager.stopped;
}

}  // namespace

void Zako::moveTo(double tx, double ty, int frames) {
    if (!moving) {
        work[kStartX] = x;
        work[kStartY] = y;
        work[kTargetX] = tx;
        work[kTargetY] = ty;
        work[kProgress] = 0.0;
        moving = true;
        facing = tx == x ? 0 : (tx > x ? 1 : 2);
    }
    if (!playHalted()) {
        const double t = work[kProgress];
        x = (work[kTargetX] - work[kStartX]) * t + work[kStartX];
        y = (work[kTargetY] - work[kStartY]) * t + work[kStartY];
        // A move of no frames (or fewer) ends at once instead of dividing by zero.
        work[kProgress] = frames > 0 ? t + 1.0 / frames : 1.0;
    }
    if (work[kProgress] >= 1.0 || hp <= 0) {
        moving = false;
        facing = 0;
    }
}

void Zako::moveAtAngle(double speed, double angle, int frames) {
    if (!moving) {
        work[kSpeed] = speed;
        work[kAngle] = angle;
        work[kProgress] = 0.0;
        moving = true;
        if (angle == 90.0 || angle == 270.0)
            facing = 0;
        else if ((0.0 <= angle && angle < 90.0) || (270.0 < angle && angle <= 360.0))
            facing = 1;
        else
            facing = 2;
    }
    if (playHalted()) return;
    auto stop = [this] {
        work[kAngle] = 0.0;
        work[kProgress] = 0.0;
        work[kSpeed] = 0.0;
        facing = 0;
        moving = false;
    };
    if (frames <= 0) {
        // A move of no frames ends on its first call (it would otherwise slow down by speed / 0 and never
        // end).
        stop();
        return;
    }
    // The axis tests look at this call's angle, not the stored one (a wander passes 0 after its first frame).
    if (angle != 90.0 && angle != 270.0) x += std::cos(work[kAngle] * kDegToRad) * work[kSpeed];
    if (angle != 0.0 && angle != 180.0) y += std::sin(work[kAngle] * kDegToRad) * work[kSpeed];
    work[kProgress] += 1.0;
    const double third = frames / 3.0;
    if (work[kProgress] >= 2.0 * third) {
        const double step = std::fabs(speed) / third;
        if (speed > 0.0)
            work[kSpeed] -= step;
        else if (speed < 0.0)
            work[kSpeed] += step;
    }
    if (work[kProgress] == static_cast<double>(frames) || (hp <= 0 && !talkManager.talking)) stop();
}

void Zako::wander(double speed) {
    if (moving) {
        moveAtAngle(speed, 0.0, 30);
        return;
    }
    int a;
    if (x < 174.0) {
        if (y < 150.0)
            a = randomInt(90);
        else
            a = randomInt(90) + 270;
    } else if (x > 274.0) {
        if (y < 150.0)
            a = randomInt(90) + 90;
        else
            a = randomInt(90) + 180;
    } else {
        if (y < 150.0)
            a = randomInt(180);
        else
            a = randomInt(180) + 180;
    }
    moveAtAngle(speed, static_cast<double>(a), 30);
}
