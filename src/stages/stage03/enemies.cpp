// Stage type 3's small enemies: fairies that spray rice bullets, sunflower fairies with sweeping curtains or
// scale-shaped wedges, fur balls that circle the field's centre, and crows that drop bullets as they dive.
#include <cmath>
#include <string_view>

#include "core/anglemath.h"
#include "core/bullet.h"
#include "core/item.h"
#include "core/stage.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/stage03/stage03.h"

namespace stage03 {

namespace {

// The enemies' bullet (fan) at the enemy: "NORMAL", hit 3.0 and graze 4.5, everything else at rest unless a
// volley says so.
template <class P>
P atEnemy(std::string_view image, int colour, const Zako& z) {
    // The enemy's own values go in after the copy, so they win over whatever bulletOf supplied;
    // callers then change single fields of the returned copy. Being a template, it gives single
    // bullets and fans the same defaults.
    P p;
    copyBulletFields(p, stage::bulletOf(image));
    p.colour = colour;
    p.hitRadius = 3.0;
    p.grazeRadius = 4.5;
    p.spinSprite = false;
    p.spinSpeed = 0;
    p.x = z.x;
    p.y = z.y;
    return p;
}
BulletParams enemyShot(std::string_view image, int colour, const Zako& z) {
    return atEnemy<BulletParams>(image, colour, z);
}
BulletFanParams enemyFan(std::string_view image, int colour, const Zako& z) {
    return atEnemy<BulletFanParams>(image, colour, z);
}

// Called once per volley, ahead of the bullet loops, so the number of bullets does not multiply
// the sound.
void volleySound() {
    soundManager.playSe<"SHOT">(1.0);
}

// ---------------------------------------------------------------------------------------------------------

void shotLittle(Zako& z) {
    // The hp test at the bottom runs in both states. An enemy that times out with hp left returns
    // there without dropping anything, while a killed one goes on to its rewards.
    if (z.state == 0) {
        if (!z.started) z.setHpAndRadii(8, 8.0, 24.0);
        stage::endEntry(z);
        z.facing = 0;
    } else {
        // The path is chosen by the frame count before it is incremented. Counted from 0, it goes
        // 120 down, 30 across and down, 240 across, 30 across and up, then 120 up, so it ends at
        // its starting height, 300 to the side.
        const int s = z.stateFrame;
        if (s % perLap(60, 5) == 0) {
            volleySound();
            const double speed = perLap(1.5, 2.0);
            const double limit = perLap(90.0, 135.0);
            // Each pair starts in two unrelated random directions and curls opposite ways. The
            // sign of turnLimit has to match that of angularVelocity; at 0.7 a step, a limit of 90
            // takes about 129 steps.
            for (int k = 0; k < 2; ++k) {
                const int a = randomInt(360);
                BulletParams p = enemyShot("KOMEDANO", 1, z);
                p.angle = a;
                p.speed = speed;
                p.turnLimit = k == 0 ? -limit : limit;
                p.angularVelocity = k == 0 ? -0.7 : 0.7;
                shotManager.addBullet(p);
            }
        }
        const double d = z.param1 == 0 ? 1.0 : -1.0;
        const int facing = z.param1 == 0 ? 1 : 2;
        if (s < 30) {
            z.y += 4.0;
        } else if (s < 45) {
            z.x += 2.0 * d, z.y += 2.0;
            z.facing = facing;
        } else if (s < 105) {
            z.x += 4.0 * d;
            z.facing = facing;
        } else if (s < 120) {
            z.x += 2.0 * d, z.y -= 2.0;
            z.facing = facing;
        } else {
            z.y -= 4.0;
            z.facing = 0;
        }
        z.stateFrame += 1;
        if (z.stateFrame == 150) z.dead = true;
    }
    if (z.hp > 0) return;
    if (lap2()) {
        BulletFanParams p = enemyFan("KUNAIDANR", 0, z);
        p.count = 5;
        p.angleStep = 30;
        // Starting 60 degrees before the aim centres the fan on the player: five bullets 30 apart
        // lie at -60, -30, 0, 30 and 60. They start at rest and need eight steps of 0.5 to reach
        // 4.0.
        p.angle = stage::aimDegrees(z.x, z.y) - 60.0;
        p.speed = 0.0;
        p.acceleration = 0.5;
        p.speedLimit = 4.0;
        p.scaled = true;
        p.scale = 2.0;
        shotManager.addBulletFan(p);
    }
    stage::dropScoreItems(z, 6);
    z.dead = true;
}

// Slides in sideways, fires a sweeping curtain, then slides on in the same direction. While
// firing, work[0] holds the base angle, work[1] the sweep offset and work[2] the volleys fired in
// the current sweep.
void curtain(Zako& z) {
    const bool v0 = z.param1 == 0;
    if (z.state == 0) {
        if (!z.started) {
            // Toughness depends on the height at the start: above y 240 it gets 125 hp, otherwise
            // 60.
            z.setHpAndRadii(z.y < 240.0 ? 125 : 60, 16.0, 48.0);
            z.facing = 1;
        }
        z.facing = v0 ? 1 : 2;
        z.moveAtAngle(v0 ? 5.0 : -5.0, 0.0, 55);
        z.stateFrame += 1;
        if (z.stateFrame > 55) {
            stage::endEntry(z);
            z.work[0] = v0 ? 150.0 : 330.0;
            z.work[1] = z.work[2] = 0.0;
            z.facing = 0;
        }
    } else {
        double* w = z.work;
        if (!lap2()) {
            if (z.stateFrame % 15 == 0) {
                volleySound();
                for (int i = 0; i < 2; ++i) {
                    BulletParams p = enemyShot(v0 ? "KOORIDANR" : "KOORIDANY", v0 ? 0 : 2, z);
                    p.angle = w[0] + w[1];
                    p.speed = 1.25 + 0.25 * i;
                    p.fadeFrames = 10.0;
                    shotManager.addBullet(p);
                }
                // The offset swings out and back: volleys 1 to 6 take it from 0 to -216, volleys 7
                // to 12 bring it back to 0. The extra 11.25 then shifts the next sweep so that it
                // fills the gaps of the last. One sweep lasts 12 * 15 = 180 frames.
                w[2] += 1.0;
                if (w[2] < 7.0)
                    w[1] -= 36.0;
                else
                    w[1] += 36.0;
                if (w[2] == 12.0) {
                    w[1] += 11.25;
                    w[2] = 0.0;
                }
            }
        } else if (z.stateFrame % 5 == 0) {
            volleySound();
            for (int i = 0; i < 3; ++i) {
                const double v = v0 ? 0.75 + 0.25 * i : 0.75 + 0.5 * i;
                BulletParams first = enemyShot(v0 ? "KOORIDANR" : "KOORIDANY", v0 ? 0 : 2, z);
                first.angle = w[1] + w[0];
                first.speed = v;
                first.fadeFrames = 10.0;
                shotManager.addBullet(first);
                BulletParams second = enemyShot(v0 ? "KOORIDANY" : "KOORIDANR", v0 ? 2 : 0, z);
                // Subtracting the offset makes this stream sweep against the first one. The two
                // mirror each other about work[0] - 60, which is 90 degrees for a base of 150 and
                // 270 for a base of 330.
                second.angle = w[0] - 120.0 - w[1];
                second.speed = v;
                second.fadeFrames = 10.0;
                shotManager.addBullet(second);
            }
            // Same swing with finer steps: 30 volleys down to -300, 30 back to 0, then a shift of
            // 7.5, over 60 * 5 = 300 frames.
            w[2] += 1.0;
            if (w[2] < 31.0)
                w[1] -= 10.0;
            else
                w[1] += 10.0;
            if (w[2] == 60.0) {
                w[1] += 7.5;
                w[2] = 0.0;
            }
        }
        z.stateFrame += 1;
        // The volley code above has no upper frame limit, so the curtain goes on during the 90
        // frames of the exit.
        if (z.stateFrame > 480) {
            z.facing = v0 ? 1 : 2;
            z.moveAtAngle(v0 ? 5.0 : -5.0, 0.0, 90);
        }
        if (z.stateFrame > 570) z.dead = true;
    }
    if (z.hp > 0) return;
    // Count times step makes a full circle here, 10 * 36 = 360; change both together.
    stage::scoreItemRing(z.x, z.y, 50.0, 10, 0.0, 36);
    stage::dropConnectItem(z);
    z.dead = true;
}

// Circles the point (224, 240) at 2 degrees a frame, with param1 choosing the direction and
// work[0] holding the radius. It fires before it moves, so a volley leaves from the previous
// frame's position.
void kedama(Zako& z) {
    if (z.state == 0) {
        if (!z.started) z.setHpAndRadii(6, 8.0, 24.0);
        z.stateFrame += 1;
        stage::endEntry(z);
        z.work[0] = 240.0;
    } else {
        if (z.stateFrame % 5 == 0) {
            volleySound();
            const double aim = stage::aimDegrees(z.x, z.y);
            BulletFanParams p = enemyFan(perLap("TSUBUDANG", "TSUBUDANPU"), perLap(3, 7), z);
            p.count = 2;
            p.angle = aim - perLap(30.0, 10.0);
            p.angleStep = perLap(60, 15);
            p.speed = perLap(1.0, 6.0);
            shotManager.addBulletFan(p);
        }
        const int n = z.stateFrame + 1;
        z.stateFrame = n;
        // This frame uses the radius as it was before the change below. From 240 it shrinks by
        // 1.07 a frame to about 113 near frame 119, then grows again, so the path spirals in and
        // back out.
        const double r = z.work[0];
        // The circle is computed in single precision as the game does: the angle as a float product and the
        // cosine and sine rounded to float (the float overloads) before the double multiply. Positions, and
        // with them replays, depend on it.
        const float theta = static_cast<float>(z.param1 == 0 ? 2 * n : -2 * n) * kDegToRadF;
        const double c = static_cast<double>(std::cos(theta));
        const double s = static_cast<double>(std::sin(theta));
        z.x = std::trunc(r * c + 224.0);
        z.y = std::trunc(r * s + 240.0);
        if (n < 120)
            z.work[0] -= 1.07;
        else
            z.work[0] += 1.07;
        if (z.stateFrame > 240) z.dead = true;
    }
    if (z.hp > 0) return;
    stage::dropScoreItems(z, 4);
    if (lap2()) {
        BulletParams p = enemyShot("OODAMAO", 1, z);
        p.angle = stage::aimDegrees(z.x, z.y);
        p.speed = 0.75;
        p.fadeFrames = 15.0;
        // Both radii are five times the defaults from enemyShot and keep the same 1 to 1.5 ratio
        // of hit to graze.
        p.hitRadius = 15.0;
        p.grazeRadius = 22.5;
        p.additive = true;
        p.spinSprite = true;
        p.spinSpeed = 150;
        p.brightR = p.brightG = p.brightB = 192;
        shotManager.addBullet(p);
    }
    z.dead = true;
}

void shotMiddle(Zako& z) {
    if (z.state == 0) {
        if (!z.started) z.setHpAndRadii(40, 16.0, 48.0);
        stage::endEntry(z);
        z.facing = 0;
    } else {
        if (z.stateFrame % perLap(120, 60) == 0) {
            volleySound();
            const double aim = stage::aimDegrees(z.x, z.y);
            // Builds four wedges a quarter turn apart, the first one aimed at the player. The aim
            // is taken once per volley so that all rows line up.
            for (int o = 0; o < 360; o += 90) {
                for (int i = 0; i < 10; ++i) {
                    BulletFanParams p = enemyFan(perLap("UROKODANY", "UROKODANR"), perLap(2, 0), z);
                    p.count = i + 1;
                    p.angleStep = perLap(3, 5);
                    // Row i has i + 1 bullets, and backing up by half a step per row keeps it
                    // centred: with a step of 3, row 2 starts at -3 and covers -3, 0 and 3. Later
                    // rows are slower and darker, so the single bullet leads as the tip and the
                    // wedge lengthens as it flies.
                    p.angle = aim - perLap(1.5, 2.5) * i + o;
                    p.speed = perLap(1.5 - 0.1 * i, 4.0 - 0.25 * i);
                    p.brightR = p.brightG = p.brightB = 255 - 10 * i;
                    p.fadeFrames = 8.0;
                    shotManager.addBulletFan(p);
                }
            }
        }
        z.stateFrame += 1;
        if (z.param1 == 0) {
            z.x += 2.0;
            z.facing = 1;
        } else {
            z.x -= 2.0;
            z.facing = 2;
        }
        if (z.stateFrame > 300) z.dead = true;
    }
    if (z.hp > 0) return;
    // Here too the ring closes: 15 * 24 = 360.
    stage::scoreItemRing(z.x, z.y, 50.0, 15, 0.0, 24);
    stage::clearBulletsToItems();
    z.dead = true;
}

void karasu(Zako& z) {
    if (z.state == 0) {
        if (!z.started) z.setHpAndRadii(3, 8.0, 24.0);
        z.stateFrame += 1;
        stage::endEntry(z);
        // The target height is drawn once on entry and kept in work[0], because moveTo below is
        // called again every frame and must get the same destination each time.
        const int r = randomInt(216);
        z.work[0] = 360.0 + r;
        z.facing = z.param1 == 0 ? 2 : 1;
    } else {
        const bool second = lap2();
        // Comparing with the last remainder puts the shot at the end of each interval, at frames
        // 44, 89 and so on, rather than on the first frame.
        if (z.stateFrame % perLap(second, 45, 15) == perLap(second, 44, 14)) {
            volleySound();
            BulletParams p = enemyShot("TYUUDANPI", 8, z);
            p.angle = 90.0;
            p.speed = 0.0;
            // Bullets start at rest pointing down. Both pairs of values take 120 steps to reach
            // the limit: 3.0 / 0.025 and 6.0 / 0.05.
            p.acceleration = perLap(second, 0.025, 0.05);
            p.speedLimit = perLap(second, 3.0, 6.0);
            p.fadeFrames = 7.0;
            p.hitRadius = 5.0;
            p.grazeRadius = 7.5;
            p.spinSprite = true;
            p.spinSpeed = 150;
            shotManager.addBullet(p);
        }
        z.stateFrame += 1;
        z.moveTo(z.param1 == 0 ? 0.0 : 448.0, z.work[0], 135);
        if (z.stateFrame > 240) z.dead = true;
    }
    if (z.hp > 0) return;
    stage::dropScoreItems(z, 4);
    z.dead = true;
}

constexpr EnemyKind kEnemyKinds[] = {
    {"SHOTLITTLE", &shotLittle}, {"CURTAIN", &curtain}, {"KEDAMA", &kedama},
    {"SHOTMIDDLE", &shotMiddle}, {"KARASU", &karasu},
};

}  // namespace

// The span only refers to the table, which has static storage, so it stays valid for the whole
// run.
std::span<const EnemyKind> enemyKinds() {
    return kEnemyKinds;
}

}  // namespace stage03
