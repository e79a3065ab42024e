// A name registry: key string -> kit handle. Keys are exact bytes, case-sensitive.
// A lookup of a missing key inserts it with handle 0 (which the kit ignores) and returns 0;
// registering a key that is already present keeps the first handle.
//
// Every change of the contents (an insertion, clear(), an assignment) gives the registry a new epoch, taken
// from one counter shared by all registries: two registries with the same epoch hold the same keys and
// handles. A CachedName remembers a key's handle with the epoch it was read at, so the per-frame draws and
// per-hit checks look a name up again only after the registry changed.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

class NameRegistry {
  public:
    NameRegistry() = default;
    NameRegistry(const NameRegistry& other) : map_(other.map_) {}
    NameRegistry(NameRegistry&& other) noexcept : map_(std::move(other.map_)) { other.clear(); }
    NameRegistry& operator=(const NameRegistry& other) {
        if (this != &other) {
            map_ = other.map_;
            epoch_ = nextEpoch();
        }
        return *this;
    }
    NameRegistry& operator=(NameRegistry&& other) noexcept {
        if (this != &other) {
            map_ = std::move(other.map_);
            epoch_ = nextEpoch();
            other.clear();
        }
        return *this;
    }
    ~NameRegistry() = default;

    int get(std::string_view key) {
        auto it = map_.find(key);
        if (it != map_.end()) return it->second;
        map_.emplace(std::string(key), 0);
        epoch_ = nextEpoch();
        return 0;
    }
    void add(int handle, std::string_view key) {
        if (map_.find(key) != map_.end()) return;
        map_.emplace(std::string(key), handle);
        epoch_ = nextEpoch();
    }
    // Read-only look without inserting (tools and tests).
    bool contains(std::string_view key) const { return map_.find(key) != map_.end(); }
    std::size_t size() const { return map_.size(); }
    void clear() {
        map_.clear();
        epoch_ = nextEpoch();
    }
    // Every (key, handle), in no particular order.
    template <class F>
    void forEach(F&& f) const {
        for (const auto& [key, handle] : map_) f(key, handle);
    }
    // Changes whenever the contents may have changed; never 0.
    std::uint64_t epoch() const { return epoch_; }

  private:
    static std::uint64_t nextEpoch() { return lastEpoch_.fetch_add(1, std::memory_order_relaxed) + 1; }

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            // 32-bit FNV-1a over the key bytes.
            std::uint32_t h = 2166136261u;
            for (unsigned char c : s) h = (h ^ c) * 16777619u;
            return h;
        }
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
    };
    inline static std::atomic<std::uint64_t> lastEpoch_{0};
    std::unordered_map<std::string, int, Hash, Equal> map_;
    std::uint64_t epoch_ = nextEpoch();
};

// A key and the handle it had at the registry's epoch when last read. The result is always what
// registry.get(key) returns at that moment (a missing key is inserted with 0 on the first read, as get does);
// the hash lookup runs only when the registry's epoch moved.
class CachedName {
  public:
    constexpr explicit CachedName(std::string_view key) noexcept : key_(key) {}
    // A literal, so that tables of names read as tables of keys.
    constexpr CachedName(const char* key) noexcept : key_(key) {}
    std::string_view key() const { return key_; }
    // Read every frame at many call sites: the common case, an unchanged registry, stays inline.
    int in(NameRegistry& registry) {
        if (epoch_ != registry.epoch()) [[unlikely]]
            refresh(registry);
        return handle_;
    }

  private:
    [[gnu::noinline]] void refresh(NameRegistry& registry) {
        handle_ = registry.get(key_);
        epoch_ = registry.epoch();  // after get: a first read of a missing key moved it
    }

    std::string_view key_;
    std::uint64_t epoch_ = 0;  // no registry's epoch: the first read always looks up
    int handle_ = 0;
};

// A key written at the call site, as a template argument: nameSlot<Tag, "CHARGE">() is the one CachedName of
// that key for the registry Tag stands for, made without a start-up guard.
template <std::size_t N>
struct FixedName {
    char text[N] = {};
    consteval FixedName(const char (&s)[N]) {  // implicit: written as a literal
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

template <class Tag, FixedName Key>
CachedName& nameSlot() {
    static constinit CachedName slot{Key.view()};
    return slot;
}
