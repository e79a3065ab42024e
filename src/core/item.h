#pragma once
// Items: score, point, bomb, life and connect pick-ups in the pool of itemManager.

#include <cstdint>

#include "core/pool.h"

enum ItemKind : std::int32_t {
    ItemScore = 0,
    ItemPoint = 1,
    ItemBomb = 2,
    ItemLife = 3,
    ItemConnect = 4,
};

struct Item {
    double x = 0.0, y = 0.0;
    std::int32_t image = 0;
    double speed = 0.0;
    // The vertical step is sin(direction) * speed with direction taken as radians: the usual 90.0 gives a
    // factor of 0.894. Kept on purpose: item flight, and so scores and replays, depend on it.
    double direction = 0.0;
    double spin = 0.0;  // degrees
    double acceleration = 0.0;
    std::int32_t kind = ItemScore;
    double pickupRadius = 0.0;
    bool collecting = false;
    bool autoCollected = false;
    bool dead = false;

    double getX() const { return x; }
    double getY() const { return y; }

    void update();
    void draw();
};

class ItemManager {
  public:
    static constexpr int kItemCap = 10000;

    int liveItems = 0;    // always items.size()
    int itemCursor = -1;  // logical index of the item being updated, -1 otherwise
    Pool<Item> items{kItemCap, &liveItems};

    // Appends an item unless the pool holds 10000. Most callers pass speed -3.0, direction 90.0,
    // acceleration 0.05 and pickup radius 10.0: the item first rises, then falls.
    void addItem(int x, int y, double speed, double direction, double acceleration, double pickupRadius,
                 int kind, int image);
    // The item pass of the gameplay update.
    void update();
    void clear();
    // Gameplay draw: every item in pool order.
    void draw();
};

extern ItemManager itemManager;
