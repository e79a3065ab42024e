// Stage type 1's small enemies: fairies, sunflower fairies and fur balls, with their shots and drops.
#include <cmath>
#include <string>

#include "core/bullet.h"
#include "core/item.h"
#include "core/stage.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/stage_common.h"
#include "stages/stage01/stage01.h"

namespace stage01 {

namespace {

using stage::dropConnectItem;
using stage::dropScoreItems;
using stage::endEntry;
using stage::halted;

// The callers choose n and step so that their product is 360, for example 20 x 18, which spaces
// the items evenly on a circle of radius 50.
void scoreRing(const Zako& z, int n, int step) {
    stage::scoreItemRing(z.x, z.y, 50.0, n, 0.0, step);
}

void aimedShot(const Zako& z, const char* image, double speed) {
    BulletParams p = stage::bulletOf(image);
    p.x = z.x;
    p.y = z.y;
    p.angle = stage::aimDegrees(z.x, z.y);
    p.speed = speed;
    shotManager.addBullet(p);
}

// Flies to the point given by param2 and param3, waits, then leaves by the exit param1 selects.
// The exit x is drawn at setup even when param1 picks a side exit, so the number of random draws
// does not depend on the route.
void noShot(Zako& z) {
    if (!z.started) {
        z.setHpAndRadii(10, 8, 24);
        z.work[0] = z.param2;
        z.work[1] = z.param3;
        z.work[2] = randomInt(384);
    }
    if (z.state == 0) {
        z.moveTo(z.work[0], z.work[1], 60);
        z.stateFrame += 1;
        if (z.stateFrame > 60) {
            endEntry(z);
            z.facing = 0;
        }
    } else if (z.state == 3) {
        z.stateFrame += 1;
        if (z.stateFrame > 180) {
            // The exit move has 60 frames, from 181 to 240, before the enemy is removed. An enemy
            // that leaves this way drops nothing, since the drops hang on hp alone.
            if (z.param1 == 0)
                z.moveTo(z.work[2] + 32, -14, 60);
            else if (z.param1 == 1)
                z.moveTo(0, 240, 60);
            else
                z.moveTo(448, 240, 60);
        }
        if (z.stateFrame > 240) z.dead = true;
    }
    // Tested after the movement and outside the state branches, so an enemy shot down on its way
    // in still pays out.
    if (z.hp <= 0) {
        if (lap2()) {
            BulletParams p = stage::bulletOf("SYOUDANB");
            p.additive = true;
            p.x = z.x;
            p.y = z.y;
            p.angle = stage::aimDegrees(z.x, z.y);
            p.speed = 0.0;
            // From a standstill, steps of 0.75 reach the limit of 4 on the sixth step, so the
            // revenge bullet hangs briefly before it comes.
            p.acceleration = 0.75;
            p.speedLimit = 4.0;
            shotManager.addBullet(p);
        }
        dropScoreItems(z, 10);
        z.dead = true;
    }
}

// Arc steps of the sunflower fairies: the angle in work[12], the step count in `counter`.
void arcStep(Zako& z, double cx, double cy, double r, double offset, double step, int steps) {
    // The first call of an arc resets its progress, and `moving` marks it as under way. A caller
    // that keeps calling after the arc has ended would start it over, so each caller changes state
    // or removes the enemy at that point.
    if (!z.moving) {
        z.work[12] = 0.0;
        z.counter = 0;
        z.moving = true;
    }
    // A halt freezes the arc, but the callers go on counting stateFrame, so the two clocks can
    // drift apart.
    if (halted()) return;
    // The call after the last step only clears `moving`. With 150 steps, calls 1 to 150 place the
    // enemy and call 151 ends the arc.
    if (z.counter >= steps) {
        z.moving = false;
        return;
    }
    // The position is set before the angle advances, so the first step lies exactly at `offset`
    // and the last at offset + (steps - 1) x step. The centre, not the enemy's present position,
    // decides where the arc begins.
    const double a = (z.work[12] + offset) * kDegToRad;
    z.x = cx + r * std::cos(a);
    z.y = cy + r * std::sin(a);
    z.work[12] += step;
    z.counter += 1;
}

void noShotMiddle(Zako& z) {
    if (!z.started) {
        z.setHpAndRadii(60, 16, 48);
        z.facing = 1;
    }
    if (z.state == 0) {
        // Starts left of the field at about (-52, 64), 135 degrees on the circle, and swings to
        // about (217, 147). The way out below begins at (224, 152), close to that point, and
        // leaves past the right edge; changing one arc means matching the other.
        arcStep(z, 160, -148, 300, 135, -0.375, 150);
        z.stateFrame += 1;
        if (z.stateFrame > 150) endEntry(z);
    } else if (z.state == 3) {
        z.stateFrame += 1;
        arcStep(z, 224, 452, 300, 270, 0.375, 150);
        if (z.stateFrame > 150) z.dead = true;
    }
    if (z.hp <= 0) {
        if (lap2()) {
            BulletFanParams f = stage::fanOf("SYOUDANLB");
            f.additive = true;
            f.count = 40;
            f.angleStep = 9;
            f.x = z.x;
            f.y = z.y;
            f.angle = stage::aimDegrees(z.x, z.y);
            f.acceleration = 0.075;
            f.speedLimit = 3.5;
            shotManager.addBulletFan(f);
        }
        dropConnectItem(z);
        z.dead = true;
    }
}

// The parity of param1 mirrors the route: odd enters rightwards and leaves up and to the right,
// even enters leftwards and leaves up and to the left. Angles grow clockwise on screen because y
// points down, so 270 is straight up.
void shotMiddle(Zako& z) {
    if (!z.started) z.setHpAndRadii(100, 16, 48);
    const bool odd = (z.param1 % 2) != 0;
    if (z.state == 0) {
        z.moveAtAngle(5.0, odd ? 0 : 180, 45);
        z.stateFrame += 1;
        if (z.stateFrame > 45) {
            endEntry(z);
            z.work[0] = 0;
            z.facing = 0;
        }
    } else if (z.state == 3) {
        // A bullet every second frame from 62 on, and the stream continues during the exit that
        // begins after 480.
        if (z.stateFrame > 60 && z.stateFrame % 2 == 0) {
            soundManager.playSe<"SHOT">();
            BulletParams p = stage::bulletOf("VIRUSLB");
            p.x = z.x;
            p.y = z.y;
            if (!lap2()) {
                const int a = randomInt(30);
                // Lap 1 sprays upward around 270 degrees regardless of the player; lap 2 spreads
                // about 60 degrees to either side of the aimed line.
                p.angle = 255 + a;
            } else {
                const double aim = stage::aimDegrees(z.x, z.y);
                const int a = randomInt(120);
                p.angle = aim - 60 + a;
            }
            // Drawn after the angle. Swapping the two draws would change both values in a recorded
            // play.
            const int s = randomInt(5);
            p.speed = 1 + s / 10.0;
            shotManager.addBullet(p);
        }
        z.stateFrame += 1;
        if (z.stateFrame > 480) z.moveAtAngle(5.0, odd ? 315 : 225, 45);
        if (z.stateFrame > 540) z.dead = true;
    }
    if (z.hp <= 0) {
        scoreRing(z, 20, 18);
        z.dead = true;
    }
}

// One arm of shotMany's volley, read by the bullet kind "STOPPER". turnLimit sets the length of
// the pause and turnMode the turn after it: 0 none, 1 and 2 alternating 45 degree turns with
// opposite first sides. A limit of 60 degrees is 1.047 radians, so that pause takes two frames
// where the smaller limits take one.
struct StopperShot {
    const char* image;
    int colour;
    int turnLimit;
    int turnMode;
    double acceleration;
};
// Lap 1 variant 0, any lap other variants, lap 2 variant 0. The yellow bullet of lap 1 variant 0 keeps
// colour 3 on purpose: its cancel effect is green in recorded plays.
constexpr StopperShot kStopperLap1V0[4] = {{"SYOUDANR", 0, 15, 0, 0.05},
                                           {"SYOUDANB", 5, 15, 0, 0.05},
                                           {"SYOUDANG", 3, 45, 0, 0.05},
                                           {"SYOUDANY", 3, 45, 0, 0.05}};
// Acceleration also sets the braking time. From lap 1's speed of 2 the arms stop after about 80,
// 40, 27 and 20 frames, which pulls a volley apart, and neighbouring arms turn to opposite sides
// first.
constexpr StopperShot kStopperOther[4] = {{"SYOUDANR", 0, 15, 1, 0.025},
                                          {"SYOUDANB", 5, 30, 2, 0.05},
                                          {"SYOUDANG", 3, 45, 1, 0.075},
                                          {"SYOUDANY", 2, 60, 2, 0.1}};
// With equal acceleration and no turns the four arms brake together and keep straight lines; only
// the yellow one pauses a frame longer.
constexpr StopperShot kStopperLap2V0[4] = {{"SYOUDANR", 0, 15, 0, 0.075},
                                           {"SYOUDANB", 5, 30, 0, 0.075},
                                           {"SYOUDANG", 3, 45, 0, 0.075},
                                           {"SYOUDANY", 2, 60, 0, 0.075}};

void shotMany(Zako& z) {
    if (!z.started) z.setHpAndRadii(z.param1 == 0 ? 200 : 300, 16, 48);
    if (z.state == 0) {
        z.moveAtAngle(4.0, 90, 60);
        z.stateFrame += 1;
        if (z.stateFrame > 60) {
            endEntry(z);
            z.work[0] = 0;
            z.work[1] = randomInt(360);
        }
    } else if (z.state == 3) {
        const bool l2 = lap2();
        if (z.stateFrame > 30 && z.stateFrame % perLap(l2, 45, 5) == 0) {
            soundManager.playSe<"SHOT">();
            const double w0 = z.work[0], w1 = z.work[1];
            const bool v0 = z.param1 == 0;
            const StopperShot* set = v0 ? perLap(l2, kStopperLap1V0, kStopperLap2V0) : kStopperOther;
            // Entry i goes with set[i]. Variant 0 keeps its arms 90 degrees apart and turns them
            // all one way. In the others arms 0 and 2 turn against 1 and 3: for w0 = 15 they stand
            // at w1 - 30, w1 + 30, w1 + 150 and w1 + 210.
            const double angles[4] = {
                v0 ? w0 + w1 : w0 + w1 - 45,
                v0 ? w1 + 90 + w0 : w1 - w0 + 45,
                v0 ? w1 + 180 + w0 : w1 + 180 + w0 - 45,
                v0 ? w1 + 270 + w0 : w1 + 180 - w0 + 45,
            };
            const double speed = perLap(l2, 2.0, 3.0);
            for (int i = 0; i < 4; ++i) {
                BulletParams p = stage::bulletOf(set[i].image);
                p.colour = set[i].colour;
                p.kind = "STOPPER";
                p.x = z.x;
                p.y = z.y;
                p.angle = angles[i];
                p.speed = speed;
                // The limit equals the starting speed, so after each stop the bullet climbs back
                // to the speed it began with.
                p.speedLimit = speed;
                p.turnLimit = set[i].turnLimit;
                p.angularVelocity = set[i].turnMode;
                p.acceleration = set[i].acceleration;
                shotManager.addBullet(p);
            }
            // Lap 2 turns half as far per volley but fires nine times as often, so its pattern
            // sweeps 1.5 degrees a frame against a third of a degree on lap 1.
            z.work[0] += perLap(l2, 15, 7.5);
        }
        z.stateFrame += 1;
        if (z.stateFrame > 960) z.moveAtAngle(4.0, 270, 60);
        if (z.stateFrame > 1000) z.dead = true;
    }
    if (z.hp <= 0) {
        scoreRing(z, 30, 12);
        z.dead = true;
    }
}

// The entry lasts a single frame and only draws the height at which the enemy will cross the side
// edge.
void kedama(Zako& z) {
    if (!z.started) z.setHpAndRadii(3, 8, 24);
    if (z.state == 0) {
        z.stateFrame += 1;
        endEntry(z);
        z.work[0] = randomInt(240);
    } else if (z.state == 3) {
        if (z.stateFrame > 15) {
            if (!lap2()) {
                // The enemy is gone after frame 120, so on lap 1 this remainder is met once, at
                // frame 89. Lap 2 fires pairs from frame 19 on, a fast and a slow bullet along the
                // same line.
                if (z.stateFrame % 90 == 89) {
                    soundManager.playSe<"SHOT">();
                    aimedShot(z, "WAKUDANY", 0.5);
                }
            } else if (z.stateFrame % 5 == 4) {
                soundManager.playSe<"SHOT">();
                aimedShot(z, "WAKUDANW", 4.0);
                aimedShot(z, "WAKUDANY", 0.5);
            }
        }
        z.stateFrame += 1;
        z.moveTo((z.param1 % 2) != 0 ? 448 : 0, z.work[0], 120);
        if (z.stateFrame > 120) z.dead = true;
    }
    if (z.hp <= 0) {
        dropScoreItems(z, 5);
        z.dead = true;
    }
}

constexpr const char* kWakudan[10] = {"WAKUDANR", "WAKUDANO",  "WAKUDANY",  "WAKUDANG",  "WAKUDANLB",
                                      "WAKUDANB", "WAKUDANDB", "WAKUDANPU", "WAKUDANPI", "WAKUDANW"};

void forwarder(Zako& z) {
    if (!z.started) z.setHpAndRadii(5, 8, 24);
    if (z.state == 0) {
        z.stateFrame += 1;
        if (z.stateFrame > 60) {
            endEntry(z);
            z.work[0] = 0;
        }
    } else if (z.state == 3) {
        const bool l2 = lap2();
        if (z.stateFrame > 15 && z.stateFrame % perLap(l2, 90, 60) == 0) {
            const int r = randomInt(10);
            z.work[0] = r;
            // A draw of 10 matches no image: the shots keep the enemy's last image, kept on purpose since
            // recorded plays depend on the draw.
            if (r >= 0 && r < 10) z.work[1] = pictureManager.getHandle(kWakudan[r]);
            soundManager.playSe<"SHOT">();
            const double aim = stage::aimDegrees(z.x, z.y);
            const double spread = perLap(l2, 30, 10);
            const double speed = perLap(l2, 1.75, 3.5);
            for (double side : {-spread, spread}) {
                // The index is capped at 9 because a draw of 10 would read past the table. That
                // entry then supplies the bullet's other fields, while the image itself is
                // replaced by the handle kept in work[1].
                BulletParams p = stage::bulletOf(kWakudan[r < 10 ? r : 9]);
                p.image = static_cast<int>(z.work[1]);
                p.colour = r;
                p.x = z.x;
                p.y = z.y;
                // The two shots straddle the aimed line, 30 degrees to each side on lap 1 and 10
                // on lap 2, so neither is sent straight at the player.
                p.angle = aim + side;
                p.speed = speed;
                shotManager.addBullet(p);
            }
        }
        z.y += 3.0;
        z.stateFrame += 1;
        if (z.y > 500) z.dead = true;
    }
    if (z.hp <= 0) {
        dropScoreItems(z, 8);
        z.dead = true;
    }
}

void circler(Zako& z) {
    if (!z.started) z.setHpAndRadii(100, 16, 48);
    if (z.state == 0) {
        z.stateFrame += 1;
        endEntry(z);
    } else if (z.state == 3) {
        z.stateFrame += 1;
        const bool v0 = z.param1 == 0;
        // Half a circle in 480 steps of 0.375 degrees. Variant 0 starts at (416, 40), passes (216,
        // 240) halfway and ends near (416, 440); the others mirror it from x 16 and cross the same
        // middle point.
        arcStep(z, v0 ? 416 : 16, 240, 200, 270, v0 ? -0.375 : 0.375, 480);
        // The facing changes at each third of the arc: one side, front, then the other side, with
        // the two sides swapped between variants.
        if (z.stateFrame < 160)
            z.facing = v0 ? 2 : 1;
        else if (z.stateFrame < 320)
            z.facing = 0;
        else
            z.facing = v0 ? 1 : 2;
        if (z.stateFrame > 480) z.dead = true;
    }
    if (z.hp <= 0) {
        if (lap2()) {
            for (int turn : {1, -1}) {
                BulletFanParams f = stage::fanOf("SYOUDANDB");
                f.colour = 4;
                f.additive = true;
                f.count = 15;
                f.angleStep = 24;
                f.x = z.x;
                f.y = z.y;
                f.angle = stage::aimDegrees(z.x, z.y);
                f.speed = 2.0;
                f.angularVelocity = turn;
                // The limit carries the sign of the turn, as in midNonSpell, so the two rings curl
                // 90 degrees in opposite directions.
                f.turnLimit = 90 * turn;
                shotManager.addBulletFan(f);
            }
        }
        scoreRing(z, 15, 24);
        dropConnectItem(z);
        z.dead = true;
    }
}

// The functions keep their progress in the Zako they are given and none in static variables, so
// one function can serve many enemies at once.
constexpr EnemyKind kEnemyKinds[] = {
    {"NOSHOT", &noShot},         {"NOSHOTMIDDLE", &noShotMiddle},
    {"SHOTMIDDLE", &shotMiddle}, {"SHOTMANY", &shotMany},
    {"KEDAMA", &kedama},         {"FORWARDER", &forwarder},
    {"CIRCLER", &circler},
};

}  // namespace

// The span views a constant table with static storage, so the caller owns nothing and may keep it.
std::span<const EnemyKind> enemyKinds() {
    return kEnemyKinds;
}

}  // namespace stage01
