// Drizzlow Brisquel's cards of sets 1 to 4: the star shower over her lattice walk (phase 8), the sweeping
// spark beam with its charge and star rings (phase 6), the black holes with the stars that fall into them
// (phase 4), and the survival card of the four star elements (phase 2). Random draws stay one per statement
// in the order below: replays depend on it.
#include <algorithm>
#include <cmath>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/packed_place.h"
#include "stages/stage18/boss_programs.h"
#include "stages/stage18/stage18.h"

namespace stage18 {

namespace {

// The colour number is stored beside the key because it does not follow the table order: STARPI at
// index 7 carries colour 8 and STARPU at index 8 carries 7.
struct StarPicture {
    const char* key;
    int colour;
};
// The shower's star of a draw 0 to 9.
constexpr StarPicture kShowerStars[10] = {{"STARR", 0},  {"STARO", 1}, {"STARY", 2},  {"STARG", 3},
                                          {"STARLB", 4}, {"STARB", 5}, {"STARDB", 6}, {"STARPI", 8},
                                          {"STARPU", 7}, {"STARW", 9}};

// One star of the shower: from the circle of 300 about the middle at `spawn` degrees, travelling at
// `travel` (and a degree more on a draw of 10), at a drawn speed.
void showerStar(const StarPicture& s, double spawn, double travel) {
    // Integer division turns the draws 0 to 9 into 0 and only 10 into 1. The draw is spent either
    // way, so the speed draw below keeps its place in the sequence.
    const int j = randomInt(10) / 10;
    const double angle = travel + j;
    const int r = randomInt(10);
    BulletParams p = star(s.key, s.colour, 224 + 300 * cosDeg(spawn), 240 + 300 * sinDeg(spawn));
    p.speed = 2.0 + r / 100.0;
    p.angle = angle;
    p.fadeFrames = 0.0;
    p.hitRadius = 3.5;
    p.grazeRadius = 5.25;
    // The field's corners lie about 295 from the middle (192 across, 224 down), so a star on the
    // circle of 300 starts outside the field and has to survive there until it enters.
    p.killOffscreen = false;
    p.kind = "SPELL1A";
    shotManager.addBullet(p);
}

// One step of a lattice coordinate (0 to 4): off an edge, or a drawn step either way.
double latticeStep(double v) {
    // The two edge cases return before the draw, so a coordinate on an edge uses no random number:
    // 0 goes to 1 and 4 goes to 3. Inside, the step is -1, 0 or 1, which keeps a value that starts
    // within 0 to 4 there.
    if (v <= 0) return v + 1;
    if (v >= 4) return v - 1;
    return v + (randomInt(2) - 1);
}

}  // namespace

// Runs on one rising frame counter that is not wound back here: volleys from frame 121, effects
// from 301 and the walk from 361. Work values 0 and 1 hold the lattice column and row between
// steps.
void cosmicShower(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    // The charge cue plays on attack frames 1 and 2.
    if (c == 1) b.attackCuePlayed = false;
    if (c >= 301) b.invulnerable = false;
    if (c >= 121 && (c - 121) % 10 == 0) {
        // Volleys are 10 frames apart, so the side they come from turns 4 degrees each time. At
        // frame 121 lap 1 has base -90, the top of the circle, as y grows downward.
        const double base = (c - 121) * 0.4 + perLap(-90, 90);
        soundManager.playSe<"BELL2">();
        for (int i = 0; i < 20; ++i) {
            // The picture is drawn once per i, outside the inner loop, so in lap 2 both sides
            // share it.
            const StarPicture& s = kShowerStars[randomInt(9)];
            // Lap 1 showers from one side, lap 2 from both and closer.
            for (int v = 0; v < perLap(1, 2); ++v) {
                const double w = base + 180 * v;
                // Only the spawn angle depends on i; the travel angle is the same across a side,
                // so its stars cross the field nearly parallel. In lap 1 the arc runs from w - 100
                // to w + 90 degrees.
                showerStar(s, w + (i - 10) * perLap(10, 8), w + 180);
            }
        }
    }
    if (c >= 301 && (c - 301) % 180 == 0) {
        const int h = (c - 301) / 180;
        effectManager.addEffect(-1, 12, 0, 60.0 * h, 230 + 20 * std::sin(20.0 * h),
                                "WEMBRY_SLAVE_COSMICSHOWER", h % 4 + 1);
    }
    // Must come before the step below, which also runs on frame 361: the walk starts from the
    // lattice's middle and takes its first step at once.
    if (c == 361) b.work[0] = b.work[1] = 2.0;
    if (c >= 361 && (c - 361) % 180 == 0) {
        b.work[0] = latticeStep(b.work[0]);
        b.work[1] = latticeStep(b.work[1]);
        const double col = b.work[0], row = b.work[1];
        // Columns 0 to 4 give x from 96 to 300.8 in steps of 51.2, and rows give y from 80 to
        // 169.6 in steps of 22.4. Column 2, row 2 is (198.4, 124.8).
        sinMove((col * 352 + (5 - col) * 96) / 5, (row * 192 + (5 - row) * 80) / 5, 90.0);
    }
    b.phaseFrame += 1;
}

// A repeating cycle: aim, sweep the beam, move to the player's place while firing star bursts,
// then rewind with the other polarity. Work value 0 counts the beam's frames and 4 keeps its aim,
// so both must last from one call to the next.
void antiSpark(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    const bool lap2 = stage::lap2();
    // Work value 1: 0 an inverted cycle, 1 a normal one.
    const bool inverted = b.work[1] == 0.0;
    if (!lap2 && c == 1) b.invulnerable = false;
    if (c == 121) {
        // The aim is taken once and kept for the whole beam, so the sweep does not follow a player
        // who moves after this frame.
        b.work[4] = stage::aimDegrees(b.x, b.y);
        soundManager.playSe<"BOMB">();
        if (lap2) b.invulnerable = false;
    }
    if (c >= 121 && c <= 301) {
        const int r = randomInt(24);
        // The offset is at most 90 degrees to either side of the aim, so sparks start in the half
        // disc of radius 24 that faces the aimed direction.
        const int a = randomInt(180) - 90;
        const double phi = b.work[4] + a;
        const double ex = b.x + r * cosDeg(phi), ey = b.y + r * sinDeg(phi);
        const int s = inverted ? -1 : 1;
        // Work value 0 goes from 0 to 180 over the 181 beam frames, so u goes from -0.5 to 0.5.
        // The sign s reverses the sweep for an inverted cycle.
        const double u = b.work[0] / 180 - 0.5;
        auto spark = [&](double angle) {
            BulletParams p = stage::shot("BEAMY", 2, ex, ey);
            p.additive = true;
            p.scaled = true;
            p.scale = 2.0;
            p.intParam = s;
            p.blendValue = inverted ? 0 : 255;
            p.killOffscreen = false;
            p.speed = 2.0;
            p.speedLimit = 8.0;
            p.angle = angle;
            // Drawn inside the lambda, so each spark costs one draw: three a frame in lap 1 and
            // four in lap 2, after the two draws for the start point.
            p.acceleration = 0.1 + randomInt(30) / 100.0;
            p.fadeFrames = 0.0;
            p.hitRadius = 20.0;
            p.grazeRadius = 30.0;
            p.kind = "WEMBRY_SPARK";
            shotManager.addBullet(p);
        };
        if (!lap2) {
            // The sweep covers 60 degrees, from 30 on one side of the aim to 30 on the other, with
            // three sparks 10 degrees apart.
            for (int k = 0; k < 3; ++k) spark(s * u * 60 + b.work[4] - (k - 1) * 10);
        } else {
            // Here the sweep covers 180 degrees, and each pair, 10 degrees apart, is repeated on
            // the opposite side, so the two beams together go round the full circle.
            for (int q = 0; q < 2; ++q)
                for (int v : {0, 180}) spark(s * u * 180 + b.work[4] - (q - 0.5) * 10 + v);
        }
        b.work[0] += 1;
    }
    if (c == 301) b.spriteMode = 0;
    // The target is the player's place on this frame. The bursts below start on the same frame and
    // read the boss's place anew each time, so their origin moves with her.
    if (c == perLap(421, 391)) sinMove(playerManager.x, playerManager.y, 90.0, 7);
    const int first = perLap(421, 391), last = perLap(511, 475), period = perLap(15, 12);
    // Both ends count: lap 1 fires 7 bursts (421 to 511 by 15) and lap 2 fires 8 (391 to 475 by
    // 12).
    if (c >= first && c <= last && (c - first) % period == 0) {
        soundManager.playSe<"BELL2">();
        // Only lap 1 reaches the draw; lap 2 aims and uses no random number here.
        const double base = lap2 ? stage::aimDegrees(b.x, b.y) + 4.5 : randomInt(359) + 4.5;
        for (int i = 0; i < perLap(2, 3); ++i) {
            const char* key = inverted ? (i == 0 ? "INVBSTARR" : "INVSTARY") : (i == 0 ? "BSTARR" : "STARY");
            BulletFanParams p = stage::fan(key, i == 0 ? 0 : 2, b.x, b.y, 16, 22);
            p.angle = base;
            p.intParam = inverted ? -2 : 2;
            p.additive = true;
            p.spinSprite = true;
            p.spinSpeed = 4;
            p.hitRadius = 5.0;
            p.grazeRadius = 7.5;
            p.scale = 1.0;
            p.speed = perLap(1.5 - 0.5 * i, 4.2 - 0.3 * i);
            p.fadeFrames = perLap(0.0, 5.0);
            // Lap 2's stars brake to a slower limit.
            if (lap2) {
                // The launch speeds 4.2, 3.9 and 3.6 have the limits 1.5, 1.2 and 0.9, so each
                // layer loses the same 2.7 and the layers keep their order.
                p.speedLimit = 1.5 - 0.3 * i;
                p.acceleration = -0.1;
            }
            shotManager.addBulletFan(p);
        }
    }
    // Work value 0 must return to 0 or the next sweep would not begin at u = -0.5. The counter is
    // set to 0 and then raised below, so the next cycle begins at frame 1, which the frame 1 test
    // above relies on.
    if (c >= perLap(571, 541)) {
        b.work[0] = 0.0;
        b.work[1] = stage::flipped(b.work[1]);
        b.phaseFrame = 0;
        // Every cycle starts with its charge cue again.
        b.attackCuePlayed = false;
    }
    b.phaseFrame += 1;
}

// After the holes appear at the middle on frame 61, stars start on a widening circle and head
// inward. From then on lap 1 adds turning rings and lap 2 adds outward ones. The counter is not
// wound back here.
void blackHoles(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    const bool lap2 = stage::lap2();
    if (c == 31) b.spriteMode = 4;
    if (c == 61) {
        soundManager.playSe<"UFO">();
        for (int k = 0; k < 2; ++k) {
            BulletParams p = stage::shot("KAKUY", 2, 224.0, 240.0);
            p.uncancellable = true;
            p.additive = true;
            p.scaled = true;
            p.intParam = -3;
            p.blendValue = 0;
            p.killOffscreen = false;
            p.speed = 120.0;
            p.fadeFrames = 0.0;
            p.hitRadius = 70.0;
            p.grazeRadius = 0.0;
            p.kind = "WEMBRY_BLACKHOLE";
            shotManager.addBullet(p);
        }
        // Work value 0 counts the inward volleys and 1 is the turning sign of lap 1's rings. Both
        // are set well before their first use on frames 271 and 391.
        b.work[0] = 0.0;
        b.work[1] = 1.0;
    }
    if (c == 171) soundManager.playSe<"CONB">();
    if (c == 181) b.spriteMode = 0;
    if (c >= 271 && (c - 271) % 10 == 0) {
        soundManager.playSe<"SHOT">();
        const double grow = std::min((c - 271) / 180.0, 1.0);
        // The radius eases from 100 to 300 in 180 frames and then stays. On frame 361 grow is 0.5,
        // so it is 100 + 200 * 0.707, about 241.
        const double radius = 100 + 200 * std::sin(grow * 90 * kDegToRad);
        const int n = perLap(7, 12);
        const double step = perLap(51.42857142857143, 30.0);
        for (int i = 0; i < n; ++i) {
            // Each volley is turned by 0.27 of the gap between stars, about 13.9 degrees in lap 1
            // and 8.1 in lap 2, so stars do not follow the same lines from one volley to the next.
            const double v = step * i + step * b.work[0] * 0.27;
            const double x = 224 + radius * cosDeg(v), y = 240 + radius * sinDeg(v);
            const bool inField = x >= 32 && x <= 416 && y >= 16 && y <= 464;
            const double dx = x - playerManager.x, dy = y - playerManager.y;
            // 2304 is 48 squared: a star that would appear in the field within 48 of the player is
            // left out. Places outside the field skip this test.
            if (inField && dx * dx + dy * dy <= 2304) continue;
            BulletParams p = star("STARY", 2, x, y);
            p.additive = true;
            p.killOffscreen = false;
            p.speedLimit = 0.8;
            p.acceleration = 0.02;
            p.angle = v + 180;
            p.fadeFrames = 10.0;
            p.hitRadius = 3.5;
            p.grazeRadius = 5.25;
            p.scale = 1.0;
            p.kind = "WEMBRY_BLACKHOLE_INHALED";
            shotManager.addBullet(p);
        }
        b.work[0] += 1;
    }
    if (c == 391) b.invulnerable = false;
    if (!lap2 && c >= 391 && (c - 391) % 90 == 0) {
        const int r = randomInt(359);
        soundManager.playSe<"BELL">();
        BulletRingParams p = stage::ring("TYUUDANW", 9, 224.0, 240.0, 20, 18);
        p.spawnAngle = r;
        p.spawnRadius = 120.0;
        // Adding or taking 90 degrees from the spawn angle makes the bullets leave along the
        // ring's tangent. The sign changes after each ring, so successive rings turn opposite
        // ways.
        p.angle = r + b.work[1] * 90;
        p.speedLimit = 1.0;
        p.acceleration = 0.01;
        p.fadeFrames = 0.0;
        p.hitRadius = 5.0;
        p.grazeRadius = 7.5;
        p.scale = 1.0;
        p.additive = true;
        shotManager.addBulletRing(p);
        b.work[1] = b.work[1] == 1.0 ? -1.0 : 1.0;
    }
    if (lap2 && c >= 451 && (c - 451) % 120 == 0) {
        const int r = randomInt(359);
        soundManager.playSe<"BELL2">();
        for (int i = 0; i < 24; ++i) {
            const double a = r + 15 * i;
            BulletParams p = i % 2 == 0 ? star("BSTARB", 5, 224 + 100 * cosDeg(a), 240 + 100 * sinDeg(a))
                                        : star("BSTARR", 0, 224 + 100 * cosDeg(a), 240 + 100 * sinDeg(a));
            p.speed = 1.0;
            // The braking is the launch speed divided by 120, the same number as the frames
            // between two rings.
            p.acceleration = -1.0 / 120;
            p.angle = a;
            p.fadeFrames = 0.0;
            p.hitRadius = 5.0;
            p.grazeRadius = 7.5;
            p.kind = "WEMBRY_BLACKHOLE_LENS";
            shotManager.addBullet(p);
        }
    }
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// The star elements.

namespace {

struct Point {
    double x, y;
};

// The top, left, bottom and right places, at 192 from the middle for even elements and 160 for odd
// ones. They equal the second figure's places on frame 241, so the elements do not jump there.
constexpr Point kHomes[4] = {{224, 48}, {64, 240}, {224, 432}, {384, 240}};

// Where the figure of frame f puts element k (from where it was, `e`).
Point elementAt(int f, int k, Point e) {
    if (f >= 121 && f <= 240) {
        // The elements rise into place from 32 below their homes: the sine's angle is 0 on frame
        // 121 and reaches 90 on frame 166. The arithmetic is in float, so a change to double can
        // shift the results slightly.
        const float s = std::sin(static_cast<float>(std::min(2 * f - 242, 90)) * kDegToRadF);
        const float lift = 32.0f * (1.0f - s);
        return {kHomes[k].x, static_cast<double>(static_cast<float>(kHomes[k].y) + lift)};
    }
    if (f >= 241 && f <= 781) {
        const int q = f - 241;
        // u eases from 0 to 1 in 270 frames. It both speeds up the turn, to half a degree a frame,
        // and blends the uneven radii 192 and 160 into one circle of 160.
        const double u = (1 - std::cos(std::min(2.0 * q / 3, 180.0) * kDegToRad)) / 2;
        const double rho = -q * u / 2;
        const double theta = rho - 90 * (k + 1);
        const double a = k % 2 == 0 ? 192 : 160;
        const double ct = cosDeg(theta), st = sinDeg(theta);
        const Point A{224 + a * ct, 240 + a * st};
        const Point B{224 + 160 * ct, 240 + 160 * st};
        return {(1 - u) * A.x + u * B.x, (1 - u) * A.y + u * B.y};
    }
    if (f >= 782 && f <= 1201) {
        // The figure turns a quarter in 420 frames and meets its neighbours: at alpha -90 element
        // 0 is at (384, 240), where the circle left it on frame 781, and on frame 1201 it is at
        // (224, 80), where the next figure takes over.
        const double alpha = -(f - 781) * 0.21428571428571427 - 90 * k - 90;
        return {224 + (160.0 / 6) * (2 * sinDeg(3 * alpha) - 4 * sinDeg(5 * alpha)),
                240 + (160.0 / 6) * (4 * cosDeg(5 * alpha) + 2 * cosDeg(3 * alpha))};
    }
    if (f >= 1202 && f <= 1441) {
        // The elements rest until frame 1321 and then move straight outward. On frame 1441 the
        // angle is 60 degrees, so d is 250 and they are 410 from the middle.
        const double d = (1 - std::cos(std::min(std::max(f - 1321, 0) * 0.5, 90.0) * kDegToRad)) * 500;
        const float beta = static_cast<float>(-90 * (k + 1)) * kDegToRadF;
        const double cb = static_cast<double>(std::cos(beta)), sb = static_cast<double>(std::sin(beta));
        return {224 + 160 * cb + d * cb, 240 + 160 * sb + d * sb};
    }
    return e;
}

}  // namespace

// Each frame from 121 on works out the four places first, fires from them by time window, and
// stores them last. Work values 1 to 4 hold the packed places, 0 counts shots within a pattern and
// 6 counts bursts.
void starElement(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    const bool lap2 = stage::lap2();
    // The charge cue waits for attack frame 2.
    if (f == 1) b.attackCuePlayed = false;
    if (f == 121) {
        effectManager.addEffect(-1, 0, 0, -1.0, -1.0, "WEMBRY_SLAVE_P", 0.0);
        sinMove(416.0, -184.0, 120.0);
        soundManager.playSe<"BVUN">();
    }
    if (f >= 242) {
        // Set anew on every frame: the boss herself stays far above the field, in line with the
        // player, while the elements fight.
        b.x = playerManager.x;
        b.y = -4984.0;
    }
    if (f < 121) {
        b.phaseFrame += 1;
        return;
    }
    Point e[4];
    for (int k = 0; k < 4; ++k) {
        const stage::PackedPoint p = stage::unpackPoint(b.work[1 + k]);
        e[k] = elementAt(f, k, {p.x, p.y});
    }
    auto colourOf = [](int k) { return k % 2 == 0 ? 0 : 5; };
    if (f >= 241 && f <= 780) {
        if ((f - 241) % 15 == 0) {
            for (const Point& p : e) {
                BulletFanParams s = stage::fan("STARY", 2, p.x, p.y, 15, 20);
                // Fifteen stars at 20 degrees span 280, so starting 140 back centres the fan on
                // the line through the middle and the element, and leaves 80 degrees open.
                s.angle = angleToward(224, 240, p.x, p.y) - 140;
                s.additive = true;
                s.spinSprite = true;
                s.spinSpeed = 4;
                s.speed = 3.0;
                s.hitRadius = 3.5;
                s.grazeRadius = 5.25;
                shotManager.addBulletFan(s);
            }
        }
        // The remainder is also 0 on frame 271, before the first burst, so work value 6 has been
        // raised twice by the first shot on frame 361.
        if ((f - 361) % 90 == 0) {
            b.work[0] = 0.0;
            b.work[6] += 1;
        }
        // Shots sit on one grid of 8 frames counted from 361, not from each burst's start. The
        // first burst fires at offsets 0 to 32, the second at 96 to 128, five shots each.
        if (f >= 361 && (f - 361) % 8 == 0 && (f - 361) % 90 < 40) {
            soundManager.playSe<"BELL">();
            for (int k = 0; k < 4; ++k) {
                // The first part points from the element's place on the evenly turning circle to
                // the middle. Each shot in a burst then turns it by -4 degrees, and each new burst
                // by 5.
                const double angle = 180 - (90 * k + (f - 241) * 0.5 + 90) - 4 * b.work[0] + 5 * b.work[6];
                BulletParams p = stage::shot(k % 2 == 0 ? "DAENR" : "DAENB", colourOf(k), e[k].x, e[k].y);
                p.speed = 2.5;
                p.speedLimit = -2.5;
                p.acceleration = -0.02;
                p.angularVelocity = 0.5;
                p.angle = angle;
                p.hitRadius = 5.0;
                p.grazeRadius = 7.5;
                shotManager.addBullet(p);
                if (lap2) {
                    BulletParams q = stage::shot(k % 2 == 0 ? "STARR" : "STARB", colourOf(k), e[k].x, e[k].y);
                    q.speed = 1.0;
                    q.angle = angle;
                    q.hitRadius = 3.5;
                    q.grazeRadius = 5.25;
                    shotManager.addBullet(q);
                }
            }
            b.work[0] += 1;
        }
    }
    if (f >= 841 && f <= 1200) {
        if ((f - 841) % 15 == 0) {
            soundManager.playSe<"BELL">();
            for (int k = 0; k < 4; ++k) {
                BulletFanParams p =
                    stage::fan(k % 2 == 0 ? "TYUUDANR" : "TYUUDANB", colourOf(k), e[k].x, e[k].y, 1, 60);
                p.additive = true;
                p.spinSprite = true;
                p.spinSpeed = 150;
                p.intParam = 60;
                p.speedLimit = 1.0;
                p.acceleration = 0.03333333333333333;
                // Work value 0 is not cleared for this pattern: it still holds 5 from the last
                // burst, so element 0 starts at 90 + 40 = 130 degrees.
                p.angle = 90 - 90 * k + 8 * b.work[0];
                p.turnLimit = 90;
                p.angularVelocity = 1.0;
                p.fadeFrames = 10.0;
                p.hitRadius = 5.0;
                p.grazeRadius = 7.5;
                p.kind = "WEMBRY_STARELEMENT_B1";
                shotManager.addBulletFan(p);
            }
            b.work[0] += 1;
        }
        if ((f - 841) % perLap(60, 40) == 0) {
            for (int k = 0; k < 4; ++k) {
                const double aim = stage::aimDegrees(e[k].x, e[k].y);
                // Lap 1 reads only the first speed; lap 2 fires two rings on the same aim, at 1.4
                // and 1.1.
                const double speeds[2] = {perLap(1.0, 1.4), 1.1};
                for (int n = 0; n < perLap(1, 2); ++n) {
                    BulletRingParams p =
                        stage::ring(k % 2 == 0 ? "STARR" : "STARB", colourOf(k), e[k].x, e[k].y, 10, 36);
                    p.spawnRadius = 24.0;
                    p.spawnAngle = aim;
                    p.angle = aim;
                    p.spinSprite = true;
                    p.spinSpeed = 4;
                    p.speed = speeds[n];
                    p.fadeFrames = 0.0;
                    p.hitRadius = 3.5;
                    p.grazeRadius = 5.25;
                    shotManager.addBulletRing(p);
                }
            }
        }
    }
    if (f >= 1201 && f <= 1440) {
        if (f == 1201) b.work[0] = 0.0;
        if ((f - 1201) % 7 == 0) {
            const double spread =
                std::min(f - perLap(1201, 1200), 120) * perLap(21.176470588235293, 17.142857142857142) / 120;
            for (int k = 0; k < 4; ++k) {
                BulletFanParams p =
                    stage::fan("STARW", 9, e[k].x, e[k].y, perLap(17, 21), KitTruncate(spread));
                // The fan opens evenly about the outward direction, 8 or 10 stars to each side. At
                // 120 frames spread is 360 / 17 or 360 / 21. The gap is cut to whole degrees but
                // the start angle is not: on lap 1's frame 1257 spread is 9.88, giving gaps of 9
                // and a start 79.06 degrees back.
                p.angle = -90 * (k + 1) - perLap(8, 10) * spread;
                p.additive = true;
                p.spinSprite = true;
                p.spinSpeed = 4;
                p.speed = 3.0;
                p.hitRadius = 3.5;
                p.grazeRadius = 5.25;
                shotManager.addBulletFan(p);
            }
        }
        b.work[0] += 1;
    }
    if (f >= 1321 && f <= 1440 && f % 2 == 1) {
        // The three draws are shared by all four elements, so the spray looks the same from each
        // side. The speed is at least 1.0 and the limit at most 0.8, so the negative acceleration
        // fits every draw.
        const double a = randomInt(900) / 10.0 + 45;
        const double s = randomInt(30) / 10.0 + 1;
        const double m = randomInt(50) / 100.0 + 0.3;
        for (int k = 0; k < 4; ++k) {
            BulletFanParams p = stage::fan("KOUDANW", 9, e[k].x, e[k].y, perLap(2, 3), perLap(90, 60));
            p.angle = a - 90 * k - perLap(45, 60);
            p.additive = true;
            p.animated = true;
            // The elements fly out of the field during this pattern, so their bullets can start
            // off screen.
            p.killOffscreen = false;
            p.speed = s;
            p.speedLimit = m;
            p.acceleration = -0.1;
            p.hitRadius = 3.5;
            p.grazeRadius = 5.25;
            p.kind = "WEMBRY_STARELEMENT_C1";
            shotManager.addBulletFan(p);
        }
    }
    // Stored after all firing. Past frame 1441 elementAt returns these stored places, which holds
    // the elements where they were.
    for (int k = 0; k < 4; ++k) b.work[1 + k] = stage::packPoint(e[k].x, e[k].y);
    b.phaseFrame += 1;
}

}  // namespace stage18
