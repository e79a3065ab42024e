#pragma once
// Cosine and sine remembered by the exact argument they were taken of. Many of the play's directions repeat
// frame after frame (an effect's random direction, one of 360, kept for its whole life; an item's fixed
// direction), and libm's sin and cos cost tens of nanoseconds each. A small direct-mapped table keyed on the
// argument's bits answers those from memory; any other argument is computed and takes the slot. A value is
// only ever what std::cos and std::sin give for that very argument, so nothing of the play changes.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

struct CosSin {
    double c;
    double s;
};

namespace trigmemo_detail {

struct Slot {
    std::uint64_t bits;  // the argument
    double c, s;
};
inline constexpr int kSlotBits = 10;
struct Table {
    Slot slot[std::size_t{1} << kSlotBits];
};
// Every slot starts as the entry of +0.0, whose cosine and sine are exactly 1 and +0.
constexpr Table emptyTable() {
    Table t{};
    for (Slot& s : t.slot) s = Slot{0, 1.0, 0.0};
    return t;
}
// One table a thread: the answers never depend on which thread asked before.
inline constinit thread_local Table table = emptyTable();

}  // namespace trigmemo_detail

// std::cos(a) and std::sin(a), bit for bit.
inline CosSin cosSinOf(double a) {
    using namespace trigmemo_detail;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(a);
    Slot& s = table.slot[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
    if (s.bits != bits) {
        s.bits = bits;
        s.c = std::cos(a);
        s.s = std::sin(a);
    }
    return {s.c, s.s};
}
