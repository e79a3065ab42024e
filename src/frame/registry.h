// A name registry: key string -> kit handle. Keys are exact bytes, case-sensitive.
// A lookup of a missing key inserts it with handle 0 (which the kit ignores) and returns 0;
// registering a key that is already present keeps the first handle.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class NameRegistry {
public:
    int get(std::string_view key) {
        auto it = map_.find(key);
        if (it != map_.end()) return it->second;
        map_.emplace(std::string(key), 0);
        return 0;
    }
    void add(int handle, std::string_view key) {
        if (map_.find(key) == map_.end()) map_.emplace(std::string(key), handle);
    }
    // Read-only look without inserting (tools and tests).
    bool contains(std::string_view key) const { return map_.find(key) != map_.end(); }
    std::size_t size() const { return map_.size(); }
    void clear() { map_.clear(); }
    // Every (key, handle), in no particular order.
    template <class F>
    void forEach(F&& f) const {
        for (const auto& [key, handle] : map_) f(key, handle);
    }

private:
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
    std::unordered_map<std::string, int, Hash, Equal> map_;
};
