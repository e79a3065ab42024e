#include "core/kindname.h"

#include <unordered_set>

void KindName::assign(std::string_view s) {
    if (s.size() <= kInline) {
        std::memcpy(chars_, s.data(), s.size());
        chars_[s.size()] = '\0';
        size_ = static_cast<std::uint8_t>(s.size());
        return;
    }
    // Longer than any name the game has: kept once for the run (the set's nodes never move).
    static std::unordered_set<std::string> longNames;
    const std::string* p = &*longNames.emplace(s).first;
    std::memcpy(chars_, &p, sizeof p);
    size_ = kLong;
}
