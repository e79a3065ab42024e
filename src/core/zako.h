#pragma once
// Small enemies ("zako") in the pool of zakoManager, with their movement routines (core/movement.cpp).

#include <cstdint>
#include <string>

#include "core/pool.h"

enum BreakEffect : std::int32_t {
    BreakRed = 0,
    BreakBlue = 1,
    BreakGreen = 2,
    BreakYellow = 3,
    BreakExplode = 4,
};

class Zako {
  public:
    double x = 0.0, y = 0.0;
    std::int32_t image = 0;
    std::int32_t hp = 0, maxHp = 0;
    std::int32_t state = 0;
    std::int32_t stateFrame = 0;
    std::int32_t facing = 0;  // 0 front, 1 right, 2 left; 3 and 4 further poses of layout 9
    std::string kind;
    // The behaviour of its kind under the stage type it was added in, found once at the add (null: inert).
    void (*behaviour)(Zako&) = nullptr;
    // Free values of the behaviour; 8 to 14 hold the move state: 8 target x, 9 target y, 10 start x,
    // 11 start y, 12 progress, 13 current speed, 14 move angle (degrees).
    double work[17] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::int32_t counter = 0;
    double bodyRadius = 0.0;
    double shotRadius = 0.0;
    bool dead = false;
    bool started = false;
    bool moving = false;
    bool flagA = false;
    std::int32_t param1 = 0, param2 = 0, param3 = 0;
    std::int32_t drawMode = 0;
    bool tilted = false;
    bool noContact = false;
    double scale = 1.0;
    std::int32_t brightR = 255, brightG = 255, brightB = 255;
    std::int32_t drawTick = 0;
    std::int32_t animFrame = 0;
    std::int32_t rightTicks = 0, leftTicks = 0;
    std::int32_t poseTicks = 0;
    std::int32_t breakEffect = BreakRed;
    std::int32_t bobTicks = 0;

    double getX() const { return x; }
    double getY() const { return y; }
    bool isDead() const { return dead; }
    void setDead() { dead = true; }
    // hp = maxHp = hp, the two radii, started = true.
    void setHpAndRadii(int hitPoints, double body, double shot) {
        hp = maxHp = hitPoints;
        bodyRadius = body;
        shotRadius = shot;
        started = true;
    }

    // Straight to (tx, ty) in `frames` frames.
    void moveTo(double tx, double ty, int frames);
    // Along `angle` degrees, slowing down over the last third of `frames`.
    void moveAtAngle(double speed, double angle, int frames);
    // A 30-frame move in a random direction that keeps the enemy inside the field.
    void wander(double speed);

    // The enemy's behaviour, then the body contact test against the player (defined with the gameplay
    // update).
    void updateBehaviour();
    void draw();
};

class ZakoManager {
  public:
    static constexpr int kZakoCap = 300;

    int liveZakos = 0;    // always zakos.size()
    int zakoCursor = -1;  // logical index of the enemy being updated, -1 otherwise
    Pool<Zako> zakos{kZakoCap, &liveZakos};

    // Appends an enemy unless the pool holds 300.
    void addZako(int x, int y, int image, int drawMode, int breakEffect, int param1, int param2, int param3,
                 const std::string& kind);
    // The enemy pass: behaviour and contact test per enemy, removal of the dead with their break effect.
    void update();
    // Removes every enemy silently.
    void clear();
    // Gameplay draw: every enemy in pool order.
    void draw();
};

extern ZakoManager zakoManager;
