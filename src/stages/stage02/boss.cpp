// Sarvo Anchorie's battle, stage type 2: the dispatch, the phase frame, the phase table of both laps and the
// overdrive card, the mid-boss phases and the four boss phases of lap 1 (streams poured along two arcs, water
// bursts, rising water and a whirlpool that pulls the player).
#include "core/boss.h"

#include <cmath>
#include <cstdlib>

#include "core/bullet.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/talk.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/stage_common.h"
#include "stages/stage02/boss.h"
#include "stages/stage02/stage02.h"

namespace stage02 {

// Holds the attack programs of the mid-boss and of the lap-1 boss, the phase table of both laps,
// and the shot builders that the lap-2 programs share. The table's rows name a start function,
// which sets the work values, and an attack function, which is run on the phase frame and moves
// that frame on itself, jumping back to an earlier one to repeat. The work slots are reused with a
// different meaning in each phase, so a start function and its attack have to agree on them. Most
// shots are placed on two mirrored arcs whose height follows the boss.
double leftArcX(double p, double s) {
    return std::cos(p * kDegToRad) * 256 + (s + 156);
}
// With 180 - p this is the left arc reflected: for p = 0 and s = 10 the left gives 422 and the
// right 26, which add up to 448. A larger s moves both arcs toward the middle.
double rightArcX(double p, double s) {
    return std::cos(p * kDegToRad) * 256 + (292 - s);
}
// The arc is flattened to a third of its width: at q = 90 it lies about 85.3 pixels below the
// boss, wherever she is at that moment.
double arcY(double q) {
    return std::sin(q * kDegToRad) / 3 * 256 + bossManager.y;
}

// Overwrites work 0 and 1 on every frame it pulls, and work 2 to 4 as well with sway, so a card
// that calls it can't keep its own counters there.
void whirlpoolPull(int t, double step, double turn, bool sway) {
    // Half the frames are skipped, so a step of 0.75 draws the player in by 45 pixels over 120
    // frames.
    if (t % 2 != 0) return;
    PlayerManager& pl = playerManager;
    if (pl.isBombing() || pl.isDying() || pl.isInvincible()) return;
    double* w = bossManager.work;
    w[0] = std::hypot(224 - pl.getX(), 240 - pl.getY());
    // The angle is measured from the boss but applied about (224, 240). The two agree only while
    // she stands on that point; elsewhere the player would be thrown sideways instead of drawn in.
    w[1] = aimDegrees(bossManager);
    if (sway) {
        // The sine runs through a full swing in 180 pulls, which is 360 attack frames. Work 3
        // moves only when a pull takes place, so the swing pauses while the player bombs, dies or
        // is invincible.
        const double s = std::sin(2 * w[3] * kDegToRad);
        w[4] = s * 1.5;
        w[2] = s * 0.0375;
        w[3] += 1;
        turn = w[2];
    }
    // The aim is in degrees and the turn in radians, so only the aim is converted. From distance
    // 100, a step of 0.75 and a turn of 0.015 leave the player at radius 99.25, moved about 1.5
    // pixels round the centre.
    pl.setX(224 + (w[0] - step) * std::cos(w[1] * kDegToRad + turn));
    pl.setY(240 + (w[0] - step) * std::sin(w[1] * kDegToRad + turn));
    // The new position is written directly, so it is brought back inside the field limits here.
    if (pl.getX() < 44) pl.setX(44);
    if (pl.getX() > 403) pl.setX(403);
    if (pl.getY() < 39) pl.setY(39);
    if (pl.getY() > 443) pl.setY(443);
}

// Leaves position, angle and speed to the caller. The drops are meant to be fired slowly: the
// small acceleration then carries them up to speedLimit.
BulletParams burstDrop(std::string_view key, int colour, double hit, double graze, double speedLimit) {
    BulletParams p = sizedShot(key, colour, hit, graze);
    p.additive = true;
    p = stage::spinning(p);
    p.acceleration = 0.0125;
    p.speedLimit = speedLimit;
    return p;
}

// Places three shots on one arc point: two fast ones a quarter turn apart and a slow glowing one.
// The right side takes its position from 180 - w, but the shot angles are the same on both sides.
// As w grows by 3 a step, the slow shot's angle turns by 30 degrees each time.
void sideStream(bool right, double w, double s, double slowSpeed) {
    const double px = right ? rightArcX(180 - w, s) : leftArcX(w, s);
    const double py = arcY(right ? 180 - w : w);
    BulletParams fast = right ? sizedShot("MIZUDANB", 5, 3.0, 4.5) : sizedShot("MIZUDANLB", 4, 3.0, 4.5);
    fast.x = px;
    fast.y = py;
    fast.speed = 7.0;
    fast.angle = w - 90;
    shotManager.addBullet(fast);
    fast.angle = w + 180;
    shotManager.addBullet(fast);
    BulletParams slow = right ? sizedShot("KOUDANLB", 4, 3.5, 5.25) : sizedShot("KOUDANB", 5, 3.5, 5.25);
    slow.additive = true;
    slow.animated = true;
    slow.x = px;
    slow.y = py;
    slow.speed = slowSpeed;
    slow.angle = 10 * w;
    shotManager.addBullet(slow);
}

namespace {

// The beat of the stream non-spells: one step (with "SHOT"; `pour` the streams, then w, work 0, steps by 3)
// on every attack frame from 120 to 149, the raised pose at 120 and the plain pose again at 155.
template <class Pour>
void streamBeat(BossManager& b, Pour&& pour) {
    // The streams are poured before w is raised, so the 30 steps use w = 0, 3, up to 87, and w
    // stands at 90 from frame 150 on. The bursts and sprays fired at 150 rely on that to come from
    // the arc's end.
    const int t = b.phaseFrame;
    auto step = [&] {
        soundManager.playSe<"SHOT">();
        pour();
        b.work[0] += 3;
    };
    if (t == 120) {
        b.spriteMode = 5;
        step();
    } else if (t == 155) {
        b.spriteMode = 0;
    } else if (120 <= t && t < 150) {
        step();
    }
}

}  // namespace

// Work 1 is the side here, 0 for left, and work 2 the arc offset. In the two-stream beat work 1 is
// the offset instead, so the start functions of the two can't be exchanged.
void sideStreamBeat(BossManager& b, double slowSpeed) {
    const bool right = b.work[1] != 0.0;
    streamBeat(b, [&] { sideStream(right, b.work[0], b.work[2], slowSpeed); });
}

void bothStreamsStart(BossManager& b, const PhaseDef&) {
    b.work[0] = 0;
    // One offset serves both sides, which keeps the two streams mirrored.
    b.work[1] = randomInt(20);
}

void bothStreamsBeat(BossManager& b, double slowSpeed) {
    streamBeat(b, [&] {
        sideStream(false, b.work[0], b.work[1], slowSpeed);
        sideStream(true, b.work[0], b.work[1], slowSpeed);
    });
}

// A start radius of 400 about the field centre lies beyond even the corners, so the drop must not
// be removed for being offscreen. The random angle chooses where on that circle it begins.
void whirlpoolDrop(std::string_view key, int colour, double hit, double graze, const char* kind) {
    BulletParams p = sizedShot(key, colour, hit, graze);
    p.kind = kind;
    p.uncancellable = true;
    p.additive = true;
    p = stage::spinning(p);
    p.scaled = true;
    p.scale = 3.0;
    p.intParam = 400;  // the start radius
    p.killOffscreen = false;
    p.fadeFrames = 0.0;
    p.angularVelocity = 1.0;
    p.angle = randomInt(360);
    shotManager.addBullet(p);
}

// Leaves from the boss's present position and gains speed through its acceleration; no starting
// speed is set. The graze size is 1.5 times the hit size, as for the other shots built here.
void anchorAt(double angle, double fadeFrames) {
    BulletParams p = sizedShot("ANCHOR", 5, 35.0, 52.5);
    p.kind = "ANCHOR";
    p.uncancellable = true;
    p.killOffscreen = false;
    p.x = bossManager.x;
    p.y = bossManager.y;
    p.angle = angle;
    p.fadeFrames = fadeFrames;
    p.acceleration = 0.1;
    shotManager.addBullet(p);
}

namespace {

// ---------------------------------------------------------------------------------------------------------
// Mid-boss (both laps): streams poured down the left arc, then the right one, in cycles of 121 frames.

void midStart(BossManager& b, const PhaseDef&) {
    b.work[0] = 0;
    b.work[1] = randomInt(20);
    b.spriteMode = 0;
}

// The x-angle runs 45 degrees ahead of the y-angle, so the points follow a skewed curve and not
// the plain arc of sideStream. Both angles fall as w grows, and the fast shot leaves along the
// y-angle.
void midLeftStream(const BossManager& b, bool two) {
    soundManager.playSe<"SHOT">();
    const double w = b.work[0], s = b.work[1];
    auto pour = [&](double p, std::string_view fastKey, int fastColour, std::string_view slowKey,
                    int slowColour, double slowAngle) {
        BulletParams fast = sizedShot(fastKey, fastColour, 3.0, 4.5);
        fast.x = leftArcX(p, s);
        fast.y = arcY(90 - w);
        fast.speed = perLap(two, 2.5, 4.0);
        fast.angle = 90 - w;
        shotManager.addBullet(fast);
        BulletParams slow = sizedShot(slowKey, slowColour, 3.5, 5.25);
        slow.additive = slow.animated = true;
        slow.x = fast.x;
        slow.y = fast.y;
        slow.speed = perLap(two, 2.0, 3.5);
        slow.angle = slowAngle;
        shotManager.addBullet(slow);
    };
    pour(135 - w, "MIZUDANLB", 4, "KOUDANB", 5, 90 + 10 * w);
    // Lap 2 adds a second stream 2 degrees along in x, with its slow shots pointing opposite to
    // the first one's.
    if (two) pour(137 - w, "MIZUDANDB", 6, "KOUDANPU", 7, 270 + 10 * w);
}

// Positions and fast angles are the left stream's reflected: 135 - w becomes w + 45 and 90 - w
// becomes w + 90. The slow shots are not reflected and turn the same way on both sides.
void midRightStream(const BossManager& b, bool two) {
    soundManager.playSe<"SHOT">();
    const double w = b.work[0], s = b.work[1];
    auto pour = [&](double p, std::string_view fastKey, int fastColour, std::string_view slowKey,
                    int slowColour, double slowAngle) {
        BulletParams fast = sizedShot(fastKey, fastColour, 3.0, 4.5);
        fast.x = rightArcX(p, s);
        fast.y = arcY(w + 90);
        fast.speed = perLap(two, 2.5, 4.0);
        fast.angle = 90 + w;
        shotManager.addBullet(fast);
        BulletParams slow = sizedShot(slowKey, slowColour, 3.5, 5.25);
        slow.additive = slow.animated = true;
        slow.x = fast.x;
        slow.y = fast.y;
        slow.speed = perLap(two, 2.0, 3.5);
        slow.angle = slowAngle;
        shotManager.addBullet(slow);
    };
    pour(w + 45, "MIZUDANB", 5, "KOUDANLB", 4, 90 + 10 * w);
    if (two) pour(w + 43, "MIZUDANPU", 7, "KOUDANDB", 6, 270 + 10 * w);
}

void midAttack(BossManager& b, const PhaseDef&) {
    const bool two = stageManager.lap2;
    const int t = b.phaseFrame;
    // Lap 1 fires on even frames only, so its 15 steps of 10 take w to 150 in one pass; lap 2
    // fires on each of the 30 frames with steps of 4 and reaches 120.
    const double step = perLap(two, 10, 4);
    if (t >= 120) {
        if (t == 150) {
            b.spriteMode = 5;
        } else if (120 <= t && t < 150 && (two || t % 2 == 0)) {
            midLeftStream(b, two);
            b.work[0] += step;
        } else if (180 < t && (two || t % 2 == 0)) {
            midRightStream(b, two);
            b.work[0] += step;
        }
        if (t == 185) {
            // Between the two passes w goes back to 0 and a new offset is drawn, so the right
            // stream starts afresh at its own random place.
            b.spriteMode = 0;
        } else if (t == 170) {
            b.work[0] = 0;
            b.work[1] = randomInt(20);
        }
    }
    b.phaseFrame += 1;
    // Going back to 90 and not to 120 leaves 30 quiet frames before the left stream pours again.
    // The values are reset here for that stream.
    if (b.phaseFrame > 210) {
        b.phaseFrame = 90;
        b.work[0] = 0;
        b.work[1] = randomInt(20);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Boss phase 4 of lap 1: a stream down one arc, then a burst of drops from its end; the side alternates.

// The stream phases (phase 4 of lap 1, phase 5 of lap 2) start alike: the counters at 0, a side drawn, the
// plain pose.
void boss4Start(BossManager& b, const PhaseDef&) {
    b.work[0] = b.work[1] = 0;
    // This draw is the arc offset s. The side is not random: work 1 has just been set to 0, so the
    // left arc comes first.
    b.work[2] = randomInt(20);
    b.spriteMode = 0;
}

// Fires count drops from the arc point w, each with a random angle and speed. The right side uses
// the mirrored angle, and flipped reverses the direction in which the random part is added. With w
// = 90, an offset of -10 and a spread of 20, the left drops fan upward in angle from 80 and the
// right ones downward from 100, so both lie about 90.
void burst(bool right, double w, double s, int count, std::string_view key, int colour, double hit,
           double graze, int spread, int speedRange, double speedLimit, double angleOffset, bool flipped) {
    BulletParams p = burstDrop(key, colour, hit, graze, speedLimit);
    p.x = right ? rightArcX(180 - w, s) : leftArcX(w, s);
    p.y = arcY(right ? 180 - w : w);
    for (int i = 0; i < count; ++i) {
        const int a = randomInt(spread);
        const int v = randomInt(speedRange);
        if (!right)
            p.angle = flipped ? w + angleOffset - a : w + angleOffset + a;
        else
            p.angle = flipped ? (180 - w) - angleOffset + a : (180 - w) - angleOffset - a;
        // The speed is drawn in tenths and starts at 0.5, so no drop is left standing at its spawn
        // point.
        p.speed = v / 10.0 + 0.5;
        shotManager.addBullet(p);
    }
}

void boss4Attack(BossManager& b, const PhaseDef&) {
    const int t = b.phaseFrame;
    const bool right = b.work[1] != 0.0;
    sideStreamBeat(b, 2.0);
    // Has to come after the stream beat, which leaves w at 90. The 60 drops come in three sizes,
    // the largest being the fewest.
    if (t == 150) {
        soundManager.playSe<"WATER">();
        const double w = b.work[0], s = b.work[2];
        if (!right) {
            burst(false, w, s, 30, "SYOUDANB", 5, 3.5, 5.25, 20, 15, 5.0, -10, false);
            burst(false, w, s, 20, "TYUUDANB", 5, 5.0, 7.5, 20, 15, 5.0, -10, false);
            burst(false, w, s, 10, "OODAMAB", 5, 15.0, 22.5, 20, 15, 5.0, -10, false);
        } else {
            burst(true, w, s, 30, "SYOUDANLB", 4, 3.5, 5.25, 20, 15, 5.0, -10, false);
            burst(true, w, s, 20, "TYUUDANLB", 4, 5.0, 7.5, 20, 15, 5.0, -10, false);
            burst(true, w, s, 10, "OODAMALB", 4, 15.0, 22.5, 20, 15, 5.0, -10, false);
        }
    }
    b.phaseFrame += 1;
    // A pass covers frames 120 to 330, and the jump to 120 starts the next stream at once. Until
    // then w has to stay as it is; here it is cleared, the side changes and a new offset is drawn.
    if (b.phaseFrame > 330) {
        b.phaseFrame = 120;
        b.work[0] = 0;
        b.work[1] = b.work[1] == 0.0 ? 1.0 : 0.0;
        b.work[2] = randomInt(20);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Boss phase 3 of lap 1: rising water. Drops fall to the water level and run along it; every 121 drops that
// arrive raise it by 9 pixels; at 1200 drops in play they stop until the field has drained.

void risingWaterStart(BossManager& b, const PhaseDef&) {
    // Work 0 is the height of the water line, with smaller values higher up, work 1 the arrivals
    // since the last rise, work 2 the drops in play and work 3 the flag that stops the pouring.
    // Work 5 and 6 hold the ring angles.
    b.work[0] = 464;
    b.work[1] = 0;
    b.work[2] = b.work[3] = 0;
    b.work[5] = b.work[6] = 0;
}

void waterDrops(BossManager& b, int base, int spread) {
    soundManager.playSe<"WATER">();
    struct Drop {
        double x;
        double turnLimit;
    };
    // Toward the middle first, then toward the sides.
    static constexpr Drop kDrops[] = {{96, 0}, {352, 0}, {96, -1}, {352, -1}};
    for (const Drop& d : kDrops) {
        BulletParams p = sizedShot("KOUDANB", 5, 3.5, 5.25);
        p.kind = "WATER";
        p.uncancellable = true;
        p.additive = p.animated = true;
        p.fadeFrames = 0.0;
        p.x = d.x;
        p.y = 0;
        p.turnLimit = d.turnLimit;
        p.speedLimit = 15.0;
        p.acceleration = 0.098;
        const int a = randomInt(spread);
        p.angle = base + a;
        shotManager.addBullet(p);
    }
    // Must equal the number of entries in kDrops. The drained test waits for this count to be
    // exactly 0, so a mismatch would keep the pouring from starting again at the right time.
    b.work[2] += 4;
}

void waterLevel(BossManager& b, double rise, bool resetDelay) {
    // The limit of 1200 is looked at only when the level rises, so the count can go past it before
    // the pouring stops.
    if (b.work[1] > 120) {
        b.work[1] = 0;
        b.work[0] -= rise;
        if (b.work[2] >= 1200) b.work[3] = 1.0;
    }
    // Once the last drop has gone, the level falls back to 464 and the flag is cleared, which lets
    // the pouring resume.
    if (b.work[3] == 1.0 && b.work[2] == 0.0) {
        b.work[0] = 464;
        b.work[3] = 0.0;
        // Work 5 is a delay only for callers that pass true. The lap-1 card keeps a ring angle
        // there and passes false.
        if (resetDelay) b.work[5] = 20;
    }
}

void risingWaterAttack(BossManager& b, const PhaseDef&) {
    const int t = b.phaseFrame;
    if (t >= 120 && b.work[3] == 0.0) waterDrops(b, 88, 4);
    // The first rings come at frame 120, and since this phase never moves its frame back, they
    // follow every 120 frames, even while the pouring is stopped.
    if (t >= 120 && t % 120 == 0) {
        b.work[5] = randomInt(360);
        b.work[6] = randomInt(180);
        BulletRingParams r = sizedRing("MIZUDANPU", 7, 3.0, 4.5);
        r.additive = true;
        r.x = b.x;
        r.y = b.y;
        r.count = 10;
        r.angleStep = 36;
        r.spawnRadius = 96;
        r.spawnAngle = b.work[5];
        r.speedLimit = 2.0;
        r.acceleration = 0.025;
        r.fadeFrames = 10.0;
        // The two rings share their ten spawn points, 36 degrees apart on a circle of radius 96,
        // and differ only by 180 degrees in direction, so two shots part in opposite directions
        // from each point.
        r.angle = b.work[5] + 180 + b.work[6];
        shotManager.addBulletRing(r);
        r.angle = b.work[5] + b.work[6];
        shotManager.addBulletRing(r);
    }
    waterLevel(b, 9, false);
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Boss phase 2 of lap 1: both streams at once, then a spray from both arc ends.

void spray(const BossManager& b, std::string_view leftKey, int leftColour, std::string_view rightKey,
           int rightColour, double hit, double graze, double speedLimit, int speedRange) {
    // Called once the streams have ended, with w at 90: the left drops then take angles from 45
    // upward and the right ones from 135 downward, mirror images in range but with separate draws
    // for each side.
    const double w = b.work[0], s = b.work[1];
    BulletParams l = burstDrop(leftKey, leftColour, hit, graze, speedLimit);
    l.x = leftArcX(w, s);
    l.y = arcY(w);
    const int la = randomInt(75);
    const int lv = randomInt(speedRange);
    l.angle = (w - 45) + la;
    l.speed = lv / 10.0 + 0.5;
    shotManager.addBullet(l);
    BulletParams r = burstDrop(rightKey, rightColour, hit, graze, speedLimit);
    r.x = rightArcX(180 - w, s);
    r.y = arcY(180 - w);
    const int ra = randomInt(75);
    const int rv = randomInt(speedRange);
    r.angle = (180 - w) + 45 - ra;
    r.speed = rv / 10.0 + 0.5;
    shotManager.addBullet(r);
}

void boss2Attack(BossManager& b, const PhaseDef& p) {
    const int t = b.phaseFrame;
    bothStreamsBeat(b, 2.0);
    if (t == 150) {
        soundManager.playSe<"WATER">();
        // Three sprays make three drops a side, two small and one medium; the medium ones may
        // reach a higher speed.
        for (int i = 0; i < 2; ++i) spray(b, "SYOUDANB", 5, "SYOUDANLB", 4, 3.5, 5.25, 3.0, 10);
        spray(b, "TYUUDANB", 5, "TYUUDANLB", 4, 5.0, 7.5, 3.5, 10);
    }
    b.phaseFrame += 1;
    if (b.phaseFrame > 330) {
        b.phaseFrame = 120;
        // The start function doubles as the reset, clearing w and drawing a new offset. The phase
        // row is handed on only because the signature asks for it.
        bothStreamsStart(b, p);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Boss phase 1 of lap 1: the whirlpool. Drops spiral into the centre, the player is pulled toward it, and
// an anchor is thrown every pass.

void sailWasherAttack(BossManager& b, const PhaseDef&) {
    const int t = b.phaseFrame;
    // The first drop comes at frame 160, as 120 itself is excluded.
    if (t > 120 && t % 40 == 0) whirlpoolDrop("SYOUDANB", 5, 3.5, 5.25, "UZU");
    // Called on every frame, entry frames of the attack included; the pull itself drops the odd
    // ones.
    whirlpoolPull(t, 0.75, 0.015);
    if (t == 300) stage::longCharge<"CONS">(b);
    // 480 is the only multiple of 120 in this range, so each pass throws one anchor, 180 frames
    // after the charge at 300. Its angle is the opposite of the aim at the player.
    if (390 < t && t <= 570 && t % 120 == 0) {
        soundManager.playSe<"LVUN">();
        anchorAt(aimDegrees(bossManager) + 180, 15.0);
    }
    b.phaseFrame += 1;
    // Returns to the charge at 300 and not to the start, so later passes last 451 frames and
    // repeat the warning before each anchor.
    if (b.phaseFrame > 750) b.phaseFrame = 300;
}

using stage::BarRule;
using stage::CutIn;
using stage::kBonusUnchanged;
using stage::kCardCue;
using stage::kNonSpellCue;

constexpr CutIn kPortrait{.key = "SARVOPIC"};
// The overdrive card's own portrait.
constexpr CutIn kOverdrivePortrait{.file = "GameData/img/enemy/boss/char/sarvo02.png"};
// The mid-boss comes in from the right edge.
constexpr stage::Counted kMidIntro{.frames = 60, .move = {224, 76, 60}, .place = {450, 270}};
// The same move as the later non-spells, but held until the talk is over, since this phase opens
// the boss battle in both laps.
constexpr stage::Counted kFirstIntro{.frames = 90, .move = {224, 76, 90}, .waitsForTalk = true};
constexpr stage::Counted kNonSpellIntro{.frames = 90, .move = {224, 76, 90}};
// The last card: a pre-intro with the timer held and a full bar of 750, the declaration in its last frame,
// 119 more untouchable frames, then the attack.
constexpr stage::Waiting kMaxiWaveIntro{
    .frames = 120, .wait = {.frames = 180, .hp = 750}, .beat = &maxiWaveEntry};

// The mid-boss's non-spell, the same in both laps; it leaves its items.
constexpr stage::Row kMidNonSpell{.kind = "MIDDLE",
                                  .hp = 550,
                                  .seconds = 40,
                                  .bar = stage::kMidBossBar,
                                  .intro = kMidIntro,
                                  .start = &midStart,
                                  .cue = kNonSpellCue,
                                  .attack = &midAttack,
                                  .end = &stage::endNonSpell,
                                  .midBossItems = true};
// The mid-boss leaving: 90 frames still, then off the top left; the bar it had stays.
constexpr stage::Row kRetreat{.kind = "MIDDLE",
                              .hp = 625,
                              .seconds = 40,
                              .bar = stage::BarLayout{.rule = BarRule::None, .life = {}, .mode = 2},
                              .intro = stage::Retreat{.frames = 120, .move = {32, -100, 30}}};
// Only what the boss's non-spells have in common; the table rows add the phase number, hit points,
// intro, start and attack.
constexpr stage::Row kNonSpell{.seconds = 40, .cue = kNonSpellCue, .end = &stage::endNonSpell};
// A card: 70 seconds, its own bar in spell practice, the portrait.
constexpr stage::Row kCard{.seconds = 70,
                           .bar = stage::kCardBarInPractice,
                           .cutIn = kPortrait,
                           .cue = kCardCue,
                           .end = &stage::endCard};

// clang-format off
constexpr PhaseDef kPhases[] = {
    // Lap 1.
    stage::row(kMidNonSpell, {.phase = 2}),
    stage::row(kRetreat, {.phase = 1}),
    stage::row(kNonSpell, {.phase = 4, .hp = 650, .intro = kFirstIntro, .start = &boss4Start,
                           .attack = &boss4Attack}),
    stage::row(kCard, {.phase = 3, .hp = 1750, .bonus = 1000000, .name = "舟幽霊「ウォーターストレージ」",
                       .record = 5, .intro = stage::cardEntry(136), .start = &risingWaterStart,
                       .attack = &risingWaterAttack}),
    stage::row(kNonSpell, {.phase = 2, .hp = 600, .bonus = kBonusUnchanged, .intro = kNonSpellIntro,
                           .start = &bothStreamsStart, .attack = &boss2Attack}),
    stage::row(kCard, {.phase = 1, .hp = 1250, .bonus = 1500000, .name = "渦符「セイル・ウォッシャー」",
                       .record = 6, .intro = stage::cardEntry(240), .attack = &sailWasherAttack,
                       .end = &stage::endLastCard}),
    // Lap 2.
    stage::row(kMidNonSpell, {.lap2 = true, .phase = 2}),
    stage::row(kRetreat, {.lap2 = true, .phase = 1}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 5, .hp = 600, .intro = kFirstIntro, .start = &boss4Start,
                           .attack = &boss5Attack}),
    stage::row(kCard, {.lap2 = true, .phase = 4, .hp = 1750, .bonus = 1750000,
                       .name = "潮符「Wendlecoveの怪異」", .record = 7, .intro = stage::cardEntry(136),
                       .start = &tideStart, .attack = &tideAttack}),
    stage::row(kNonSpell, {.lap2 = true, .phase = 3, .hp = 600, .bonus = kBonusUnchanged,
                           .intro = kNonSpellIntro, .start = &bothStreamsStart, .attack = &boss3Attack}),
    stage::row(kCard, {.lap2 = true, .phase = 2, .hp = 1500, .bonus = 2500000,
                       .name = "大渦「クルーズ・ウォッシャー」", .record = 8, .intro = stage::cardEntry(240),
                       .attack = &cruiseWasherAttack}),
    // Its cue is the short sound with the long charge and the raised pose.
    stage::row(kCard, {.lap2 = true, .phase = 1, .hp = 1000, .bonus = 2750000, .bar = stage::kCardBarAlways,
                       .name = "造波「マキシウェイブアンカーズ」", .record = 9, .intro = kMaxiWaveIntro,
                       .start = &clearWork, .cue = stage::shortSoundCardCue(3), .attack = &maxiWaveAnchors,
                       .end = &stage::endLastCard}),
    // The overdrive card stays untouchable until her first whirlpool drop.
    stage::row(kCard, {.lap2 = true, .phase = 99, .hp = 1600, .seconds = 99, .bonus = 9999999999LL,
                       .bar = stage::kCardBarAlways, .name = "「海竜の大渦潮」", .record = 147,
                       .cutIn = kOverdrivePortrait, .intro = stage::cardEntryStaysInvulnerable(240),
                       .start = &clearWork, .attack = &overdriveAttack, .end = &stage::endOverdrive}),
};
// clang-format on

}  // namespace

// Shared with the lap-2 programs.
void waterDropsOf(BossManager& b, int base, int spread) {
    // The routine itself is local to this file, so the lap-2 programs reach it through this
    // forwarder. The same holds for the three below.
    waterDrops(b, base, spread);
}
// With resetDelay true, work 5 is set to 20 when the water has drained, so the calling phase must
// keep that slot for its delay.
void waterLevelOf(BossManager& b, double rise, bool resetDelay) {
    waterLevel(b, rise, resetDelay);
}
void burstOf(bool right, double w, double s, int count, std::string_view key, int colour, double hit,
             double graze, int spread, int speedRange, double speedLimit, double angleOffset, bool flipped) {
    burst(right, w, s, count, key, colour, hit, graze, spread, speedRange, speedLimit, angleOffset, flipped);
}
void sprayOf(const BossManager& b, std::string_view leftKey, int leftColour, std::string_view rightKey,
             int rightColour, double hit, double graze, double speedLimit, int speedRange) {
    spray(b, leftKey, leftColour, rightKey, rightColour, hit, graze, speedLimit, speedRange);
}

// The span refers to the table itself, which lasts as long as the program, so it can be kept.
std::span<const PhaseDef> phaseTable() {
    return kPhases;
}

// Hands the whole table to the shared runner, so a phase is changed by editing its row and the
// functions the row names, not here.
void bossBattle(BossManager& b) {
    stage::runBossBattle(b, kPhases);
}

}  // namespace stage02
