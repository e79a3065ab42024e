/*
 * Flies, hits and draws the player's ship. Each update runs one of three steps chosen from the
 * flags: normal flight, the short window after a hit, or the death sequence. A miss moves through
 * them in that order and comes back to flight with a spell of invincibility. All three steps count
 * in stateFrames, so a change of state must zero it. The draw methods read the position, pose and
 * slow flag that the update left, and advance their own animation counters.
 */
#include "core/player.h"

#include <cmath>

#include "core/anglemath.h"
#include "core/gameplaydeps.h"
#include "core/pause.h"

PlayerManager playerManager;

namespace {
// A miss lowers the value of score items, never below its starting value.
void lowerMaxPointValue(int amount) {
    statusManager.maxPointValue -= amount;
    if (statusManager.maxPointValue < 10000) statusManager.maxPointValue = 10000;
}
}  // namespace

void PlayerManager::setTeam(bool b, bool withImages) {
    teamB = b;
    const PlayerTeamValues& v = b ? kTeamBValues : kTeamAValues;
    // Both teams fly at the same speeds; setting them here also undoes any table changed through
    // setOptionOffsets.
    setOptionOffsets(-5.0, 5.0, -5.0, 5.0, -2.0, 2.0, -2.0, 2.0);
    hitRadius = v.hitRadius;
    grazeRadius = v.grazeRadius;
    magnetRadius = v.magnetRadius;
    if (!withImages) return;
    if (b) {
        setBodySheets(pictureManager.handle<"MIRELDP">(), pictureManager.handle<"VALKADP">());
        return;
    }
    setBodySheets(pictureManager.handle<"TAVIDP">(), pictureManager.handle<"ORUSEDP">());
    cutOptionSprites(pictureManager.handle<"OPTIONPRC">());
    cutPairSprites(pictureManager.handle<"ORUSETAVIDP">());
}

void PlayerManager::setOptionOffsets(double n0, double n1, double n2, double n3, double s0, double s1,
                                     double s2, double s3) {
    normalSpeed[0] = n0;
    normalSpeed[1] = n1;
    normalSpeed[2] = n2;
    normalSpeed[3] = n3;
    slowSpeed[0] = s0;
    slowSpeed[1] = s1;
    slowSpeed[2] = s2;
    slowSpeed[3] = s3;
}

void PlayerManager::cutOptionSprites(int image) {
    ReleaseImageHandle(carved_[0]);
    ReleaseImageHandle(carved_[1]);
    // Each cell is stored twice: sprite is what gets drawn, carved_ is what the next call
    // releases.
    sprite[2] = carved_[0] = CarveSubImage(0, 0, 16, 16, image);
    sprite[3] = carved_[1] = CarveSubImage(16, 0, 16, 16, image);
}

void PlayerManager::cutPairSprites(int image) {
    ReleaseImageHandle(carved_[2]);
    ReleaseImageHandle(carved_[3]);
    sprite[4] = carved_[2] = CarveSubImage(75, 0, 75, 75, image);
    sprite[5] = carved_[3] = CarveSubImage(0, 0, 75, 75, image);
}

void PlayerManager::reset() {
    x = 224.0;
    y = 404.0;
    slow = invincible = hit = dying = bombing = noSlow = forceSlow = invertSlow = false;
    hittable = shotEnabled = visible = true;
    stateFrames = bombFrame = pose = tiltRightFrames = tiltLeftFrames = 0;
    optionAngle = 0.0;
    fireFrame = 0;
    shotCycle = bombShrink = bombCycle = 0.0;
    summonState = 0;
    bombGauge = 0;
    // The gauge's graze delay would otherwise carry over from the previous play, and a replay recorded
    // after it would refill its bombs on other frames than its playback.
    bombRefillDelay = 0;
    blinkFrame = shipFrame = shipAnimStep = markerFrame = 0;
    // Outside the challenge, and in practice, the team, radii and speeds stay as they were set
    // before.
    if (currentTraits().isChallenge() && !statusManager.practice) {
        setTeam(menuManager.getChallengeSet(0) == 2, true);
    }
}

void PlayerManager::update() {
    if (hit) {
        // No flight step runs in the window, so the ship hangs still until it is saved or dies.
        updateMissWindow();
    } else if (dying && !invincible) {
        updateDeath();
    } else {
        updateNormal();
    }
}

void PlayerManager::updateNormal() {
    const int up = heldFrames(RowUp);
    const int down = heldFrames(RowDown);
    const int left = heldFrames(RowLeft);
    const int right = heldFrames(RowRight);
    pose = left > 0 ? 3 : (right > 0 ? 4 : 0);
    // A diagonal step is split so its length stays the same: 5 becomes about 3.54 on each axis.
    // Opposite keys cancel in the sums below but still count here.
    const double divisor = ((up > 0 || down > 0) && (left > 0 || right > 0)) ? std::sqrt(2.0) : 1.0;
    slow = heldFrames(RowSlow) > 0;
    // noSlow wins over forceSlow, and invertSlow comes last, so noSlow with invertSlow gives slow
    // movement.
    if (noSlow) {
        slow = false;
    } else if (forceSlow) {
        slow = true;
    }
    if (invertSlow) slow = !slow;
    const double* speed = slow ? slowSpeed : normalSpeed;
    double nx = x, ny = y;
    if (up > 0) ny += speed[0] / divisor;
    if (down > 0) ny += speed[1] / divisor;
    if (left > 0) nx += speed[2] / divisor;
    if (right > 0) nx += speed[3] / divisor;
    // A step that would leave the range is dropped, not clamped: the ship keeps its old coordinate.
    if (ny >= 39.0 && ny <= 443.0) y = ny;
    if (nx >= 44.0 && nx <= 403.0) x = nx;
    if (invincible) {
        ++stateFrames;
        if (stateFrames > 150) {
            invincible = false;
            stateFrames = 0;
            blinkFrame = 0;
        }
    }
}

void PlayerManager::updateMissWindow() {
    // A bomb or a fresh summon saves the ship at half the usual loss of point value, 750 instead
    // of 1500. The summon is used up by this and gives invincibility as well.
    if (bombing || summonState == 1) {
        hit = false;
        stateFrames = 0;
        blinkFrame = 0;
        lowerMaxPointValue(750);
        if (summonState == 1) {
            summonState = 2;
            invincible = true;
        }
    }
    ++stateFrames;
    // Counting from zero, eight updates pass with the hit pending and the ninth starts the death.
    if (stateFrames > 8 && !bombing) {
        lowerMaxPointValue(1500);
        hit = false;
        dying = true;
        stateFrames = 0;
        slow = false;
    }
}

void PlayerManager::updateDeath() {
    // Runs once per death. The effect must be added before x and y move to the re-entry point, or
    // it would appear there.
    if (stateFrames == 0) {
        effectManager.addEffect(imageHandle(teamB ? "ZAKOBREAKB" : "ZAKOBREAKR"), 8, 0, x, y, "PBREAK", 0.0);
        statusManager.lives -= 1;
        x = 224.0;
        y = 514.0;
        if (statusManager.lives > 0) statusManager.bombs = 3;
    }
    // The count includes the ship in play: losing the last one leaves 0 and ends the game below.
    if (statusManager.lives > 0) {
        if (stateFrames < 90) shotManager.cancelAll();
        // The climb takes 91 updates, from 514 to about 415.4. It must end at 443 or less, because
        // updateNormal drops vertical steps that land outside its range.
        y -= 1.083;
        if (noSlow) {
            slow = false;
        } else if (forceSlow) {
            slow = true;
        }
        ++stateFrames;
        if (stateFrames > 90) {
            dying = false;
            invincible = true;
            stateFrames = 0;
        }
        return;
    }
    ++stateFrames;
    if (stateFrames > 60) {
        // A playback reads a recording, so only a live play writes the marker.
        if (!statusManager.replaying) inputManager.writeReplayEndMarker();
        pauseManager.stopped = true;
    }
}

void givePlayerMiss() {
    PlayerManager& p = playerManager;
    if (p.dying || p.hit || p.bombing || p.invincible) return;
    playSound<"MISS">();
    // No life is lost yet; updateDeath takes it if updateMissWindow runs out.
    p.hit = true;
}

void PlayerManager::drawShip() {
    const int sheet = slow ? partnerImage : shipImage;
    int row = 0, column = 0;
    const bool frozen = pauseManager.isPaused() || pauseManager.isStopped();
    if (pose == 3) {
        row = 1;
        // The first five draws of a tilt show column 0, then columns 1 to 4 cycle: step 6 gives 1
        // + 2 = 3.
        column = tiltLeftFrames < 5 ? 0 : 1 + shipAnimStep % 4;
        ++tiltLeftFrames;
    } else if (pose == 4) {
        row = 2;
        column = tiltRightFrames < 5 ? 0 : 1 + shipAnimStep % 4;
        ++tiltRightFrames;
    } else {
        column = shipAnimStep % 5;
    }
    DrawImageRegion(toScreen(x) - 16, toScreen(y) - 23, column * 30, row * 51, 30, 51, sheet, 1);
    if (frozen) return;
    ++shipFrame;
    if (shipFrame % 7 == 0) ++shipAnimStep;
    if (shipFrame > 20000) shipFrame = 0;
    // Only straight flight clears the tilt counters, so swinging directly from left to right and
    // back does not replay column 0.
    if (pose <= 2) tiltLeftFrames = tiltRightFrames = 0;
}

void PlayerManager::drawOptions() {
    const double a = optionAngle * kDegToRad;
    auto at = [](double px, double py, double angle, int image) {
        DrawImageAngled(toScreen(px), toScreen(py), 1.0, angle, image, 1, 0);
    };
    // These offsets match the points where fire() starts its shots, so change both together. Team
    // B shows no options in normal movement.
    if (!teamB) {
        if (!slow) {
            at(x - 40, y, a, sprite[2]);
            at(x + 40, y, -a, sprite[2]);
            at(x - 20, y - 30, a, sprite[2]);
            at(x + 20, y - 30, -a, sprite[2]);
        } else {
            at(x - 30, y - 15, a, sprite[3]);
            at(x + 30, y - 15, -a, sprite[3]);
            at(x - 15, y - 30, a, sprite[3]);
            at(x + 15, y - 30, -a, sprite[3]);
        }
    } else if (slow) {
        const int ou = pictureManager.handle<"VALKAOU">();
        const int oa = pictureManager.handle<"VALKAOA">();
        at(x - 12, y - 30, a, ou);
        at(x + 12, y - 30, -a, ou);
        at(x - 36, y - 30, a, ou);
        at(x + 36, y - 30, -a, ou);
        // Drawn second and unturned, these lie over the turning pictures at the same four places.
        at(x - 12, y - 30, 0.0, oa);
        at(x + 12, y - 30, 0.0, oa);
        at(x - 36, y - 30, 0.0, oa);
        at(x + 36, y - 30, 0.0, oa);
    }
    if (pauseManager.isPaused() || pauseManager.isStopped()) return;
    optionAngle += 3.0;
    if (optionAngle > 200000.0) optionAngle = 0.0;
}
