#pragma once
// A record's kind name ("NORMAL", "HOMING", ...) kept inside the record as plain bytes, so that a record with
// one stays trivially copyable: the pools move thousands of bullets a frame when they close the gaps of the
// dead ones, and a std::string made each move a call per record. Names of up to 30 characters (all the game
// has) sit in place; a longer one is kept once in a table for the whole run and the record points at it.
// Reads and compares like the text it holds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

class KindName {
  public:
    static constexpr std::size_t kInline = 30;

    KindName() = default;
    KindName(std::string_view s) { assign(s); }
    KindName(const char* s) { assign(std::string_view(s)); }
    KindName(const std::string& s) { assign(std::string_view(s)); }
    KindName& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    KindName& operator=(const char* s) { return *this = std::string_view(s); }
    KindName& operator=(const std::string& s) { return *this = std::string_view(s); }

    std::string_view view() const { return size_ != kLong ? std::string_view(chars_, size_) : *longName(); }
    operator std::string_view() const { return view(); }
    explicit operator std::string() const { return std::string(view()); }
    const char* c_str() const { return size_ != kLong ? chars_ : longName()->c_str(); }
    std::size_t size() const { return view().size(); }
    bool empty() const { return size_ == 0; }

    friend bool operator==(const KindName& a, const KindName& b) { return a.view() == b.view(); }
    friend bool operator==(const KindName& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const KindName& a, const char* b) { return a.view() == std::string_view(b); }
    friend bool operator==(const KindName& a, const std::string& b) {
        return a.view() == std::string_view(b);
    }
    friend std::string operator+(const KindName& a, std::string_view b) {
        return std::string(a.view()).append(b);
    }
    friend std::string operator+(std::string_view a, const KindName& b) {
        return std::string(a).append(b.view());
    }
    friend std::ostream& operator<<(std::ostream& os, const KindName& k) { return os << k.view(); }

  private:
    static constexpr std::uint8_t kLong = 0xFF;

    void assign(std::string_view s);
    const std::string* longName() const {
        const std::string* p;
        std::memcpy(&p, chars_, sizeof p);
        return p;
    }

    char chars_[kInline + 1] = {};  // the name and a terminating NUL, or the address of a long name
    std::uint8_t size_ = 0;         // its length, or kLong
};
