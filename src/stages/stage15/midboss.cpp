// Ripplan Kalvo's attack programs: the lattice of pulse movers, the floating mines and the spiral, the
// rings that close on her, the mosaic card, and the field of contact mines set off by two shots.
#include <cmath>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/laser_presets.h"
#include "stages/stage15/boss_programs.h"
#include "stages/stage15/stage15.h"

namespace stage15 {

namespace {

// ---------------------------------------------------------------------------------------------------------
// Phase 5: lines of pulse movers released one after another, then the edge volley again and again.

struct Lattice {
    // Pair k of lines stands at x 32 + step * k while that stays below bound, and waits waitStep
    // longer than the pair before; range limits the random shift along the lines.
    int step, bound, waitStep, range;
    double spacing;
    int rows, columns;
    double acceleration;
    double edgeRowY, edgeColumnX;
    int wanderFrame;
    double wanderSpeed;
    int rewindFrame, rewindTo;
};
// Eight pairs here, x 32 to 424, with waits from 150 to 360. In both sets rewindFrame is
// wanderFrame plus the 45 that lattice passes to the wander call.
constexpr Lattice kLattice1{56, 480, 30, 42, 20.8, 22, 24, 0.05, -40, -24, 240, 1.5, 285, 45};
// Twenty pairs, x 32 to 640, with waits from 150 to 435.
constexpr Lattice kLattice2{32, 672, 15, 15, 15, 31, 32, 0.08, -16, 0, 330, 0.5, 375, 240};

void pulseMover(const Lattice& l, double x, double y, double angle, int wait) {
    BulletParams p = stage::shot("SYOUDANLB", 4, x, y);
    p.uncancellable = true;
    p.spinSprite = true;
    p.spinSpeed = 150;
    p.intParam = wait;
    // The edge volleys start at negative coordinates, off the screen, so these bullets must not be
    // removed for being outside.
    p.killOffscreen = false;
    p.speedLimit = 1.5;
    p.angle = angle;
    p.fadeFrames = 30;
    p.acceleration = l.acceleration;
    p.hitRadius = 3.5;
    p.grazeRadius = 5.25;
    p.kind = "WAVE";
    shotManager.addBullet(p);
}

// A hole of 32 pixels around the player.
bool clearOfPlayer(double x, double y) {
    const double dx = playerManager.getX() - x, dy = playerManager.getY() - y;
    return dx * dx + dy * dy > 1024;
}

void latticeLines(BossManager& b, const Lattice& l) {
    for (int k = 0;; ++k) {
        const int x0 = 32 + l.step * k;
        if (x0 >= l.bound) break;
        // The field begins at x 32, y 16, so pair 0 lies on its left and top edges. Pair 1 has its
        // column at x 88 and its row at y 72.
        const int y0 = x0 - 16;
        const int wait = 150 + l.waitStep * k;
        // One draw for each pair: the row and the column share the same shift.
        const int w = randomInt(l.range);
        b.work[0] = w;
        for (int i = 0; i < l.rows; ++i) {
            const double x = w + l.spacing * i;
            // A mover 32 pixels or less from the player is left out and the others keep their
            // places. The row travels down (90), the column right (0).
            if (clearOfPlayer(x, y0)) pulseMover(l, x, y0, 90, wait);
        }
        for (int j = 0; j < l.columns; ++j) {
            const double y = w + l.spacing * j;
            if (clearOfPlayer(x0, y)) pulseMover(l, x0, y, 0, wait);
        }
    }
}

void edgeVolley(BossManager& b, const Lattice& l) {
    const int w = randomInt(l.range);
    b.work[0] = w;
    // These start outside the field with a wait of 0, and no hole is left around the player. Both
    // lines share one draw, as in latticeLines.
    for (int i = 0; i < l.rows; ++i) pulseMover(l, l.spacing * i + w, l.edgeRowY, 90, 0);
    for (int j = 0; j < l.columns; ++j) pulseMover(l, l.edgeColumnX, l.spacing * j + w, 0, 0);
}

// ---------------------------------------------------------------------------------------------------------
// Phase 1's grid of mine points, x-major: ids 0 to 8.

constexpr double kGridX[] = {32, 224, 416};
constexpr double kGridY[] = {46, 238, 430};

template <class Visit>
void forGrid(Visit&& visit) {
    // The id follows the visiting order, y running fastest: id 5 is x 224, y 430. mineField
    // depends on this order to match mines with their points.
    int id = 0;
    for (double x : kGridX)
        for (double y : kGridY) visit(id++, x, y);
}

void contactMine(double x, double y, int id, bool uncancellable) {
    BulletParams p = stage::shot("MINE", 0, x, y);
    p.uncancellable = uncancellable;
    // The grid id travels with the bullet; mineField later asks findBullet for the same number to
    // learn whether the mine is still there.
    p.intParam = id;
    p.fadeFrames = 10;
    p.hitRadius = 0;
    p.grazeRadius = 33.75;
    p.kind = "MINE2";
    shotManager.addBullet(p);
}

void power(double x, double y, double frames) {
    effectManager.addEffect(0, 2, 0, x, y, "POWER", frames);
}

}  // namespace

void lattice(BossManager& b, const PhaseDef&) {
    const Lattice& l = perLapRef(kLattice1, kLattice2);
    // work[4] keeps the lines to the first round. It is needed because the first set rewinds to 45
    // and so passes frame 120 again.
    if (b.phaseFrame == 120 && b.work[4] == 0) {
        soundManager.playSe<"BELL">();
        latticeLines(b, l);
    }
    if (b.phaseFrame == 240) edgeVolley(b, l);
    b.phaseFrame += 1;
    if (b.phaseFrame >= l.wanderFrame) b.wanderTowardPlayer(l.wanderSpeed, 45);
    // The rewind waits until her move is over, so it can come later than rewindFrame. rewindTo
    // must not exceed 240, or the edge volley would not repeat; the second set lands on 240 itself
    // and fires on the next pass.
    if (b.phaseFrame >= l.rewindFrame && !b.moving) {
        b.phaseFrame = l.rewindTo;
        b.work[4] = 1;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Phase 4: floating mines, then a three-armed spiral while she drifts to where the player stood.

void floatingMines(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    const bool two = lap2();
    if (c == 120) {
        soundManager.playSe<"LVUN">();
        BulletFanParams f = stage::fan("MINE", 0, b.x, b.y, perLap(8, 4), perLap(45, 90));
        f.speed = perLap(1, 2);
        f.angle = aimDegrees(b);
        f.fadeFrames = 5;
        f.hitRadius = 22.5;
        f.grazeRadius = 33.75;
        f.kind = "MINE1";
        if (two) {
            f.turnLimit = 9999;
            f.angularVelocity = 0.5;
        }
        shotManager.addBulletFan(f);
        // In lap 2 the first four mines stand 90 degrees apart and these four fill the gaps at
        // +45, curving the other way. The signs of turnLimit and angularVelocity change together.
        if (two) {
            f.angle = aimDegrees(b) + 45;
            f.turnLimit = -9999;
            f.angularVelocity = -0.5;
            shotManager.addBulletFan(f);
        }
    }
    // The goal and the spiral's base angle are fixed once, a frame before the branch below starts
    // to use them; she does not follow the player afterwards.
    if (c == 180) {
        b.work[0] = playerManager.getX();
        b.work[1] = playerManager.getY();
        b.work[2] = randomInt(360);
    }
    if (c > 180) {
        b.moveTo(b.work[0], b.work[1], 180);
        if (c % perLap(4, 2) == 0) {
            soundManager.playSe<"SHOT">();
            BulletFanParams f = stage::fan("SYOUDANLB", 4, b.x, b.y, 3, 120);
            f.additive = true;
            f.spinSprite = true;
            f.spinSpeed = 150;
            f.speed = 3;
            // The speed falls here, so the limit is a floor: from 3 to 2 at 0.02 a frame takes 50
            // frames.
            f.speedLimit = 2;
            f.angle = b.work[2] + b.work[3];
            f.fadeFrames = 5;
            f.acceleration = -0.02;
            f.hitRadius = 3.5;
            f.grazeRadius = 5.25;
            shotManager.addBulletFan(f);
            // The arms are 120 degrees apart, so with a step of 12 an arm reaches its neighbour's
            // old place after 10 volleys, with 7.5 after 16.
            b.work[3] += perLap(12, 7.5);
        }
    }
    // The increment below turns this 0 into 1, so each later round runs from 1 to 360. work[3] is
    // cleared so that the next spiral starts from its new random angle.
    if (c == 360) {
        b.moving = false;
        b.spriteMode = 0;
        b.attackCuePlayed = false;
        b.work[3] = 0;
        b.phaseFrame = 0;
    }
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 3: every 40 frames a ring 300 pixels out whose bullets head back through her.

void waveRings(BossManager& b, const PhaseDef&) {
    if (b.phaseFrame >= 120) {
        b.invulnerable = false;
        // work[1] is a counter of its own that moves only once frame 120 is reached, so the ring
        // rhythm does not hang on phaseFrame.
        if (static_cast<int>(b.work[1]) % 40 == 0) {
            b.work[0] = randomInt(360);
            BulletRingParams r = stage::ring("SYOUDANB", 5, b.x, b.y, perLap(20, 36), perLap(18, 10));
            r.uncancellable = true;
            r.spinSprite = true;
            r.spinSpeed = 150;
            // 300 pixels from her reaches past the field, which is 384 wide, so bullets have to
            // survive outside it until they come in.
            r.killOffscreen = false;
            r.speedLimit = 1.5;
            // The heading is the opposite of the spawn angle: a bullet placed at 40 degrees flies
            // at 220, back toward the centre.
            r.angle = b.work[0] + 180;
            r.fadeFrames = 30;
            r.acceleration = 0.08;
            r.hitRadius = 3.5;
            r.grazeRadius = 5.25;
            r.kind = "WAVE2";
            r.spawnAngle = b.work[0];
            r.spawnRadius = 300;
            shotManager.addBulletRing(r);
        }
        b.work[1] += 1;
    }
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 2: the field through a mosaic; fans that slow, stop and come back, more of them as her hit points
// fall; in lap 2 beams as well.

namespace {

void mosaicBeams(BossManager& b) {
    soundManager.playSe<"BLASER">();
    // One wide aimed fan, then two turning ones. The parity below runs against this cycle of
    // three, so the turning pair goes odd then even in one cycle and even then odd in the next.
    const int k = static_cast<int>(b.work[2]) % 3;
    if (k == 0) {
        shotManager.addLaserFan(stage::WideBeamFan{.image = pictureManager.handle<"BLASERDB">(),
                                                   .colour = 6,
                                                   .segmentCount = 100,
                                                   .stripWidth = 20,
                                                   .count = 20,
                                                   .angleStep = 18,
                                                   .headX = b.x,
                                                   .headY = b.y,
                                                   .speed = 2,
                                                   .angle = aimDegrees(b) + 9,
                                                   .kind = "STRAIGHT"});
    } else {
        const bool even = static_cast<int>(b.work[2]) % 2 == 0;
        shotManager.addLaserFan(stage::NarrowBeamFan{.image = pictureManager.handle<"HLASERB">(),
                                                     .colour = 5,
                                                     .segmentCount = 40,
                                                     .count = 20,
                                                     .angleStep = 18,
                                                     .headX = b.x,
                                                     .headY = b.y,
                                                     .speedLimit = 6,
                                                     .angle = b.work[1],
                                                     .turnRateLimit = even ? 9999.0 : -9999.0,
                                                     .turnRateStep = even ? 1.0 : -1.0,
                                                     .acceleration = 0.0875,
                                                     .kind = "TAO"});
    }
    b.work[2] += 1;
}

BulletFanParams mosaicFan(const BossManager& b, const char* key, int count, int step) {
    BulletFanParams f = stage::fan(key, 5, b.x, b.y, count, step);
    f.spinSprite = true;
    f.spinSpeed = 150;
    // The slowing fans may leave the field before they turn round, and must still exist to come
    // back.
    f.killOffscreen = false;
    f.fadeFrames = 10;
    return f;
}

}  // namespace

void mosaicCard(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    if (c == 120) {
        soundManager.playSe<"BVUN">();
        effectManager.addEffect(0, 7, 0, 0.0, 0.0, "MOSAIC", 0.0);
        b.work[0] = randomInt(360);
    }
    if (c >= 180 && c % 60 == 0) {
        b.invulnerable = false;
        soundManager.playSe<"BELL">();
        BulletFanParams f = mosaicFan(b, "SYOUDANB", 30, 12);
        f.speed = 4;
        // A negative limit makes the bullets reverse: 4 falls to 0 after 50 frames, roughly 100
        // pixels out, and they then return at up to 1.5.
        f.speedLimit = -1.5;
        f.acceleration = -0.08;
        f.angle = b.work[1] + b.work[0];
        f.hitRadius = 3.5;
        f.grazeRadius = 5.25;
        shotManager.addBulletFan(f);
        // The two tests stack: at 350 hit points or less all three fans are fired.
        if (b.hp <= 700) {
            BulletFanParams g = mosaicFan(b, "TYUUDANB", 15, 24);
            g.speed = 4;
            g.speedLimit = -1.75;
            g.acceleration = -0.08;
            // work[1] is subtracted here and added above, so the two fans rotate opposite ways:
            // with work[0] = 100 and work[1] = 35 they start at 65 and 135.
            g.angle = b.work[0] - b.work[1];
            g.hitRadius = 5;
            g.grazeRadius = 7.5;
            shotManager.addBulletFan(g);
        }
        if (b.hp <= 350) {
            BulletFanParams h = mosaicFan(b, "OODAMAB", 8, 45);
            h.additive = true;
            h.speed = 2;
            h.angle = aimDegrees(b);
            h.hitRadius = 15;
            h.grazeRadius = 22.5;
            shotManager.addBulletFan(h);
        }
        b.work[1] += 17.5;
    }
    // Beams come at 180, 220, 260 and 300, so at 180 and 300 they share the pass with the fans and
    // see work[1] already advanced.
    if (lap2() && c >= 180 && c % 40 == 20) mosaicBeams(b);
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 1: nine contact mines on a grid, two shots a cycle that set them off, the mines renewed where they
// are gone; she sways across the field.

void mineFieldStart(BossManager& b, const PhaseDef&) {
    b.work[0] = aimDegrees(b);
    b.work[1] = 0;
}

void mineField(BossManager& b, const PhaseDef&) {
    const bool two = lap2();
    if (!b.attackCuePlayed) {
        stage::longCharge<"CONB">(b);
        b.attackCuePlayed = true;
        b.spriteMode = 4;
        forGrid([](int, double x, double y) { power(x, y, 120); });
    }
    // The target marks read work[0] and work[1] as they are drawn, so both have to be kept current
    // on each pass, not just when the shots leave.
    b.work[0] = aimDegrees(b);
    if (two) b.work[1] -= 1;
    const int c = b.phaseFrame;
    if (c == 120) {
        soundManager.playSe<"BVUN">();
        forGrid([&b, two](int, double x, double y) {
            // work[5] runs 0 to 8 in step with forGrid, so a mine's id equals the id of its grid
            // point.
            contactMine(x, y, static_cast<int>(b.work[5]), !two);
            b.work[5] += 1;
            if (b.work[5] == 9) b.work[5] = 0;
        });
        b.spriteMode = 0;
    }
    if (c == 180) {
        stage::shortCharge(b);
        b.spriteMode = 3;
        // A work[3] of 1 ends the target marks. It must be back at 0 before new ones are added at
        // frame 240.
        b.work[3] = 0;
    }
    if (c == 240) {
        b.work[2] = randomInt(360);
        for (int d = 0; d <= 180; d += 180) {
            const double a = (b.work[2] + d) * kDegToRad;
            effectManager.addEffect(pictureManager.handle<"TARGET">(), 7, 0, b.x + 96 * std::cos(a),
                                    b.y + 96 * std::sin(a), "TARGET", b.work[2] + d);
        }
        b.spriteMode = 0;
        // Set by the first rewind, so the first round renews nothing. The search is made afresh,
        // so a mine lost since the warning at the rewind is renewed too.
        if (b.work[6] == 1) {
            forGrid([two](int id, double x, double y) {
                if (!shotManager.findBullet(id)) contactMine(x, y, id, two);
            });
        }
        b.work[5] = 0;
    }
    if (c == 300) {
        stage::shortCharge(b);
        b.spriteMode = 3;
    }
    if (c == 390) {
        soundManager.playSe<"SHOT">();
        BulletFanParams f = stage::fan("DANGANB", 5, b.x, b.y, 2, 180);
        f.additive = true;
        f.speed = 2;
        // The same sum the marks are drawn from, so the two shots leave along them. In lap 2
        // work[1] turns the line by 150 degrees between frames 240 and 390.
        f.angle = b.work[2] + b.work[0] + b.work[1];
        f.fadeFrames = 2;
        f.hitRadius = 3;
        f.grazeRadius = 4.5;
        shotManager.addBulletFan(f);
        b.spriteMode = 0;
        b.work[3] = 1;
    }
    b.phaseFrame += 1;
    if (b.phaseFrame == 510) {
        // Back to 180, not 0, so the opening mines at 120 are not laid again; a round lasts 330
        // frames. Empty points get a 60-frame warning that ends as the mines return at 240.
        b.phaseFrame = 180;
        forGrid([](int id, double x, double y) {
            if (!shotManager.findBullet(id)) power(x, y, 60);
        });
        b.work[5] = 0;
        b.work[6] = 1;
    }
    if (b.phaseFrame >= 180) {
        // A full sway takes 360 / 0.3 = 1200 passes, between x 96 and 352. The rewind lands on
        // 180, so the sway runs on without a break.
        b.x = 224 + 128 * std::sin(0.3 * b.work[4] * kDegToRad);
        b.work[4] += 1;
    }
}

}  // namespace stage15
