// Haverel Umbrette's sets 1 to 3: kunai rings with gaps and the balls whose size follows the damage done
// (set 1), twin streams sweeping between two rings and the lattice of bouncing scales under the colour tiles
// (set 2), crossing kunai patterns and the corridor card (set 3). Pool adds, sounds and the one random draw
// stay in the order below: replays depend on it.
#include <cmath>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/wander.h"
#include "stages/stage19/boss_programs.h"
#include "stages/stage19/stage19.h"

namespace stage19 {

namespace {

using stage::lap2;

// A fan from the boss: fade-in 1, grazeable, removed off the field.
struct FanLook {
    const char* key;
    int colour;
    // Count times step is 360 in each look used here, so a fan closes to a full ring, and an angle
    // shifted by one step gives the same ring.
    int count, step;
    double speed, limit, acceleration;
    double hit, graze;
};
BulletFanParams bossFan(const BossManager& b, const FanLook& f, double angle) {
    BulletFanParams p = stage::fan(f.key, f.colour, b.x, b.y, f.count, f.step);
    p.speed = f.speed;
    p.speedLimit = f.limit;
    p.acceleration = f.acceleration;
    p.angle = angle;
    p.fadeFrames = 1.0;
    p.hitRadius = f.hit;
    p.grazeRadius = f.graze;
    return p;
}
void fire(const BossManager& b, const FanLook& f, double angle) {
    shotManager.addBulletFan(bossFan(b, f, angle));
}

// The balls of phase 7 grow from 0 (lap 1) or shrink from 1 (lap 2) toward their target w0.
BulletRingParams ballRing(const BossManager& b, double angle) {
    BulletRingParams p = stage::ring(stage::perLap("OODAMAR", "OODAMADB"), stage::perLap(0, 6), b.x, b.y,
                                     stage::perLap(2, 4), stage::perLap(180, 90));
    p.additive = true;
    p.spinSprite = true;
    p.spinSpeed = 150;
    p.scaled = true;
    p.killOffscreen = false;
    p.intParam = stage::perLap(0, 1);
    p.speed = stage::perLap(1.5, 2.5);
    p.speedLimit = b.work[0];
    p.acceleration = stage::perLap(0.1, 0.03);
    p.angle = angle;
    p.fadeFrames = stage::perLap(0.0, 1.0);
    p.hitRadius = 15.0;
    p.grazeRadius = 22.5;
    p.scale = stage::perLap(0.0, 1.0);
    p.kind = "SCALE";
    // Both rings of a volley read these two slots, so the slots may move on only after the second
    // ring is added.
    p.spawnAngle = b.work[2];
    p.spawnRadius = b.work[3];
    return p;
}

// The swing of the balls' spawn distance: sin(4 w4 degrees) x 120, then w4 counts on.
void swingSpawn(BossManager& b) {
    // A full swing takes 90 calls. At work[4] = 10 the distance is sin(40 degrees) x 120 = 77.1;
    // from 46 to 89 it is negative.
    b.work[3] = std::sin(b.work[4] * kDegToRad * 4.0) * 120.0;
    b.work[4] += 1;
}

// In hundreds of hit points: with maxHp 1200 and 600 left it is 6.0.
double damage(const BossManager& b) {
    return (b.maxHp - b.hp) * 0.01;
}

constexpr FanLook kSetA{"KUNAIDANPU", 7, 6, 60, 6.0, 0.75, -0.1, 3.0, 4.5};
constexpr FanLook kSetB{"TYOUDANG", 3, 6, 60, 2.0, 0.0, 0.0, 3.5, 5.25};
constexpr FanLook kSetC{"KUNAIDANPU", 7, 5, 72, 6.0, 0.75, -0.05, 3.0, 4.5};
constexpr FanLook kSetF{"KUNAIDANPU", 7, 15, 24, 6.0, 0.75, -0.1, 3.0, 4.5};
constexpr FanLook kSetG{"KUNAIDANG", 3, 15, 24, 3.0, 0.0, 0.0, 3.0, 4.5};
constexpr FanLook kSetH{"TYOUDANR", 0, 30, 12, 3.0, 0.0, 0.0, 3.5, 5.25};
constexpr FanLook kSetI{"TYOUDANB", 5, 12, 30, 0.75, 0.0, 0.0, 3.5, 5.25};

// Lap 2's aimed large balls of phase 6.
void aimedBalls(const BossManager& b) {
    BulletFanParams p = bossFan(b, {"OODAMADB", 6, 5, 72, 0.0, 0.5, 0.05, 15.0, 22.5}, stage::aimDegrees(b));
    p.additive = true;
    p.spinSprite = true;
    p.spinSpeed = 150;
    shotManager.addBulletFan(p);
}

// A white scale of the lattice, resting at first; it bounces inside the field for the rest of the card.
void latticeScale(double x, double y, double angle) {
    BulletParams p = stage::shot("UROKODANW", 9, x, y);
    p.uncancellable = true;
    p.killOffscreen = false;
    p.angle = angle;
    p.fadeFrames = 5.0;
    p.hitRadius = 3.0;
    p.grazeRadius = 4.5;
    p.kind = "REFLECT";
    shotManager.addBullet(p);
}

// The tile kinds of each wave, left to right (lap 1 uses the first five).
constexpr int kTileRows[6][4] = {{0, 2, 1, 3}, {1, 3, 0, 2}, {3, 2, 1, 0},
                                 {0, 3, 2, 1}, {2, 1, 3, 0}, {3, 0, 2, 1}};

// A drifting scale of the phase-3 lattice: up and to the left (intParam 0) or right (1), wrapping.
void loopScale(bool right, double x, double y, double angle) {
    BulletParams p = right ? stage::shot("UROKODANG", 3, x, y) : stage::shot("UROKODANLB", 4, x, y);
    p.uncancellable = true;
    p.killOffscreen = false;
    p.intParam = right ? 1 : 0;
    p.speed = 0.0;
    p.speedLimit = 0.1;
    p.acceleration = 0.03;
    p.angle = angle;
    p.fadeFrames = 60.0;
    p.hitRadius = 3.0;
    p.grazeRadius = 4.5;
    p.kind = "LOOP";
    shotManager.addBullet(p);
}

// A pulsing bullet falling from the top of the field.
void wave(double x) {
    BulletParams p = stage::shot("SYOUDANPU", 7, x, -16.0);
    p.uncancellable = true;
    p.spinSprite = true;
    p.spinSpeed = 150;
    p.speed = 0.0;
    p.speedLimit = 2.0;
    p.acceleration = 0.03;
    p.angle = 90.0;
    p.fadeFrames = 0.0;
    p.hitRadius = 3.5;
    p.grazeRadius = 5.25;
    p.kind = "WAVE";
    shotManager.addBullet(p);
}

// One stage of the corridor: the timer windows in which its offset rests at 0, slides right and slides back,
// its length, and the share of the hit points below which the next stage follows (0: none follows).
struct CorridorStage {
    // In each row both slides last 300 frames: 300 x 0.93 = 279 to the right and 279 back, so the
    // offset is at 0 again, up to rounding, when the timer wraps.
    int restUntil;
    int rightFrom, rightTo, leftFrom, leftTo;
    int length;
    double nextBelow;
};
constexpr CorridorStage kCorridor[2][3] = {
    {{240, 240, 540, 780, 1080, 1080, 0.75},
     {180, 180, 480, 660, 960, 960, 0.3},
     {90, 90, 390, 480, 780, 780, 0.0}},
    {{120, 120, 420, 540, 840, 840, 0.75},
     {60, 60, 360, 420, 720, 720, 0.3},
     {0, 0, 300, 300, 600, 600, 0.0}},
};

void corridorStep(BossManager& b) {
    const CorridorStage& s = kCorridor[stage::perLap(0, 1)][static_cast<int>(b.work[2])];
    double& offset = b.work[0];
    double& timer = b.work[1];
    if (timer < s.restUntil)
        offset = 0.0;
    else if (timer >= s.rightFrom && timer < s.rightTo)
        offset += 0.93;
    else if (timer >= s.leftFrom && timer < s.leftTo)
        offset -= 0.93;
    timer += 1;
    // The stage changes only at the end of a cycle, so no slide is cut short. With maxHp 800 the
    // limits are 600 and 240. The last stage's 0.0 keeps work[2] inside the table.
    if (timer == s.length) {
        if (s.nextBelow > 0.0 && b.hp < s.nextBelow * b.maxHp) b.work[2] += 1;
        timer = 0.0;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Set 1.

void gapRingStart(BossManager& b, const PhaseDef&) {
    // gapRing fills w0 to w0 + 56 of every 60 degrees. Adding 2 puts the middle of the open 4
    // degrees at aim + 60, which is the aimed line again in a ring of step 60.
    b.work[0] = stage::aimDegrees(b) + 2.0;
}

void gapRing(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    double& w0 = b.work[0];
    if (c >= 60 && c <= 180 && c % 2 == 0) {
        soundManager.playSe<"SHOT">();
        // The first and last shot fill each arc degree by degree; the shots between them fire only
        // its two edges, which leaves a closed outline with an empty inside.
        if (c == 60 || c == 180) {
            for (int i = 0; i <= 56; ++i) fire(b, kSetA, w0 + i);
        } else {
            fire(b, kSetA, w0);
            fire(b, kSetA, w0 + 56);
        }
    }
    // Up to the first turn w0 + 58 is the aimed line, the middle of the opening. The cycle
    // restarts at 1, so frame 0 comes once and the shots stay 105 frames apart.
    if (lap2() && c % 105 == 0) {
        soundManager.playSe<"SHOT">();
        fire(b, kSetB, w0 + 58);
    }
    // Half a step moves the openings to the middle of the former arcs. It follows the shots of
    // frame 210, which still use the old angle.
    if (c == 210) w0 += 30;
    b.phaseFrame = c == 210 ? 1 : c + 1;
}

void ballsStart(BossManager& b, const PhaseDef&) {
    const double a = stage::aimDegrees(b);
    b.work[0] = 1.0;
    b.work[1] = a;
    b.work[2] = a;
    b.work[3] = 0.0;
    // shrinkingBalls takes its frame modulo work[6], so the slot must hold at least 1 before frame
    // 120.
    if (lap2()) b.work[6] = 15.0;
}

void growingBalls(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c > 119 && c % 30 == 0) {
        b.invulnerable = false;
        soundManager.playSe<"SHOT">();
        shotManager.addBulletRing(ballRing(b, b.work[1]));
        shotManager.addBulletRing(ballRing(b, b.work[1] + 180));
        swingSpawn(b);
        b.work[1] += 27.5;
        b.work[2] += 37.5;
        // Worked out after the rings are added, so a volley shows the damage known at the one
        // before. With 600 hit points lost the next target is 6.0 x 0.25 + 1.0 = 2.5.
        b.work[5] = damage(b);
        b.work[0] = b.work[5] * 0.25 + 1.0;
    }
    b.phaseFrame += 1;
}

void shrinkingBalls(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    // The changing interval is tested against the running frame, not the last volley. With 150 hit
    // points lost it is 13.2, cut to 13; set on frame 150, it brings the next volley on 156.
    if (c > 119 && c % static_cast<int>(b.work[6]) == 0) {
        b.invulnerable = false;
        soundManager.playSe<"SHOT">();
        shotManager.addBulletRing(ballRing(b, b.work[1]));
        shotManager.addBulletRing(ballRing(b, b.work[1] + 180));
        swingSpawn(b);
        b.work[5] = damage(b);
        b.work[1] += 27.5;
        b.work[2] += 37.5;
        b.work[0] = 1.0 - b.work[5] * 0.07;
        b.work[6] = 15.0 - b.work[5] * 1.2;
        // With 1200 hit points lost the formula gives 0.6, which the cast would turn into 0 and so
        // into a modulo by zero.
        if (b.work[6] < 1.0) b.work[6] = 1.0;
    }
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Set 2.

void sweepStart(BossManager& b, const PhaseDef&) {
    // Each 72 degrees keep 14 open around w0 - 7: that is 89 in lap 1, nearly straight down, and
    // 68 in lap 2, whose sweeps then drift by 119 x 0.3 = 35.7.
    b.work[0] = stage::perLap(96.0, 75.0);
    b.work[1] = 0.0;
    b.work[2] = 0.0;
    if (!lap2()) b.work[3] = 0.0;
}

void sweep(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    const bool lap = lap2();
    double* w = b.work;
    if (c >= 60 && c <= 180) {
        b.invulnerable = false;
        soundManager.playSe<"SHOT">();
        if (c == 60 || c == 180) {
            for (int i = 0; i <= 58; ++i) fire(b, kSetC, w[0] + i);
        } else {
            // The sine takes radians, so a swing lasts about 63 frames.
            const double a = std::sin(w[1] * 0.1) * w[2] + w[0];
            fire(b, kSetC, a);
            fire(b, kSetC, a + 58);
            // The amplitude moves away from 0 until frame 119 and back from 120: 59 steps reach
            // 7.375 and 60 return to about 0, so the streams meet the closing arc of frame 180.
            const bool out = (c < 120) == (w[3] == 0.0);
            w[2] += out ? 0.125 : -0.125;
            w[1] += 1;
            // Lap 1's aim drifts by the four-sweep cycle, lap 2's by the sweep's sense.
            w[0] += stage::perLap(lap, w[4] == 0.0 || w[4] == 3.0 ? 0.125 : -0.125, w[3] == 0.0 ? 0.3 : -0.3);
        }
    }
    if (lap && c % 90 == 0) {
        soundManager.playSe<"SHOT">();
        aimedBalls(b);
    }
    if (c == stage::perLap(lap, 210, 180)) {
        b.phaseFrame = 0;
        w[1] = 0.0;
        w[2] = 0.0;
        w[3] = stage::flipped(w[3]);
        if (!lap) {
            // From 96 the four sweeps shift the aim by 119 x 0.125 = 14.875 each: to 110.875, 96,
            // 81.125 and back to 96.
            w[4] += 1;
            if (w[4] == 4.0) w[4] = 0.0;
        }
    }
    b.phaseFrame += 1;
}

void lattice(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    double* w = b.work;
    if (!b.attackCuePlayed) {
        stage::playCue(b, stage::nonSpellCue(3));
        for (int x = 32; x <= 416; x += 32) {
            effectManager.addEffect(0, 2, 0, x, 464.0, "POWER", 60.0);
            effectManager.addEffect(0, 2, 0, x, 16.0, "POWER", 60.0);
        }
    }
    // Only frame 120 meets all three conditions, so the 6 x 3 x 8 = 144 scales are laid once.
    if (c >= 60 && c < 180 && c % 120 == 0) {
        soundManager.playSe<"SHOT">();
        for (int j = 0; j <= 5; ++j) {
            const double x = 64 + 64 * j;
            for (int k = 0; k <= 2; ++k) {
                // Four sides of three scales outline a diamond around (x, 434), four more one
                // around (x, 46). Steps of 30 within a side and 90 between sides send a diamond's
                // twelve scales in twelve directions, 30 apart.
                const double a = w[0] + 30 * k;
                const double d = 10 * k;
                latticeScale(x - 32 + d, 434 - d, a + 180);
                latticeScale(x + d, 404 + d, a + 270);
                latticeScale(x + 32 - d, 434 + d, a);
                latticeScale(x - d, 464 - d, a + 90);
                latticeScale(x - 32 + d, 46 - d, a + 180);
                latticeScale(x + d, 16 + d, a + 270);
                latticeScale(x + 32 - d, 46 + d, a);
                latticeScale(x - d, 76 - d, a + 90);
            }
        }
        w[0] += 5;
    }
    if (c == 240) {
        b.invulnerable = false;
        stage::shortCharge(b);
    }
    // The multiples of 128 here are 384 to 896, five rows, and 1024 as lap 2's sixth. kTileRows
    // has six rows, so a longer window would read past it.
    if (c >= 300 && c <= stage::perLap(960, 1080) && c % 128 == 0) {
        const int row = static_cast<int>(w[1]);
        // The sense a row drifts sideways in lap 2, by turns (lap 1's rows keep -1 and do not drift).
        const int side = stage::perLap(-1, row % 2 != 0 ? -1 : 1);
        for (int t = 0; t <= 3; ++t)
            effectManager.addEffect(side, 1, 0, 32 + 128 * t, -112.0, "UMBRETTETILE", kTileRows[row][t]);
        w[1] += 1;
    }
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Set 3.

void crossingStart(BossManager& b, const PhaseDef&) {
    // Arcs of 18 in steps of 24 leave 6 degrees open; adding 3 centres that opening on the aimed
    // line.
    const double a = stage::aimDegrees(b) + 3.0;
    b.work[0] = a;
    b.work[1] = a;
}

void crossing(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    double* w = b.work;
    if (c == 30 || c == 90) {
        b.invulnerable = false;
        soundManager.playSe<"SHOT">();
        for (int i = 0; i <= 18; i += 2) fire(b, kSetF, w[0] + i);
    } else if (c % 12 == 0 && c > 30 && c < 90) {
        soundManager.playSe<"SHOT">();
        fire(b, kSetF, w[0]);
        fire(b, kSetF, w[0] + 18);
    }
    if (c == 15 || c == 30 || c == 60 || c == 75) {
        soundManager.playSe<"SHOT">();
        for (int i = 0; i <= 18; i += 2) fire(b, kSetG, w[1] + i);
    } else if (c % 4 == 0 && ((c > 15 && c < 30) || (c > 60 && c < 75))) {
        soundManager.playSe<"SHOT">();
        fire(b, kSetG, w[1]);
        fire(b, kSetG, w[1] + 18);
    }
    // Frame 0 comes only once, so after it these rings fall on frame 90 of each 120-frame cycle,
    // aimed anew each time.
    if (lap2() && c % 90 == 0) {
        soundManager.playSe<"SHOT">();
        const double a = stage::aimDegrees(b);
        fire(b, kSetH, a);
        fire(b, kSetI, a);
    }
    if (c == 50) w[1] += 12;
    if (c == 120) {
        // With the 12 of frame 50 work[1] gains a whole step of 24 and its figures repeat, while
        // work[0] gains half a step, so kSetF's openings swap between two positions.
        w[1] += 12;
        w[0] += 12;
        b.phaseFrame = 0;
    }
    b.phaseFrame += 1;
}

void corridorStart(BossManager& b, const PhaseDef&) {
    b.work[0] = 0.0;
    b.work[2] = 0.0;
}

void corridor(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    const bool lap = lap2();
    if (c == 120) {
        soundManager.playSe<"SHOT">();
        for (int x = 32; x <= 416; x += 64) {
            for (int y = 16; y <= 464; y += 64) {
                for (int a = 0; a <= 270; a += 90) {
                    loopScale(false, x, y, a);
                    if (lap) loopScale(true, x, y, a);
                }
            }
        }
    }
    if (c == 180) {
        soundManager.playSe<"BVUN">();
        // Indices 3 to 13 are x 56 to 136, the corridor's mouth at offset 0.
        for (int i = 0; i <= 48; ++i)
            if (i < 3 || i > 13) wave(32 + 8 * i);
    }
    if (c >= 180) {
        b.invulnerable = false;
        // Runs before the streams so that they use this frame's offset. At 279 they fall at 335
        // and 415, still 80 apart.
        corridorStep(b);
        if (c % 5 == 0) {
            wave(56 + b.work[0]);
            wave(136 + b.work[0]);
        }
        if (stage::wanderSwitch(b, 121, 151, 4, 5)) b.wanderTowardPlayer(1.75, 30);
        b.work[4] += 1;
    }
    b.phaseFrame += 1;
}

}  // namespace stage19
