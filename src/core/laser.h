#pragma once
// Lasers: a chain of short quads that together show one beam picture, each segment drawing its own band
// (carved strip) of the picture. Laser records live in shotManager.lasers (see core/bullet.h).

#include <cstdint>
#include <string>
#include <type_traits>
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

// The fields every laser parameter struct shares, in the game's field order, as X(type, name, default): the
// look and rules that come before a fan's count and step, then the motion after them. Each struct expands the
// lists as members of its own, so a designated initializer names a shared field in both alike; angles in
// degrees.
#define VELMORA_LASER_HEAD_FIELDS(X)              \
    X(std::int32_t, brightR, 255)                 \
    X(std::int32_t, brightG, 255)                 \
    X(std::int32_t, brightB, 255)                 \
    X(bool, uncancellable, false)                 \
    X(std::int32_t, image, 0)                     \
    X(std::int32_t, colour, 0)                    \
    X(bool, additive, true)                       \
    X(std::int32_t, intParam, 0)                  \
    X(bool, grazeable, true)                      \
    X(std::int32_t, segmentCount, 20)             \
    X(bool, stacked, false)                       \
    X(std::int32_t, stripWidth, 16)  /* pixels */ \
    X(std::int32_t, beamLength, 256) /* pixels, cut into segmentCount bands */
#define VELMORA_LASER_TAIL_FIELDS(X) \
    X(double, headX, 0.0)            \
    X(double, headY, 0.0)            \
    X(double, speed, 0.0)            \
    X(double, speedLimit, 0.0)       \
    X(double, angle, 0.0)            \
    X(double, turnRateLimit, 0.0)    \
    X(double, turnRateStep, 0.0)     \
    X(double, acceleration, 0.0)     \
    X(double, halfWidth, 4.0)        \
    X(double, hitRadius, 3.0)        \
    X(double, grazeRadius, 4.0)      \
    X(std::string, kind, "NORMAL")
#define VELMORA_LASER_MEMBER(type, name, init) type name = init;

// Parameters of one laser. Fill with designated initializers, e.g.
//   shotManager.addLaser({.image = beam, .colour = 4, .segmentCount = 30, .stripWidth = 16,
//                         .beamLength = 256, .headX = x, .headY = y, .speed = 6, .angle = 90,
//                         .halfWidth = 6, .kind = "STRAIGHT"});
// or over the defaults of a preset (LaserPreset below; the stage types' presets are in
// stages/common/laser_presets.h).
struct LaserParams {
    VELMORA_LASER_HEAD_FIELDS(VELMORA_LASER_MEMBER)
    VELMORA_LASER_TAIL_FIELDS(VELMORA_LASER_MEMBER)
};

// LaserParams with count and angleStep (whole degrees) after beamLength. Fan lasers are always white: the
// brightness fields are not read.
struct LaserFanParams {
    VELMORA_LASER_HEAD_FIELDS(VELMORA_LASER_MEMBER)
    std::int32_t count = 1;
    std::int32_t angleStep = 0;  // whole degrees
    VELMORA_LASER_TAIL_FIELDS(VELMORA_LASER_MEMBER)
};

#undef VELMORA_LASER_MEMBER

// A laser struct with the shared fields of another (a fan's count and step keep theirs).
template <class To, class From>
void copyLaserFields(To& to, const From& from) {
#define VELMORA_LASER_COPY(type, name, init) to.name = from.name;
    VELMORA_LASER_HEAD_FIELDS(VELMORA_LASER_COPY)
    VELMORA_LASER_TAIL_FIELDS(VELMORA_LASER_COPY)
#undef VELMORA_LASER_COPY
}

// Every field's default, as static members: what a preset's look starts from. A look derives from it and
// declares again, with the field's own type, each field whose default it changes, e.g.
//   struct ThinLook : LaserDefaults { static constexpr double halfWidth = 2.0; };
struct LaserDefaults {
#define VELMORA_LASER_DEFAULT(type, name, init) static inline const type name = init;
    VELMORA_LASER_HEAD_FIELDS(VELMORA_LASER_DEFAULT)
    VELMORA_LASER_TAIL_FIELDS(VELMORA_LASER_DEFAULT)
#undef VELMORA_LASER_DEFAULT
};

// LaserParams and LaserFanParams over the defaults of a look: the same fields in the same order, so a spawn
// fills one with designated initializers and names only what differs from the look; each converts to the
// plain struct, field for field.
#define VELMORA_LASER_LOOK_MEMBER(type, name, init)                                                          \
    static_assert(std::is_same_v<std::remove_cvref_t<decltype(Look::name)>, type>, "a look keeps the type"); \
    type name = Look::name;
template <class Look>
struct LaserPreset {
    VELMORA_LASER_HEAD_FIELDS(VELMORA_LASER_LOOK_MEMBER)
    VELMORA_LASER_TAIL_FIELDS(VELMORA_LASER_LOOK_MEMBER)

    operator LaserParams() const {
        LaserParams p;
        copyLaserFields(p, *this);
        return p;
    }
};
template <class Look>
struct LaserFanPreset {
    VELMORA_LASER_HEAD_FIELDS(VELMORA_LASER_LOOK_MEMBER)
    std::int32_t count = 1;
    std::int32_t angleStep = 0;
    VELMORA_LASER_TAIL_FIELDS(VELMORA_LASER_LOOK_MEMBER)

    operator LaserFanParams() const {
        LaserFanParams p;
        copyLaserFields(p, *this);
        p.count = count;
        p.angleStep = angleStep;
        return p;
    }
};
#undef VELMORA_LASER_LOOK_MEMBER

// Nothing else expands the lists.
#undef VELMORA_LASER_HEAD_FIELDS
#undef VELMORA_LASER_TAIL_FIELDS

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
