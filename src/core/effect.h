// The effect pool: every short-lived visual of a play and every scripted stage object is an Effect record in
// the one pool of `effectManager`. The gameplay draw walks it one layer at a time; each record's behaviour
// draws, advances and finishes it. Behaviours run inside the draw and may draw random numbers, move the
// player or the boss and add records, so the walk order below is part of every replay.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Drawing layers, named by where the gameplay draw walks them.
enum EffectLayer : int32_t {
    kLayerAfterPlayer = 0,   // after the player shots, before the items
    kLayerBackdrop = 1,      // after layer 6
    kLayerAfterItems = 2,    // after the items, before lasers and bullets
    kLayerAfterBoss = 3,     // after the boss sprite, before the small enemies
    kLayerHud = 4,           // inside the HUD draw
    kLayerBeforeBoss = 5,    // after layer 13
    kLayerFirst = 6,         // right after the backgrounds
    kLayerAfterBullets = 7,  // after the bullets and the hit-box marker
    kLayerOverField = 8,     // after the connect banner
    kLayerLast = 9,          // last of all
    kLayerNeverDrawn = 10,   // never walked
    kLayerTalk = 11,         // only while a talk runs and the game is not paused
    kLayerUnderBoss = 12,    // after layer 5, before the boss sprite
    kLayerBossCircles = 13,  // after the boss's magic and life circles
};
inline constexpr int kEffectLayerCount = 14;

// The order in which the gameplay draw walks the layers (layer 10 is never walked).
inline constexpr int kEffectWalkOrder[13] = {6, 1, 13, 5, 12, 3, 0, 2, 7, 8, 4, 11, 9};

inline constexpr int kEffectPoolCap = 10000;

struct Effect;

// A behaviour runs one pass of a record: draws it, advances it, decides when it is finished.
using EffectBehaviourFn = void (*)(Effect&);
// Called when a record leaves the pool (finished or destroyed by a pool clear) so that a behaviour can give
// back what it took (a lowered music volume, a 3-D camera).
using EffectDestroyFn = void (*)(Effect&);

// The two chains of keyed behaviours: the first runs for every record, the second (the boss-challenge
// objects) only while the stage type is above 15.
enum class EffectChain : uint8_t { Story, Challenge };

struct EffectBehaviour {
    std::string_view key;  // exact, case-sensitive
    EffectChain chain;
    EffectBehaviourFn update;
    EffectDestroyFn destroy = nullptr;
};

struct Effect {
    // Bookkeeping of the pool, not part of the game's record. First, beside the fields every behaviour reads:
    // a walk reads the behaviour, then the behaviour reads its record, and one cache line serves both.
    uint16_t behaviour = 0;  // index + 1 into the behaviour table, resolved once at the add; 0 = inert
    bool erased = false;     // gone, waiting for the compaction at the end of the walk

    bool finished = false;     // set by the behaviour when done
    int32_t image = 0;         // image handle, or a plain integer for a few keys
    double x = 0.0, y = 0.0;   // screen pixels; drawn truncated toward zero
    std::string_view key;      // selects the behaviour (exact, case-sensitive); interned, lives for the run
    int32_t layer = 0;         // 0..13, never changed after the add
    int32_t frame = 0;         // frames lived
    int32_t cell = 0;          // animation cell or small counter
    int32_t intParam = 0;      // kept with the record; no behaviour reads it
    double work[8] = {};       // behaviour work values
    double doubleParam = 0.0;  // the caller's last argument
    int32_t workInt = 0;       // integer work value of some scripted keys
    int32_t ownedImage = 0;    // image handle released when the record leaves the pool (0 = none)

    std::string getKey() const { return std::string(key); }
    double getDoubleParam() const { return doubleParam; }
    // Only slots 0..6 may be written from outside the behaviour.
    void setWork(int i, double v) {
        if (i >= 0 && i <= 6) work[i] = v;
    }
    // The behaviour chain of the generic keys and the story stage objects.
    void update();
    // The behaviour chain of the boss-challenge objects.
    void updateChallenge();
};

class EffectManager {
  public:
    EffectManager();

    // Appends one record, unless the pool already holds kEffectPoolCap records or the layer is outside
    // 0..13. Safe to call from inside a behaviour while a layer is walked. False when refused: a caller that
    // opened something for the record (a model) gives it back.
    bool addEffect(int image, int layer, int intParam, double x, double y, std::string_view key,
                   double doubleParam);

    // Runs, draws and retires the records of one layer. Called by the gameplay draw and, for layer 4,
    // by the HUD draw.
    void updateLayer(int layer);

    // Destroys every record (releasing what they own) and zeroes the 14 counts. Safe inside a walk: the
    // walk then stops.
    void clear();

    // Live records (what the game calls the pool's size).
    int count() const { return live_; }
    int layerCount(int layer) const {
        return (layer >= 0 && layer < kEffectLayerCount) ? layerCount_[layer] : 0;
    }

    // Pool access in order of addition. While a walk runs the vector may hold records erased in that walk;
    // they are skipped by forEach/findFirst and must be skipped (`erased`) by index loops. Outside a walk it
    // holds live records only.
    std::vector<Effect>& records() {
        settle();
        return effects;
    }
    const std::vector<Effect>& records() const {
        settle();
        return effects;
    }
    template <class F>
    void forEach(F&& f) {
        for (size_t i = 0; i < effects.size(); ++i)
            if (!effects[i].erased) f(effects[i]);
    }
    // First live record in pool order for which pred is true, or nullptr. The pointer is valid until the
    // next add, walk or records().
    template <class P>
    Effect* findFirst(P&& pred) {
        for (size_t i = 0; i < effects.size(); ++i)
            if (!effects[i].erased && pred(effects[i])) return &effects[i];
        return nullptr;
    }

    // Index of the record whose behaviour is running (meaningful only inside a walk).
    size_t cursor = 0;

    // Inside a walk: the record the walk runs right after the running one, with nothing run between the
    // two, or null when the running one is the walk's last. Records of one kind that each make a pass over
    // another pool can then make one pass for a run of them, at the run's last record.
    const Effect* nextInWalk() const;

  private:
    [[gnu::noinline]] void takeRoom();
    void releaseRecord(Effect& e);
    // Erased records leave the vector in one stable pass, not after every walk: only once they outnumber
    // the live ones, before an add that needs the room, or when records() is read outside a walk.
    void compact() const;
    void settle() const {
        if (erasedWaiting_ > 0 && !walking_) compact();
    }

    // The logical pool is the live records in order; removing erased ones changes nothing of it.
    mutable std::vector<Effect> effects;
    // Beside each record its layer, or kErasedMark once erased: a layer walk reads these bytes, not every
    // record of the pool.
    static constexpr uint8_t kErasedMark = 0xFF;
    mutable std::vector<uint8_t> walkLayers_;
    mutable int erasedWaiting_ = 0;
    int32_t layerCount_[kEffectLayerCount] = {};
    int live_ = 0;
    bool walking_ = false;
    // The innermost walk: its layer (-1: none), the record it runs and how many it runs after that one.
    int walkMark_ = -1;
    size_t walkAt_ = 0;
    int walkLeft_ = 0;
    uint32_t clearGeneration_ = 0;
};

extern EffectManager effectManager;

// The key-to-behaviour table. Each effects file registers its keys at start-up through an explicit
// registration function (called by src/app and by tests); a key registered twice keeps its first entry.
// Records added before their key is registered stay inert.
namespace effect_behaviours {
void registerBehaviours(std::span<const EffectBehaviour> table);
// 0 when the key is unknown, else index + 1.
uint16_t resolve(std::string_view key);
namespace detail {
// The registered entries as registration leaves them: read for every record of every walk, so the lookup
// below is inline and guards nothing.
extern const EffectBehaviour* entries;
extern size_t entryCount;
}  // namespace detail
// The entry of a resolved index, or null for 0 and for an index past the table.
inline const EffectBehaviour* entry(uint16_t id) {
    return (id == 0 || id > detail::entryCount) ? nullptr : &detail::entries[id - 1];
}
size_t registeredCount();
// Forgets every registration (tests only).
void resetForTests();
}  // namespace effect_behaviours
