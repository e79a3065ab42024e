// The boss's movement operations: one call per frame while a move runs.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/gameplaydeps.h"
#include "core/pause.h"
#include "core/player.h"

namespace {

bool frozen() {
    return pauseManager.isPaused() || pauseManager.isStopped();
}

bool keepsPose(int image) {
    const int h = pictureManager.handle<"GLOWMAWDOT">();
    return h > 0 && image == h;
}

int angleFacing(double angle) {
    if (angle == 90.0 || angle == 270.0) return 0;
    if ((angle >= 0.0 && angle < 90.0) || (angle > 270.0 && angle <= 360.0)) return 1;
    return 2;
}

// One frame of a move to (tx, ty) over `frames` frames: a new move starts where the boss stands, in the pose
// `startPose` gives it; the boss steps unless the play is frozen, and takes `endPose` when the move is over.
template <class StartPose>
void stepMove(BossManager& b, double tx, double ty, int frames, StartPose startPose, int endPose) {
    if (!b.moving) {
        b.moveStartX = b.x;
        b.moveStartY = b.y;
        b.moving = true;
        b.moveTargetX = (b.moveStartX + tx) - b.moveStartX;
        b.moveTargetY = (b.moveStartY + ty) - b.moveStartY;
        b.moveProgress = 0.0;
        startPose();
    }
    if (!frozen()) {
        b.x = (b.moveTargetX - b.moveStartX) * b.moveProgress + b.moveStartX;
        b.y = (b.moveTargetY - b.moveStartY) * b.moveProgress + b.moveStartY;
        b.moveProgress += 1.0 / frames;
    }
    // A move over no frames (or fewer) ends at once instead of running away.
    if (b.moveProgress >= 1.0 || frames <= 0 || (b.hp <= 0 && !talkManager.talking)) {
        b.moving = false;
        b.spriteMode = endPose;
    }
}

}  // namespace

void BossManager::moveTo(double tx, double ty, int frames) {
    // Facing the way it moves, unless its picture keeps one pose.
    stepMove(
        *this, tx, ty, frames,
        [this] {
            if (!keepsPose(image))
                spriteMode = moveTargetX == moveStartX ? 0 : (moveTargetX > moveStartX ? 1 : 2);
        },
        0);
}

// The same move in the pulse poses: 10 while it moves, 11 after.
void BossManager::moveToThenPulse(double tx, double ty, int frames) {
    stepMove(
        *this, tx, ty, frames, [this] { spriteMode = 10; }, 11);
}

void BossManager::moveAtAngle(double speed, double angle, int frames) {
    if (!moving) {
        moveSpeed = speed;
        moveAngle = angle;
        moving = true;
        moveProgress = 0.0;
        if (!keepsPose(image)) spriteMode = angleFacing(angle);
    }
    if (!frozen()) {
        if (angle != 90.0 && angle != 270.0) x += std::cos(moveAngle * kDegToRad) * moveSpeed;
        if (angle != 0.0 && angle != 180.0) y += std::sin(moveAngle * kDegToRad) * moveSpeed;
        moveProgress += 1.0;
        if (frames > 0) {
            const double third = frames / 3.0;
            if (moveProgress >= 2.0 * third) {
                if (speed > 0.0) {
                    moveSpeed -= speed / third;
                } else {
                    moveSpeed += std::fabs(speed) / third;
                }
            }
        }
    }
    if (moveProgress == frames || frames <= 0 || (hp <= 0 && !talkManager.talking)) {
        moveAngle = moveProgress = moveSpeed = 0.0;
        spriteMode = 0;
        moving = false;
    }
}

void BossManager::wanderAt(double speed, int frames, int row) {
    if (moving) {
        moveAtAngle(speed, 0.0, frames);
        return;
    }
    const bool high = y < 150.0;
    int angle;
    if (row == 0) {
        angle = high ? randomInt(90) : randomInt(90) + 270;
    } else if (row == 2) {
        angle = high ? randomInt(90) + 90 : randomInt(90) + 180;
    } else {
        angle = high ? randomInt(180) : randomInt(180) + 180;
    }
    moveAtAngle(speed, angle, frames);
}

void BossManager::wander(double speed, int frames) {
    const int row = x < 174.0 ? 0 : (x > 274.0 ? 2 : 1);
    wanderAt(speed, frames, row);
}

void BossManager::wanderTowardPlayer(double speed, int frames) {
    const double px = playerManager.x;
    int row = 1;
    if ((px - 60.0 > x && x < 274.0) || x <= 174.0) {
        row = 0;
    } else if ((x > px + 60.0 && x > 174.0) || x >= 274.0) {
        row = 2;
    }
    wanderAt(speed, frames, row);
}
