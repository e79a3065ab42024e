#include "core/bullet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/boss.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"

// What a graze earns, for bullets and lasers alike: the sound, the counter, a higher point value (by
// pointStep, capped), more connect time, the boss challenge's multiplier, and the graze spark.
void rewardGraze(int pointStep, double x, double y, std::int32_t colour) {
    soundManager.playSe<"GRAZE">(1.0);
    statusManager.graze += 1;
    statusManager.maxPointValue =
        std::min(statusManager.maxPointValue + pointStep, StatusManager::kMaxPointValueCap);
    if (statusManager.connecting)
        statusManager.connectTimeLimit =
            std::min(statusManager.connectTimeLimit + 6, StatusManager::kConnectTimeCap);
    if (currentTraits().isChallenge()) {
        bossManager.multiplier = std::min(bossManager.multiplier + 0.005, 4.0);
        playerManager.bombRefillDelay = 60;
    }
    effectManager.addEffect(pictureManager.handle<"GRAZEFIRE">(), 0, 0, x, y, "GRAZEFIRE",
                            static_cast<double>(colour));
}

ShotManager shotManager;

namespace {

bool playHalted() {
    return pauseManager.paused || pauseManager.stopped;
}

// A registered handle, or 0 when the key is missing. Comparing a record's image with 0 never selects a
// special picture: image 0 draws nothing anyway.
bool isPicture(int image, int handle) {
    return handle != 0 && image == handle;
}

// The large pictures that are tested against the player from anywhere, not only inside the 32-pixel box.
struct LargeBulletHandles {
    int kaku[4];
    LargeBulletHandles() {
        kaku[0] = pictureManager.handle<"KAKUR">();
        kaku[1] = pictureManager.handle<"KAKUB">();
        kaku[2] = pictureManager.handle<"KAKUG">();
        kaku[3] = pictureManager.handle<"KAKUY">();
    }
    // isPicture against each, without a branch per handle: a match with a nonzero image is a match with a
    // registered handle.
    bool contains(int image) const {
        return image != 0 &&
               ((image == kaku[0]) | (image == kaku[1]) | (image == kaku[2]) | (image == kaku[3]));
    }
};

// Pictures whose drawing layout or animation speed differs, read once per drawn frame.
struct BulletDrawHandles {
    int hitoo, hitow, usagiw, usagiy, usagiw2, usagiy2, gearr, gearb, birdr, birdb;
    int firer, fireo, fireg, fireb, firepu, skullr, skullpu, skulldb;
    BulletDrawHandles() {
        hitoo = pictureManager.handle<"HITOO">();
        hitow = pictureManager.handle<"HITOW">();
        usagiw = pictureManager.handle<"USAGIW">();
        usagiy = pictureManager.handle<"USAGIY">();
        usagiw2 = pictureManager.handle<"USAGIW2">();
        usagiy2 = pictureManager.handle<"USAGIY2">();
        gearr = pictureManager.handle<"GEARR">();
        gearb = pictureManager.handle<"GEARB">();
        birdr = pictureManager.handle<"BIRDR">();
        birdb = pictureManager.handle<"BIRDB">();
        firer = pictureManager.handle<"FIRER">();
        fireo = pictureManager.handle<"FIREO">();
        fireg = pictureManager.handle<"FIREG">();
        fireb = pictureManager.handle<"FIREB">();
        firepu = pictureManager.handle<"FIREPU">();
        skullr = pictureManager.handle<"SKULLR">();
        skullpu = pictureManager.handle<"SKULLPU">();
        skulldb = pictureManager.handle<"SKULLDB">();
    }
};

template <class P>
Bullet buildBullet(const P& p, double x, double y, double angleRad, void (*behaviour)(Bullet&)) {
    Bullet b;
    b.x = x;
    b.y = y;
    b.image = p.image;
    b.colour = p.colour;
    b.speed = p.speed;
    b.speedLimit = p.speedLimit;
    b.angle = angleRad;
    b.turnLimit = p.turnLimit * kDegToRad;
    b.turned = 0.0;
    b.brightR = p.brightR;
    b.brightG = p.brightG;
    b.brightB = p.brightB;
    b.fadeFrames = p.fadeFrames;
    b.fadeCounter = 0.0;
    b.angularVelocity = p.angularVelocity * kDegToRad;
    b.acceleration = p.acceleration;
    b.hitRadius = p.hitRadius;
    b.grazeRadius = p.grazeRadius;
    b.kind = p.kind;
    b.behaviour = behaviour;
    b.uncancellable = p.uncancellable;
    b.killOffscreen = p.killOffscreen;
    b.additive = p.additive;
    b.grazeCount = 0;
    b.fadingIn = true;
    b.spinSprite = p.spinSprite;
    b.spin = 0.0;
    b.spinSpeed = static_cast<double>(p.spinSpeed);
    b.frame = 1;
    b.intParam = p.intParam;
    b.dead = false;
    b.grazeable = p.grazeable;
    b.sheetSprite = p.sheetSprite;
    b.animated = p.animated;
    b.animFrame = 0;
    b.animTick = 0;
    b.blendValue = p.blendValue;
    b.scaled = p.scaled;
    b.scale = p.scale;
    return b;
}

void pushBullet(ShotManager& m, Bullet&& b) {
    b.id = m.nextBulletId;
    if (m.bullets.add(std::move(b)) >= 0) ++m.nextBulletId;
}

// The cancel effect and, when asked, the cancel item of a bullet or laser segment at (x, y).
void spawnCancelEffect(double x, double y, int colour, int effectImage) {
    effectManager.addEffect(effectImage, 0, 0, static_cast<double>(KitTruncate(x)),
                            static_cast<double>(KitTruncate(y)), "BULLETEFFECT", static_cast<double>(colour));
}
void spawnCancelItem(double x, double y, int itemImage) {
    itemManager.addItem(KitTruncate(x), KitTruncate(y), -3.0, 90.0, 0.05, 10.0, ItemPoint, itemImage);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Adding
// ---------------------------------------------------------------------------------------------------------

void ShotManager::addBullet(const BulletParams& p) {
    if (bullets.full()) return;
    pushBullet(*this, buildBullet(p, p.x, p.y, p.angle * kDegToRad, bulletBehaviour(p.kind)));
}

void ShotManager::addBulletFan(const BulletFanParams& p) {
    // The offset is whole degrees accumulated as an integer; a refused bullet still advances it.
    void (*const behaviour)(Bullet&) = bulletBehaviour(p.kind);
    std::int64_t o = 0;
    for (int i = 0; i < p.count; ++i, o += p.angleStep) {
        if (bullets.full()) return;  // nothing in this call can free room
        const double a = (static_cast<double>(o) + p.angle) * kDegToRad;
        pushBullet(*this, buildBullet(p, p.x, p.y, a, behaviour));
    }
}

void ShotManager::addBulletRing(const BulletRingParams& p) {
    void (*const behaviour)(Bullet&) = bulletBehaviour(p.kind);
    std::int64_t o = 0;
    for (int i = 0; i < p.count; ++i, o += p.angleStep) {
        if (bullets.full()) return;
        const double spawn = (static_cast<double>(o) + p.spawnAngle) * kDegToRad;
        const double x = p.x + p.spawnRadius * std::cos(spawn);
        const double y = p.y + p.spawnRadius * std::sin(spawn);
        const double a = (static_cast<double>(o) + p.angle) * kDegToRad;
        pushBullet(*this, buildBullet(p, x, y, a, behaviour));
    }
}

Bullet* ShotManager::findBullet(int id) {
    // Ids are handed out in creation order and the pool keeps creation order, so they rise along the pool:
    // a binary search over the logical view (auras ask for their bullet every frame, hundreds at a time).
    int lo = 0, hi = bullets.size();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (bullets[mid].id < id)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < bullets.size() && bullets[lo].id == id ? &bullets[lo] : nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Cancelling and clearing
// ---------------------------------------------------------------------------------------------------------

void ShotManager::cancelAll() {
    const bool halted = playHalted();
    const bool noItems = playerManager.dying || playerManager.hit;
    const int effectImage = pictureManager.handle<"BULLETEFFECT">();
    const int itemImage = pictureManager.handle<"SHOTSCOREITEM">();
    const int savedBulletCursor = bulletCursor;
    bullets.removeIf([&](Bullet& b) {
        if (b.uncancellable) return false;
        if (!halted && 32.0 < b.x && b.x < 416.0 && 16.0 < b.y && b.y < 464.0) {
            spawnCancelEffect(b.x, b.y, b.colour, effectImage);
            if (!noItems) spawnCancelItem(b.x, b.y, itemImage);
        }
        return true;
    });
    bulletCursor = savedBulletCursor;
    lasers.removeIf([](Laser& l) {
        if (l.uncancellable) return false;
        l.cancel();
        l.clearSegments();
        return true;
    });
}

void ShotManager::clear() {
    const bool turnIntoItems = bossManager.cancelBullets || statusManager.cancelBullets;
    const int effectImage = pictureManager.handle<"BULLETEFFECT">();
    const int itemImage = pictureManager.handle<"SHOTSCOREITEM">();
    bullets.removeIf([&](Bullet& b) {
        if (turnIntoItems) {
            spawnCancelEffect(b.x, b.y, b.colour, effectImage);
            spawnCancelItem(b.x, b.y, itemImage);
        }
        return true;
    });
    // Every laser cancels whatever the flags say; its segments give their effects and items once.
    lasers.removeIf([](Laser& l) {
        l.cancel();
        l.clearSegments();
        return true;
    });
    // Bullet ids keep counting for the whole play (effects follow bullets by id across a boss phase's clear);
    // only a play start begins again at 0 (resetForPlay).
}

void ShotManager::resetForPlay() {
    clear();
    nextBulletId = 0;
}

// ---------------------------------------------------------------------------------------------------------
// Update
// ---------------------------------------------------------------------------------------------------------

namespace {

// The graze and hit tests of a bullet near enough to the player (or large enough) to touch it.
[[gnu::noinline]] void touchPlayer(Bullet& b, PlayerManager& p) {
    const double px = p.x, py = p.y;
    const double s = b.scaled ? b.scale : 1.0;
    const double dx = b.x - px;
    const double dy = b.y - py;
    const double d2 = dx * dx + dy * dy;
    if (b.grazeCount == 0) {
        const double g = b.grazeRadius * s + p.grazeRadius;
        if (g * g > d2) {
            rewardGraze(20, b.x, b.y, b.colour);
            b.grazeCount += 1;
        }
    }
    if (p.hittable) {
        const double h = b.hitRadius * s + p.hitRadius;
        if (h * h > d2) {
            soundManager.playSe<"MISS">(1.0);
            p.hit = true;
        }
    }
}

// Most bullets are far from the player: the box and the large-picture test turn them away before any
// distance is taken.
inline void collide(Bullet& b, const LargeBulletHandles& large) {
    PlayerManager& p = playerManager;
    const bool skip = p.hit || p.dying || p.bombing || !b.grazeable || p.invincible || b.fadingIn;
    if (!skip) {
        const double px = p.x, py = p.y;
        // All four sides taken at once: bullets stream past the box's edges in no order a branch could
        // learn.
        const bool inBox = (px - 32.0 < b.x) & (b.x < px + 32.0) & (py - 32.0 < b.y) & (b.y < py + 32.0);
        if (inBox || large.contains(b.image)) touchPlayer(b, p);
    }
    if (b.killOffscreen && (b.y < -16.0 || b.y > 496.0 || b.x < 0.0 || b.x > 448.0)) b.dead = true;
}

}  // namespace

void ShotManager::updateBullets() {
    const LargeBulletHandles large;
    bullets.pass([&](Bullet& b, int index) {
        bulletCursor = index;
        if (b.behaviour) b.behaviour(b);
        collide(b, large);
        return b.dead;
    });
    bulletCursor = -1;
}

void Bullet::checkPlayerCollision() {
    collide(*this, LargeBulletHandles());
}

// ---------------------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------------------

namespace {
void drawWith(Bullet& b, const BulletDrawHandles& h, bool halted);
void advanceUndrawn(Bullet& b, const BulletDrawHandles& h, bool halted);

}  // namespace

void ShotManager::drawBullets() {
    const BulletDrawHandles handles;
    const bool halted = playHalted();
    SetTextureSampling(1);
    if (KitDrawsUnheard()) {
        // Nothing reaches a backend: only the counters the draw advances move, and the draw state ends as the
        // last bullet's calls leave it.
        bullets.forEachUnchanged([&](Bullet& b) { advanceUndrawn(b, handles, halted); });
        if (!bullets.empty()) {
            ChooseBlendMode(0, 0);
            SetDrawTint(254, 254, 254);
        }
    } else {
        bullets.forEachUnchanged([&](Bullet& b) { drawWith(b, handles, halted); });
    }
    SetTextureSampling(0);
}

void Bullet::draw() {
    const BulletDrawHandles handles;
    drawWith(*this, handles, playHalted());
}

namespace {

double rotationOf(const Bullet& b) {
    if (b.spinSprite) return (b.spin + 90.0) * kDegToRad + b.angle;
    return b.angle + kHalfPi;
}

// Draws the picture by its layout with scale f; `fading` selects the fade-in form of the generic animation.
void drawLayout(const Bullet& b, const BulletDrawHandles& h, double f, bool fading) {
    const int X = KitTruncate(b.x);
    const int Y = KitTruncate(b.y);
    const double r = rotationOf(b);
    const int img = b.image;
    if (b.sheetSprite && !b.animated) {
        DrawImageAngledAbout(X, Y, 8.0, 6.0, f, r, img, 1);
        return;
    }
    if (b.sheetSprite && b.animated) {
        const int m = b.animFrame % 6;
        const int srcX = m < 2 ? 0 : (m < 4 ? 28 : 56);
        DrawImageRegionAngledAbout(X, Y, srcX, 0, 28, 32, 14.0, 24.0, f, 0.0, img, 1);
        return;
    }
    if (!b.animated) {
        const bool upright =
            isPicture(img, h.skullr) || isPicture(img, h.skullpu) || isPicture(img, h.skulldb);
        DrawImageAngled(X, Y, f, upright ? 0.0 : r, img, 1);
        return;
    }
    const int c3 = b.animFrame % 3;
    if (isPicture(img, h.hitoo) || isPicture(img, h.hitow)) {
        DrawImageRegionAngled(X, Y, 22 * c3, 0, 22, 32, f, r, img, 1);
    } else if (isPicture(img, h.usagiw) || isPicture(img, h.usagiy) || isPicture(img, h.usagiw2) ||
               isPicture(img, h.usagiy2)) {
        DrawImageRegionAngled(X, Y, 32 * c3, 0, 32, 32, f, b.angle + kPi, img, 1);
    } else if (isPicture(img, h.gearr) || isPicture(img, h.gearb)) {
        DrawImageRegionAngled(X, Y, 128 * c3, 0, 128, 128, f, r, img, 1);
    } else if (isPicture(img, h.birdr) || isPicture(img, h.birdb)) {
        DrawImageRegionAngled(X, Y, 32 * c3, 0, 32, 32, f, b.angle + kThreeHalfPi, img, 1);
    } else if (isPicture(img, h.firer) || isPicture(img, h.fireo) || isPicture(img, h.fireg) ||
               isPicture(img, h.fireb) || isPicture(img, h.firepu)) {
        DrawImageRegionAngled(X, Y, 30 * c3, 0, 30, 35, f, r, img, 1);
    } else {
        const int c5 = b.animFrame % 5;
        if (fading)
            DrawImageRegionAngled(X, Y, 32 * c5, 0, 32, 36, f, r, img, 1);
        else
            DrawImageRegion(KitTruncate(b.x - 16.0), KitTruncate(b.y - 18.0), 32 * c5, 0, 32, 36, img, 1);
    }
}

void drawFadingInWith(const Bullet& b, const BulletDrawHandles& h) {
    ChooseBlendMode(2, 255);
    double f;
    if (b.fadeFrames > 0.0)
        f = (b.scaled ? b.scale + 2.0 : 3.0) - (2.0 / b.fadeFrames) * b.fadeCounter;
    else
        f = b.scaled ? b.scale : 1.0;  // no fade length: drawn at its normal size (no division by zero)
    drawLayout(b, h, f, true);
}

void drawNormalWith(const Bullet& b, const BulletDrawHandles& h) {
    if (b.additive)
        ChooseBlendMode(2, b.blendValue);
    else
        ChooseBlendMode(1, b.blendValue);
    drawLayout(b, h, b.scaled ? b.scale : 1.0, false);
}

// The fade-in ends once its counter has passed the fade length; the counter runs while the play runs.
[[gnu::always_inline]] inline void advanceFade(Bullet& b, bool halted) {
    if (b.fadingIn && b.fadeCounter > b.fadeFrames) {
        b.fadingIn = false;
        b.fadeCounter = 0.0;
    }
    if (!halted && b.fadingIn) b.fadeCounter += 1.0;
}

// Spin and animation step once per drawn frame while the play runs; some pictures animate at a slower pace.
[[gnu::always_inline]] inline void advanceSpinAndAnimation(Bullet& b, const BulletDrawHandles& h,
                                                           bool halted) {
    if (halted) return;
    b.spin += b.spinSpeed;
    if (b.animated) {
        b.animTick += 1;
        // isPicture against each, without a branch per handle, as LargeBulletHandles::contains.
        const int img = b.image;
        const bool slow =
            (img != 0) & ((img == h.hitoo) | (img == h.usagiw) | (img == h.usagiy) | (img == h.usagiw2) |
                          (img == h.usagiy2) | (img == h.birdr) | (img == h.birdb));
        // Two constant divisors, not one chosen divisor: the remainder then needs no divide.
        if ((slow ? b.animTick % 7 : b.animTick % 4) == 0) b.animFrame += 1;
    }
}

void drawWith(Bullet& b, const BulletDrawHandles& h, bool halted) {
    advanceFade(b, halted);
    SetDrawTint(b.brightR, b.brightG, b.brightB);
    if (b.fadingIn)
        drawFadingInWith(b, h);
    else
        drawNormalWith(b, h);
    advanceSpinAndAnimation(b, h, halted);
    ChooseBlendMode(0, 0);
    SetDrawTint(254, 254, 254);
}

// drawWith without its kit calls.
[[gnu::always_inline]] inline void advanceUndrawn(Bullet& b, const BulletDrawHandles& h, bool halted) {
    advanceFade(b, halted);
    advanceSpinAndAnimation(b, h, halted);
}

}  // namespace
