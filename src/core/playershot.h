#pragma once
// The player's shots and their pool.
#include <span>
#include <string>
#include <vector>

// An enemy a shot can hit this pass: the box 64 pixels about it that a shot must be inside to be tested
// further, and its place in the enemy pool.
struct ShotTarget {
    double left, right, top, bottom;
    int index;
};

// The boss as a shot sees it this pass: whether shots can meet it (present, not defeated, tangible, shown),
// its place on the screen and the half side of the box a shot must be inside to be tested further.
struct ShotBossTarget {
    bool open = false;
    double x = 0.0, y = 0.0, half = 0.0;
};

// Behaviour of a shot, resolved from its kind string once at the add so no frame compares strings.
enum class PlayerShotKind : unsigned char { Normal, Homing, Light, LightH, Other };

struct PlayerShot {
    double x = 0.0, y = 0.0;
    int image = 0;
    double speed = 0.0;
    double angle = 0.0;  // radians: 0 right, pi/2 down, 3pi/2 straight up
    double hitRadius = 0.0;
    bool additive = false;
    std::string kind;  // "NORMAL", "HOMING", "LIGHT", "LIGHTH"
    bool dead = false;
    int damage = 0;
    int frame = 0;
    PlayerShotKind behaviour = PlayerShotKind::Normal;

    // One step; `targets` are the enemies that take shots, in pool order, and `boss` the boss (see
    // PlayerShotManager::update).
    void update(std::span<const ShotTarget> targets, const ShotBossTarget& boss);
    std::string getKind() const { return kind; }
    void setDead() { dead = true; }
    double getX() const { return x; }
    double getY() const { return y; }

  private:
    void steer();
    void hitBoss(const ShotBossTarget& boss);
    void hitZakos(std::span<const ShotTarget> targets);
    void spawnHitEffects() const;
};

class PlayerShotManager {
  public:
    static constexpr int kCap = 200;

    std::vector<PlayerShot> shots;
    int cursor = 0;  // index of the shot being updated
    int liveShots = 0;

    PlayerShotManager() { shots.reserve(kCap); }

    void addShot(bool additive, int damage, int image, double x, double y, double speed, double angle,
                 double hitRadius, const std::string& kind);
    void addShotFan(int damage, int image, int count, double x, double y, double speed, double baseAngle,
                    double hitRadius, const std::string& kind, double angleStep);
    void clear();
    // The update pass of the gameplay frame: every shot present at its start, once, in order.
    void update();

  private:
    std::vector<ShotTarget> targets_;
};

extern PlayerShotManager playerShotManager;
