// Stage type 13's small enemies: robots that fly in and fire backward-starting fans, a big robot with its
// turning fans and a last burst, charms that launch fireworks, sunflowers that sway up the field with
// curling rings, fairies that bob across with eight-way fans, and ghosts that speed off along their first
// aim. Every random draw sits in its own statement, in the order the enemies make them.
#include <cmath>

#include "core/anglemath.h"
#include "core/item.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/stage_common.h"
#include "stages/stage13/stage13.h"

namespace stage13 {

namespace {

// Starts from the shared fan at the enemy's position and sets only the two radii. Callers set
// speed and angle, and their graze radius is 1.5 times the hit radius.
BulletFanParams fanAt(const Zako& z, const char* key, int colour, int count, int step, double hit,
                      double graze) {
    BulletFanParams f = stage::fan(key, colour, z.x, z.y, count, step);
    f.hitRadius = hit;
    f.grazeRadius = graze;
    return f;
}

using stage::dropConnectPair;
using stage::endEntryFacingFront;
using stage::spinning;

// ---------------------------------------------------------------------------------------------------------
// Drops.

// Score items 30 pixels round the enemy's truncated position, 15 pixels up.
void scoreCircle(const Zako& z, int count, double first, double step) {
    stage::scoreItemRing(KitTruncate(z.x), KitTruncate(z.y) - 15, 30.0, count, first, step);
}

// ---------------------------------------------------------------------------------------------------------
// The kinds.

void bigRobot(Zako& z) {
    // States other than 0 and 3 do nothing but the hit point test. No branch assigns the state
    // itself, so leaving the entry rests on endEntryFacingFront.
    if (z.state == 0) {
        z.moveAtAngle(4.0, 90.0, 60);
        z.stateFrame += 1;
        if (z.stateFrame > 60) {
            endEntryFacingFront(z);
            // The aim is taken once as the entry ends. Later volleys turn from this fixed heading
            // by work[1] and do not follow the player.
            z.work[0] = aimDegrees(z);
            z.work[1] = 0.0;
        }
    } else if (z.state == 3) {
        // The wait and the period together put the first volley at state frame 60 on lap 1 and at
        // 50 on lap 2.
        if (z.stateFrame > 45 && z.stateFrame % perLap(30, 10) == 0) {
            soundManager.playSe<"SHOT">();
            BulletFanParams f = fanAt(z, "DANGANW", 9, 12, 30, 3.0, 4.5);
            // The limit has the opposite sign, so each bullet slows, stops and comes back: 2.8 /
            // 0.0125 is 224 steps to a standstill and 448 to full speed backward.
            f.speed = 2.8;
            f.speedLimit = -2.8;
            f.acceleration = -0.0125;
            f.angle = z.work[0] + z.work[1];
            shotManager.addBulletFan(f);
            z.work[1] += 8.0;
        }
        z.stateFrame += 1;
        // Surviving this long ends in a burst and removal without the item drop, which belongs to
        // the hit point test below.
        if (z.stateFrame > 500) {
            soundManager.playSe<"SHOT">();
            const bool two = stage::lap2();
            BulletFanParams f =
                spinning(fanAt(z, "OODAMAR", 0, perLap(two, 18, 30), perLap(two, 20, 12), 15.0, 22.5));
            f.additive = true;
            f.speed = perLap(two, 4.0, 6.0);
            // The angle is that of the first bullet. With 20 degree steps from aim - 18 the
            // nearest bullet passes 2 degrees off the aim; on lap 2, with 12 degree steps from aim
            // - 9, it passes 3 degrees off.
            f.angle = aimDegrees(z) - perLap(two, 18.0, 9.0);
            shotManager.addBulletFan(f);
            z.dead = true;
        }
    }
    // Tested outside the states, so the robot can also be destroyed while it flies in.
    if (z.hp <= 0) {
        dropConnectPair(z);
        z.dead = true;
    }
}

void robot(Zako& z) {
    if (z.state == 0) {
        z.moveAtAngle(4.0, 90.0, 30);
        z.stateFrame += 1;
        if (z.stateFrame > 30) endEntryFacingFront(z);
    } else if (z.state == 3) {
        const bool two = stage::lap2();
        if (z.stateFrame % perLap(two, 15, 5) == 0) {
            soundManager.playSe<"SHOT">();
            const bool red = z.param1 == 0;
            BulletFanParams f = fanAt(z, red ? "DANGANR" : "DANGANB", red ? 0 : 5, red ? 5 : 4,
                                      perLap(two, 30, 15), 3.0, 4.5);
            // A negative speed makes the fan back away from its aim first. At 0.025 a step it
            // stands still after 80 steps and reaches full forward speed after 160.
            f.speed = -2.0;
            f.speedLimit = 2.0;
            f.acceleration = 0.025;
            // Half the fan's width, which centres it on the aim. Five red bullets at 30 degrees
            // span -60 to 60 with one straight at the player; four blue ones lie at -45, -15, 15
            // and 45 and straddle the player.
            const double spread = red ? perLap(two, 60.0, 30.0) : perLap(two, 45.0, 22.5);
            f.angle = aimDegrees(z) - spread;
            shotManager.addBulletFan(f);
        }
        z.stateFrame += 1;
        if (z.stateFrame == 300) {
            soundManager.playSe<"BAN">();
            BulletFanParams f = fanAt(z, "KOUDANR", 0, 8, 45, 3.5, 5.25);
            f.additive = true;
            f.animated = true;
            f.speed = perLap(two, 4.0, 6.0);
            // This draw happens only if the robot lives to frame 300, so the sequence of random
            // numbers depends on which robots were shot down.
            f.angle = randomInt(360);
            shotManager.addBulletFan(f);
            z.dead = true;
        }
    }
    if (z.hp <= 0) {
        stage::dropScoreItems(z, 7);
        z.dead = true;
    }
}

// Across the field 2 pixels a frame, gone past the far edge.
void cross(Zako& z, bool rightward) {
    if (rightward) {
        z.x += 2;
        if (z.x > 448) z.dead = true;
    } else {
        z.x -= 2;
        if (z.x < 0) z.dead = true;
    }
}

// Both ends count as inside. Enemies entering at x 0 or 448 hold their fire for the first 16 steps
// of 2 pixels.
bool insideColumns(const Zako& z) {
    return 32 <= z.x && z.x <= 416;
}

void charm(Zako& z) {
    if (z.state == 0) {
        endEntryFacingFront(z);
    } else if (z.state == 3) {
        const bool two = stage::lap2();
        if (insideColumns(z) && z.stateFrame % perLap(two, 60, 30) == 0) {
            soundManager.playSe<"SHOt">();
            BulletParams p = stage::shot("KOUDANR", 0, z.x, z.y);
            p.additive = true;
            p.animated = true;
            p.speed = 3.0;
            p.angle = 270.0;
            p.hitRadius = 3.5;
            p.grazeRadius = 5.25;
            // The shell's fuse: the FIREWORKS behaviour bursts when the bullet's frame equals
            // this. At 3 pixels a frame straight up, a shell launched at y 432 with a fuse of 100
            // bursts at about y 132; the random part lets it climb up to about 120 pixels higher.
            p.intParam = perLap(two, 100, 70);
            p.intParam += randomInt(40);
            p.kind = "FIREWORKS";
            shotManager.addBullet(p);
        }
        // param1 0 rightward, 1 leftward; any other value stays.
        if (z.param1 == 0 || z.param1 == 1) cross(z, z.param1 == 0);
        z.stateFrame += 1;
    }
    if (z.hp <= 0) {
        scoreCircle(z, 6, 0.0, 60.0);
        z.dead = true;
    }
}

void sunflower(Zako& z) {
    if (z.state == 0) {
        // work[0] keeps the column the sway is measured from, work[1] the turn of the rings and
        // work[2] the last x, used for the facing.
        z.work[0] = z.x;
        z.work[1] = z.work[2] = 0.0;
        endEntryFacingFront(z);
    } else if (z.state == 3) {
        const bool two = stage::lap2();
        if (z.stateFrame > 120 && z.stateFrame % perLap(two, 15, 8) == 0) {
            soundManager.playSe<"BELL">();
            for (int j = 0; j < 4; ++j) {
                const bool odd = j % 2 == 1;
                BulletRingParams r = spinning(stage::ring(odd ? "WAKUDANY" : "WAKUDANPU", odd ? 2 : 7, z.x,
                                                          z.y, perLap(two, 4, 8), perLap(two, 90, 45)));
                r.additive = true;
                r.hitRadius = 3.5;
                r.grazeRadius = 5.25;
                r.fadeFrames = 30.0;
                r.speed = 2.0;
                r.angularVelocity = odd ? 0.5 : -0.5;
                r.turnLimit = odd ? 90.0 : -90.0;
                // The four rings of a volley start nested at radii 20, 50, 80 and 110, and
                // neighbours curl in opposite directions.
                r.spawnRadius = 20 + 30 * j;
                // Position on the ring and heading share one angle, so bullets start straight
                // outward before they curl.
                r.angle = r.spawnAngle = z.work[1] + 45.0;
                shotManager.addBulletRing(r);
            }
            // A quarter of the ring's step, so the pattern repeats after four volleys on both
            // laps.
            z.work[1] -= perLap(two, 22.5, 11.25);
        }
        // The sway in single precision.
        const float s = std::sin(static_cast<float>(3 * z.stateFrame) * kDegToRadF);
        // Computed from the stored column and not added to x, so the sway cannot drift. It swings
        // 96 pixels each way in 120 frames.
        z.x = z.work[0] + static_cast<double>(96.0f * s);
        // Compares with the previous frame's x, so it must come before work[2] is updated.
        z.facing = z.x < z.work[2] ? 2 : 1;
        z.work[2] = z.x;
        z.y -= 2;
        if (z.y <= -16) z.dead = true;
        z.stateFrame += 1;
    }
    if (z.hp <= 0) {
        dropConnectPair(z);
        z.dead = true;
    }
}

void fairy(Zako& z) {
    if (z.state == 0) {
        z.work[0] = z.work[2] = 0.0;
        endEntryFacingFront(z);
    } else if (z.state == 3) {
        const bool two = stage::lap2();
        if (insideColumns(z) && z.stateFrame % perLap(two, 90, 60) == 0) {
            soundManager.playSe<"SHOT">();
            z.work[0] = randomInt(360);
            // Eight four-way fans, 11.25 degrees apart, make 32 evenly spaced bullets. The sine
            // runs through 0, 1, 0, -1, so on lap 1 the start speeds are 1.5, 2, 1.5 and 1, and
            // the limits 1.5, 1, 1.5 and 2: the fast and slow fans swap speeds in 40 steps.
            for (int j = 0; j < 8; ++j) {
                const float s = std::sin(static_cast<float>(90 * j) * kDegToRadF);
                BulletFanParams f =
                    fanAt(z, perLap(two, "KOMEDANPI", "KOMEDANLB"), perLap(two, 8, 4), 4, 90, 3.0, 4.5);
                f.additive = true;
                f.speed = static_cast<double>(perLap(two, 1.5f + 0.5f * s, 2.0f + s));
                f.speedLimit = static_cast<double>(perLap(two, 1.5f - 0.5f * s, 2.0f - s));
                f.acceleration = -0.025 * static_cast<double>(s);
                f.angle = z.work[1] + z.work[0] + 11.25 * j;
                shotManager.addBulletFan(f);
            }
            z.work[1] += 3.75;
        }
        // The bob about the spawn height, in single precision.
        const float w = 32.0f * std::sin(static_cast<float>(3 * z.stateFrame) * kDegToRadF) - 2.0f;
        // Takes off the last offset and adds the new one, so y stays at the spawn height plus -34
        // to 30. This needs work[2] to be 0 at the start.
        z.y = z.y - z.work[2] + static_cast<double>(w);
        z.work[2] = static_cast<double>(w);
        cross(z, z.param1 == 0);
        z.facing = z.param1 == 0 ? 1 : 2;
        z.stateFrame += 1;
    }
    if (z.hp <= 0) {
        const int r = randomInt(360);
        scoreCircle(z, 7, r, 51.0);
        z.dead = true;
    }
}

// The second volley is turned half a step, 22.5 degrees, so its slower bullets fill the gaps of
// the first.
void ghostVolleys(const Zako& z, bool both) {
    const double a = aimDegrees(z);
    BulletFanParams f = spinning(fanAt(z, "SYOUDANDB", 6, 8, 45, 3.5, 5.25));
    f.speed = 2.0;
    f.angle = a;
    shotManager.addBulletFan(f);
    if (!both) return;
    f = spinning(fanAt(z, "SYOUDANB", 5, 8, 45, 3.5, 5.25));
    f.speed = 1.0;
    f.angle = a - 22.5;
    shotManager.addBulletFan(f);
}

void ghost(Zako& z) {
    if (z.state == 0) {
        soundManager.playSe<"WATER">();
        endEntryFacingFront(z);
        z.work[0] = aimDegrees(z);
        z.work[1] = 0.0;
        z.facing = z.x > playerManager.x ? 2 : 1;
    } else if (z.state == 3) {
        // Moves with the present speed before raising it. From rest, 40 frames cover 39 pixels and
        // leave the speed at 2.
        z.x += std::cos(z.work[0] * kDegToRad) * z.work[1];
        z.y += std::sin(z.work[0] * kDegToRad) * z.work[1];
        z.work[1] += 0.05;
        if (stage::lap2()) {
            // Lap 2 uses tighter bounds, so the volleys start inside the field. The test ignores
            // direction: a ghost spawned beyond these bounds goes off on its first pass here.
            if (z.x > 416 || z.x < 32 || z.y > 464 || z.y < 16) {
                soundManager.playSe<"SHOT">();
                ghostVolleys(z, true);
                z.dead = true;
            }
        } else if (z.x > 448 || z.x < 0 || z.y > 496 || z.y < -16) {
            z.dead = true;
        }
    }
    if (z.hp <= 0) {
        soundManager.playSe<"SHOT">();
        ghostVolleys(z, stage::lap2());
        scoreCircle(z, 5, 90.0, 72.0);
        z.dead = true;
    }
}

// The script's looks name these same kind strings when they add enemies, so a key must be changed
// in both places.
constexpr EnemyKind kEnemyKinds[] = {
    {"RROBO", &stage::withHitPoints<&bigRobot, 125, 16.0, 48.0>},
    {"LROBO", &stage::withHitPoints<&robot, 10, 8.0, 24.0>},
    {"ONMYOU", &stage::withHitPoints<&charm, 4, 8.0, 24.0>},
    {"MIDDLE", &stage::withHitPoints<&sunflower, 60, 16.0, 48.0>},
    {"LITTLE", &stage::withHitPoints<&fairy, 13, 8.0, 24.0>},
    {"ONRYOU", &stage::withHitPoints<&ghost, 4, 0.0, 24.0>},
};

}  // namespace

// The span only views the table, which has static storage and so outlives each caller.
std::span<const EnemyKind> enemyKinds() {
    return kEnemyKinds;
}

}  // namespace stage13
