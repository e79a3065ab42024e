#pragma once
// Lasers: a chain of short quads that together show one beam picture, each segment drawing its own band
// (carved strip) of the picture. Laser records live in shotManager.lasers (see core/bullet.h).

#include <cstdint>
#include <string>
#include <vector>

// The sines and cosines a segment's corners are built from, kept with the angle they were taken of and taken
// again only when the angle changes (compared bit for bit), so each value is exactly what a fresh evaluation
// gives. Bookkeeping only, not part of the game's record.
struct LaserSegmentTrig {
    double angle = 0.0;
    bool valid = false;
    bool backValid = false;  // the trailing-edge pair, needed by the head and by free-standing quads
    double cosT = 0, sinT = 0, cosR = 0, sinR = 0, cosL = 0, sinL = 0, cosB = 0, sinB = 0;
};

struct LaserSegment {
    double x = 0.0, y = 0.0;  // centre
    // Quad corners as x, y pairs: 0 and 1 on the trailing edge, 2 and 3 on the leading edge; pairs 0 and 2
    // on the side at angle - 90 degrees, pairs 1 and 3 on the side at angle + 90 degrees.
    double corners[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::int32_t index = 0;       // position in the chain at creation, 0 at the head
    std::int32_t stripImage = 0;  // this segment's band of the beam picture (carved, owned)
    std::int32_t colour = 0;
    bool hidden = false;  // neither tested nor drawn
    double speed = 0.0;
    double speedLimit = 0.0;  // -1.0 also makes every quad stand alone
    double angle = 0.0;       // radians
    double turnRateLimit = 0.0;
    double turnRate = 0.0;
    double turnRateStep = 0.0;
    double acceleration = 0.0;
    double halfWidth = 0.0;
    double hitRadius = 0.0;
    double grazeRadius = 0.0;
    LaserSegmentTrig trig;
};

// Parameters of one laser. Angles in degrees. Fill with designated initializers, e.g.
//   shotManager.addLaser({.image = beam, .colour = 4, .segmentCount = 30, .stripWidth = 16,
//                         .beamLength = 256, .headX = x, .headY = y, .speed = 6, .angle = 90,
//                         .halfWidth = 6, .kind = "STRAIGHT"});
struct LaserParams {
    std::int32_t brightR = 255, brightG = 255, brightB = 255;
    bool uncancellable = false;
    std::int32_t image = 0;
    std::int32_t colour = 0;
    bool additive = true;
    std::int32_t intParam = 0;
    bool grazeable = true;
    std::int32_t segmentCount = 20;
    bool stacked = false;
    std::int32_t stripWidth = 16;   // pixels
    std::int32_t beamLength = 256;  // pixels, cut into segmentCount bands
    double headX = 0.0, headY = 0.0;
    double speed = 0.0;
    double speedLimit = 0.0;
    double angle = 0.0;          // degrees
    double turnRateLimit = 0.0;  // degrees
    double turnRateStep = 0.0;   // degrees
    double acceleration = 0.0;
    double halfWidth = 4.0;
    double hitRadius = 3.0;
    double grazeRadius = 4.0;
    std::string kind = "NORMAL";
};

// LaserParams with count and angleStep (whole degrees) after beamLength. Fan lasers are always white.
struct LaserFanParams {
    std::int32_t brightR = 255, brightG = 255, brightB = 255;  // not read: fan lasers are drawn white
    bool uncancellable = false;
    std::int32_t image = 0;
    std::int32_t colour = 0;
    bool additive = true;
    std::int32_t intParam = 0;
    bool grazeable = true;
    std::int32_t segmentCount = 20;
    bool stacked = false;
    std::int32_t stripWidth = 16;
    std::int32_t beamLength = 256;
    std::int32_t count = 1;
    std::int32_t angleStep = 0;  // whole degrees
    double headX = 0.0, headY = 0.0;
    double speed = 0.0;
    double speedLimit = 0.0;
    double angle = 0.0;
    double turnRateLimit = 0.0;
    double turnRateStep = 0.0;
    double acceleration = 0.0;
    double halfWidth = 4.0;
    double hitRadius = 3.0;
    double grazeRadius = 4.0;
    std::string kind = "NORMAL";
};

class Laser {
  public:
    std::int32_t image = 0;
    double angle = 0.0;  // radians
    std::string kind;
    // The behaviour of its kind under the stage type it was added in, found once at the add (null: inert).
    void (*behaviour)(Laser&) = nullptr;
    bool uncancellable = false;
    bool additive = false;
    std::int32_t frame = 1;
    std::int32_t intParam = 0;
    std::int32_t brightR = 255, brightG = 255, brightB = 255;
    double work[13] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    bool dead = false;
    bool grazeable = false;
    bool safeEnds = true;  // the first and last tenth of the chain are neither grazed nor hit
    std::vector<double> segWorkA, segWorkB;
    double headX = 0.0, headY = 0.0;
    std::vector<LaserSegment> segments;  // head first
    std::int32_t segCursorA = 0, segCursorB = 0;
    std::int32_t segmentCount = 0;
    bool stacked = false;
    std::int32_t grazeTimer = 0;
    std::int32_t alpha = 255;

    Laser() = default;
    // Builds the laser and its chain from degrees-valued parameters, carving one band of the beam picture per
    // segment. The strips are owned by the laser: append it with ShotManager::appendLaser (which releases
    // them if the pool refuses it) or release them with clearSegments.
    explicit Laser(const LaserParams& p);

    void updateSegmentCorners();
    void followHead();
    void cancel();
    void clearSegments();
    void checkPlayerCollision();
    // Runs the laser's behaviour (defined with the gameplay update).
    void updateBehaviour();
    // Draws the chain (the caller sets the sampling; ShotManager::drawLasers does it all).
    void draw();
    // The chain's quads alone, head first; the first one the kit refuses ends it.
    void drawSegments() const;

    LaserSegment* head() { return segments.empty() ? nullptr : &segments.front(); }
    bool isDead() const { return dead; }
    void setDead() { dead = true; }
};
