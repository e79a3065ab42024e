// Stage type 6's small enemies: the diving rabbits that throw bouncing bullets, the fallers with curving ice,
// the mid-size ring layers, the small aimed gunners, the chasers with kunai and the large rammers. Every
// random draw sits in its own statement, in the order the enemies make them.
#include <cmath>

#include "core/bullet.h"
#include "core/item.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/stage06/stage06.h"

namespace stage06 {

namespace {

// The first frame of a kind without an entry move: its values, and it runs from the next frame on.
void setUp(Zako& z, int hp, double body, double shot, int facing) {
    // Once `started` is set, this leaves hp and radii alone, so a repeated call cannot undo damage
    // already taken.
    if (!z.started) z.setHpAndRadii(hp, body, shot);
    stage::endEntry(z);
    z.facing = facing;
}

// An entry move of `frames` frames at `angle`; then the program starts with work[0] and work[1] set by
// `start` (which may draw).
template <class Start>
void enter(Zako& z, int hp, double body, double shot, double speed, double angle, int frames, Start&& start) {
    // `enter` runs again on each entry frame, so hp is written only while `started` is unset;
    // otherwise hits taken during the entry would be healed.
    if (!z.started) z.setHpAndRadii(hp, body, shot);
    z.moveAtAngle(speed, angle, frames);
    z.stateFrame += 1;
    // The count is raised first and compared with a strict greater-than, so the entry ends on the
    // call that takes it past `frames`: with 60, the one that makes it 61.
    if (z.stateFrame > frames) {
        stage::endEntry(z);
        start(z);
        z.facing = 0;
        // This comes after `start`, so a value that `start` puts in work[1] does not survive. Only
        // work[0] can carry something into the program; work[1] begins at 0 as a volley counter.
        z.work[1] = 0.0;
    }
}

void drawRandomStart(Zako& z) {
    // One draw at the end of the entry gives the base angle in whole degrees. `middle` and `wall`
    // add their turns to it, so a single enemy keeps one base for its whole attack.
    z.work[0] = randomInt(360);
}

bool offField(const Zako& z) {
    // The limits themselves count as outside. The timeline places WALL at x -32 or 480, already
    // off by this test, so callers must ask only once the enemy is meant to leave.
    return z.x <= 0.0 || z.x >= 448.0 || z.y <= -16.0 || z.y >= 512.0;
}

// The shot-down drops: score items scattered about the enemy, or connect items and the field cancelled.
void dropScore(Zako& z, int n) {
    // The programs call this on each frame as their last step. An enemy that flew out has `dead`
    // set but hp above 0, so it returns here and leaves no items.
    if (z.hp > 0) return;
    stage::dropScoreItems(z, n);
    z.dead = true;
}
void dropConnect(Zako& z, bool pair) {
    // As in `dropScore`, only hp decides. An enemy that leaves by itself gives no connect item and
    // does not cancel the bullets on the field.
    if (z.hp > 0) return;
    if (pair) {
        stage::dropConnectPair(z);
    } else {
        stage::dropConnectItem(z);
    }
    stage::clearBulletsToItems();
    z.dead = true;
}

// ---------------------------------------------------------------------------------------------------------

// A diver throwing bullets that bounce off the walls.
void reflect(Zako& z) {
    const bool right = z.param1 == 0;
    if (z.state == 0) {
        setUp(z, 10, 8.0, 24.0, right ? 1 : 2);
    } else if (z.state == 3) {
        // A dive from y 0 at 4 a frame lasts 120 frames, so a period of 15 gives 8 shots in lap 1
        // and a period of 5 gives 24 in lap 2.
        if (z.stateFrame % perLap(15, 5) == 1) {
            soundManager.playSe<"SHOT">();
            // Angles grow clockwise because y grows downward: 315 is up and right, 225 up and
            // left. The bullet therefore keeps the diver's sideways direction but starts upward,
            // against the dive.
            shotManager.addBullet({.image = pictureManager.handle<"SYOUDANB">(),
                                   .colour = 5,
                                   .spinSprite = true,
                                   .spinSpeed = 150,
                                   .intParam = perLap(2, 3),
                                   .x = z.x,
                                   .y = z.y,
                                   .speed = 2.0,
                                   .angle = right ? 315.0 : 225.0,
                                   .fadeFrames = 10.0,
                                   .hitRadius = 3.5,
                                   .grazeRadius = 5.25,
                                   .kind = "REFLECT"});
        }
        z.y += 4.0;
        z.x += right ? 3.0 : -3.0;
        if (z.y >= 480.0) z.dead = true;
        z.stateFrame += 1;
    }
    dropScore(z, 4);
}

// A faller dropping two pieces of ice that leave sideways and curve down.
void fall(Zako& z) {
    if (z.state == 0) {
        setUp(z, 10, 8.0, 24.0, 0);
    } else if (z.state == 3) {
        if (z.stateFrame % perLap(45, 20) == 1) {
            soundManager.playSe<"SHOT">();
            for (int side = 0; side < 2; ++side) {
                // Each piece draws its own speed in tenths, so a draw of 7 gives 1.7. The right
                // piece draws first, and a firing frame uses exactly two draws; changing that
                // shifts the random numbers of whatever draws next.
                const double speed = 1 + randomInt(10) / 10.0;
                // The sign mirrors the curve. The right piece starts at 0 and turns +90, the left
                // starts at 180 and turns -90, so both end at 90, straight down. At 0.75 a step
                // that takes 120 steps.
                const double sign = side == 0 ? 1.0 : -1.0;
                shotManager.addBullet({.image = pictureManager.handle<"KOORIDANG">(),
                                       .colour = 3,
                                       .x = z.x,
                                       .y = z.y,
                                       .speed = speed,
                                       .angle = side == 0 ? 0.0 : 180.0,
                                       .turnLimit = 90.0 * sign,
                                       .fadeFrames = 10.0,
                                       .angularVelocity = 0.75 * sign,
                                       .hitRadius = 3.0,
                                       .grazeRadius = 4.5});
            }
        }
        z.y += 3.0;
        if (z.y >= 480.0) z.dead = true;
        z.stateFrame += 1;
    }
    dropScore(z, 4);
}

// A mid-size enemy laying a spiral of rings that wait and then all leave on the same frame.
void middle(Zako& z) {
    struct Ball {
        const char* lap1;
        const char* lap2;
        int colour;
    };
    static constexpr Ball kBalls[4] = {{"TYUUDANR", "OODAMAR", 0},
                                       {"TYUUDANG", "OODAMAG", 3},
                                       {"TYUUDANY", "OODAMAY", 2},
                                       {"TYUUDANB", "OODAMAB", 5}};
    if (z.state == 0) {
        enter(z, 200, 16.0, 48.0, 3.0, 90.0, 60, drawRandomStart);
    } else if (z.state == 3) {
        const bool two = lap2();
        // Number of volleys laid so far. The four colours of one volley share it, so it is raised
        // only after their loop.
        const double k = z.work[1];
        // The period and the shrinking wait in `intParam` must change together. Volley k comes 10k
        // frames after the first and waits 90 - 10k, so in lap 1 volley 3 comes 30 frames later
        // and waits 60: release is 90 frames after the first volley for all of them. Lap 2 does
        // the same with 5.
        if (z.stateFrame <= 80 && z.stateFrame % perLap(two, 10, 5) == 0) {
            soundManager.playSe<"BELL">();
            for (int o = 0; o < 4; ++o) {
                const double turn = 90.0 * o;
                // Six balls 15 degrees apart fill a quarter, so the four colours close the circle.
                // Position and flight turn at different rates: volley 2 of lap 1 sits 55 degrees
                // round at radius 92 but flies at 24 degrees from the base, so only volley 0
                // leaves straight outward.
                shotManager.addBulletRing(
                    {.image = pictureManager.getHandle(perLap(two, kBalls[o].lap1, kBalls[o].lap2)),
                     .colour = kBalls[o].colour,
                     .additive = two,
                     .spinSprite = true,
                     .spinSpeed = 150,
                     .intParam = KitTruncate(perLap(two, 90 - 10 * k, 90 - 5 * k)),
                     .count = 6,
                     .angleStep = 15,
                     .x = z.x,
                     .y = z.y,
                     .speed = 0.0,
                     .speedLimit = 5.0,
                     .angle = z.work[0] + 12 * k + turn,
                     .fadeFrames = 30.0,
                     .acceleration = 0.025,
                     .hitRadius = perLap(two, 5.0, 15.0),
                     .grazeRadius = perLap(two, 7.5, 22.5),
                     .kind = "STOPGO",
                     .spawnAngle = z.work[0] + 27.5 * k + turn,
                     .spawnRadius = perLap(two, 60 + 16 * k, 60 + 10 * k)});
            }
            z.work[1] += 1.0;
        }
        z.stateFrame += 1;
        // The exit is ordered again on each frame past 480, up-left for param1 0 and up-right
        // otherwise, until the count passes 540 and the enemy is removed without a drop.
        if (z.stateFrame > 480) z.moveAtAngle(5.0, z.param1 == 0 ? 225.0 : 315.0, 60);
        if (z.stateFrame > 540) z.dead = true;
    }
    dropConnect(z, false);
}

// A small gunner firing three aimed rings, then leaving sideways.
void little(Zako& z) {
    if (z.state == 0) {
        // This start makes no random draw, because the rings below take their angle from the
        // player's position.
        enter(z, 25, 8.0, 24.0, 5.0, 90.0, 60, [](Zako& e) { e.work[0] = 0.0; });
    } else if (z.state == 3) {
        const bool two = lap2();
        if (z.stateFrame <= 480 && z.stateFrame % perLap(two, 45, 30) == 0) {
            soundManager.playSe<"SHOT">();
            struct Ring {
                double radius, spawnTurn, travelTurn1, travelTurn2;
            };
            // Two rings at radius 40, 5 degrees to either side, and one at radius 55 between them
            // form small arrowheads pointing outward. Lap 1 has 8 of them 45 degrees apart, lap 2
            // has 15 at 24 degrees; both make 360, so count and step must change together.
            static constexpr Ring kRings[3] = {{40, -5, -4, -5}, {40, 5, 4, 5}, {55, 0, 0, 0}};
            for (const Ring& r : kRings) {
                const double a = aimDegrees(z);
                shotManager.addBulletRing(
                    {.image = pictureManager.getHandle(perLap(two, "TSUBUDANB", "TSUBUDANR")),
                     .colour = perLap(two, 5, 0),
                     .count = perLap(two, 8, 15),
                     .angleStep = perLap(two, 45, 24),
                     .x = z.x,
                     .y = z.y,
                     .speed = perLap(two, 1.5, 2.0),
                     .angle = a + perLap(two, r.travelTurn1, r.travelTurn2),
                     .fadeFrames = 10.0,
                     .hitRadius = 3.0,
                     .grazeRadius = 4.5,
                     .spawnAngle = a + r.spawnTurn,
                     .spawnRadius = r.radius});
            }
        }
        z.stateFrame += 1;
        // Firing has stopped by now, as volleys need a count of at most 480. At 2 a frame, an
        // enemy at x 400 going right is gone after 24 frames.
        if (z.stateFrame > 480) {
            if (z.param1 == 0) {
                z.x += 2.0;
                z.facing = 1;
                if (z.x >= 448.0) z.dead = true;
            } else {
                z.x -= 2.0;
                z.facing = 2;
                if (z.x <= 0.0) z.dead = true;
            }
        }
    }
    dropScore(z, 10);
}

// A chaser with kunai: it follows the player for 240 frames, then flies straight on.
void homing(Zako& z) {
    if (z.state == 0) {
        setUp(z, 10, 8.0, 24.0, 0);
        // work[2], the heading, is not set here; the first running frame aims it below before the
        // move reads it.
        z.work[0] = z.work[1] = 0.0;
    } else if (z.state == 3) {
        const bool two = lap2();
        // In lap 1, param1 sets the rate: shots at counts 9, 19, 29 for 0, and 9, 39, 69
        // otherwise. Firing has no end count, so it goes on after the chase is over.
        if (!two && z.stateFrame % (z.param1 == 0 ? 10 : 30) == 9) {
            shotManager.addBullet({.image = pictureManager.handle<"KUNAIDANY">(),
                                   .colour = 2,
                                   .x = z.x,
                                   .y = z.y,
                                   .speed = 0.0,
                                   .speedLimit = 3.0,
                                   .angle = aimDegrees(z),
                                   .fadeFrames = 5.0,
                                   .acceleration = 0.025,
                                   .hitRadius = 3.0,
                                   .grazeRadius = 4.5});
        } else if (two && z.stateFrame % 15 == 14) {
            // Lap 2 ignores param1 for the rate and throws two kunai at once: this one gathers
            // speed from rest, reaching 5.0 after 100 steps of 0.05, while the second starts at
            // 4.0 and uses the stop-and-go kind.
            shotManager.addBullet({.image = pictureManager.handle<"KUNAIDANY">(),
                                   .colour = 2,
                                   .x = z.x,
                                   .y = z.y,
                                   .speed = 0.0,
                                   .speedLimit = 5.0,
                                   .angle = aimDegrees(z),
                                   .fadeFrames = 5.0,
                                   .acceleration = 0.05,
                                   .hitRadius = 3.0,
                                   .grazeRadius = 4.5});
            shotManager.addBullet({.image = pictureManager.handle<"KUNAIDANLB">(),
                                   .colour = 4,
                                   .intParam = 180,
                                   .x = z.x,
                                   .y = z.y,
                                   .speed = 4.0,
                                   .angle = aimDegrees(z),
                                   .fadeFrames = 5.0,
                                   .hitRadius = 3.0,
                                   .grazeRadius = 4.5,
                                   .kind = "STOPGO"});
        }
        z.stateFrame += 1;
        // The last aim is taken at count 239. From 240 on, work[2] stays frozen, and that is what
        // makes the flight straight.
        if (z.stateFrame < 240) {
            z.work[2] = aimDegrees(z);
            if (z.work[2] < 0.0) z.work[2] += 360.0;
        }
        const double s = z.param1 == 0 ? 3.0 : 1.5;
        z.x += std::cos(z.work[2] * kDegToRad) * s;
        z.y += std::sin(z.work[2] * kDegToRad) * s;
        // While it follows the player it is not removed for touching an edge; the field test
        // starts only when the heading is fixed.
        if (z.stateFrame < 240)
            z.facing = playerManager.getX() <= z.x ? 2 : 1;
        else if (offField(z))
            z.dead = true;
    }
    dropScore(z, 1);
}

// A large enemy spraying thick fans, then ramming the player.
void wall(Zako& z) {
    if (z.state == 0) {
        enter(z, 85, 16.0, 48.0, 5.0, z.param1 == 0 ? 0.0 : 180.0, 45, drawRandomStart);
    } else if (z.state == 3) {
        const bool two = lap2();
        struct Volley {
            const char* image;
            int colour;
            int period1, period2;
            double speed1, speed2;
        };
        static constexpr Volley kVolleys[2] = {{"TYUUDANR", 0, 90, 60, 4.0, 6.0},
                                               {"TYUUDANG", 3, 45, 30, 2.0, 3.0}};
        for (const Volley& v : kVolleys) {
            // The short period is half the long one, so when the red volley fires the green one
            // fires too. Red goes first and raises work[1], which puts green 27.5 degrees further
            // round on the same frame.
            if (z.stateFrame > 480 || z.stateFrame % perLap(two, v.period1, v.period2) != 0) continue;
            soundManager.playSe<"SHOT">();
            const int fans = perLap(two, 7, 6);
            // Each fan is a full circle (6 by 60 or 10 by 36), and the next is turned 2 degrees.
            // In lap 1 the 7 fans thicken each of the 6 arms to 12 degrees, leaving gaps of 48; in
            // lap 2 6 fans make 10 arms of 10 degrees with gaps of 26.
            for (int j = 0; j < fans; ++j) {
                shotManager.addBulletFan({.image = pictureManager.getHandle(v.image),
                                          .colour = v.colour,
                                          .spinSprite = true,
                                          .spinSpeed = 150,
                                          .count = perLap(two, 6, 10),
                                          .angleStep = perLap(two, 60, 36),
                                          .x = z.x,
                                          .y = z.y,
                                          .speed = perLap(two, v.speed1, v.speed2),
                                          .angle = z.work[0] + 27.5 * z.work[1] + 2 * j,
                                          .fadeFrames = 10.0,
                                          .hitRadius = 5.0,
                                          .grazeRadius = 7.5});
            }
            z.work[1] += 1.0;
        }
        z.stateFrame += 1;
        // The aim is refreshed from the start, but the move uses it only past 480. The ram thus
        // steers for counts 481 to 700 and then keeps its last heading.
        if (z.stateFrame <= 700) z.work[2] = aimDegrees(z);
        if (z.stateFrame >= 481 && z.stateFrame <= 700) z.facing = playerManager.getX() <= z.x ? 2 : 1;
        if (z.stateFrame > 480) {
            z.x += std::cos(z.work[2] * kDegToRad) * 3;
            z.y += std::sin(z.work[2] * kDegToRad) * 3;
            // Tested only during the ram, but also while it still steers, so unlike `homing` it
            // can be lost at an edge in mid-chase.
            if (offField(z)) z.dead = true;
        }
    }
    dropConnect(z, true);
}

// The names are the ones the timeline passes to `spawn`. A new kind also needs a row in
// script.cpp's kLooks, because `spawn` does nothing for a name it does not find there.
constexpr EnemyKind kEnemyKinds[] = {
    {"REFLECT", &reflect}, {"FALL", &fall},     {"MIDDLE", &middle},
    {"LITTLE", &little},   {"HOMING", &homing}, {"WALL", &wall},
};

}  // namespace

std::span<const EnemyKind> enemyKinds() {
    // The span refers to a constant array with static lifetime, so the caller may keep it.
    return kEnemyKinds;
}
std::span<const EffectBehaviour> objects() {
    return {};
}  // it has no scripted objects

}  // namespace stage06
