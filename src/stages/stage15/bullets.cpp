// Stage type 15's bullet and laser kinds: the pulse movers of the mid-boss's lattice, the mines and their
// blasts, the gears that block shots, the box bouncers of the sniper card, the inertial walls and their
// shoved orbs, the spirits that copy the joystick, the holes that pull and push, and the beams: straight,
// turning, the robots' flaring beam, the looping beam that wraps at the field's edges and the walls that
// slide in and move the box. Every random draw sits in its own statement, in the order written.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/laser.h"
#include "core/player.h"
#include "core/playershot.h"
#include "frame/input_manager.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/bullet_rules.h"
#include "stages/common/laser_rules.h"
#include "stages/common/stage_common.h"
#include "stages/stage15/stage15.h"

namespace stage15 {

namespace {

using stage::held;

// Keeps the player inside x 44 to 403 and y 39 to 443. hole calls it after each pull or push;
// predicted applies the same four limits to its own point, so the two have to change together.
void clampPlayer() {
    PlayerManager& p = playerManager;
    if (p.x < 44) p.x = 44;
    if (p.x > 403) p.x = 403;
    if (p.y < 39) p.y = 39;
    if (p.y > 443) p.y = 443;
}

// ---------------------------------------------------------------------------------------------------------
// The pulse movers: they wait intParam frames, then run to their limit, slow to a stop, rest and run again.

// "WAVE" is the shared curtain; "WAVE2" rests 10 frames in both laps and is gone well outside the field.
void pulseAcross(Bullet& b) {
    stage::pulseStep(b, 10);
    // The limits lie 150 pixels beyond the edges at x 32 and 416 and y 16 and 464 where other
    // kinds here wrap or bounce: 416 + 150 = 566 and 16 - 150 = -134.
    if (b.x > 566 || b.x < -118 || b.y > 614 || b.y < -134) b.dead = true;
}

// ---------------------------------------------------------------------------------------------------------
// Mines.

void explode(const Bullet& mine, int fragments) {
    BulletParams blast = stage::shot("KAKUR", 0, mine.x, mine.y);
    blast.uncancellable = true;
    blast.additive = true;
    blast.spinSprite = true;
    blast.spinSpeed = 150;
    blast.scaled = true;
    blast.scale = 0;
    blast.fadeFrames = 0;
    blast.hitRadius = 70;
    blast.grazeRadius = 105;
    blast.kind = "BOMB";
    // The position is copied before the first addBullet, so the loop below never reads through
    // mine once the bullet list has changed.
    const double x = mine.x, y = mine.y;
    shotManager.addBullet(blast);
    for (int i = 0; i < fragments; ++i) {
        // The angle is drawn before the speed for each fragment; swapping the two would hand the
        // same random numbers to different uses. The angle is in degrees here, while Bullet::angle
        // is used in radians.
        const int angle = randomInt(360);
        const int speed = randomInt(25);
        BulletParams f = stage::shot("KOUDANR", 0, x, y);
        f.additive = true;
        f.animated = true;
        f.angle = angle;
        // Dividing by 10.0 keeps the tenths: a draw of 13 gives 3.8, where whole division would
        // give 3.5.
        f.speed = speed / 10.0 + 2.5;
        f.fadeFrames = 0;
        f.hitRadius = 3.5;
        f.grazeRadius = 5.25;
        shotManager.addBullet(f);
    }
}

void floatingMine(Bullet& b) {
    b.moveNormal();
    if (b.frame % 60 == 0) effectManager.addEffect(0, 7, 0, b.x, b.y, "MINEC", 0.0);
    // Distances are compared squared, which spares a square root. The reach is 75 pixels plus the
    // player's own radius, a little more than the blast's hit radius of 70.
    const double r = playerManager.hitRadius + 75;
    // During a bomb the player can't set this mine off; it floats on and is tested again each
    // frame.
    const bool goesOff = !playerManager.bombing && stage::squaredDistanceToPlayer(b.x, b.y) < r * r;
    b.frame += 1;
    if (goesOff) {
        soundManager.playSe<"BAN">();
        b.dead = true;
        // explode comes last, with dead and frame already written, so nothing goes through b after
        // bullets have been added.
        explode(b, perLap(30, 60));
    }
}

// A bullet other than a mine or a blast within its hit radius + 30 of the mine sets it off.
bool bulletNear(const Bullet& mine) {
    // Mines and blasts are told apart by image, so neighbouring mines and the blast itself set
    // nothing off. The fragments use another image and do count: with a hit radius of 3.5 one
    // triggers a mine from under 33.5 pixels, so explosions can chain.
    const int mineImage = pictureManager.handle<"MINE">();
    const int blastImage = pictureManager.handle<"KAKUR">();
    for (const Bullet& o : shotManager.bullets) {
        if (o.dead || o.image == mineImage || o.image == blastImage) continue;
        const double r = o.hitRadius + 30;
        const double dx = o.x - mine.x, dy = o.y - mine.y;
        if (dx * dx + dy * dy < r * r) return true;
    }
    return false;
}

void fixedMine(Bullet& b) {
    b.id = b.intParam;
    const double r = playerManager.hitRadius + 30;
    // The player's distance is tested first, and the scan over all bullets runs only when that
    // fails. Unlike floatingMine, this trigger also works during a bomb.
    if (stage::squaredDistanceToPlayer(b.x, b.y) < r * r || bulletNear(b)) {
        b.work[0] = 1;
        soundManager.playSe<"BAN">();
        b.dead = true;
        // During a bomb the mine still sounds and dies, but leaves no blast and no fragments.
        if (!playerManager.bombing) explode(b, perLap(20, 30));
        return;
    }
    b.frame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Gears.

void blockShots(const Bullet& b) {
    // Gears let shots through while the player is bombing. Otherwise a live shot less than 32
    // pixels from the centre (32 * 32 = 1024) is stopped, and one at exactly 32 passes.
    if (playerManager.bombing) return;
    for (PlayerShot& s : playerShotManager.shots) {
        if (s.dead) continue;
        const double dx = s.x - b.x, dy = s.y - b.y;
        if (dx * dx + dy * dy >= 1024) continue;
        soundManager.playSe<"PROTECT">();
        effectManager.addEffect(pictureManager.handle<"SHOTEFFECT">(), 0, 0, s.x, s.y, "SHOTEFFECT", 0.0);
        s.setDead();
    }
}

// The work slots hold the gear's one turn: 0 the trigger threshold, 1 triggered, 2 the target
// angle in degrees, 3 the turn per frame, 4 turn worked out, 5 frames turned so far. The player's
// position is read once for the aim, so later movement isn't followed.
template <bool Falling>
void gear(Bullet& b) {
    if (b.frame == 1) {
        if constexpr (Falling) {
            b.work[0] = randomInt(90);
        } else {
            const int wait = randomInt(60);
            b.work[0] = wait + 60;
        }
    }
    // A gear whose intParam doesn't match its kind (1 for falling, 0 for the other) never turns,
    // but it still flies straight and blocks shots.
    if (b.work[1] == 0 && b.intParam == (Falling ? 1 : 0)) {
        // The falling gear is triggered by height, the other by time: a draw of 40 means below y
        // 250 for the first, and a draw of 25 means frame 85 for the second. Coming within 96
        // pixels of the player (96 * 96 = 9216) triggers either one early.
        const bool due = Falling ? b.y > b.work[0] + 210 : b.frame >= b.work[0];
        if (due || stage::squaredDistanceToPlayer(b.x, b.y) < 9216) b.work[1] = 1;
    }
    if (b.work[1] == 1 && b.work[4] == 0) {
        // The turn aims about 6.28 degrees off the player, as the game has it.
        b.work[2] = 9.42477798461914 - (3.1415927410125732 - stage::aimRadians(b) * kRadToDeg);
        // A thirtieth of the difference, subtracted on 30 frames, ends on the target: from 90
        // degrees to 60 the step is 1. The difference isn't wrapped, so the turn can go the long
        // way round.
        b.work[3] = (b.angle * kRadToDeg - b.work[2]) / 30;
        b.work[4] = 1;
    }
    if (b.work[4] == 1 && b.work[5] < 30) {
        // Over the 30 turning frames the gear gains 30 * 0.035 = 1.05 speed and then keeps it.
        b.speed += 0.035;
        b.angle -= b.work[3] * kDegToRad;
        b.work[5] += 1;
    }
    b.moveStraight();
    blockShots(b);
    if constexpr (!Falling) b.frame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// The box bouncers of the sniper card: the box is the boss's work 0 to 3 (y from 0 to 1, x from 2 to 3).

// Where the player will be, 75 pixels on in each held direction (a diagonal by the square root of 2).
void predicted(double& px, double& py) {
    px = playerManager.x;
    py = playerManager.y;
    const bool up = held(1), down = held(3), left = held(0), right = held(2);
    // A diagonal moves 75 / 1.414, about 53 pixels, on each axis, so the point stays 75 pixels
    // away. Opposite directions held together cancel out below.
    const double d = (up || down) && (left || right) ? 75 / std::sqrt(2.0) : 75;
    if (up) py -= d;
    if (down) py += d;
    if (left) px -= d;
    if (right) px += d;
    // The point can't lie where the player can't go: holding right at x 380 gives 455, cut to 403.
    if (px < 44) px = 44;
    if (px > 403) px = 403;
    if (py < 39) py = 39;
    if (py > 443) py = 443;
}

template <bool Forward>
void bouncer(Bullet& b) {
    const BossManager& boss = bossManager;
    // With intParam 0 the bullet ignores the box. With 1 it jumps once: work[0] becomes 1 below
    // and this test then stays false.
    if (b.intParam > b.work[0]) {
        // A bullet reaching one side reappears on the opposite one. The else keeps the new x from
        // being tested against the side it was just placed on, and x and y may both jump in one
        // frame.
        if (b.x <= boss.work[2]) {
            b.x = boss.work[3];
            b.work[1] = 1;
        } else if (b.x >= boss.work[3]) {
            b.x = boss.work[2];
            b.work[1] = 1;
        }
        if (b.y <= boss.work[0]) {
            b.y = boss.work[1];
            b.work[1] = 1;
        } else if (b.y >= boss.work[1]) {
            b.y = boss.work[0];
            b.work[1] = 1;
        }
        if (b.work[1] == 1) {
            soundManager.playSe<"LVUN">();
            if constexpr (Forward) {
                b.image = pictureManager.handle<"DANGANR">();
                b.colour = 0;
                double px = 0, py = 0;
                predicted(px, py);
                // The aim is taken after the jump, so it starts from the bullet's new place. The
                // other variant aims at where the player is now.
                b.angle = std::atan2(py - b.y, px - b.x);
            } else {
                b.image = pictureManager.handle<"DANGANY">();
                b.colour = 2;
                b.angle = stage::aimRadians(b);
            }
            b.work[0] = 1;
            b.frame = 0;
            effectManager.addEffect(0, 7, 0, b.x, b.y, "POINT", 10.0);
        }
    }
    b.moveStraight();
    b.frame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// The inertial card.

void fadeOutStep(Bullet& b) {
    // With the fraction dropped, 250 becomes 245, so a whole value loses 5 each frame, while the
    // fade-in in wallOrb gains only 4. The bullet stops being grazeable below 192, well before it
    // disappears.
    b.blendValue = KitTruncate(b.blendValue - 4.25);
    if (b.blendValue < 192) b.grazeable = false;
    if (b.blendValue <= 0) b.dead = true;
}

void wallOrb(Bullet& b) {
    b.moveStraight();
    if (b.y < -48)
        b.y = 528;
    else if (b.y >= 528)
        b.y = -48;
    if (b.x < -32)
        b.x = 480;
    else if (b.x >= 480)
        b.x = -32;
    // The orb fades in during frames 0 to 59, stops at 240, stands for 60 frames and fades out
    // from 300. It can be grazed only once its blend value is above 192.
    if (b.frame < 60) {
        b.blendValue = KitTruncate(b.blendValue + 4.25);
        if (b.blendValue > 192) b.grazeable = true;
    }
    if (b.frame == 240) b.speed = 0;
    if (b.frame >= 300) fadeOutStep(b);
    b.frame += 1;
}

void shove(Bullet& b, int direction, double by) {
    // 0 is up, 1 down, 2 left and 3 right, which is not the numbering held() takes (0 left, 1 up,
    // 2 right, 3 down). Other values move nothing.
    switch (direction) {
        case 0:
            b.y -= by;
            break;
        case 1:
            b.y += by;
            break;
        case 2:
            b.x -= by;
            break;
        case 3:
            b.x += by;
            break;
        default:
            break;
    }
}

void shovedOrb(Bullet& b) {
    b.speedStep();
    b.moveStraight();
    // Both ends count, so there are 61 pushes, falling from 5 pixels to 5 - 0.04 * 60 = 2.6, about
    // 232 pixels in all.
    if (b.frame >= 120 && b.frame <= 180) {
        b.work[1] = 5 - 0.04 * b.work[0];
        b.work[0] += 1;
        shove(b, b.intParam, b.work[1]);
    }
    if (lap2()) {
        // The reset has to come after the first shove, which still uses the old count on frame
        // 180. That frame therefore gets both shoves, and the second starts again at 5.
        if (b.frame == 180) b.work[0] = 0;
        if (b.frame >= 180 && b.frame <= 240) {
            const double by = 5 - 0.04 * b.work[0];
            b.work[0] += 1;
            // scale carries the direction of the second shove: a truncated 0 means left, anything
            // else right.
            shove(b, KitTruncate(b.scale) == 0 ? 2 : 3, by);
        }
    }
    // The overshoot is mirrored back inside: x 20 becomes 44. Pi minus the angle reverses the
    // horizontal motion, and 2 pi minus the angle below reverses the vertical.
    if (b.x < 32) {
        b.x = 64 - b.x;
        b.angle = 3.1415927410125732 - b.angle;
    } else if (b.x > 416) {
        b.x = 832 - b.x;
        b.angle = 3.1415927410125732 - b.angle;
    }
    if (b.y < 16) {
        b.y = 32 - b.y;
        b.angle = 6.2831854820251465 - b.angle;
    } else if (b.y > 464) {
        b.y = 928 - b.y;
        b.angle = 6.2831854820251465 - b.angle;
    }
    b.frame += 1;
    // Tested after the count, so 301 here starts the fade on the same frame as the 300 in wallOrb.
    if (b.frame >= 301) fadeOutStep(b);
}

// ---------------------------------------------------------------------------------------------------------
// The spirits and the holes.

void spirit(Bullet& b) {
    b.moveNormal();
    // The drift comes on top of the spirit's own movement. Up wins over down and left over right
    // when both are held.
    if (held(1))
        b.y -= 2;
    else if (held(3))
        b.y += 2;
    if (held(0))
        b.x -= 2;
    else if (held(2))
        b.x += 2;
    if (b.x <= 0)
        b.x = 448;
    else if (b.x >= 448)
        b.x = 0;
    if (b.y >= 496) b.dead = true;
}

void hole(Bullet& b) {
    // work[3] makes sure the hole's picture is added only once.
    if (b.work[3] == 0) {
        effectManager.addEffect(0, 2, 0, b.x, b.y, b.intParam == 0 ? "BHOLLB" : "BHOLLR",
                                static_cast<double>(b.id));
        b.work[3] += 1;
    }
    b.moveNormal();
    PlayerManager& p = playerManager;
    if (!(p.dying || p.bombing || p.hit || p.invincible) && stage::squaredDistanceToPlayer(b.x, b.y) < 4096) {
        // The angle runs from the hole to the player, so moving along it pushes away; the half
        // turn for intParam 0 makes that hole pull. It acts within 64 pixels, at 1.5 pixels a
        // frame.
        const double a = std::atan2(p.y - b.y, p.x - b.x) + (b.intParam == 0 ? 180 * kDegToRad : 0.0);
        p.x += 1.5 * std::cos(a);
        p.y += 1.5 * std::sin(a);
        clampPlayer();
    }
    if (b.x > 544 || b.x < -96 || b.y > 592 || b.y < -112)
        b.dead = true;
    else
        b.frame += 1;
}

// Ties each kind name to its step function. explode asks for "BOMB" by name, so the string there
// and the entry here must stay equal.
constexpr BulletKind kBullets[] = {
    {"NORMAL", &stage::moveNormal},
    {"WAVE", &stage::pulseCurtain},
    {"WAVE2", &pulseAcross},
    {"MINE1", &floatingMine},
    {"BOMB", &stage::blastSwell<0.09>},
    {"MINE2", &fixedMine},
    {"GEAR", &gear<true>},
    {"GEAR2", &gear<false>},
    {"FEEDBACK", &bouncer<false>},
    {"FEEDFORWARD", &bouncer<true>},
    {"KANSEIW", &wallOrb},
    {"KANSEIS", &shovedOrb},
    {"SRT", &spirit},
    {"BHOLL", &hole},
};

// ---------------------------------------------------------------------------------------------------------
// Lasers.

// A flare over (from, to), exclusive, collidable from `on`; the reverse over (back, end), harmless from
// `off`; dead at `end`.
struct Flare {
    int sound, on, to, back, off, end;
    // Added per frame while widening and taken off while narrowing. Both spans need the same
    // number of frames for the beam to return to its first width: 14 steps of 0.4 on lap 1 and 7
    // of 0.8 on lap 2 both make 5.6.
    double width, hit, graze;
};

void robotBeam(Laser& l) {
    static constexpr Flare kLap1{30, 37, 45, 75, 82, 90, 0.4, 0.2, 1.0};
    static constexpr Flare kLap2{15, 19, 23, 38, 42, 46, 0.8, 0.4, 2.0};
    const Flare& f = perLapRef(kLap1, kLap2);
    const int t = l.frame;
    if (t == 1) l.updateSegmentCorners();
    if (t == f.sound) soundManager.playSe<"SLASER">();
    if (t > f.sound && t < f.to) {
        stage::widenSegments(l, f.width, f.hit, f.graze);
        l.updateSegmentCorners();
    }
    if (t == f.on) l.grazeable = true;
    if (t > f.back && t < f.end) {
        stage::widenSegments(l, -f.width, -f.hit, -f.graze);
        l.updateSegmentCorners();
    }
    if (t == f.off) l.grazeable = false;
    if (t == f.end) l.dead = true;
    l.frame += 1;
}

void wrapMark(double x1, double y1, double x2, double y2) {
    soundManager.playSe<"LVUN">();
    effectManager.addEffect(0, 7, 0, x1, y1, "POINT", 30.0);
    effectManager.addEffect(0, 7, 0, x2, y2, "POINT", 30.0);
}

void loopingBeam(Laser& l) {
    stage::leadBeam(l);
    LaserSegment* h = l.head();
    if (h) {
        h->angle += h->turnRateStep;
        const BossManager& b = bossManager;
        // In this card the boss's work[0] and work[1] are switches for wrapping sideways and up
        // and down, not the box limits that bouncer reads from the same slots.
        if (b.work[0] == 1 && h->y > 16 && h->y < 464) {
            // The head has to run 10 pixels past the edge, while it lands exactly on the opposite
            // one, so it doesn't wrap straight back.
            if (h->x > 426) {
                h->x = 32;
                // Restarting the count renews the beam's life of 150 frames, so a beam that keeps
                // wrapping keeps living.
                l.frame = 0;
                wrapMark(32, h->y, 416, h->y);
            } else if (h->x < 22) {
                h->x = 416;
                l.frame = 0;
                wrapMark(32, h->y, 416, h->y);
            }
        }
        // After a sideways wrap x is exactly 32 or 416, which these strict limits exclude, so a
        // head can't wrap both ways in one frame.
        if (b.work[1] == 1 && h->x > 32 && h->x < 416) {
            if (h->y > 474) {
                h->y = 16;
                l.frame = 0;
                wrapMark(h->x, 16, h->x, 464);
            } else if (h->y < 6) {
                h->y = 464;
                l.frame = 0;
                wrapMark(h->x, 16, h->x, 464);
            }
        }
    }
    l.frame += 1;
    if (l.frame > 150) l.dead = true;
}

// The walls' first 45 frames: the line drawn, then widened into a wall that hits from frame 40.
void wallFlare(Laser& l) {
    const int t = l.frame;
    if (t == 1) l.updateSegmentCorners();
    if (t == 30) soundManager.playSe<"SLASER">();
    // Frames 31 to 44 give 14 steps, 8.4 in width, and the wall never narrows again. The caller
    // advances the frame.
    if (t > 30 && t < 45) {
        stage::widenSegments(l, 0.6, 0.3, 1.5);
        l.updateSegmentCorners();
    }
    if (t == 40) l.grazeable = true;
}

// Every segment moves by `by` pixels: side 0 down, 1 up, 2 right, 3 left.
void slideWall(Laser& l, double down, double up, double across) {
    for (LaserSegment& s : l.segments) {
        switch (l.intParam) {
            case 0:
                s.y += down;
                break;
            case 1:
                s.y -= up;
                break;
            case 2:
                s.x += across;
                break;
            case 3:
                s.x -= across;
                break;
            default:
                break;
        }
    }
    l.updateSegmentCorners();
}

bool horizontalWall(const Laser& l) {
    return l.intParam == 0 || l.intParam == 1;
}

double headAcross(Laser& l) {
    const LaserSegment* h = l.head();
    if (!h) return 0.0;
    return horizontalWall(l) ? h->y : h->x;
}

void setAcross(Laser& l, double v) {
    // Only the positions change here; the caller must refresh the corners afterwards.
    for (LaserSegment& s : l.segments) {
        if (horizontalWall(l))
            s.y = v;
        else
            s.x = v;
    }
}

void boxWall(Laser& l) {
    wallFlare(l);
    const int t = l.frame;
    // Sixty frames at 0.5 bring each wall 30 pixels inward.
    if (t >= 105 && t <= 164) slideWall(l, 0.5, 0.5, 0.5);
    if (t == 195) l.work[9] = headAcross(l);
    if (t >= 225) {
        const double s = 30 * std::sin(l.work[5] * kDegToRad);
        // Opposite walls take the sine with opposite signs, so the box widens and narrows about
        // its middle, by up to 30 pixels a side over 360 frames.
        const double v = l.intParam == 0 || l.intParam == 2 ? l.work[9] + s : l.work[9] - s;
        setAcross(l, v);
        // The side number is also the boss's work slot, so bullets that read the box wrap at the
        // walls' moving position.
        bossManager.setWork(l.intParam, v);
        l.updateSegmentCorners();
        l.work[5] -= 1;
    }
    l.frame += 1;
}

// A line of bullets leaving the wall.
void shedLine(Laser& l) {
    const LaserSegment* h = l.head();
    if (!h) return;
    const double hx = h->x, hy = h->y;
    auto one = [](double x, double y, double angle) {
        BulletParams p = stage::shot("SYOUDANW", 9, x, y);
        p.additive = true;
        p.spinSprite = true;
        p.spinSpeed = 150;
        p.speed = 4;
        p.angle = angle;
        p.fadeFrames = 0;
        p.hitRadius = 3.5;
        p.grazeRadius = 5.25;
        shotManager.addBullet(p);
    };
    // Bullets 8 pixels apart, 52 along a horizontal wall and 60 along a vertical one. They fly
    // against the wall's slide: side 0 slid down and sheds upward at 270 degrees.
    if (horizontalWall(l)) {
        for (int x = 32; x <= 440; x += 8) one(x, hy, l.intParam == 0 ? 270 : 90);
    } else {
        for (int y = 16; y <= 488; y += 8) one(hx, y, l.intParam == 2 ? 180 : 0);
    }
}

void shedWall(Laser& l) {
    wallFlare(l);
    const bool two = lap2();
    const int t = l.frame;
    // Over 60 frames on lap 1 the top wall comes down 288 pixels, the bottom one rises about 64
    // and the side walls move 144.
    if (t >= 105 && t <= 164) slideWall(l, perLap(4.8, 4.22), perLap(1.07, 1.68), 2.4);
    // Frame 240 is excluded, so the first line leaves at 270.
    if (t > 240 && t % 30 == 0) shedLine(l);
    if (t > 240) {
        if (!two) {
            // The smallest y the upward drift may reach. At 0.09 a frame the wall needs about 11
            // frames for each pixel.
            const double floor = l.intParam == 0 ? 170 : 266;
            for (LaserSegment& s : l.segments) {
                s.y -= 0.09;
                if (s.y < floor) s.y = floor;
            }
        } else {
            // The resting place has to be stored before the sway below first uses it, in this same
            // frame.
            if (t == 241) l.work[9] = headAcross(l);
            if (horizontalWall(l)) {
                // All walls add the sine with the same sign, so the box shifts as a whole instead
                // of changing size. Up and down takes 600 frames and sideways 450, so the two
                // drift out of step.
                const double v = l.work[9] + 60 * std::sin(0.6 * l.work[5] * kDegToRad);
                setAcross(l, v);
                bossManager.setWork(0, v);
            } else {
                const double v = l.work[9] + 100 * std::sin(0.8 * l.work[5] * kDegToRad);
                setAcross(l, v);
                bossManager.setWork(2, v);
            }
            l.work[5] -= 1;
        }
    }
    // One refresh after all the moves, since neither the lap 1 drift nor setAcross updates the
    // corners.
    l.updateSegmentCorners();
    l.frame += 1;
}

constexpr LaserKind kLasers[] = {
    {"STRAIGHT", &stage::straightBeamFor<270>},
    {"TAO", &stage::turningBeamFor<150>},
    {"SET", &robotBeam},
    {"SLOOP", &loopingBeam},
    {"FEEDLASER", &boxWall},
    {"ESCLASER", &shedWall},
};

}  // namespace

// The span only points at the table, which lasts as long as the program, so callers may keep it.
std::span<const BulletKind> bulletKinds() {
    return kBullets;
}

std::span<const LaserKind> laserKinds() {
    return kLasers;
}

}  // namespace stage15
