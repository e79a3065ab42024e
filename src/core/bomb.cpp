// The player's bombs and team B's summon.
#include <cmath>

#include "core/anglemath.h"
#include "core/gameplaydeps.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/playershot.h"

namespace {
// updateBomb steps through these in order, so the third and fifth shots share a picture. The
// length is repeated there as the literal 5, in the modulo and in the wrap test.
constexpr const char* kLightImages[5] = {"BRABBLEG", "BRABBLEY", "BRABBLEA", "BRABBLET", "BRABBLEA"};
}

// Gives a point on a circle of radius 144 about (224, 240): 0 degrees is (368, 240), 180 degrees
// is (80, 240).
void PlayerManager::orbitPoint(int degrees, float& px, float& py) {
    const float a = static_cast<float>(degrees) * kDegToRadF;
    const float c = static_cast<float>(std::cos(static_cast<double>(a)));
    const float s = static_cast<float>(std::sin(static_cast<double>(a)));
    px = c * 144.0f + 224.0f;
    py = s * 144.0f + 240.0f;
}

void PlayerManager::updateBomb() {
    const int damageA = talkManager.talking ? 0 : 3;
    if (!teamB) {
        // Each fourth frame moves both emitters 20 degrees on, and they stay opposite each other
        // because their angles differ by 180. The 15 and the 0.418879 radians (24 degrees)
        // multiply to one full turn.
        if (bombFrame % 4 == 0) {
            float x1, y1, x2, y2;
            orbitPoint(bombFrame * 5 + 180, x1, y1);
            orbitPoint(bombFrame * 5, x2, y2);
            playerShotManager.addShotFan(damageA, pictureManager.handle<"ORUSETAVISHOTR">(), 15, x1, y1, 20.0,
                                         0.0, 5.0, "NORMAL", 0.41887901723384857);
            playerShotManager.addShotFan(damageA, pictureManager.handle<"ORUSETAVISHOTY">(), 15, x2, y2, 20.0,
                                         0.0, 5.0, "NORMAL", 0.41887901723384857);
        }
    } else {
        // The box starts 200 by 200, centred 130 above the player, and follows the player because
        // it is rebuilt from x and y on each call. bombShrink moves every side inward by the same
        // amount, so the centre stays put while the size drops.
        const double left = (x - 100.0) + bombShrink;
        const double top = (y - 230.0) + bombShrink;
        const double right = (x + 100.0) - bombShrink;
        const double bottom = (y - 30.0) - bombShrink;
        bombBox[0] = left;
        bombBox[1] = top;
        bombBox[2] = right;
        bombBox[3] = top;
        bombBox[4] = left;
        bombBox[5] = bottom;
        bombBox[6] = right;
        bombBox[7] = bottom;
        bombShrink += 0.3;
        if (bombFrame % 2 == 0) {
            playSound<"PSANDTALK">();
            const int c = static_cast<int>(bombCycle) % 5;
            const int degrees = randomInt(360);
            const double angle = static_cast<double>(static_cast<float>(degrees) * kDegToRadF);
            playerShotManager.addShot(true, talkManager.talking ? 0 : 11,
                                      imageHandle(kLightImages[c < 0 ? 0 : c]), right - (right - left) * 0.5,
                                      bottom - (bottom - top) * 0.5, 10.0, angle, 5.0, "LIGHTH");
            bombCycle += 1.0;
            if (bombCycle >= 5.0) bombCycle = 0.0;
        }
    }
    // Only bombFrame waits for a pause or stop. Frames 0 to 180 are processed before the bomb
    // ends, which is two and a half turns of the orbit.
    if (!pauseManager.isPaused() && !pauseManager.isStopped()) ++bombFrame;
    if (bombFrame > 180) {
        // Zeroing bombFrame and bombShrink here lets the next bomb start from its first frame and
        // at full size, since updateFiringAndBombs only sets the bombing flag.
        bombFrame = 0;
        bombing = false;
        bombShrink = 0.0;
        invincible = true;
        stateFrames = 30;
    }
}

void PlayerManager::drawBomb() {
    if (!teamB) {
        float x1, y1, x2, y2;
        orbitPoint(bombFrame * 5 + 180, x1, y1);
        orbitPoint(bombFrame * 5, x2, y2);
        // The sprites turn by a whole number of radians: the angle is truncated on purpose, as drawn.
        const double turn = std::trunc(static_cast<float>(bombFrame * 30) * kDegToRadF);
        // With 30 degrees a frame, frame 3 gives 1.57 and is drawn at 1 radian, frame 4 gives 2.09
        // and is drawn at 2.
        DrawImageAngled(toScreen(x1), toScreen(y1), 1.0, turn, sprite[4], 1, 0);
        DrawImageAngled(toScreen(x2), toScreen(y2), 1.0, turn, sprite[5], 1, 0);
        return;
    }
    // Uses the left, top, right and bottom stored by the last updateBomb; the box is not
    // recomputed here.
    DrawImageStretched(toScreen(bombBox[0]), toScreen(bombBox[1]), toScreen(bombBox[2]), toScreen(bombBox[5]),
                       pictureManager.handle<"MIRELBOMB">(), 1);
}

void updateFiringAndBombs() {
    PlayerManager& p = playerManager;
    if (statusManager.lives > 0) {
        if (!p.bombing && !talkManager.talking && heldFrames(RowShot) > 0 && stageManager.stageFrame > 9) {
            if (p.shotEnabled) p.fire();
        } else {
            p.fireFrame = 0;
        }
        // heldFrames must be exactly 1, so holding the key down spends a single bomb.
        if (!p.bombing && !p.dying && !talkManager.talking && statusManager.bombs > 0 &&
            heldFrames(RowBomb) == 1) {
            // Team B moving slowly summons instead of bombing. If a summon is already under way,
            // the press does nothing and costs no bomb.
            if (!p.teamB || !p.slow) {
                playSound<"BOMB">();
                statusManager.bombs -= 1;
                p.bombing = true;
                p.hit = false;
            } else if (p.summonState == 0) {
                playSound<"BVUN">();
                effectManager.addEffect(pictureManager.handle<"PRUNIA">(), 1, 0, toScreen(p.x),
                                        toScreen(p.y - 60.0), "PRUNIA",
                                        static_cast<double>(pictureManager.handle<"VALKABOMB">()));
                statusManager.bombs -= 1;
                p.summonState = 1;
                shotManager.cancelAll();
                p.invincible = true;
                p.stateFrames = 30;
            }
        }
    }
    // Outside the lives test, so a running bomb still plays out at zero lives. A bomb started
    // above gets its first update in the same frame.
    if (p.bombing) p.updateBomb();
}
