#include "core/item.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/anglemath.h"
#include "core/effect.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/status.h"
#include "core/trigmemo.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"

ItemManager itemManager;

namespace {

constexpr double kAutoCollectLine = 166.0;

// Strictly inside the box of 64 pixels each way around the player.
bool nearPlayer(double x, double y, double px, double py) {
    // All four sides at once: items stream past the edges in no order a branch could learn.
    return (px - 64.0 < x) & (x < px + 64.0) & (py - 64.0 < y) & (y < py + 64.0);
}

// The score value of a pickup: the full maximum point value when collected by the line (or with the player
// above it), else 25 less for every pixel the player is below the line. Computed signed: far below the
// screen it is negative, and a negative value is never added to the unsigned score.
std::int64_t pickupValue(bool autoCollected, double py) {
    const std::int64_t full = statusManager.maxPointValue;
    if (autoCollected || py <= kAutoCollectLine) return full;
    return (166 - static_cast<std::int64_t>(KitTruncate(py))) * 25 + full;
}

std::uint64_t scaledScore(std::uint64_t v, double factor) {
    const double d = static_cast<double>(v) * factor;
    if (!(d > 0.0)) return 0;
    if (d >= 18446744073709551615.0) return UINT64_MAX;
    return static_cast<std::uint64_t>(d);
}

void applyPickup(const Item& it, double py) {
    StatusManager& s = statusManager;
    switch (it.kind) {
        case ItemScore: {
            const std::int64_t v = pickupValue(it.autoCollected, py);
            s.addScore(v);
            const char* key = v == s.maxPointValue ? "ITEMSCOREH" : "ITEMSCORE";
            effectManager.addEffect(0, 8, 0, it.x + 15.0, it.y, key, static_cast<double>(v));
            if (s.connecting) s.connectScore = scaledScore(s.connectScore, 1.01);
            break;
        }
        case ItemPoint:
            s.addScore(10);
            s.maxPointValue = std::min(s.maxPointValue + 5, StatusManager::kMaxPointValueCap);
            break;
        case ItemBomb:
            soundManager.playSe<"SPELLGET">(1.0);
            s.bombs += 1;
            break;
        case ItemLife:
            soundManager.playSe<"EXTEND">(1.0);
            s.lives += 1;
            break;
        case ItemConnect: {
            soundManager.playSe<"SPELLGET">(1.0);
            if (!s.connecting) {
                const std::int64_t v = pickupValue(it.autoCollected, py);
                s.connecting = true;
                s.connectTimeLimit = 600;
                s.connectScore = v > 0 ? static_cast<std::uint64_t>(v) : 0;
                effectManager.addEffect(pictureManager.handle<"CONNECTCIRCLE">(), 6, 0, 224.0, 240.0,
                                        "CONNECTCIRCLE", 0.0);
            } else {
                s.connectScore = scaledScore(s.connectScore, 1.25);
                s.connectTimeLimit = std::min(s.connectTimeLimit + 300, StatusManager::kConnectTimeCap);
            }
            break;
        }
        default:
            break;  // an unknown kind is picked up with the sound only
    }
}

}  // namespace

void ItemManager::addItem(int x, int y, double speed, double direction, double acceleration,
                          double pickupRadius, int kind, int image) {
    if (items.full()) return;
    Item it;
    it.x = static_cast<double>(x);
    it.y = static_cast<double>(y);
    it.image = image;
    it.speed = speed;
    it.direction = direction;
    it.spin = 0.0;
    it.acceleration = acceleration;
    it.kind = kind;
    it.pickupRadius = pickupRadius;
    items.add(it);
}

void Item::update() {
    const PlayerManager& p = playerManager;
    const double px = p.x, py = p.y;
    const bool wasCollecting = collecting;
    bool switched = false;
    if (!collecting) {
        if (speed < 2.0) speed += acceleration;
        y += cosSinOf(direction).s * speed;
        if (kind == ItemPoint && speed > 0.0) {
            collecting = true;  // point items fly to the player as soon as they begin to fall
            switched = true;
        }
    } else {
        if (speed < 10.0) speed += 8.0 * acceleration;
        double a = std::atan2(py - y, px - x);
        x += std::cos(a) * speed;
        a = std::atan2(py - y, px - x);
        y += std::sin(a) * speed;
    }
    if (!wasCollecting && !switched) {
        if (py < kAutoCollectLine) {
            collecting = true;
            autoCollected = true;
        }
        if (p.bombing) collecting = true;
        if (p.slow && nearPlayer(x, y, px, py)) {
            const double dx = x - px, dy = y - py;
            if (p.magnetRadius * p.magnetRadius > dx * dx + dy * dy) collecting = true;
        }
    }
    if (collecting && p.dying) {
        collecting = false;
        autoCollected = false;
        speed = 2.0;
    }
    if (x < -48.0 || x > 496.0 || y > 544.0) dead = true;
    if (nearPlayer(x, y, px, py)) {
        const double dx = x - px, dy = y - py;
        if (pickupRadius * pickupRadius > dx * dx + dy * dy) {
            soundManager.playSe<"ITEMGET">(1.0);
            applyPickup(*this, py);
            dead = true;
        }
    }
}

void ItemManager::update() {
    items.pass([&](Item& it, int index) {
        itemCursor = index;
        it.update();
        return it.dead;
    });
    itemCursor = -1;
}

void ItemManager::clear() {
    items.clear();
}

namespace {

bool playHalted() {
    return pauseManager.paused || pauseManager.stopped;
}

// The spin a drawn frame adds while the play runs, up to four turns.
void advanceSpin(Item& it, bool halted) {
    if (!halted && it.spin < 1440.0) it.spin += 32.0;
}

void drawItem(Item& it, bool halted) {
    if (it.kind == ItemPoint)
        ChooseBlendMode(2, 255);
    else
        ChooseBlendMode(1, 255);
    if (it.collecting)
        DrawImageAngled(KitTruncate(it.x), KitTruncate(it.y), 1.0, 0.0, it.image, 1);
    else if (it.kind == ItemPoint)
        DrawImageAt(KitTruncate(it.x - 7.5), KitTruncate(it.y - 7.5), it.image, 1);
    else
        DrawImageAngled(KitTruncate(it.x), KitTruncate(it.y), 1.0, it.spin * kDegToRad, it.image, 1);
    advanceSpin(it, halted);
    ChooseBlendMode(0, 0);
}

}  // namespace

void Item::draw() {
    drawItem(*this, playHalted());
}

void ItemManager::draw() {
    const bool halted = playHalted();
    if (KitDrawsUnheard()) {
        // Nothing reaches a backend: the spin still turns, and the blend mode ends as the last item leaves
        // it.
        for (Item& it : items) advanceSpin(it, halted);
        if (!items.empty()) ChooseBlendMode(0, 0);
        return;
    }
    for (Item& it : items) drawItem(it, halted);
}
