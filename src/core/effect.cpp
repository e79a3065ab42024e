#include "core/effect.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/stage.h"
#include "core/stagetype.h"
#include "kit/kit.h"

EffectManager effectManager;

namespace effect_behaviours {
namespace {
struct Table {
    std::vector<EffectBehaviour> entries;
    std::unordered_map<std::string_view, uint16_t> byKey;  // keys point into the static tables
};
Table& table() {
    static Table t;
    return t;
}
void publish(const Table& t) {
    detail::entries = t.entries.data();
    detail::entryCount = t.entries.size();
}
}  // namespace

namespace detail {
const EffectBehaviour* entries = nullptr;
size_t entryCount = 0;
}  // namespace detail

void registerBehaviours(std::span<const EffectBehaviour> behaviours) {
    Table& t = table();
    for (const EffectBehaviour& b : behaviours) {
        if (b.update == nullptr || t.byKey.count(b.key) != 0) continue;
        t.entries.push_back(b);
        t.byKey.emplace(b.key, static_cast<uint16_t>(t.entries.size()));
    }
    publish(t);
}

uint16_t resolve(std::string_view key) {
    const Table& t = table();
    auto it = t.byKey.find(key);
    return it == t.byKey.end() ? 0 : it->second;
}

size_t registeredCount() {
    return table().entries.size();
}

void resetForTests() {
    table().entries.clear();
    table().byKey.clear();
    publish(table());
}
}  // namespace effect_behaviours

namespace {
// Keys are the game's literals, a small fixed set: keeping one copy of each for the whole run makes a record
// a plain value that the pool moves cheaply.
// Looked up by view first: an add of a key already kept allocates nothing.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
std::string_view internKey(std::string_view key) {
    static std::unordered_set<std::string, KeyHash, std::equal_to<>> keys;
    if (auto it = keys.find(key); it != keys.end()) return *it;
    return *keys.emplace(key).first;
}
}  // namespace

void Effect::update() {
    const EffectBehaviour* b = effect_behaviours::entry(behaviour);
    if (b != nullptr && b->chain == EffectChain::Story) b->update(*this);
}

void Effect::updateChallenge() {
    const EffectBehaviour* b = effect_behaviours::entry(behaviour);
    if (b != nullptr && b->chain == EffectChain::Challenge) b->update(*this);
}

EffectManager::EffectManager() = default;

// Live records never exceed the cap, and records erased during one walk wait for its end: reserving room
// for both (and for a pool refilled after a clear inside a walk) means an add never moves a record, so a
// behaviour may keep using its own record after adding others. Taken on the first add, not while the
// program's statics are made.
void EffectManager::takeRoom() {
    effects.reserve(3 * kEffectPoolCap);
    walkLayers_.reserve(3 * kEffectPoolCap);
}

bool EffectManager::addEffect(int image, int layer, int intParam, double x, double y, std::string_view key,
                              double doubleParam) {
    if (live_ >= kEffectPoolCap) return false;
    // No caller passes another layer; refusing keeps the counts in bounds.
    if (layer < 0 || layer >= kEffectLayerCount) return false;
    if (effects.size() >= effects.capacity()) [[unlikely]] {
        if (effects.capacity() == 0)
            takeRoom();
        else
            settle();
        if (effects.size() >= effects.capacity())
            return false;  // only after pathological clears inside a walk
    }
    Effect& e = effects.emplace_back();
    walkLayers_.push_back(static_cast<uint8_t>(layer));
    e.x = x;
    e.y = y;
    e.key = internKey(key);
    e.image = image;
    e.layer = layer;
    e.intParam = intParam;
    e.doubleParam = doubleParam;
    e.behaviour = effect_behaviours::resolve(key);
    ++layerCount_[layer];
    ++live_;
    return true;
}

void EffectManager::releaseRecord(Effect& e) {
    if (const EffectBehaviour* b = effect_behaviours::entry(e.behaviour);
        b != nullptr && b->destroy != nullptr)
        b->destroy(e);
    if (e.ownedImage != 0) ReleaseImageHandle(e.ownedImage);
    e.ownedImage = 0;
}

void EffectManager::compact() const {
    erasedWaiting_ = 0;
    effects.erase(std::remove_if(effects.begin(), effects.end(), [](const Effect& e) { return e.erased; }),
                  effects.end());
    walkLayers_.erase(std::remove(walkLayers_.begin(), walkLayers_.end(), kErasedMark), walkLayers_.end());
}

void EffectManager::updateLayer(int layer) {
    if (layer < 0 || layer >= kEffectLayerCount) return;
    // The count is taken at entry: records added during the walk come after all older ones, so none of
    // them runs in this walk.
    const int n = layerCount_[layer];
    if (live_ == 0 || n <= 0) return;
    const bool challenge = currentTraits().challengeEffects;
    const uint32_t generation = clearGeneration_;
    const bool outerWalk = !walking_;
    walking_ = true;
    const int outerMark = walkMark_, outerLeft = walkLeft_;
    const size_t outerAt = walkAt_;
    walkMark_ = layer;
    bool anyErased = false;
    int run = 0;
    // Indexed, never by address: adds may append while a behaviour runs.
    const uint8_t mark = static_cast<uint8_t>(layer);
    for (size_t i = 0; i < effects.size() && run < n; ++i) {
        // The next record of the layer (the marks never move while a walk runs); often the very next one.
        const auto* next =
            walkLayers_[i] == mark
                ? &walkLayers_[i]
                : static_cast<const uint8_t*>(std::memchr(&walkLayers_[i], mark, effects.size() - i));
        if (!next) break;
        i = static_cast<size_t>(next - walkLayers_.data());
        cursor = i;
        walkAt_ = i;
        walkLeft_ = n - run - 1;
        // As update() then, in a challenge, updateChallenge(): a record's behaviour is of one chain and
        // never changes, so one look-up serves both.
        if (const EffectBehaviour* b = effect_behaviours::entry(effects[i].behaviour);
            b != nullptr && (b->chain == EffectChain::Story || challenge))
            b->update(effects[i]);
        ++run;
        if (clearGeneration_ != generation) break;  // the pool was emptied by the behaviour
        Effect& e = effects[i];
        // A record marked finished by another one still ran once more above, as the game does.
        if (e.finished) {
            e.erased = true;
            walkLayers_[i] = kErasedMark;
            ++erasedWaiting_;
            --layerCount_[layer];
            --live_;
            releaseRecord(e);
            anyErased = true;
        }
    }
    walkMark_ = outerMark;
    walkLeft_ = outerLeft;
    walkAt_ = outerAt;
    if (outerWalk) {
        walking_ = false;
        if (clearGeneration_ != generation || (anyErased && erasedWaiting_ > live_)) compact();
    }
}

const Effect* EffectManager::nextInWalk() const {
    // As the walk finds it: past the running record, the next one marked with the walk's layer.
    if (walkMark_ < 0 || walkLeft_ <= 0) return nullptr;
    const size_t from = walkAt_ + 1;
    if (from >= effects.size()) return nullptr;
    const auto* next = static_cast<const uint8_t*>(
        std::memchr(&walkLayers_[from], static_cast<uint8_t>(walkMark_), effects.size() - from));
    return next ? &effects[static_cast<size_t>(next - walkLayers_.data())] : nullptr;
}

void EffectManager::clear() {
    for (Effect& e : effects)
        if (!e.erased) releaseRecord(e);
    std::fill(std::begin(layerCount_), std::end(layerCount_), 0);
    live_ = 0;
    ++clearGeneration_;
    if (walking_) {
        // The running behaviour still holds its record: mark everything gone, compact when the walk ends.
        for (Effect& e : effects) e.erased = true;
        std::fill(walkLayers_.begin(), walkLayers_.end(), kErasedMark);
        erasedWaiting_ = static_cast<int>(effects.size());
    } else {
        effects.clear();
        walkLayers_.clear();
        erasedWaiting_ = 0;
    }
}
