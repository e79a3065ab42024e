#include "core/playhash.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/item.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/input_manager.h"
#include "frame/random.h"

namespace {

// Versions 1 and 2 take a word into the mix multiplied by this first: a flag's product is the constant or
// zero, and needs no multiply.
constexpr std::uint64_t kWordScale = 0xC2B2AE3D27D4EB4Full;

// The last `r` (0 to 8) characters of a text, the first in the low byte, zeros above. Where `r` is no power
// of two the two reads overlap: a character read twice lands on the same byte both times.
[[gnu::always_inline]] inline std::uint64_t textTail(const char* p, std::size_t r) {
    if (r >= 4) {
        std::uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + r - 4, 4);
        return lo | (static_cast<std::uint64_t>(hi) << (8 * (r - 4)));
    }
    if (r == 0) return 0;
    const auto at = [p](std::size_t k) {
        return static_cast<std::uint64_t>(static_cast<unsigned char>(p[k])) << (8 * k);
    };
    return at(0) | at(r / 2) | at(r - 1);
}

// Version 1: one chain, a word at a time (xxHash's round). Kept so that traces written with it still check.
class SerialMix {
  public:
    explicit SerialMix(std::uint64_t salt) : h_(0x27D4EB2F165667C5ull ^ salt) {}

    void u64(std::uint64_t v) { scaled(v * kWordScale); }
    // A word already multiplied by kWordScale.
    void scaled(std::uint64_t vk) {
        h_ ^= vk;
        h_ = std::rotl(h_, 31) * 0x9E3779B97F4A7C15ull + 0x165667B19E3779F9ull;
    }
    std::uint64_t value() const { return avalanche(h_); }

    static std::uint64_t avalanche(std::uint64_t x) {
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDull;
        x ^= x >> 33;
        return x;
    }

  private:
    std::uint64_t h_;
};

// Version 2: the words dealt to four lanes in turn (word k to lane k mod 4), each lane one chain, so four
// multiplies run abreast and a hash taken after every update of a replay check costs little more than
// reading the records. The lanes are kept in locals that turn with each word (the next word always goes to
// the first), so a record's words go straight from its fields into the mix; the word count says where the
// turning leaves them.
class LaneMix {
  public:
    explicit LaneMix(std::uint64_t salt)
        : a0_(seed(salt, 0)), a1_(seed(salt, 1)), a2_(seed(salt, 2)), a3_(seed(salt, 3)) {}

    [[gnu::always_inline]] void u64(std::uint64_t v) { scaled(v * kWordScale); }
    // A word already multiplied by kWordScale.
    [[gnu::always_inline]] void scaled(std::uint64_t vk) {
        const std::uint64_t mixed = std::rotl(a0_ + vk, 31) * 0x9E3779B97F4A7C15ull;
        a0_ = a1_;
        a1_ = a2_;
        a2_ = a3_;
        a3_ = mixed;
        ++words_;
    }
    std::uint64_t value() {
        // The last round of four padded with zeros (counted); then the first local is lane 0 again.
        while (words_ % 4 != 0) scaled(0);
        std::uint64_t h = words_ * 0x9E3779B97F4A7C15ull;
        for (std::uint64_t a : {a0_, a1_, a2_, a3_}) {
            h ^= SerialMix::avalanche(a);
            h = std::rotl(h, 27) * 0x9E3779B97F4A7C15ull + 0x85EBCA77C2B2AE63ull;
        }
        return SerialMix::avalanche(h);
    }

  private:
    static std::uint64_t seed(std::uint64_t salt, std::uint64_t k) {
        return 0x27D4EB2F165667C5ull ^ salt ^ (k * 0x9E3779B97F4A7C15ull);
    }

    std::uint64_t a0_, a1_, a2_, a3_;
    std::uint64_t words_ = 0;
};

// What the parts feed in, the same in every version: numbers bit for bit, texts by their characters, handles
// by their kind.
template <class Mix>
class Hasher : public Mix {
  public:
    explicit Hasher(std::uint64_t salt) : Mix(salt) {}
    using Mix::u64;

    void i(std::int64_t v) { u64(static_cast<std::uint64_t>(v)); }
    // The word 1 or 0, its product taken without a multiply.
    void b(bool v) { Mix::scaled((0 - static_cast<std::uint64_t>(v)) & kWordScale); }
    void d(double v) { u64(std::bit_cast<std::uint64_t>(v)); }
    // A text by its characters (length first, then eight characters to a word).
    void text(std::string_view s) {
        u64(s.size());
        std::size_t at = 0;
        for (; at + 8 <= s.size(); at += 8) {
            std::uint64_t w;
            std::memcpy(&w, s.data() + at, 8);
            u64(w);
        }
        u64(textTail(s.data() + at, s.size() - at));
    }
    void text(const char* s) { text(std::string_view(s ? s : "")); }
    // A work value or a free parameter: scripts keep picture handles in them too (as reals or integers), and
    // those count by their kind like every handle.
    void w(double v) {
        if (v >= 16777216.0 && v < 2147483648.0 && v == std::floor(v))
            handle(static_cast<std::int32_t>(v));
        else
            d(v);
    }
    // A kit handle counts by its kind tag (bits 24 to 30); a small value (0, -1, or a plain integer that a
    // few records keep in their image field) counts as itself.
    void handle(std::int32_t v) { i(v > 0xFFFFFF ? (v >> 24) + 0x100000000ll : v); }
    // Arrays of numbers and of work values, unrolled so the turning lanes stay in place.
    template <std::size_t N>
    void d(const double (&v)[N]) {
#pragma GCC unroll 16
        for (double x : v) d(x);
    }
    template <std::size_t N>
    void w(const double (&v)[N]) {
#pragma GCC unroll 16
        for (double x : v) w(x);
    }
    // Versions 1 and 2 take every value as a word of its own, whatever record it belongs to.
    void endRecord() {}
};

// The high and low halves of the full 128-bit product, folded: every bit of either factor can change it.
[[gnu::always_inline]] inline std::uint64_t mum(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(p >> 64) ^ static_cast<std::uint64_t>(p);
}

constexpr std::uint64_t kPairKey = 0xE7037ED1A0B428DBull;
constexpr std::uint64_t kFinalKeys[4] = {0xA0761D6478BD642Full, 0x8EBC6AF09C88C6E3ull, 0x589965CC75374CC3ull,
                                         0x1D8E4E27C47D124Full};

// Version 3: the play state of versions 1 and 2 in fewer words, mixed two words to a multiply. A record's
// 32-bit integers (and handles, and a text's length) go two to a word and its flags one bit each into one
// word, written when the record ends; a text goes as one word (its characters, or a digest of them when they
// are more than eight). Words pair up, and each pair is one 64x64->128 multiply, hi^lo folded, into one of
// four lanes that turn with each pair as version 2's do, so four multiplies run abreast. A record's shape is
// fixed by its type, so once the hasher is inlined the packing and pairing fold away and the words go
// straight from the fields into the multiplies.
class PackedHasher {
  public:
    explicit PackedHasher(std::uint64_t salt)
        : a0_(seed(salt, 0)), a1_(seed(salt, 1)), a2_(seed(salt, 2)), a3_(seed(salt, 3)) {}

    [[gnu::always_inline]] void u64(std::uint64_t v) { word(v); }
    [[gnu::always_inline]] void d(double v) { word(std::bit_cast<std::uint64_t>(v)); }
    // Only 32-bit integers pack; a wider one is a u64.
    template <class T>
    [[gnu::always_inline]] void i(T v) {
        static_assert(std::is_integral_v<T> && sizeof(T) <= 4, "hash a 64-bit integer with u64");
        half(static_cast<std::uint32_t>(v));
    }
    [[gnu::always_inline]] void b(bool v) {
        if (flagCount_ == 64) flushFlags();
        flags_ = flags_ << 1 | static_cast<std::uint64_t>(v);
        ++flagCount_;
    }
    // A kit handle by its kind tag alone, the serial bits cleared; a small value as itself. The two never
    // meet: a kind is above 0xFFFFFF, a small value at or below it.
    [[gnu::always_inline]] void handle(std::int32_t v) {
        half(static_cast<std::uint32_t>(v > 0xFFFFFF ? v & 0x7F000000 : v));
    }
    // A work value: a handle kept in it by its kind as above, as a real number again, so that both kinds of
    // value take one word and the record's shape does not depend on what it holds.
    [[gnu::always_inline]] void w(double v) {
        // The range test on the bits (positive doubles order as their bit patterns) keeps the value in the
        // integer registers; the rare value in range is looked at out of line.
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
        word(bits - kHandleLow < kHandleHigh - kHandleLow ? handleWord(bits) : bits);
    }
    template <std::size_t N>
    [[gnu::always_inline]] void d(const double (&v)[N]) {
#pragma GCC unroll 16
        for (double x : v) d(x);
    }
    template <std::size_t N>
    [[gnu::always_inline]] void w(const double (&v)[N]) {
#pragma GCC unroll 16
        for (double x : v) w(x);
    }
    // A text: its length packed with the integers, its characters in one word.
    [[gnu::always_inline]] void text(std::string_view s) {
        half(static_cast<std::uint32_t>(s.size()));
        word(s.size() <= 8 ? textTail(s.data(), s.size()) : digest(s.data(), s.size()));
    }
    [[gnu::always_inline]] void text(const char* s) {
        text(std::string_view(s ? s : ""));
    }

    // Writes the record's packed integers and flags, and pads its last pair, so the next record starts
    // afresh (and, with its shape known, folds away like this one).
    [[gnu::always_inline]] void endRecord() {
        if (halfPending_ && flagCount_ <= 32) {
            word(half_ | flags_ << 32);  // an odd integer shares its word with up to 32 flags
            flags_ = 0;
            flagCount_ = 0;
        } else if (halfPending_) {
            word(half_);
        }
        halfPending_ = false;
        if (flagCount_ != 0) flushFlags();
        if (wordPending_) {
            pair(word_, 0);
            wordPending_ = false;
        }
    }

    [[gnu::always_inline]] std::uint64_t value() {
        endRecord();
        const std::uint64_t h = mum(a0_ ^ kFinalKeys[0], a1_ ^ kFinalKeys[1]) ^
                                mum(a2_ ^ kFinalKeys[2], a3_ ^ kFinalKeys[3] ^ pairs_);
        return avalanche(h);
    }

  private:
    // The word of a work value of 2^24 to 2^31: a whole number counts as a handle, by its kind.
    [[gnu::noinline]] static std::uint64_t handleWord(std::uint64_t bits) {
        const double v = std::bit_cast<double>(bits);
        if (v != std::floor(v)) return bits;
        return std::bit_cast<std::uint64_t>(static_cast<double>(static_cast<std::int32_t>(v) & 0x7F000000));
    }
    static constexpr std::uint64_t kHandleLow = 0x4170000000000000ull;   // 2^24
    static constexpr std::uint64_t kHandleHigh = 0x41E0000000000000ull;  // 2^31

    static std::uint64_t seed(std::uint64_t salt, std::uint64_t k) {
        return 0x27D4EB2F165667C5ull ^ (salt * 0x9E3779B97F4A7C15ull) ^ (k * 0xC2B2AE3D27D4EB4Full);
    }
    // Murmur's finaliser: every input bit reaches every output bit.
    static std::uint64_t avalanche(std::uint64_t x) {
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDull;
        x ^= x >> 33;
        x *= 0xC4CEB9FE1A85EC53ull;
        x ^= x >> 33;
        return x;
    }
    // The characters of a text longer than eight, 16 at a time (the last 16 overlapping the block before),
    // chained from its length.
    static std::uint64_t digest(const char* p, std::size_t n) {
        const auto at = [p](std::size_t k) {
            std::uint64_t v;
            std::memcpy(&v, p + k, 8);
            return v;
        };
        std::uint64_t h = n * 0x9E3779B97F4A7C15ull;
        std::size_t k = 0;
        for (; k + 16 < n; k += 16) h = mum(at(k) ^ h ^ kFinalKeys[0], at(k + 8) ^ kPairKey);
        // The last 16 (or all of nine to 16), overlapping the block before: nothing past the end is read.
        const std::size_t last = n > 16 ? n - 16 : 0;
        return mum(at(last) ^ h ^ kFinalKeys[1], at(n - 8) ^ kPairKey);
    }

    [[gnu::always_inline]] void half(std::uint32_t v) {
        if (halfPending_) {
            word(half_ | static_cast<std::uint64_t>(v) << 32);
            halfPending_ = false;
        } else {
            half_ = v;
            halfPending_ = true;
        }
    }
    [[gnu::always_inline]] void word(std::uint64_t v) {
        if (wordPending_) {
            pair(word_, v);
            wordPending_ = false;
        } else {
            word_ = v;
            wordPending_ = true;
        }
    }
    [[gnu::always_inline]] void flushFlags() {
        word(flags_);
        flags_ = 0;
        flagCount_ = 0;
    }
    // The pair into the first lane, chained through it; the lanes then turn, so the next pair meets the next.
    // (A second word equal to the key would zero the product; no value of the game has that bit pattern.)
    [[gnu::always_inline]] void pair(std::uint64_t x, std::uint64_t y) {
        const std::uint64_t mixed = mum(x ^ a0_, y ^ kPairKey);
        a0_ = a1_;
        a1_ = a2_;
        a2_ = a3_;
        a3_ = mixed;
        ++pairs_;
    }

    std::uint64_t a0_, a1_, a2_, a3_;
    std::uint64_t pairs_ = 0;
    std::uint64_t word_ = 0, flags_ = 0;
    std::uint32_t half_ = 0;
    int flagCount_ = 0;
    bool wordPending_ = false, halfPending_ = false;
};

// A record that gains a field must gain it here too: these fail to compile until the hash is looked at. (The
// cached sines and cosines of bullets and laser segments are left out: they follow from the angles hashed.)
static_assert(sizeof(Bullet) == 320, "Bullet changed: hash its new field in hashBullets");
static_assert(sizeof(Laser) == 304, "Laser changed: hash its new field in hashLasers");
static_assert(sizeof(LaserSegment) == 256, "LaserSegment changed: hash its new field in hashLasers");
static_assert(sizeof(Item) == 80, "Item changed: hash its new field in hashItems");
static_assert(sizeof(Zako) == 312, "Zako changed: hash its new field in hashEnemies");
static_assert(sizeof(PlayerShot) == 104, "PlayerShot changed: hash its new field in hashPlayerShots");
static_assert(sizeof(Effect) == 136, "Effect changed: hash its new field in hashEffects");

template <class H>
std::uint64_t hashPlayer() {
    // Left out: the pictures (a team B play keeps the option and bomb cells a team A play carved before it),
    // the tilt counters (the ship's picture runs them on in the draw of a paused frame, and a playback never
    // pauses) and the bomb box (each bomb sets it before reading it; a play start leaves the last one).
    const PlayerManager& p = playerManager;
    H h(1);
    h.d(p.x), h.d(p.y), h.i(p.pose), h.b(p.teamB), h.d(p.hitRadius), h.d(p.grazeRadius), h.d(p.magnetRadius);
    h.i(p.stateFrames), h.i(p.bombFrame), h.i(p.blinkFrame), h.i(p.shipFrame), h.i(p.shipAnimStep);
    h.d(p.optionAngle), h.i(p.markerFrame), h.i(p.fireFrame), h.d(p.shotCycle), h.d(p.bombShrink);
    h.d(p.bombCycle), h.b(p.slow), h.b(p.invincible), h.b(p.hit), h.b(p.dying), h.b(p.bombing), h.b(p.noSlow);
    h.b(p.forceSlow), h.b(p.invertSlow), h.b(p.hittable), h.b(p.shotEnabled), h.b(p.visible);
    h.i(p.summonState), h.d(p.normalSpeed), h.d(p.slowSpeed), h.i(p.bombGauge), h.i(p.bombRefillDelay);
    return h.value();
}

template <class H>
std::uint64_t hashPlayerShots() {
    H h(2);
    h.i(playerShotManager.liveShots);
    h.u64(playerShotManager.shots.size());
    h.endRecord();
    for (const PlayerShot& s : playerShotManager.shots) {
        h.d(s.x), h.d(s.y), h.handle(s.image), h.d(s.speed), h.d(s.angle), h.d(s.hitRadius), h.b(s.additive);
        h.text(s.kind), h.b(s.dead), h.i(s.damage), h.i(s.frame), h.i(static_cast<int>(s.behaviour));
        h.endRecord();
    }
    return h.value();
}

template <class H>
std::uint64_t hashBoss() {
    // Left out, besides the save-file and clock values: what a play start leaves from the play before and
    // every play sets before it reads it, or only draws (the end points of a move, the sprite's animation
    // counters, the life bar's layout, the card's name), so a playback started after another play matches a
    // recording made first. The card in force shows in the phase, hit points and bonus. The magic circle's
    // growth is left out too: it goes on in the draw of a paused frame, and a playback never pauses.
    const BossManager& b = bossManager;
    H h(3);
    h.d(b.x), h.d(b.y), h.handle(b.image), h.i(b.phasesLeft), h.i(b.spellsLeft), h.i(b.hp), h.i(b.maxHp);
    h.i(b.secondsLeft), h.i(b.phaseTimerFrames), h.d(b.frameInSecond), h.i(b.phaseStep), h.i(b.phaseFrame);
    h.i(b.spriteMode), h.text(b.kind), h.text(b.displayName), h.d(b.magicCircleAngle), h.d(b.lifeCircleAngle);
    h.d(b.lifeCircleScale), h.w(b.work), h.d(b.moveProgress);
    h.d(b.moveSpeed), h.d(b.moveAngle), h.d(b.bodyRadius), h.d(b.shotRadius), h.b(b.present), h.b(b.defeated);
    h.b(b.isSpell), h.b(b.phaseDeclared), h.b(b.moving), h.b(b.invulnerable);
    h.b(b.leaving), h.b(b.cancelBullets), h.b(b.bossMusicStarted), h.u64(b.spellBonus),
        h.i(b.bonusDecayFrames);
    h.i(b.spellSeconds), h.i(b.spellFrames), h.i(b.spellTimerFrames), h.b(b.bonusFailed), h.b(b.bonusFrozen);
    h.u64(b.connectBonus), h.b(b.connectBonusIncluded), h.i(b.missLatch), h.i(b.summonLatch),
        h.i(b.auraFrame);
    for (int c : b.cutInImage) h.handle(c);
    h.b(b.intangible), h.b(b.hidden);
    for (int g : b.backgroundImage) h.handle(g);
    h.d(b.backgroundWork), h.b(b.backgroundLoaded), h.i(b.backgroundCounter), h.b(b.chargeLong);
    h.b(b.chargeShort), h.b(b.attackCuePlayed), h.i(b.chargeFrame), h.u64(b.challengeScore),
        h.d(b.multiplier);
    return h.value();
}

template <class H>
std::uint64_t hashBullets() {
    H h(4);
    h.i(shotManager.liveBullets), h.i(shotManager.nextBulletId);
    h.endRecord();
    for (const Bullet& b : shotManager.bullets) {
        h.d(b.x), h.d(b.y), h.handle(b.image), h.i(b.colour), h.d(b.speed), h.d(b.speedLimit), h.d(b.angle);
        h.d(b.turnLimit), h.d(b.turned), h.i(b.brightR), h.i(b.brightG), h.i(b.brightB), h.d(b.fadeFrames);
        h.d(b.fadeCounter), h.d(b.angularVelocity), h.d(b.acceleration), h.d(b.hitRadius), h.d(b.grazeRadius);
        h.text(b.kind), h.b(b.uncancellable), h.b(b.killOffscreen), h.b(b.additive), h.i(b.grazeCount);
        h.b(b.fadingIn), h.b(b.spinSprite), h.d(b.spin), h.d(b.spinSpeed), h.i(b.frame), h.handle(b.intParam);
        h.w(b.work), h.b(b.dead), h.b(b.grazeable), h.i(b.id), h.b(b.sheetSprite), h.b(b.animated);
        h.i(b.animFrame), h.i(b.animTick), h.i(b.blendValue), h.b(b.scaled), h.d(b.scale);
        h.b(b.behaviour != nullptr);  // whether its kind found a behaviour at the add (never its address)
        h.endRecord();
    }
    return h.value();
}

template <class H>
std::uint64_t hashLasers() {
    H h(5);
    h.i(shotManager.liveLasers);
    h.endRecord();
    for (const Laser& l : shotManager.lasers) {
        h.handle(l.image), h.d(l.angle), h.text(l.kind), h.b(l.uncancellable), h.b(l.additive), h.i(l.frame);
        h.handle(l.intParam), h.i(l.brightR), h.i(l.brightG), h.i(l.brightB), h.w(l.work), h.b(l.dead);
        h.b(l.grazeable), h.b(l.safeEnds), h.d(l.headX), h.d(l.headY), h.i(l.segCursorA), h.i(l.segCursorB);
        h.i(l.segmentCount), h.b(l.stacked), h.i(l.grazeTimer), h.i(l.alpha), h.b(l.behaviour != nullptr);
        h.endRecord();
        h.u64(l.segWorkA.size());
        for (double v : l.segWorkA) h.w(v);
        h.u64(l.segWorkB.size());
        for (double v : l.segWorkB) h.w(v);
        h.endRecord();
        h.u64(l.segments.size());
        for (const LaserSegment& s : l.segments) {
            h.d(s.x), h.d(s.y), h.d(s.corners), h.i(s.index), h.handle(s.stripImage), h.i(s.colour);
            h.d(s.speed), h.d(s.speedLimit), h.d(s.angle), h.d(s.turnRateLimit), h.d(s.turnRate);
            h.d(s.turnRateStep), h.d(s.acceleration), h.d(s.halfWidth), h.d(s.hitRadius), h.d(s.grazeRadius);
            h.b(s.hidden);
            h.endRecord();
        }
    }
    return h.value();
}

template <class H>
std::uint64_t hashItems() {
    H h(6);
    h.i(itemManager.liveItems);
    h.endRecord();
    for (const Item& it : itemManager.items) {
        h.d(it.x), h.d(it.y), h.handle(it.image), h.d(it.speed), h.d(it.direction), h.d(it.spin);
        h.d(it.acceleration), h.i(it.kind), h.d(it.pickupRadius), h.b(it.collecting), h.b(it.autoCollected);
        h.b(it.dead);
        h.endRecord();
    }
    return h.value();
}

template <class H>
std::uint64_t hashEnemies() {
    H h(7);
    h.i(zakoManager.liveZakos);
    h.endRecord();
    for (const Zako& z : zakoManager.zakos) {
        h.d(z.x), h.d(z.y), h.handle(z.image), h.i(z.hp), h.i(z.maxHp), h.i(z.state), h.i(z.stateFrame);
        h.i(z.facing), h.text(z.kind), h.w(z.work), h.i(z.counter), h.d(z.bodyRadius), h.d(z.shotRadius);
        h.b(z.dead), h.b(z.started), h.b(z.moving), h.b(z.flagA), h.handle(z.param1), h.handle(z.param2),
            h.handle(z.param3);
        h.i(z.drawMode), h.b(z.tilted), h.b(z.noContact), h.d(z.scale), h.i(z.brightR), h.i(z.brightG);
        h.i(z.brightB), h.i(z.drawTick), h.i(z.animFrame), h.i(z.rightTicks), h.i(z.leftTicks),
            h.i(z.poseTicks);
        h.i(z.breakEffect), h.i(z.bobTicks), h.b(z.behaviour != nullptr);
        h.endRecord();
    }
    return h.value();
}

template <class H>
std::uint64_t hashEffects() {
    H h(8);
    h.i(effectManager.count());
    for (int layer = 0; layer < kEffectLayerCount; ++layer) h.i(effectManager.layerCount(layer));
    h.endRecord();
    effectManager.forEach([&](const Effect& e) {
        // The behaviour index follows from the key and the registration order; the key is what the play
        // chose.
        h.d(e.x), h.d(e.y), h.text(e.key), h.b(e.finished), h.handle(e.image), h.i(e.layer), h.i(e.frame);
        h.i(e.cell), h.w(e.work), h.w(e.doubleParam), h.handle(e.intParam), h.handle(e.workInt),
            h.handle(e.ownedImage);
        h.endRecord();
    });
    return h.value();
}

template <class H>
std::uint64_t hashStatus() {
    const StatusManager& s = statusManager;
    H h(9);
    h.u64(s.score), h.i(s.lives), h.i(s.bombs), h.i(s.maxPointValue), h.i(s.graze), h.b(s.cancelBullets);
    h.b(s.practice), h.b(s.connecting), h.i(s.connectTimeLimit), h.u64(s.connectScore), h.i(s.hudTick);
    h.i(s.bannerFadeA), h.i(s.bannerFadeB), h.i(s.setsLeft), h.i(s.totalSets), h.u64(s.challengeTotal);
    return h.value();
}

template <class H>
std::uint64_t hashStage() {
    const StageManager& s = stageManager;
    H h(10);
    h.i(s.stageType), h.i(s.stageFrame), h.i(s.waveCounter), h.b(s.hold), h.w(s.work), h.b(s.lap2);
    h.b(s.overdrive), h.i(s.level), h.handle(s.backgroundImage), h.handle(s.backgroundModel);
    h.b(s.backgroundSwitched);
    if (const std::uint64_t package = currentPackageStateHash(); package != 0) h.u64(package);
    return h.value();
}

template <class H>
std::uint64_t hashTalk() {
    const TalkManager& t = talkManager;
    H h(11);
    h.handle(t.leftPortrait), h.handle(t.rightPortrait), h.b(t.talking), h.b(t.rightSpeaks), h.i(t.rowFrames);
    // The shown row's texts are left out: every talk reads its rows before it shows them, and a play start
    // leaves the last row of the play before.
    h.i(t.talkStep), h.i(t.stepWork), h.b(t.showDialogue), h.b(t.endingMode);
    return h.value();
}

template <class H>
std::uint64_t hashPause() {
    // The menu's cursor, level and locks are left out: a recording that paused and resumed leaves them where
    // the player left them, and its playback never pauses.
    const PauseManager& p = pauseManager;
    H h(12);
    h.b(p.paused), h.b(p.stopped), h.b(p.pauseBlocked);
    return h.value();
}

template <class H>
std::uint64_t hashRandom() {
    const RandomPosition r = randomPosition();
    H h(13);
    h.b(r.seeded), h.u64(r.seed), h.i(r.index), h.u64(r.draws);
    return h.value();
}

template <class H>
std::uint64_t hashReplay() {
    H h(14);
    h.i(inputManager.replayFrame);
    return h.value();
}

constexpr const char* kPartNames[kPlayPartCount] = {
    "player",  "player shots", "boss",  "bullets", "lasers", "items",          "small enemies",
    "effects", "status",       "stage", "talk",    "pause",  "random numbers", "replay frame",
};

}  // namespace

const char* playPartName(PlayPart part) {
    const int i = static_cast<int>(part);
    return i >= 0 && i < kPlayPartCount ? kPartNames[i] : "?";
}

std::uint64_t mixStateHash(std::uint64_t hash, std::uint64_t value) {
    return (std::rotl(hash, 27) ^ value) * 0x9E3779B97F4A7C15ull + 0x165667B19E3779F9ull;
}

std::uint64_t PlayStateHash::combined() const {
    Hasher<SerialMix> h(0);  // over the fourteen parts, one chain for every version
    for (std::uint64_t p : parts) h.u64(p);
    return h.value();
}

int PlayStateHash::firstDifference(const PlayStateHash& other) const {
    for (int i = 0; i < kPlayPartCount; ++i)
        if (parts[static_cast<std::size_t>(i)] != other.parts[static_cast<std::size_t>(i)]) return i;
    return -1;
}

namespace {
template <class H>
PlayStateHash hashWith() {
    PlayStateHash s;
    s.parts = {hashPlayer<H>(), hashPlayerShots<H>(), hashBoss<H>(),    hashBullets<H>(), hashLasers<H>(),
               hashItems<H>(),  hashEnemies<H>(),     hashEffects<H>(), hashStatus<H>(),  hashStage<H>(),
               hashTalk<H>(),   hashPause<H>(),       hashRandom<H>(),  hashReplay<H>()};
    return s;
}
}  // namespace

bool knownHashVersion(int version) {
    return version >= 1 && version <= kPlayHashVersion;
}

PlayStateHash hashPlayState(int version) {
    switch (version) {
        case 1:
            return hashWith<Hasher<SerialMix>>();
        case 2:
            return hashWith<Hasher<LaneMix>>();
        default:
            return hashWith<PackedHasher>();
    }
}
