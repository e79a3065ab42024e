// The wave enemies of area 4: the fairy that sprays and leaves a parting fire ("SETSHOT"), the sine-wave
// flyer with its flower rings ("RING"), the heavy orb whose bursts stop and relaunch ("HOKAN"), the drifting
// orb ("KEDAMA") and the flyer of wide rings ("LITTLE"). Every random draw is its own statement, in the
// order the enemies make them.
#include <cmath>

#include "core/bullet.h"
#include "core/effect.h"
#include "core/zako.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/area4/area4.h"

namespace area4 {

namespace {

// Steps 0 (entering) and 3 (the program).
constexpr int kEntering = 0;
constexpr int kActive = 3;

// Zeroing stateFrame makes the program count from 0, so a test such as stateFrame % 20 == 0
// already holds on the next pass. The callers branch with else-if, so no part of the program runs
// on the activating pass itself.
void activate(Zako& z) {
    z.moving = false;
    z.state = kActive;
    z.stateFrame = 0;
    z.facing = 0;
}

// The side a flyer enters from: variant 0 from the left (moving right), else from the right.
double sideAngle(const Zako& z) {
    return z.param1 == 0 ? 0.0 : 180.0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

void setShotFairy(Zako& z) {
    // Set only while the enemy has not started; repeated on every pass, this would undo the damage
    // it has taken.
    if (!z.started) z.setHpAndRadii(10, 8.0, 24.0);
    if (z.state == kEntering) {
        z.moveAtAngle(4.0, z.param1 == 0 ? 45.0 : 135.0, 60);
        z.facing = z.param1 == 0 ? 1 : 2;
        z.stateFrame += 1;
        if (z.stateFrame > 60) activate(z);
    } else if (z.state == kActive) {
        // The program covers stateFrame 0 to 240, and the departure below does not stop the fire:
        // lap 1 gets 13 pairs (0, 20, ... 240), lap 2 gets 25.
        if (z.stateFrame % perLap(20, 10) == 0) {
            soundManager.playSe<"SHOT">();
            for (const auto& [key, colour] : {std::pair{"WAKUDANG", 3}, std::pair{"WAKUDANPI", 8}}) {
                BulletParams p = shot(key, colour, z.x, z.y);
                p.spinSprite = true;
                p.spinSpeed = 150;
                // Each volley takes four draws, angle then speed for one picture and then for the
                // other. Reordering them would hand the same random numbers to different fields.
                p.angle = randomInt(360);
                // Real division: each bullet gets its own speed, 0.1 to 3.0.
                p.speed = randomInt(29) / 10.0 + 0.1;
                p.fadeFrames = 15.0;
                p.hitRadius = 3.5;
                p.grazeRadius = 5.25;
                shotManager.addBullet(p);
            }
        }
        z.stateFrame += 1;
        // 270 degrees is up, since y grows downwards. The move is renewed on every pass until the
        // fairy is removed.
        if (z.stateFrame > 180) z.moveAtAngle(4.0, 270.0, 60);
        if (z.stateFrame > 240) z.dead = true;
    }
    // Tested outside both steps, so a fairy shot down while still entering also pays out and
    // fires. One that runs out its time above does neither.
    if (z.hp <= 0) {
        dropScoreItems(z, 16);
        // The aim is taken once, here; partingFire shoots along this one angle for its whole run
        // and does not follow the player.
        effectManager.addEffect(0, 0, 0, z.x, z.y, "SETSHOT", stage::aimDegrees(z.x, z.y));
        z.dead = true;
    }
}

// Five flower seeds and three plain rings, all starting 64 pixels out.
static void ringBurst(const Zako& z, const WaveRules& rules) {
    soundManager.playSe<"BELL">();
    const double a = stage::aimDegrees(z.x, z.y);
    BulletRingParams seeds = ring("SYOUDANY", 2, z.x, z.y, 5, 72);
    seeds.speed = perLap(2.0, 3.0);
    seeds.angle = a;
    seeds.spawnAngle = a;
    seeds.spawnRadius = 64.0;
    seeds.fadeFrames = 10.0;
    seeds.hitRadius = 3.5;
    seeds.grazeRadius = 5.25;
    seeds.kind = "FLOWERP";
    shotManager.addBulletRing(seeds);
    for (int n = 0; n < 3; ++n) {
        // Measured from the aim, the seeds sit at 0 and the plain rings at 15, 35 and 55, with the
        // next seed at 72, so the four rings of five interleave instead of overlapping.
        const double b = stage::aimDegrees(z.x, z.y) + 15.0 + 20.0 * n;
        BulletRingParams r = ring("SYOUDANG", 3, z.x, z.y, 5, 72);
        r.intParam = rules.ringIntParam;
        r.speed = perLap(2.0, rules.ringLap2Base + rules.ringLap2Step * n);
        r.angle = b;
        r.spawnAngle = b;
        r.spawnRadius = 64.0;
        r.fadeFrames = 10.0;
        r.hitRadius = 3.5;
        r.grazeRadius = 5.25;
        shotManager.addBulletRing(r);
    }
}

// Flies left to right with x stepped and y worked out afresh from stateFrame, so the spawn height
// is overwritten. The timeline spawns it at y 210, the value for stateFrame 0, which avoids a
// jump.
void ringFlyer(Zako& z, const WaveRules& rules) {
    if (!z.started) z.setHpAndRadii(20, 8.0, 24.0);
    if (z.state == kEntering) {
        z.moving = false;
        z.state = kActive;
        z.stateFrame = 0;
        z.facing = 1;
    } else if (z.state == kActive) {
        // Fired before the step, so a flyer that started at x 0 bursts at x 178 (stateFrame 89)
        // and x 358 (179). It reaches 416 at stateFrame 207, before a third burst at 269 could
        // come.
        if (z.stateFrame % 90 == 89) ringBurst(z, rules);
        z.x += 2.0;
        // At 0.8 degrees a pass the flyer climbs to about y 120 near stateFrame 112, then sinks
        // back towards 210.
        z.y = 210.0 - 90.0 * std::sin(0.8 * z.stateFrame * kDegToRad);
        if (z.x >= 416.0) z.dead = true;
        z.stateFrame += 1;
    }
    if (z.hp <= 0) {
        dropScoreItems(z, 31);
        z.dead = true;
    }
}

// Enters from its side, halts to fire, then leaves on the same heading, so it crosses the field
// instead of turning back.
void heavyOrb(Zako& z) {
    if (!z.started) z.setHpAndRadii(125, 16.0, 48.0);
    if (z.state == kEntering) {
        z.moveAtAngle(6.0, sideAngle(z), 55);
        z.stateFrame += 1;
        if (z.stateFrame > 55) activate(z);
    } else if (z.state == kActive) {
        // Lap 1 bursts 5 times (0 to 480), lap 2 bursts 9 times. The limit of 500 holds back the
        // lap 2 burst that would fall at 540, when the orb is already leaving.
        if (z.stateFrame <= 500 && z.stateFrame % perLap(120, 60) == 0) {
            soundManager.playSe<"SHOT">();
            // One draw serves the whole burst, so the single bullets and the fans below line up
            // into rings.
            z.work[0] = randomInt(360);
            // These speeds and accelerations count only while stopAndGo's frame is below 90. From
            // 210 it gives both colours the same picture and speed, and only their angles still
            // differ.
            struct Burst {
                const char* key;
                int colour;
                double speed, acceleration, offset;
            };
            // A red ring of 15 and a blue one 12 degrees on; only the first of each colour rings its bell.
            constexpr Burst kRed{"TYOUDANR", 0, 4.0, -0.075, 0.0};
            constexpr Burst kBlue{"TYOUDANB", 5, 2.0, -0.019, 12.0};
            for (const Burst& part : {kRed, kBlue}) {
                BulletParams p = shot(part.key, part.colour, z.x, z.y);
                p.intParam = 1;
                p.speed = part.speed;
                p.acceleration = part.acceleration;
                p.angle = z.work[0] + part.offset;
                p.fadeFrames = 10.0;
                p.hitRadius = 3.5;
                p.grazeRadius = 5.25;
                p.kind = "HOKANL";
                shotManager.addBullet(p);
            }
            // Fourteen bullets from 24 to 336 degrees past the base angle, in steps of 24, close
            // the circle that the single bullet began at 0.
            for (const Burst& part : {kRed, kBlue}) {
                BulletFanParams f = fan(part.key, part.colour, z.x, z.y, 14, 24);
                f.speed = part.speed;
                f.acceleration = part.acceleration;
                f.angle = z.work[0] + 24.0 + part.offset;
                f.fadeFrames = 10.0;
                f.hitRadius = 3.5;
                f.grazeRadius = 5.25;
                f.kind = "HOKANL";
                shotManager.addBulletFan(f);
            }
        }
        z.stateFrame += 1;
        if (z.stateFrame > 500) z.moveAtAngle(5.0, sideAngle(z), 60);
        if (z.stateFrame > 560) z.dead = true;
    }
    if (z.hp <= 0) {
        dropConnectItem(z);
        z.dead = true;
    }
}

void drifter(Zako& z, const WaveRules& rules) {
    if (!z.started) z.setHpAndRadii(6, 8.0, 24.0);
    if (z.state == kEntering) {
        activate(z);  // no move on its first frame
    } else if (z.state == kActive) {
        // First fires after 30 steps of 2 pixels: an orb spawned at y -34 shoots from y 26, one
        // spawned at 504 from 444. Later shots come every 120 pixels.
        if (z.stateFrame % 60 == 30) {
            soundManager.playSe<"SHOT">();
            // An orb in the right half shoots left and the other way round, so the bullets head
            // across the field.
            const bool right = z.x >= 224.0;
            auto fire = [&z](double angle, double speed) {
                BulletParams p = shot("TYUUDANDB", 6, z.x, z.y);
                p.spinSprite = true;
                p.spinSpeed = 150;
                p.speed = speed;
                // The limit mirrors the starting speed: at 0.0125 a step, 3.0 needs 240 steps to
                // reach 0 and 480 to reach -3.0.
                p.speedLimit = -speed;
                p.angle = angle;
                p.acceleration = -0.0125;
                p.fadeFrames = 10.0;
                p.hitRadius = 5.0;
                p.grazeRadius = 7.5;
                shotManager.addBullet(p);
            };
            if (!lap2()) {
                fire(right ? 180.0 : 0.0, 3.0);
            } else {
                fire(right ? 210.0 : 330.0, 3.25);
                fire(right ? 150.0 : 30.0, 3.25);
            }
        }
        z.stateFrame += 1;
        z.y += z.param1 == 0 ? 2.0 : -2.0;
        if (z.stateFrame > rules.kedamaLife) z.dead = true;
    }
    if (z.hp <= 0) {
        dropScoreItems(z, 15);
        if (lap2()) {
            // The fan starts 15 degrees before the aim and steps by 30, so its two bullets pass
            // either side of where the player stands.
            BulletFanParams f = fan("TYOUDANW", 9, z.x, z.y, 2, 30);
            f.scaled = true;
            f.scale = 1.25;
            f.speed = 5.0;
            f.angle = stage::aimDegrees(z.x, z.y) - 15.0;
            f.fadeFrames = 5.0;
            f.hitRadius = 3.5;
            f.grazeRadius = 5.25;
            shotManager.addBulletFan(f);
        }
        z.dead = true;
    }
}

void wideRings(Zako& z) {
    if (!z.started) z.setHpAndRadii(25, 8.0, 24.0);
    if (z.state == kEntering) {
        z.moveAtAngle(5.0, sideAngle(z), 60);
        z.stateFrame += 1;
        if (z.stateFrame > 60) {
            activate(z);
            z.work[0] = 0.0;
            z.work[1] = 0.0;
        }
    } else if (z.state == kActive) {
        // Lap 1 fires 9 rings and lap 2 fires 13, the last at 360 in both; the flyer then waits
        // without firing until 480.
        if (z.stateFrame <= 360 && z.stateFrame % perLap(45, 30) == 0) {
            soundManager.playSe<"SHOT">();
            z.work[1] = stage::aimDegrees(z.x, z.y);
            BulletParams first = shot("KOORIDANW", 9, z.x, z.y);
            first.speed = 2.5;
            first.fadeFrames = 10.0;
            first.hitRadius = 3.0;
            first.grazeRadius = 4.5;
            first.kind = "WIDE";
            // Marks a single bullet of the ring, so turnDown plays its bell once per ring and not
            // once per bullet.
            first.intParam = 1;
            first.angle = z.work[1];
            shotManager.addBullet(first);
            // With the aimed bullet these make 10 at 36 degrees or 20 at 18, a full circle either
            // way.
            const int count = perLap(9, 19);
            const int step = perLap(36, 18);
            BulletFanParams rest = fan("KOORIDANW", 9, z.x, z.y, count, step);
            rest.speed = 2.5;
            rest.angle = z.work[1] + step;
            rest.fadeFrames = 10.0;
            rest.hitRadius = 3.0;
            rest.grazeRadius = 4.5;
            rest.kind = "WIDE";
            shotManager.addBulletFan(rest);
        }
        z.stateFrame += 1;
        if (z.stateFrame > 480) {
            // stateFrame equals 481 on one pass only, so the aim is stored once and the flyer
            // leaves in a straight line. It must be stored before the move below reads it.
            if (z.stateFrame == 481) z.work[0] = stage::aimDegrees(z.x, z.y);
            z.moveAtAngle(3.5, z.work[0], 180);  // toward where the player was
        }
        if (z.stateFrame > 660) z.dead = true;
    }
    if (z.hp <= 0) {
        dropScoreItems(z, 31);
        z.dead = true;
    }
}

}  // namespace area4
