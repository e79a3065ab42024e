#pragma once
// Enemy bullets and the shot manager that holds the bullet and laser pools.

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include "core/anglemath.h"
#include "core/kindname.h"
#include "core/laser.h"
#include "core/pool.h"
#include "core/trigmemo.h"

class Bullet {
  public:
    // The fields are grouped by when a frame reads them, not by meaning: a pass over thousands of bullets
    // costs the cache lines it touches. The update's motion and tests read the first two lines, the draw's
    // counters the second and third; what only a behaviour, a hit or a drawn frame reads comes after.
    double x = 0.0, y = 0.0;
    double speed = 0.0;
    double speedLimit = 0.0;
    double angle = 0.0;  // radians, 0 right, clockwise on screen
    double turnLimit = 0.0;
    double turned = 0.0;
    double angularVelocity = 0.0;  // radians per frame
    double acceleration = 0.0;
    // Bookkeeping, not part of the game's record: cos and sin of trigAngle (0 to begin with, whose values
    // these are), taken again by trigOf only when the direction changes, so each is exactly what a fresh
    // evaluation gives.
    double trigAngle = 0.0;
    double cosAngle = 1.0, sinAngle = 0.0;
    // The behaviour of its kind under the stage type it was added in, found once at the add (null: inert).
    void (*behaviour)(Bullet&) = nullptr;
    std::int32_t image = 0;
    bool dead = false;
    bool grazeable = false;
    bool fadingIn = true;
    bool killOffscreen = false;
    double fadeFrames = 0.0;
    double fadeCounter = 0.0;
    double spin = 0.0;  // degrees
    double spinSpeed = 0.0;
    std::int32_t animFrame = 0;
    std::int32_t animTick = 0;
    bool animated = false;
    bool spinSprite = false;
    bool sheetSprite = false;
    bool scaled = false;
    bool additive = false;
    bool uncancellable = false;
    std::int32_t grazeCount = 0;
    std::int32_t colour = 0;  // colour index, the double parameter of its cancel and graze effects
    double hitRadius = 0.0;
    double grazeRadius = 0.0;
    double scale = 1.0;
    KindName kind;
    std::int32_t brightR = 255, brightG = 255, brightB = 255;
    std::int32_t blendValue = 255;
    std::int32_t frame = 1;  // advanced and tested only by the stage types' bullet behaviours
    std::int32_t intParam = 0;
    std::int32_t id = 0;  // rises along the pool: given at the add from a counter that only goes up
    double work[8] = {0, 0, 0, 0, 0, 0, 0, 0};

    double getX() const { return x; }
    double getY() const { return y; }
    void setX(double v) { x = v; }
    void setY(double v) { y = v; }
    void setSpeed(double v) { speed = v; }
    void setAngle(double radians) { angle = radians; }
    void setDead() { dead = true; }
    void clearWork0() { work[0] = 0.0; }
    std::int32_t getIntParam() const { return intParam; }
    double getHitRadius() const { return hitRadius; }
    std::int32_t getColour() const { return colour; }
    void setColour(std::int32_t c) { colour = c; }
    bool isUncancellable() const { return uncancellable; }
    bool isDead() const { return dead; }

    // The standard movement of kind "NORMAL", which every stage type's bullet behaviour carries out: the turn
    // step, the speed step, then the straight move with the new angle and speed. Many other kinds use the
    // steps on their own.
    void moveNormal() {
        turnStep();
        speedStep();
        moveStraight();
    }
    // Turns by angularVelocity while the turn so far has not passed turnLimit in the turning direction.
    // Both steps choose between two values rather than branch: a pool mixes bullets that turn (or speed up)
    // with ones that have reached their limit, in no order a branch could learn.
    void turnStep() {
        const bool turning = ((angularVelocity >= 0.0) & (turned <= turnLimit)) |
                             ((angularVelocity < 0.0) & (turned >= turnLimit));
        const double turnedAfter = turned + angularVelocity, angleAfter = angle + angularVelocity;
        turned = turning ? turnedAfter : turned;
        angle = turning ? angleAfter : angle;
    }
    // Speeds up (or slows down) by acceleration while the speed has not passed speedLimit; the test comes
    // first, so the speed may pass the limit by one step.
    void speedStep() {
        const bool accelerating =
            ((acceleration >= 0.0) & (speed <= speedLimit)) | ((acceleration < 0.0) & (speed >= speedLimit));
        const double speedAfter = speed + acceleration;
        speed = accelerating ? speedAfter : speed;
    }
    void moveStraight() { moveAlong(angle, speed); }
    // x += cos(direction) * distance, y += sin(direction) * distance, with the cos and sin kept for the
    // direction they belong to: a bullet that moves along one direction takes them once.
    void moveAlong(double direction, double distance) {
        const CosSin cs = trigOf(direction);
        x += cs.c * distance;
        y += cs.s * distance;
    }
    // std::cos and std::sin of a direction, taken again only when it is not the one they were kept for.
    CosSin trigOf(double direction) {
        if (std::bit_cast<std::uint64_t>(direction) != std::bit_cast<std::uint64_t>(trigAngle)) {
            trigAngle = direction;
            cosAngle = std::cos(direction);
            sinAngle = std::sin(direction);
        }
        return {cosAngle, sinAngle};
    }
    // Graze, miss and off-screen tests, after the behaviour.
    void checkPlayerCollision();
    // Draws the bullet and advances its fade-in, spin and animation counters.
    void draw();
};

// The pools move bullets as plain bytes when they close the gaps of the dead ones.
static_assert(std::is_trivially_copyable_v<Bullet>);

// The fields every bullet parameter struct shares, in the game's field order, as X(type, name, default): the
// look and rules that come before a fan's count and step, then the motion after them. Each struct expands the
// lists as members of its own, so a designated initializer names a shared field in all three alike; angles in
// degrees.
#define VELMORA_BULLET_HEAD_FIELDS(X)                           \
    X(std::int32_t, brightR, 255)                               \
    X(std::int32_t, brightG, 255)                               \
    X(std::int32_t, brightB, 255)                               \
    X(bool, uncancellable, false)                               \
    X(std::int32_t, image, 0)                                   \
    X(std::int32_t, colour, 0)                                  \
    X(bool, additive, false)                                    \
    X(bool, spinSprite, false)                                  \
    X(std::int32_t, spinSpeed, 0) /* degrees per drawn frame */ \
    X(bool, scaled, false)                                      \
    X(std::int32_t, intParam, 0)                                \
    X(bool, sheetSprite, false)                                 \
    X(bool, animated, false)                                    \
    X(std::int32_t, blendValue, 255)                            \
    X(bool, grazeable, true)                                    \
    X(bool, killOffscreen, true)
#define VELMORA_BULLET_TAIL_FIELDS(X)                       \
    X(double, x, 0.0)                                       \
    X(double, y, 0.0)                                       \
    X(double, speed, 0.0)                                   \
    X(double, speedLimit, 0.0)                              \
    X(double, angle, 0.0)                                   \
    X(double, turnLimit, 0.0)                               \
    X(double, fadeFrames, 5.0)                              \
    X(double, angularVelocity, 0.0) /* degrees per frame */ \
    X(double, acceleration, 0.0)                            \
    X(double, hitRadius, 3.0)                               \
    X(double, grazeRadius, 4.0)                             \
    X(double, scale, 1.0)                                   \
    X(std::string, kind, "NORMAL")
#define VELMORA_BULLET_MEMBER(type, name, init) type name = init;

// Parameters of one bullet. Unnamed fields keep the defaults, so a stage file writes only what a pattern
// changes:
//   shotManager.addBullet({.image = img, .colour = 5, .x = bx, .y = by, .speed = 3.0, .angle = 90.0});
struct BulletParams {
    VELMORA_BULLET_HEAD_FIELDS(VELMORA_BULLET_MEMBER)
    VELMORA_BULLET_TAIL_FIELDS(VELMORA_BULLET_MEMBER)
};

// BulletParams with count and angleStep (whole degrees) after killOffscreen.
struct BulletFanParams {
    VELMORA_BULLET_HEAD_FIELDS(VELMORA_BULLET_MEMBER)
    std::int32_t count = 1;
    std::int32_t angleStep = 0;
    VELMORA_BULLET_TAIL_FIELDS(VELMORA_BULLET_MEMBER)
};

// BulletFanParams followed by spawnAngle (degrees) and spawnRadius (pixels): bullet i starts on the ring.
struct BulletRingParams {
    VELMORA_BULLET_HEAD_FIELDS(VELMORA_BULLET_MEMBER)
    std::int32_t count = 1;
    std::int32_t angleStep = 0;
    VELMORA_BULLET_TAIL_FIELDS(VELMORA_BULLET_MEMBER)
    double spawnAngle = 0.0;
    double spawnRadius = 0.0;
};

#undef VELMORA_BULLET_MEMBER

// A fan or ring with the shared fields of another parameter struct (count, step and ring keep theirs).
template <class To, class From>
void copyBulletFields(To& to, const From& from) {
#define VELMORA_BULLET_COPY(type, name, init) to.name = from.name;
    VELMORA_BULLET_HEAD_FIELDS(VELMORA_BULLET_COPY)
    VELMORA_BULLET_TAIL_FIELDS(VELMORA_BULLET_COPY)
#undef VELMORA_BULLET_COPY
}

// Nothing else expands the lists.
#undef VELMORA_BULLET_HEAD_FIELDS
#undef VELMORA_BULLET_TAIL_FIELDS

class ShotManager {
  public:
    static constexpr int kBulletCap = 5000;
    static constexpr int kLaserCap = 5000;

    int liveBullets = 0;   // always bullets.size()
    int liveLasers = 0;    // always lasers.size()
    int nextBulletId = 0;  // counts for the whole play; 0 again only at a play start
    // Logical index of the bullet (laser) being processed by an update pass or a cancel, -1 otherwise.
    int bulletCursor = -1;
    int laserCursor = -1;
    Pool<Bullet> bullets{kBulletCap, &liveBullets};
    Pool<Laser> lasers{kLaserCap, &liveLasers};

    void addBullet(const BulletParams& p);
    void addBulletFan(const BulletFanParams& p);
    void addBulletRing(const BulletRingParams& p);
    // First bullet in pool order with this id, or null. Valid until the current pass step ends.
    Bullet* findBullet(int id);
    // The bomb and miss cancel: every cancellable bullet, then every cancellable laser.
    void cancelAll();
    // Empties both pools (cleared bullets become items while a cancel flag is set; lasers always cancel).
    // Bullet ids go on counting: effects that follow a bullet by id never meet a recycled id.
    void clear();
    // Play start: clear, and bullet ids begin again at 0.
    void resetForPlay();

    void addLaser(const LaserParams& p);
    void addLaserFan(const LaserFanParams& p);
    // Appends a laser built by a boss script with Laser(params). Refused (and its strips released) once the
    // pool holds 5000. Returns the logical index or -1.
    int appendLaser(Laser&& laser);

    // The bullet pass of the gameplay update: each bullet's behaviour, then the common tests.
    void updateBullets();
    // The laser pass: Laser::updateBehaviour, the common test, removal of dead lasers with their strips.
    void updateLasers();

    // Gameplay draw: every bullet in pool order with bilinear sampling; every laser.
    void drawBullets();
    void drawLasers();

    Bullet& bullet(int i) { return bullets[i]; }
    Laser& laser(int i) { return lasers[i]; }
};

extern ShotManager shotManager;

// The reward of one graze of a bullet or laser segment at (x, y); bullets raise the point value by 20, lasers
// by 15.
void rewardGraze(int pointStep, double x, double y, std::int32_t colour);
