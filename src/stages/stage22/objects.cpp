// Stage type 22's objects of the challenge chain. The field overlays of its cards: the frame and the camera
// that closes in on the player, the mirror line, the clock's tint, the gimbal's rings and the matrix's grid.
// The large form's drones, which circle the centre or tilt on ellipses around the boss and fire bullets or
// drag drills, and blow up when their attack ends; and the energy balls that shield the boss, kill the player
// on contact and burst when a laser's head reaches them. With the team switch and the title cut-in every
// challenge shares.
#include <algorithm>
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/laser.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "effects/fx_common.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "frame/startup.h"
#include "kit/kit.h"
#include "stages/common/challenge.h"
#include "stages/common/laser_presets.h"
#include "stages/common/stage_common.h"
#include "stages/stage22/stage22.h"

namespace stage22 {

namespace {

using fx::T;
using stage::inCard;

// ---------------------------------------------------------------------------------------------------------
// Field overlays: each lives for its card.

void endWithCard(Effect& e) {
    // Overlays vanish at once when the card is over. This check does not wait for fx::playRuns,
    // unlike the counters of the overlays that move.
    if (!inCard()) e.finished = true;
}

void fieldFrame(Effect& e) {
    DrawRectangleShape(32, 16, 416, 464, colorYellow, 0);
    endWithCard(e);
}

// The glowing centre line, scrolling up, two copies stacked and drawn three times for brightness.
void mirrorLine(Effect& e) {
    // Blend mode and sampling are set for the three passes and put back below, so that what is
    // drawn next is not affected.
    ChooseBlendMode(KitBlendAdd, 255);
    SetTextureSampling(1);
    const int f = e.frame;
    for (int k = 0; k < 3; ++k) {
        // The second copy begins where the first one ends: at f = 100 they cover -84 to 364 and
        // 364 to 812, which leaves no gap in the field's 16 to 464.
        DrawImageStretched(216, 16 - f, 232, 464 - f, e.image, 1);
        DrawImageStretched(216, 464 - f, 232, 912 - f, e.image, 1);
    }
    fx::resetSampling();
    fx::resetBlend();
    if (fx::playRuns()) {
        e.frame += 1;
        // At 448 the second copy would stand exactly where the first one began, so the jump back
        // to 0 cannot be seen.
        if (e.frame >= 448) e.frame = 0;
    }
    endWithCard(e);
}

// The field tinted by the clock's direction (the boss's work[0]).
void clockTint(Effect& e) {
    ChooseBlendMode(KitBlendAlpha, 160);
    DrawRectangleShape(32, 16, 416, 464, bossManager.getWork(0) == 0 ? colorBlue : colorRed, 1);
    fx::resetBlend();
    endWithCard(e);
}

// The green of the player ring: yellow at the centre, red 185 pixels out and beyond.
int ringGreen(double distance) {
    // The factor is 255 / 185. At distance 100 the green is 255 - 137.8, cut to 117; past 185 the
    // value turns negative and the clamp holds it at 0.
    return std::clamp(T(255 - 1.3783783783783783 * distance), 0, 255);
}

void gimbalRing(Effect& e) {
    // doubleParam chooses the ring: 0 gives the one that passes through the player, its radius
    // measured anew at every draw, and other values give a fixed white one.
    if (e.doubleParam == 0) {
        const double d = std::hypot(playerManager.x - 224, playerManager.y - 240);
        PaintCircle(224, 240, T(d), PackScreenColour(255, ringGreen(d), 0), 0, 2);
    } else {
        // Here e.x is the ring's radius, not a position.
        PaintCircle(224, 240, T(e.x), colorWhite, 0, 1);
    }
    endWithCard(e);
}

void matrixGrid(Effect& e) {
    // work[0] is the opacity, raised by 8.5 a frame, so a grid that starts at 0 is fully drawn in
    // after 30 frames. The 64-pixel lines cut the field into 6 by 7 cells.
    ChooseBlendMode(KitBlendAlpha, T(e.work[0]));
    for (int x = 96; x <= 352; x += 64) StrokeLine(x, 16, x, 464, colorLightBlue, 2);
    for (int y = 80; y <= 400; y += 64) StrokeLine(32, y, 416, y, colorLightBlue, 2);
    fx::resetBlend();
    if (fx::playRuns() && e.work[0] < 255) e.work[0] += 8.5;
    endWithCard(e);
}

// The camera closing in: three flashes of the box around the player, then the box's picture alone at the
// centre of a darkening field, growing until it fills the field.
void closeInView(Effect& e) {
    // Half the box's width and height. The final scale is 1 + zoomTo, chosen to fill the field's
    // 384 by 448: in lap 1 the box of 96 by 114 grows 4 times to 384 by 456, in lap 2 the one of
    // 64 by 76 grows 6 times to the same size.
    const double hw = stage::perLap(48, 32), hh = stage::perLap(57, 38);
    const double zoomTo = stage::perLap(3.0, 5.0), zoomStep = stage::perLap(0.0375, 0.05);
    const double darkBelow = stage::perLap(2.0, 5.0);
    const bool runs = fx::playRuns();
    const int f = e.frame;
    const double px = playerManager.x, py = playerManager.y;
    // Starts a flash at 29, 59 and 89. Each fades by 10 a frame and switches itself off on its
    // 27th running frame, before the next is due.
    if (f <= 90 && f % 30 == 29) {
        // Once per frame reached: a pause on such a frame does not sound it again.
        if (e.workInt != f + 1) soundManager.playSe<"LVUN">();
        e.workInt = f + 1;
        e.work[0] = 1;
    }
    if (e.work[0] == 1) {
        ChooseBlendMode(KitBlendAlpha, T(255 - e.work[1]));
        DrawRectangleShape(T(px - hw), T(py - hh), T(px + hw), T(py + hh), colorWhite, 1);
        fx::resetBlend();
        if (runs) {
            if (e.work[1] < 255)
                e.work[1] += 10;
            else
                e.work[0] = e.work[1] = 0;
        }
    }
    // The sounds wait for running play, because the frame count stands still in a pause and would
    // match again at every draw.
    if (runs && f == 150) soundManager.playSe<"BVUN">();
    if (runs && f == 330) soundManager.playSe<"UFO">();
    if (f >= 151) {
        const int w = T(2 * hw), h = T(2 * hh);
        // A new picture is made at every draw from 151 on, so it has to be released below in the
        // same call.
        const KitHandle picture = CreateBlankImage(w, h, 0);
        // A box that crosses the left, top or bottom edge of the screen is shifted, not cut, so
        // the capture keeps its full size. With the player at y = 464 in lap 1, 407 to 521 becomes
        // 366 to 480, and the player is then no longer in the picture's middle.
        int x1 = T(px - hw), x2 = T(px + hw), y1 = T(py - hh), y2 = T(py + hh);
        if (x1 < 0) {
            x1 = 0;
            x2 = w;
        }
        if (y1 < 0) {
            y1 = 0;
            y2 = h;
        }
        if (y2 > 480) {
            y1 -= y2 - 480;
            y2 = 480;
        }
        // Must come before the darkening, or the copied box would be dark too.
        CaptureDrawTargetToImage(x1, y1, x2, y2, picture);
        // work[2] is the growth so far. The dark layer is dropped once the growth reaches
        // darkBelow: at 3 times the size in lap 1, only at full size in lap 2.
        if (e.work[2] < darkBelow) {
            ChooseBlendMode(KitBlendAlpha, T(e.work[3]));
            DrawRectangleShape(32, 16, 416, 464, colorBlack, 1);
            fx::resetBlend();
        }
        DrawImageAngled(224, 240, 1 + e.work[2], 0.0, picture, 0);
        ReleaseImageHandle(picture);
        if (runs) {
            if (e.work[3] < 128) e.work[3] += 8.5;
            // Growth starts after 330 and takes about 80 frames in lap 1 and 100 in lap 2.
            if (f > 330 && e.work[2] < zoomTo) e.work[2] += zoomStep;
        }
    }
    if (runs) e.frame += 1;
    endWithCard(e);
}

// ---------------------------------------------------------------------------------------------------------
// Drones.

void drawDrone(const Effect& e) {
    // Three degrees a frame, one full turn in 120 frames.
    const double angle = static_cast<double>(static_cast<float>(3 * e.frame) * kDegToRadF);
    DrawImageAngled(T(e.x), T(e.y), 1.0, angle, e.image, 1);
}

// Marks the drone finished and leaves an explosion effect at its last position.
void blowUp(Effect& e) {
    soundManager.playSe<"SEXPLODE">();
    effectManager.addEffect(pictureManager.handle<"EXPLODE">(), 8, 0, e.x, e.y, "SEXPLODE", 0.0);
    e.finished = true;
}

// A drone on a circle around the field's centre, spreading out to its radius in its first 120 frames.
void circleCentre(Effect& e) {
    // The spawn position is not a place: x carries the circle's radius and y the degrees turned
    // per frame. Both are saved on the first call, before x and y are overwritten with real
    // coordinates.
    if (e.work[0] == 0) {
        e.work[1] = e.x;
        e.work[2] = e.y;
        e.x = 224;
        e.y = 240;
        e.work[0] = 1;
    }
    // A quarter sine: at frame 40 the angle is 30 degrees and the drone is halfway out. From 120
    // on work[3] keeps its last value, practically the full radius.
    if (e.frame < 120) e.work[3] = e.work[1] * std::sin(radians(0.75 * e.frame));
    // doubleParam is the starting angle, which spaces out drones that share a circle.
    const double a = radians(e.frame * e.work[2] + e.doubleParam);
    e.x = 224 + std::cos(a) * e.work[3];
    e.y = 240 + std::sin(a) * e.work[3];
}

void distributedDrone(Effect& e) {
    drawDrone(e);
    // Drawn before this test, so a drone stays visible while play is stopped but neither moves nor
    // fires.
    if (!fx::playRuns()) return;
    circleCentre(e);
    // Lap 1 only, and first at 240, since 120 itself is excluded. In lap 2 these drones just
    // circle.
    if (!stageManager.isLap2() && e.frame > 120 && e.frame % 120 == 0) {
        soundManager.playSe<"SHOT">();
        BulletParams p = noFadeShot<"SYOUDANPU">(7, e.x, e.y);
        p.speed = 2.0;
        p.angle = std::atan2(playerManager.y - e.y, playerManager.x - e.x) * kRadToDeg;
        p.spinSprite = true;
        p.spinSpeed = 150;
        p.fadeFrames = 5;
        shotManager.addBullet(p);
    }
    e.frame += 1;
    if (!inCard()) blowUp(e);
}

void pairDrone(Effect& e) {
    drawDrone(e);
    if (!fx::playRuns()) return;
    // Must precede circleCentre, which sets work[0] to 1 on its first call; afterwards the firing
    // angle would never get its start value.
    if (e.work[0] == 0) e.work[4] = 60;
    circleCentre(e);
    // First shot at 150 in lap 1, at 135 in lap 2.
    if (e.frame > 120 && e.frame % perLap(30, 15) == 0) {
        soundManager.playSe<"SHOT">();
        BulletFanParams p = noFadeFan(pictureManager.getHandle(perLap("UROKODANPI", "UROKODANR")),
                                      perLap(8, 0), e.x, e.y, 2, 180);
        p.angle = e.work[4];
        p.speed = 3.0;
        // The pair leaves fast and brakes from 3 to a crawl of 0.25.
        p.acceleration = -0.2;
        p.speedLimit = 0.25;
        p.scaled = true;
        p.scale = 1.125;
        p.fadeFrames = 5;
        p.hitRadius = 3.0;
        p.grazeRadius = 4.5;
        shotManager.addBulletFan(p);
        e.work[4] += 27.5;
    }
    e.frame += 1;
    if (inCard()) blowUp(e);
}

// A drone on an ellipse around where the boss stood, the ellipse tilting to and fro.
void tiltEllipse(Effect& e, double across, double angleDegrees) {
    // The first call keeps the spawn position as the ellipse's centre, so the ellipse does not
    // follow a boss that moves later. work[0] to work[4] are taken here; drillDrone keeps its own
    // state in work[5].
    if (e.work[2] == 0) {
        e.work[3] = e.x;
        e.work[4] = e.y;
        e.work[2] = 1;
    }
    if (e.frame < 120) {
        const double s = std::sin(radians(0.75 * e.frame));
        // Half-axes, opening over 120 frames as in circleCentre; only the one across differs
        // between callers.
        e.work[0] = across * s;
        e.work[1] = 30 * s;
    }
    const double a = radians(angleDegrees);
    const double dx = std::cos(a) * e.work[0], dy = std::sin(a) * e.work[1];
    // Swings between -20 and 20 degrees, a full to and fro in 240 frames: 20 at frame 60, level
    // again at 120.
    const double tilt = radians(20 * std::sin(radians(1.5 * e.frame)));
    // The point on the upright ellipse, rotated by the tilt and moved to the centre.
    e.x = e.work[3] + dx * std::cos(tilt) - dy * std::sin(tilt);
    e.y = e.work[4] + dx * std::sin(tilt) + dy * std::cos(tilt);
}

void ellipseDrone(Effect& e) {
    drawDrone(e);
    if (!fx::playRuns()) return;
    tiltEllipse(e, 176, e.frame + e.doubleParam);
    // First at 195 in lap 1 and at 186 in lap 2, where the fans also hold six bullets instead of
    // four.
    if (e.frame > 180 && e.frame % perLap(15, 6) == 0) {
        BulletFanParams p = noFadeFan<"KOORIDANW">(9, e.x, e.y, perLap(4, 6), perLap(90, 60));
        p.brightR = p.brightG = p.brightB = 225;
        p.angle = 90;
        // Starts at rest and needs 150 steps of 0.005 to reach 0.75, so the bullets hang along the
        // drone's path before they drift off.
        p.speed = 0;
        p.acceleration = 0.005;
        p.speedLimit = 0.75;
        p.fadeFrames = 5;
        p.hitRadius = 3.0;
        p.grazeRadius = 4.5;
        shotManager.addBulletFan(p);
    }
    e.frame += 1;
    if (inCard()) blowUp(e);
}

void drillOf(const Effect& e, bool second) {
    // perLap with a leading flag chooses by that flag, not by the lap. intParam carries the
    // drone's number: the drill looks up the SD_KOGATAKI whose doubleParam equals it and ties its
    // head to that drone, so the numbers must be whole and distinct.
    shotManager.addLaser(stage::ThinLine{
        .image = perLap(second, pictureManager.handle<"SLASERR">(), pictureManager.handle<"SLASERB">()),
        .colour = perLap(second, 0, 5),
        .intParam = T(e.doubleParam),
        .segmentCount = 80,
        .headX = e.x,
        .headY = e.y,
        .angle = 90,
        .kind = perLap(second, "DRILL", "DRILL2")});
}

void drillDrone(Effect& e) {
    drawDrone(e);
    if (!fx::playRuns()) return;
    // 72 degrees per number spreads drones 0 to 4 evenly around the ellipse.
    tiltEllipse(e, 132, 3 * e.frame + 72 * e.doubleParam);
    // True at frame 0 too, so the first drill comes with the drone. A drill ends itself at its
    // frame 390, which leaves a rest before the next one at 780.
    if (e.frame % 780 == 0) {
        if (stageManager.isLap2()) {
            drillOf(e, false);
            drillOf(e, true);
        } else {
            // Lap 1 alternates: work[5] starts at 0 for the upward DRILL, then flips for DRILL2.
            // Lap 2 fires both each time.
            drillOf(e, e.work[5] != 0);
        }
        e.work[5] = 1 - e.work[5];
    }
    e.frame += 1;
    if (!inCard()) blowUp(e);
}

// ---------------------------------------------------------------------------------------------------------
// Energy balls.

void burstBall(const Effect& e) {
    soundManager.playSe<"SHOT">();
    const bool lap2 = stageManager.isLap2();
    // Takes the fan by value and returns the changed copy, so each call below starts from its own
    // preset.
    const auto big = [&](BulletFanParams p, double angle, double speed, double acceleration, double limit) {
        p.brightR = p.brightG = p.brightB = 225;
        p.additive = true;
        p.spinSprite = true;
        p.spinSpeed = 150;
        p.fadeFrames = 5;
        p.hitRadius = 15.0;
        p.grazeRadius = 22.5;
        p.angle = angle;
        p.speed = speed;
        p.acceleration = acceleration;
        p.speedLimit = limit;
        return p;
    };
    // The fans have 20 bullets 18 degrees apart; those at a + 9 fill the gaps of the one at a.
    const double a = e.work[6];
    if (lap2) {
        shotManager.addBulletFan(big(noFadeFan<"OODAMALB">(4, e.x, e.y, 20, 18), a, 3.0, -0.2, 0.6));
        // Braking from 3 by 0.2 with a limit of 0, this fan comes to a standstill after 15 steps
        // and stays as an obstacle.
        BulletFanParams stopping = big(noFadeFan<"OODAMAW">(9, e.x, e.y, 20, 18), a + 9, 3.0, -0.2, 0.0);
        stopping.uncancellable = true;
        shotManager.addBulletFan(stopping);
        shotManager.addBulletFan(big(noFadeFan<"OODAMAPI">(8, e.x, e.y, 20, 18), a + 9, 3.0, 0.0, 0.0));
    } else {
        shotManager.addBulletFan(big(noFadeFan<"OODAMALB">(4, e.x, e.y, 20, 18), a, 2.0, -0.1, 0.6));
        shotManager.addBulletFan(big(noFadeFan<"OODAMAPI">(8, e.x, e.y, 20, 18), a + 9, 2.0, 0.0, 0.0));
    }
}

void energyBall(Effect& e) {
    // Keeps the spawn position; lap 2's swing is measured from the height in work[2].
    if (e.work[4] == 0) {
        e.work[1] = e.x;
        e.work[2] = e.y;
        e.work[4] = 1;
    }
    ChooseBlendMode(KitBlendAdd, 255);
    // work[0] is the size and work[3] the picture in a strip of 128-pixel frames. Full size is 30,
    // a scale of 0.51.
    DrawImageRegionAngled(T(e.x), T(e.y), T(128 * e.work[3]), 0, 128, 128, 0.017 * e.work[0], 0.0, e.image,
                          1);
    fx::resetBlend();
    if (!fx::playRuns()) return;
    if (e.frame < 30) e.work[0] += 1;
    const PlayerManager& pl = playerManager;
    const double dx = e.x - pl.x, dy = e.y - pl.y;
    // Contact means centres less than 20 pixels apart, whatever size is drawn. A player already
    // hit, dying, bombing or invincible is passed over.
    if (dx * dx + dy * dy < 400 && !pl.isDying() && !pl.isHit() && !pl.isBombing() && !pl.isInvincible()) {
        soundManager.playSe<"MISS">();
        playerManager.setHit(true);
    }
    for (PlayerShot& s : playerShotManager.shots) {
        if (s.dead) continue;
        const double sx = s.x - e.x, sy = s.y - e.y;
        if (sx * sx + sy * sy >= 400) continue;
        soundManager.playSe<"PROTECT">();
        s.setDead();
        // work[7] counts the shots swallowed: the 1st, 6th, 11th and so on each drop a score item.
        if (T(e.work[7]) % 5 == 0)
            itemManager.addItem(T(s.x), T(s.y), -3.0, 90, 0.05, 10.0, ItemScore,
                                pictureManager.handle<"SCOREITEM">());
        e.work[7] += 1;
    }
    for (int i = 0; i < shotManager.liveLasers; ++i) {
        Laser& l = shotManager.laser(i);
        LaserSegment* h = l.head();
        if (!h) continue;
        const double hx = h->x - e.x, hy = h->y - e.y;
        if (hx * hx + hy * hy >= 400) continue;
        // Stops the head. A JAMHOMING laser speeds up again from 0 on its next updates, so it goes
        // on hunting after the burst.
        h->speed = 0;
        soundManager.playSe<"SHOT">();
        // Drawn only when a ball bursts, and before burstBall, which reads it as the base angle of
        // its fans.
        e.work[6] = randomInt(360);
        burstBall(e);
        e.finished = true;
    }
    // Up first, 192 pixels to either side of the start. doubleParam is in degrees per frame: at
    // 1.5 a full swing takes 240 frames.
    if (stageManager.isLap2()) e.y = e.work[2] - 192 * std::sin(radians(e.frame * e.doubleParam));
    e.frame += 1;
    // Each of the four pictures shows for 4 frames, a cycle of 16.
    if (e.frame % 4 == 3) {
        e.work[3] += 1;
        if (e.work[3] >= 4) e.work[3] = 0;
    }
    // After the card a full-sized ball shrinks away in 15 frames; the contact tests above still
    // run until it is gone.
    if (!inCard()) {
        e.work[0] -= 2;
        if (e.work[0] <= 0) e.finished = true;
    }
}

// Ties each effect key to its update function. The keys are used as plain strings elsewhere, such
// as ITEMSHOTEX in phase3 and SD_KOGATAKI in the drill's search, so a renamed key must change
// there too.
constexpr EffectBehaviour kObjects[] = {
    stage::kPlayerChangeObject,
    stage::kChallengeCutInObject,
    {"DMFRAME", EffectChain::Challenge, &fieldFrame},
    {"DDOWN", EffectChain::Challenge, &closeInView},
    {"MBORDER", EffectChain::Challenge, &mirrorLine},
    {"TIMEBACK", EffectChain::Challenge, &clockTint},
    {"VEXLEYRING", EffectChain::Challenge, &gimbalRing},
    {"MATRIXSWITCH", EffectChain::Challenge, &matrixGrid},
    {"DDOS_KOGATAKI", EffectChain::Challenge, &distributedDrone},
    {"N_KOGATAKI1", EffectChain::Challenge, &pairDrone},
    {"N_KOGATAKI2", EffectChain::Challenge, &ellipseDrone},
    {"SD_KOGATAKI", EffectChain::Challenge, &drillDrone},
    {"ITEMSHOTEX", EffectChain::Challenge, &energyBall},
};

}  // namespace

// The table has static storage, so the returned span stays valid for the whole run.
std::span<const EffectBehaviour> objects() {
    return kObjects;
}

}  // namespace stage22
