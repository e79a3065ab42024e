// Stage type 15's small enemies: fluff balls that fly in and spray slow bullets, small robots that fade in
// and breathe rings of curling shots, gliding robots with their ellipse volleys, and the large robots with
// their four-armed streams or their beams. Every kind runs an entry step 0 and an attack step 3, then tests
// its hit points. Every random draw sits in its own statement, in the order the enemies make them.
#include <cmath>

#include "core/anglemath.h"
#include "core/item.h"
#include "core/player.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/laser_presets.h"
#include "stages/common/stage_common.h"
#include "stages/stage15/stage15.h"

namespace stage15 {

namespace {

using stage::spinning;

// The point lies within 45 pixels of the player: no bullet there.
bool nearPlayer(double x, double y) {
    const double dx = playerManager.x - x, dy = playerManager.y - y;
    // Squared lengths save the root: 45 * 45 = 2025, and a point exactly 45 pixels off still
    // counts as near.
    return dx * dx + dy * dy <= 2025;
}

// ---------------------------------------------------------------------------------------------------------
// The fade-in entry of the robots that come out of the background.

struct FadeIn {
    int hp;
    // fall is added to the downward speed on each pass, drift divides the sideways speed to give
    // its loss, and the two steps raise scale and brightness.
    double fall, drift, scaleStep, tintStep;
    int frames;
    double body, shot;
};
constexpr FadeIn kLargeFade{100, 1.0 / 30.0, 90, 1.0 / 90.0, 2.8333333333333335, 90, 16, 48};
constexpr FadeIn kSmallFade{15, 0.05, 60, 1.0 / 60.0, 4.25, 60, 8, 24};

// True on the frame the entry ends (the caller then sets up its attack).
bool fadeIn(Zako& z, const FadeIn& f) {
    // One-time setup. The hit points must be set on this first pass, because the callers test hp
    // straight after fadeIn returns.
    if (!z.started) {
        z.hp = z.maxHp = f.hp;
        z.started = true;
        z.bodyRadius = z.shotRadius = 0.0;
        z.work[3] = z.param1;
        z.work[4] = z.param2;
        z.work[5] = z.param3;
        z.x = z.param1;
        z.y = z.param2;
        z.work[6] = 0.0;
        z.scale = 0.0;
        z.brightR = z.brightG = z.brightB = 0;
    }
    // The position moves before the speed grows, so the first pass does not fall. With a fall of
    // 0.05 the next passes drop 0.05, 0.1 and 0.15 pixels.
    z.y += z.work[6];
    // The sideways step comes on one pass in three, but its speed shrinks on each pass, so the
    // drift eases out.
    if (z.stateFrame % 3 == 0) z.x -= z.work[5];
    z.work[5] -= z.work[5] / f.drift;
    z.work[6] += f.fall;
    z.scale += f.scaleStep;
    // The tint is cut to a whole number on each pass, so fractions do not build up: a step of 4.25
    // adds 4.
    const int tint = KitTruncate(z.brightR + f.tintStep);
    z.brightR = z.brightG = z.brightB = tint;
    z.stateFrame += 1;
    // The count is raised first and must exceed frames, so an entry of 60 counted from 0 ends on
    // pass 61.
    if (z.stateFrame <= f.frames) return false;
    z.bodyRadius = f.body;
    z.shotRadius = f.shot;
    stage::endEntryFacingFront(z);
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Drops.

void largeDeath(Zako& z) {
    stage::clearBulletsToItems();
    stage::dropConnectPair(z);
    z.dead = true;
}

void smallDeath(Zako& z, int items) {
    stage::dropScoreItems(z, items);
    z.dead = true;
}

// The parting fan of a robot whose attack is over.
void partingFan(Zako& z, int count, double firstOffset, double speed) {
    soundManager.playSe<"BAN">();
    BulletFanParams f = stage::fan("KOUDANR", 0, z.x, z.y, count, 10);
    f.additive = true;
    f.animated = true;
    f.speed = speed;
    // firstOffset centres the fan on the player: three bullets 10 degrees apart run from -10 to
    // +10, four from -15 to +15.
    f.angle = aimDegrees(z) + firstOffset;
    f.fadeFrames = 5;
    f.hitRadius = 3.5;
    f.grazeRadius = 5.25;
    shotManager.addBulletFan(f);
    // The robot leaves without a drop here, but the caller's hit-point test still runs on this
    // pass and gives the items if hp has reached 0.
    z.dead = true;
}

// ---------------------------------------------------------------------------------------------------------
// The kinds.

void streamRobot(Zako& z) {
    if (z.state == 0) {
        if (fadeIn(z, kLargeFade)) z.work[0] = z.work[1] = 0.0;
    } else if (z.state == 3) {
        const bool two = lap2();
        // Lap 2 fires on each pass, otherwise on odd ones. The test has no last frame, so the
        // robot goes on firing while it climbs away.
        if (two || z.stateFrame % 2 == 1) {
            soundManager.playSe<"SHOT">();
            const double b = z.work[1];
            // Each bullet takes the aim anew.
            for (int k = 0; k < 4; ++k) {
                const double a = aimDegrees(z) + z.work[0];
                // Each bullet sits 60 pixels out along plus or minus a, then 30 along plus or
                // minus b. With a = 90 and b = 0 the offsets are (30, 60), (-30, 60), (30, -60)
                // and (-30, -60), with headings 90, 270, 270 and 90: diagonal pairs share a
                // heading.
                const double armA = k < 2 ? a : a + 180;
                const double armB = k % 2 == 0 ? b : b + 180;
                const double heading = k == 0 || k == 3 ? a + b : a + b + 180;
                BulletParams p =
                    spinning(stage::shot("SYOUDANPU", 7, z.x + 60 * cosDeg(armA) + 30 * cosDeg(armB),
                                         z.y + 60 * sinDeg(armA) + 30 * sinDeg(armB)));
                p.additive = true;
                p.speed = 2;
                p.speedLimit = perLap(0, 4);
                p.acceleration = perLap(0, 0.03);
                p.angle = heading;
                p.fadeFrames = 5;
                p.hitRadius = 3.5;
                p.grazeRadius = 5.25;
                shotManager.addBullet(p);
            }
            z.work[1] += perLap(60, 30);
            // The exact test works because steps of 60 and 30 divide 360; a step of 50 would jump
            // past it and never reset. After a full turn work[0] shifts the aim of the whole
            // pattern.
            if (z.work[1] == 360) {
                z.work[1] = 0;
                z.work[0] += perLap(60, 30);
            }
        }
        z.stateFrame += 1;
        if (z.stateFrame > 360) {
            z.y -= 1;
            if (z.y < -16) z.dead = true;
        }
    }
    if (z.hp <= 0) largeDeath(z);
}

void beamRobot(Zako& z) {
    if (z.state == 0) {
        if (fadeIn(z, kLargeFade)) {
            const int r = randomInt(180);
            // The first line falls between aim - 270 and aim - 90, the half circle turned away
            // from the player.
            z.work[0] = aimDegrees(z) - 270 + r;
            z.work[1] = 0.0;
        }
    } else if (z.state == 3) {
        const bool two = lap2();
        if (z.stateFrame <= 410 && z.stateFrame % perLap(two, 5, 2) == 0) {
            shotManager.addLaser(stage::ThinLine{.uncancellable = false,
                                                 .image = pictureManager.handle<"SLASERPI">(),
                                                 .colour = 8,
                                                 .segmentCount = 64,
                                                 .headX = z.x,
                                                 .headY = z.y,
                                                 .angle = z.work[0] + z.work[1],
                                                 .kind = "SET"});
            // 17.5 does not divide 360, so later turns fall between the earlier lines: 21 steps
            // make 367.5 degrees, 7.5 past the start.
            z.work[1] += perLap(two, 17.5, -17.5);
        }
        z.stateFrame += 1;
        if (z.stateFrame > 500) {
            soundManager.playSe<"BAN">();
            BulletFanParams f = spinning(stage::fan("OODAMAR", 0, z.x, z.y, perLap(24, 36), perLap(15, 10)));
            f.additive = true;
            f.speed = perLap(6, 8);
            f.angle = aimDegrees(z);
            f.fadeFrames = 5;
            f.hitRadius = 15;
            f.grazeRadius = 22.5;
            shotManager.addBulletFan(f);
            z.dead = true;
        }
    }
    if (z.hp <= 0) largeDeath(z);
}

void ringRobot(Zako& z) {
    if (z.state == 0) {
        if (fadeIn(z, kSmallFade)) {
            z.work[0] = randomInt(360);
            // work[3] still holds param1 from fadeIn and has to be cleared before it can count
            // rings.
            z.work[1] = z.work[2] = z.work[3] = 0.0;
        }
    } else if (z.state == 3) {
        const int period = perLap(15, 6);
        // The ring comes on the last frame of a period. As 299 % 15 = 14 and 299 % 6 = 5, the
        // final ring and the parting fan share a pass.
        if (z.stateFrame % period == period - 1) {
            soundManager.playSe<"SHOT">();
            // The radius breathes over twelve rings: ring 0 gives 30, ring 3 gives 60, ring 6
            // gives 90 and ring 12 is back at 30.
            const double r = z.work[2] = 60 + 30 * sinDeg(30 * z.work[3] - 90);
            const bool even = KitTruncate(z.work[3]) % 2 == 0;
            for (int k = 0; k <= 336; k += 24) {
                const double a = z.work[0] + z.work[1] + k;
                // The sine is subtracted for the place but the heading is not mirrored: at a = 90
                // on ring 0 the point lies above the robot and its bullet heads down through it.
                const double px = z.x + r * cosDeg(a), py = z.y - r * sinDeg(a);
                if (nearPlayer(px, py)) continue;
                BulletParams p = stage::shot("KYUY", 2, px, py);
                p.additive = true;
                p.speed = perLap(1.25, 3.0);
                p.angle = a + 20 * z.work[3];
                p.turnLimit = even ? 45 : -45;
                p.angularVelocity = even ? 0.1 : -0.1;
                p.fadeFrames = 10;
                p.hitRadius = 3;
                p.grazeRadius = 4.5;
                shotManager.addBullet(p);
            }
            z.work[3] += 1;
            z.work[1] += perLap(-17.5, 17.5);
        }
        z.stateFrame += 1;
        if (z.stateFrame == 300) partingFan(z, perLap(3, 5), perLap(-10, -20), perLap(6, 8));
    }
    if (z.hp <= 0) smallDeath(z, 2);
}

void ellipseVolley(Zako& z) {
    soundManager.playSe<"BELL">();
    const bool behind = z.param1 == 0;
    const double a = aimDegrees(z);
    const double cx = behind ? z.x + 60 * cosDeg(a + 180) : z.x;
    const double cy = behind ? z.y + 60 * sinDeg(a + 180) : z.y;
    const double t = behind ? a + 90 : a - 90;
    // A reference, so the 17.5 added at the end stays in the robot's work and turns the next
    // volley.
    double& offset = behind ? z.work[4] : z.work[2];
    for (int k = 0; k <= 336; k += 24) {
        const double e = k + offset;
        const double u = 90 * cosDeg(e), v = 30 * sinDeg(e);
        // With the player straight below and the centre behind, a = 90 and t = 180, so e = 0 gives
        // u = 90, v = 0 and a point 90 pixels left of the centre.
        const double px = cx + (u * cosDeg(t) + v * sinDeg(t));
        const double py = cy + (-u * sinDeg(t) + v * cosDeg(t));
        if (nearPlayer(px, py)) continue;
        BulletParams p =
            spinning(behind ? stage::shot("SYOUDANB", 5, px, py) : stage::shot("SYOUDANR", 0, px, py));
        p.additive = true;
        p.speedLimit = perLap(2.5, 3.5);
        p.acceleration = 0.02;
        // The ellipse behind heads for the robot's own centre; the one around it aims each bullet
        // at the player from its own point.
        p.angle = behind ? std::atan2(z.y - py, z.x - px) * kRadToDeg : stage::aimDegrees(px, py);
        p.fadeFrames = 10;
        p.hitRadius = 3.5;
        p.grazeRadius = 5.25;
        shotManager.addBullet(p);
    }
    offset += 17.5;
}

void gliderRobot(Zako& z) {
    if (z.state == 0) {
        z.moveTo(z.param2, z.param3, 30);
        z.facing = 0;
        z.stateFrame += 1;
        if (z.stateFrame > 30) stage::endEntry(z);
    } else if (z.state == 3) {
        if (z.stateFrame % perLap(30, 15) == 0) ellipseVolley(z);
        z.stateFrame += 1;
        if (z.stateFrame == 300) partingFan(z, perLap(2, 4), perLap(-5, -15), perLap(6, 8));
    }
    if (z.hp <= 0) smallDeath(z, 2);
}

void fluffBall(Zako& z) {
    if (z.state == 0) {
        z.moveAtAngle(z.param1, z.param2, z.param3);
        z.stateFrame += 1;
        if (z.stateFrame > z.param3) stage::endEntry(z);
    } else if (z.state == 3) {
        if (z.stateFrame % 24 == 23) {
            soundManager.playSe<"SHOT">();
            const int angle = randomInt(360);
            const int speed = randomInt(5);
            BulletFanParams f =
                spinning(stage::fan("WAKUDANPI", 8, z.x, z.y, perLap(1, 2), perLap(360, 180)));
            f.angle = angle;
            // A draw of 3 gives 0.8; the added 0.5 keeps a draw of 0 from leaving the bullet at
            // rest.
            f.speed = speed / 10.0 + 0.5;
            f.fadeFrames = 10;
            f.hitRadius = 3.5;
            f.grazeRadius = 5.25;
            shotManager.addBulletFan(f);
        }
        z.stateFrame += 1;
        if (z.stateFrame == 300) {
            // The aim is taken once. From here the ball follows this line with a speed growing
            // from 0 by 0.03 a pass, and does not track the player.
            z.work[0] = std::atan2(playerManager.y - z.y, playerManager.x - z.x);
            z.work[1] = 0.0;
        } else if (z.stateFrame > 300) {
            z.x += std::cos(z.work[0]) * z.work[1];
            z.y += std::sin(z.work[0]) * z.work[1];
            z.work[1] += 0.03;
            if (z.x > 448 || z.x < -16 || z.y > 496 || z.y < -16) z.dead = true;
        }
    }
    if (z.hp <= 0) smallDeath(z, 1);
}

// The first three kinds get hit points and radii from fadeIn. gliderRobot and fluffBall set
// neither themselves, so the wrapper carries them as template arguments.
constexpr EnemyKind kEnemies[] = {
    {"MROBOW", &streamRobot},
    {"MROBOL", &beamRobot},
    {"LROBOE", &ringRobot},
    {"LROBOD", &stage::withHitPoints<&gliderRobot, 8, 8.0, 24.0>},
    {"KEDAMA", &stage::withHitPoints<&fluffBall, 3, 8.0, 24.0>},
};

}  // namespace

std::span<const EnemyKind> enemyKinds() {
    return kEnemies;
}

}  // namespace stage15
