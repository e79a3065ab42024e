/*
 * Builds, moves, tests and draws laser beams, each a chain of segments that own one carved strip
 * of the beam picture apiece. ShotManager constructs a laser, binds the behaviour of its kind and
 * pools it; the update pass then runs behaviour, player test and, for a dead laser, the release of
 * its strips. Collision reads segment centres while drawing reads the corners stored by
 * updateSegmentCorners, so corners must be rebuilt after segments move or picture and hit area
 * drift apart. Strips are handles, not plain data: a laser that leaves must go through
 * clearSegments.
 */
#include "core/laser.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"

namespace {

// The decimal values the corner rule is written with (not the exact ones): the quads, and the graze and
// hit tests that follow the segments, depend on them.

constexpr int kGrazeTimerWrap = 200000000;

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Construction and the segment operations
// ---------------------------------------------------------------------------------------------------------

Laser::Laser(const LaserParams& p) {
    image = p.image;
    // Parameters give angles in degrees; the laser and its segments hold radians, as do the two
    // turn rates below.
    angle = p.angle * kDegToRad;
    kind = p.kind;
    uncancellable = p.uncancellable;
    additive = p.additive;
    frame = 1;
    intParam = p.intParam;
    brightR = p.brightR;
    brightG = p.brightG;
    brightB = p.brightB;
    dead = false;
    grazeable = p.grazeable;
    safeEnds = true;
    headX = p.headX;
    headY = p.headY;
    segmentCount = p.segmentCount;
    stacked = p.stacked;
    grazeTimer = 0;
    alpha = 255;
    // A negative count yields no segments, and the test on n below avoids dividing by zero. The
    // segmentCount member keeps the value as given.
    const int n = std::max(0, p.segmentCount);
    const double turnRateLimit = p.turnRateLimit * kDegToRad;
    const double turnRateStep = p.turnRateStep * kDegToRad;
    const double h = n > 0 ? static_cast<double>(p.beamLength) / static_cast<double>(n) : 0.0;
    segments.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        LaserSegment s;
        // Slice i starts at the truncated i * h, so rounding does not add up: a beam length of 100
        // in 8 segments gives h = 12.5, starts 0, 12, 25, 37 and slices 12 high.
        s.stripImage = CarveSubImage(0, KitTruncate(i * h), KitTruncate(static_cast<double>(p.stripWidth)),
                                     KitTruncate(h), p.image);
        s.index = i;
        s.colour = p.colour;
        s.speed = p.speed;
        s.speedLimit = p.speedLimit;
        s.angle = angle;
        s.turnRateLimit = turnRateLimit;
        s.turnRate = 0.0;
        s.turnRateStep = turnRateStep;
        s.acceleration = p.acceleration;
        s.halfWidth = p.halfWidth;
        s.hitRadius = p.hitRadius;
        s.grazeRadius = p.grazeRadius;
        s.hidden = false;
        // Stacked segments all start on the head. Otherwise they lie 7 pixels apart, matching the
        // 3.5 pixels a quad reaches each way: at angle 0 from x = 100, segment 0 covers 96.5 to
        // 103.5 and segment 1 covers 103.5 to 110.5.
        if (stacked) {
            s.x = headX;
            s.y = headY;
        } else {
            s.x = headX + 7.0 * i * std::cos(angle);
            s.y = headY + 7.0 * i * std::sin(angle);
        }
        segments.push_back(s);
    }
    // One zeroed work slot per segment in each array; clearSegments empties them together with the
    // segments.
    segWorkA.assign(static_cast<std::size_t>(n), 0.0);
    segWorkB.assign(static_cast<std::size_t>(n), 0.0);
}

namespace {

// Compares representations, not values: 0.0 and -0.0 count as different, and a NaN matches the
// same NaN, so the cache is not refilled for it on each call.
bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The segment's sines and cosines for its current angle: each taken once per argument, from the same
// expressions as the corner rule writes them, and only again when the angle has changed.
const LaserSegmentTrig& trigOf(LaserSegment& s, bool back) {
    LaserSegmentTrig& t = s.trig;
    const double th = s.angle;
    if (!t.valid || !sameBits(t.angle, th)) {
        t.angle = th;
        t.valid = true;
        // The backward pair belongs to the old angle, so it is dropped here and taken again only
        // when a segment needs its own back edge.
        t.backValid = false;
        t.cosT = std::cos(th), t.sinT = std::sin(th);
        t.cosR = std::cos(th + kThreeHalfPi10), t.sinR = std::sin(th + kThreeHalfPi10);
        t.cosL = std::cos(th + kHalfPi10), t.sinL = std::sin(th + kHalfPi10);
    }
    if (back && !t.backValid) {
        t.backValid = true;
        t.cosB = std::cos(th + kPi10), t.sinB = std::sin(th + kPi10);
    }
    return t;
}

}  // namespace

// Stores each quad as back right, back left, front right, front left, in x, y pairs. At angle 0,
// centre (100, 100) and half width 4, the front corners come out at about (103.5, 96) and (103.5,
// 104). Segments must be walked from the first on, since a joined one copies corners its
// predecessor has just received.
void Laser::updateSegmentCorners() {
    for (std::size_t k = 0; k < segments.size(); ++k) {
        LaserSegment& s = segments[k];
        const double w = s.halfWidth;
        // A speedLimit of exactly -1.0 detaches a segment from the one before it: it gets a back
        // edge of its own, as the first segment does.
        const bool joined = k > 0 && s.speedLimit != -1.0;
        // A segment at the angle of the one ahead takes its values (a new beam's segments share one angle).
        if (k > 0 && (!s.trig.valid || !sameBits(s.trig.angle, s.angle))) {
            const LaserSegmentTrig& ahead = segments[k - 1].trig;
            if (ahead.valid && sameBits(ahead.angle, s.angle)) s.trig = ahead;
        }
        const LaserSegmentTrig& t = trigOf(s, !joined);
        if (joined) {
            const LaserSegment& prev = segments[k - 1];
            // Sharing the predecessor's front edge keeps a bending beam free of gaps between its
            // quads.
            s.corners[0] = prev.corners[4];
            s.corners[1] = prev.corners[5];
            s.corners[2] = prev.corners[6];
            s.corners[3] = prev.corners[7];
        } else {
            s.corners[0] = s.x + 3.5 * t.cosB + w * t.cosR;
            s.corners[1] = s.y + 3.5 * t.sinB + w * t.sinR;
            s.corners[2] = s.x + 3.5 * t.cosB + w * t.cosL;
            s.corners[3] = s.y + 3.5 * t.sinB + w * t.sinL;
        }
        s.corners[4] = s.x + 3.5 * t.cosT + w * t.cosR;
        s.corners[5] = s.y + 3.5 * t.sinT + w * t.sinR;
        s.corners[6] = s.x + 3.5 * t.cosT + w * t.cosL;
        s.corners[7] = s.y + 3.5 * t.sinT + w * t.sinL;
    }
}

// Shifts the chain by one place: every segment but the first takes the position, angle, speed and
// sizes of the one ahead. Index, colour, strip, hidden flag and turn rates stay with the segment.
void Laser::followHead() {
    // Besides having nothing to shift, an empty chain would wrap the unsigned size() - 1 below.
    if (segments.size() < 2) return;
    // Runs from the tail so that each segment reads its neighbour's state from before the shift;
    // from the front, the first segment's values would spread down the whole chain.
    for (std::size_t k = segments.size() - 1; k >= 1; --k) {
        LaserSegment& s = segments[k];
        const LaserSegment& ahead = segments[k - 1];
        s.x = ahead.x;
        s.y = ahead.y;
        s.speed = ahead.speed;
        s.angle = ahead.angle;
        s.trig = ahead.trig;  // the values of that angle move along with it
        s.halfWidth = ahead.halfWidth;
        s.hitRadius = ahead.hitRadius;
        s.grazeRadius = ahead.grazeRadius;
    }
    segCursorA = 0;
    segCursorB = 1;
}

// Turns the beam into effects and point items but neither marks the laser dead nor releases its
// strips.
void Laser::cancel() {
    const int effectImage = pictureManager.handle<"BULLETEFFECT">();
    const int itemImage = pictureManager.handle<"SHOTSCOREITEM">();
    const bool noItems = playerManager.dying;
    for (const LaserSegment& s : segments) {
        // Every third segment is enough: 60 segments give 20 effects and, unless the player is
        // dying, ask for 20 items.
        if (s.index % 3 != 0) continue;
        const int X = KitTruncate(s.x);
        const int Y = KitTruncate(s.y);
        effectManager.addEffect(effectImage, 0, 0, static_cast<double>(X), static_cast<double>(Y),
                                "BULLETEFFECT", static_cast<double>(s.colour));
        if (!noItems) itemManager.addItem(X, Y, -3.0, 90.0, 0.05, 10.0, ItemPoint, itemImage);
    }
}

// Each strip is released exactly once, whichever way the laser leaves.
void Laser::clearSegments() {
    for (LaserSegment& s : segments) {
        if (s.stripImage != 0) ReleaseImageHandle(s.stripImage);
        // A zeroed handle is skipped by the test above, so it cannot be released twice.
        s.stripImage = 0;
    }
    segments.clear();
    segWorkA.clear();
    segWorkB.clear();
}

// ---------------------------------------------------------------------------------------------------------
// Behaviour and collision
// ---------------------------------------------------------------------------------------------------------

void Laser::checkPlayerCollision() {
    PlayerManager& p = playerManager;
    // The player's state is looked at once, before the loop. With grazeable off, the hit test is
    // skipped as well as the graze.
    if (!(p.hit || p.dying || p.bombing || p.invincible) && grazeable) {
        const int q = segmentCount / 10;
        const double px = p.x, py = p.y;
        bool grazed = false;
        for (const LaserSegment& s : segments) {
            if (s.hidden) continue;
            // Leaves a tenth of the beam at each end harmless: with 60 segments q is 6, so only
            // indices 7 to 53 are tested. Below 10 segments q is 0 and every segment is skipped.
            if (safeEnds && (s.index <= q || s.index >= 9 * q)) continue;
            // Cheap box test first; it also caps the reach, as a centre 32 pixels or more away on
            // either axis neither grazes nor hits, whatever the radii.
            if (!(px - 32.0 < s.x && s.x < px + 32.0 && py - 32.0 < s.y && s.y < py + 32.0)) continue;
            const double dx = s.x - px;
            const double dy = s.y - py;
            const double d2 = dx * dx + dy * dy;
            // At most one graze per laser and update, and only on every third timer step, however
            // many segments lie near the player.
            if (grazeTimer % 3 == 0 && !grazed) {
                const double g = s.grazeRadius + p.grazeRadius;
                if (g * g > d2) {
                    rewardGraze(15, s.x, s.y, s.colour);
                    grazed = true;
                }
            }
            // The laser's miss test does not look at the player's hittable flag.
            const double h = s.hitRadius + p.hitRadius;
            if (h * h > d2) {
                soundManager.playSe<"MISS">(1.0);
                p.hit = true;
            }
        }
    }
    // Advances even when the player could not be touched, so the graze rhythm does not depend on
    // the player's state.
    grazeTimer += 1;
    if (grazeTimer >= kGrazeTimerWrap) grazeTimer = 0;
}

// ---------------------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------------------

namespace {

// A quad that lies wholly outside the screen need not be drawn; every quad that reaches it is.
bool quadOffScreen(const LaserSegment& s) {
    const double* c = s.corners;
    const double minX = std::min(std::min(c[0], c[2]), std::min(c[4], c[6]));
    const double maxX = std::max(std::max(c[0], c[2]), std::max(c[4], c[6]));
    const double minY = std::min(std::min(c[1], c[3]), std::min(c[5], c[7]));
    const double maxY = std::max(std::max(c[1], c[3]), std::max(c[5], c[7]));
    // The comparisons are strict, so a quad that just touches the screen edge is still drawn.
    return maxX < 0.0 || minX > 640.0 || maxY < 0.0 || minY > 480.0;
}

}  // namespace

void Laser::draw() {
    SetDrawTint(brightR, brightG, brightB);
    // Only an additive beam uses the laser's own alpha; the others are drawn with a fixed 64.
    if (additive)
        ChooseBlendMode(2, alpha);
    else
        ChooseBlendMode(1, 64);
    // The quads only reach a backend: with none listening (headless, no record) their tests would be for
    // nothing. The state calls stay, so the draw state ends as it always does.
    if (!KitDrawsUnheard()) drawSegments();
    SetDrawTint(254, 254, 254);
    ChooseBlendMode(0, 0);
}

void Laser::drawSegments() const {
    for (const LaserSegment& s : segments) {
        if (s.hidden || quadOffScreen(s)) continue;
        const double* c = s.corners;
        // A quad stretched across the screen (a segment that jumped) is not drawn.
        if (std::fabs(c[4] - c[0]) >= 384.0 || std::fabs(c[5] - c[1]) >= 448.0) continue;
        // The corners go in order around the quad: back left, back right, front right, front left.
        // Taking them in stored order would cross its sides.
        const int r = DrawImageOnQuad(KitTruncate(c[2]), KitTruncate(c[3]), KitTruncate(c[0]),
                                      KitTruncate(c[1]), KitTruncate(c[4]), KitTruncate(c[5]),
                                      KitTruncate(c[6]), KitTruncate(c[7]), s.stripImage, 1);
        // A nonzero result gives up the remaining segments of this laser for the frame.
        if (r != 0) break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// The laser pool (ShotManager)
// ---------------------------------------------------------------------------------------------------------

void ShotManager::addLaser(const LaserParams& p) {
    // Checked before construction, because building a laser already carves strips that would then
    // have to be released.
    if (lasers.full()) return;
    Laser laser(p);
    laser.behaviour = laserBehaviour(laser.kind);
    lasers.add(std::move(laser));
}

void ShotManager::addLaserFan(const LaserFanParams& f) {
    // The whole fan shares one kind, so its behaviour is looked up once.
    void (*const behaviour)(Laser&) = laserBehaviour(f.kind);
    std::int64_t o = 0;
    for (int i = 0; i < f.count; ++i, o += f.angleStep) {
        // A pool that fills midway cuts the fan short; the lasers already added stay.
        if (lasers.full()) return;
        LaserParams p;
        copyLaserFields(p, f);
        p.brightR = p.brightG = p.brightB = 255;  // fan lasers are always white
        // Set after the field copy so that each laser gets its own angle: a base of 90 with step
        // 15 and count 3 gives 90, 105 and 120 degrees.
        p.angle = static_cast<double>(o) + f.angle;
        Laser laser(p);
        laser.behaviour = behaviour;
        lasers.add(std::move(laser));
    }
}

int ShotManager::appendLaser(Laser&& laser) {
    if (lasers.full()) {
        // The laser was handed over with its strips, so a refusal must release them here; the
        // caller gets -1 and an emptied laser.
        laser.clearSegments();
        return -1;
    }
    laser.behaviour = laserBehaviour(laser.kind);
    return lasers.add(std::move(laser));
}

void ShotManager::updateLasers() {
    lasers.pass([&](Laser& l, int index) {
        laserCursor = index;
        l.updateBehaviour();
        // Runs after the behaviour, so it tests this update's positions. A laser that the
        // behaviour has just marked dead is still tested once.
        l.checkPlayerCollision();
        if (!l.dead) return false;
        // The strips must go before true is returned, which lets the pool drop the record that
        // holds their handles.
        l.clearSegments();
        return true;
    });
    // Outside the pass the cursor is -1, meaning no laser is being updated.
    laserCursor = -1;
}

void ShotManager::drawLasers() {
    if (lasers.empty()) return;
    // The sampling mode is switched once around all lasers and put back to 0 for whatever is drawn
    // next.
    SetTextureSampling(1);
    for (Laser& l : lasers) l.draw();
    SetTextureSampling(0);
}
