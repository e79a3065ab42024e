#pragma once
// The fixed-cap record pools of the play (bullets, lasers, items, small enemies).
//
// A pool keeps its records in creation order, refuses an add once it holds its cap, and is addressed by
// index. Update passes follow the game's rule: the pass takes the number of records present when it begins
// and visits each of them exactly once, in order; records added during the pass wait for the next one; a
// record found dead after its step leaves the pool and the others keep their order.
//
// The records stay where they were made: a list of slot numbers (the order) holds the pool's order, and a
// record that leaves only leaves a hole behind. Removal closes up the order list, four bytes a record, so a
// pass that loses one record early no longer copies every record after it. The holes are closed by moving
// the records down once they outnumber what the pool may hold, at the end of a pass or of a removal outside
// one: then only, as before, may a record move. An add never moves one: the record being updated stays
// where it is while its behaviour spawns more records.
//
// While a pass runs the order list has one gap between the write and the read position (the slot numbers of
// the records that left); indexing, size() and iteration go through the logical view, which skips the gap,
// so behaviour code that walks the pool sees exactly the records (and the order) it would see if every
// removal had been done on the spot.
//
// The owner's live counter (liveBullets, liveItems, ...) is kept equal to size() after every change.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pool_detail {

#if defined(__SSE2__)
template <std::size_t... I>
inline void copyPieces(unsigned char* to, const unsigned char* from, std::index_sequence<I...>) {
    ((_mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16 * I),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * I)))),
     ...);
}
#endif

// Moves a record into an empty slot (and leaves the old slot empty). Plain-byte records go as bytes, in
// 16-byte pieces: the string-copy instruction a compiler picks for a block of a few hundred bytes waits until
// recent writes to the record have reached the cache, a copy in pieces does not.
template <class T>
inline void relocate(T* to, T* from) {
    if constexpr (std::is_trivially_copyable_v<T>) {
#if defined(__SSE2__)
        if constexpr (sizeof(T) >= 64) {
            auto* d = reinterpret_cast<unsigned char*>(to);
            const auto* s = reinterpret_cast<const unsigned char*>(from);
            copyPieces(d, s, std::make_index_sequence<sizeof(T) / 16>{});
            if constexpr (sizeof(T) % 16 != 0)
                std::memcpy(d + sizeof(T) / 16 * 16, s + sizeof(T) / 16 * 16, sizeof(T) % 16);
            return;
        }
#endif
        std::memcpy(static_cast<void*>(to), static_cast<const void*>(from), sizeof(T));
    } else {
        ::new (static_cast<void*>(to)) T(std::move(*from));
        from->~T();
    }
}

}  // namespace pool_detail

template <class T>
class Pool {
  public:
    // The pools are the game's globals: their room is taken on the first add, not while the program's statics
    // are made, so a program that cannot have it still starts (and says so) rather than dying before main.
    Pool(int cap, int* liveCounter)
        : cap_(cap), room_(static_cast<std::size_t>(cap) * 4 + 2), live_(liveCounter) {
        sync();
    }
    ~Pool() {
        for (std::uint32_t s : order_) slots_[s].~T();
        if (slots_) std::allocator<T>().deallocate(slots_, room_);
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    int capacity() const { return cap_; }
    // Number of records in the logical view (the live count).
    int size() const { return static_cast<int>(order_.size() - gapSize()); }
    bool empty() const { return size() == 0; }
    bool full() const { return size() >= cap_; }
    bool inPass() const { return inPass_; }
    // Update passes begun over the pool's life: tells one pass from the next (a pass started inside a pass
    // does not count).
    std::uint64_t passSerial() const { return passSerial_; }

    T& operator[](int i) { return slots_[order_[physical(i)]]; }
    const T& operator[](int i) const { return slots_[order_[physical(i)]]; }

    // Appends a record unless the pool holds its cap; returns the new record's logical index, or -1 when
    // refused. The record never moves before the current pass (or removal) ends.
    int add(T&& rec) {
        if (full() || used_ >= held_) [[unlikely]] {
            if (full() || slots_) return -1;
            takeRoom();
        }
        ::new (static_cast<void*>(slots_ + used_)) T(std::move(rec));
        order_.push_back(static_cast<std::uint32_t>(used_++));
        sync();
        return size() - 1;
    }
    int add(const T& rec) {
        T copy = rec;
        return add(std::move(copy));
    }

    // One update pass. step(record, logicalIndex) runs the record's per-frame work and returns true when the
    // record is to leave the pool. A pass started inside a pass of the same pool does nothing.
    template <class Step>
    void pass(Step&& step) {
        if (inPass_) return;
        inPass_ = true;
        ++passSerial_;
        w_ = r_ = 0;
        procEnd_ = order_.size();
        curRemoved_ = false;
        const std::uint64_t generation = generation_;
        while (r_ < procEnd_) {
            const std::uint32_t slot = order_[r_];
            const bool dead = step(slots_[slot], static_cast<int>(w_));
            if (generation != generation_) break;  // emptied by the step itself
            if (dead || curRemoved_) {
                slots_[slot].~T();
                ++r_;
                curRemoved_ = false;
                sync();  // a record that leaves now widens the gap (one removed during its step already
                         // counted)
            } else {
                // The gap keeps its width, so the live count stands.
                order_[w_++] = slot;
                ++r_;
            }
        }
        closeGap();
        inPass_ = false;
        settle();
        sync();
    }

    // Removes, in logical order, every record for which pred(record) returns true; pred may spawn other
    // records (in other pools) as it goes. Stable. Inside a pass of this pool the record being stepped is
    // never moved: if it is removed it leaves when its step ends.
    template <class Pred>
    int removeIf(Pred&& pred) {
        int removed = 0;
        if (!inPass_) {
            std::size_t k = 0;
            for (std::size_t j = 0; j < order_.size(); ++j) {
                const std::uint32_t slot = order_[j];
                if (pred(slots_[slot])) {
                    slots_[slot].~T();
                    ++removed;
                    continue;
                }
                order_[k++] = slot;
            }
            order_.resize(k);
            settle();
            sync();
            return removed;
        }
        // Records before the one being stepped.
        std::size_t k = 0;
        for (std::size_t j = 0; j < w_; ++j) {
            const std::uint32_t slot = order_[j];
            if (pred(slots_[slot])) {
                slots_[slot].~T();
                ++removed;
                continue;
            }
            order_[k++] = slot;
        }
        w_ = k;
        // The record being stepped.
        if (!curRemoved_ && r_ < order_.size() && pred(slots_[order_[r_]])) {
            curRemoved_ = true;
            ++removed;
        }
        // Records after it: those still to be stepped, then those added during this pass.
        k = r_ + 1;
        std::size_t newProcEnd = procEnd_;
        for (std::size_t j = r_ + 1; j < order_.size(); ++j) {
            const std::uint32_t slot = order_[j];
            if (pred(slots_[slot])) {
                slots_[slot].~T();
                ++removed;
                if (j < procEnd_) --newProcEnd;
                continue;
            }
            order_[k++] = slot;
        }
        procEnd_ = newProcEnd;
        if (k < order_.size()) order_.resize(k);
        sync();
        return removed;
    }

    // Empties the pool. Inside a pass the record being stepped survives until its step ends.
    void clear() {
        if (inPass_) {
            removeIf([](T&) { return true; });
            return;
        }
        for (std::uint32_t s : order_) slots_[s].~T();
        order_.clear();
        used_ = 0;
        ++generation_;
        sync();
    }

    // Visits every record of the logical view in order with a step that neither adds nor removes records
    // (a draw): outside a pass straight along the order list, without the gap arithmetic of indexing.
    template <class F>
    void forEachUnchanged(F&& f) {
        if (inPass_) {
            for (int i = 0, n = size(); i < n; ++i) f((*this)[i]);
            return;
        }
        T* const slots = slots_;
        for (const std::uint32_t slot : order_) f(slots[slot]);
    }

    // Logical-view iteration (stage code walks pools to find records by kind, image or id).
    template <class P, class R>
    class Iter {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = R*;
        using reference = R&;
        Iter(P* p, int i) : p_(p), i_(i) {}
        R& operator*() const { return (*p_)[i_]; }
        R* operator->() const { return &(*p_)[i_]; }
        Iter& operator++() {
            ++i_;
            return *this;
        }
        Iter operator++(int) {
            Iter t = *this;
            ++i_;
            return t;
        }
        bool operator==(const Iter& o) const { return i_ == o.i_; }
        bool operator!=(const Iter& o) const { return i_ != o.i_; }

      private:
        P* p_;
        int i_;
    };
    using iterator = Iter<Pool, T>;
    using const_iterator = Iter<const Pool, const T>;
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, size()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

  private:
    std::size_t gapEnd() const { return inPass_ ? r_ + (curRemoved_ ? 1 : 0) : 0; }
    std::size_t gapSize() const { return inPass_ ? gapEnd() - w_ : 0; }
    std::size_t physical(int i) const {
        const auto u = static_cast<std::size_t>(i);
        if (!inPass_ || u < w_) return u;
        return u + gapSize();
    }
    void closeGap() {
        if (r_ > w_) {
            std::size_t k = w_;
            for (std::size_t j = r_; j < order_.size(); ++j, ++k) order_[k] = order_[j];
            if (k < order_.size()) order_.resize(k);
        }
        w_ = r_ = procEnd_ = 0;
    }
    // Closes the holes once the slots in use reach half the room: the other half takes what can be added
    // before the next chance (a pass holds at most the cap at once, and adds outside passes stop at the cap).
    void settle() {
        if (used_ <= room_ / 2) return;
        for (std::size_t i = 0; i < order_.size(); ++i) {
            const std::uint32_t from = order_[i];
            if (from != i) pool_detail::relocate(slots_ + i, slots_ + from);
            order_[i] = static_cast<std::uint32_t>(i);
        }
        used_ = order_.size();
    }
    void sync() {
        if (live_) *live_ = size();
    }
    // Once, before the first record: every slot the pool may use, and an order list that never grows in a
    // pass.
    [[gnu::noinline]] void takeRoom() {
        order_.reserve(static_cast<std::size_t>(cap_) * 2 + 1);
        slots_ = std::allocator<T>().allocate(room_);
        held_ = room_;
    }

    T* slots_ = nullptr;  // room_ slots once taken (held_): the first used_ hold records or holes
    std::vector<std::uint32_t> order_;
    int cap_;
    std::size_t room_;
    std::size_t held_ = 0;  // room_ once the slots are taken
    std::size_t used_ = 0;
    int* live_;
    bool inPass_ = false;
    bool curRemoved_ = false;
    std::size_t w_ = 0, r_ = 0, procEnd_ = 0;
    std::uint64_t generation_ = 0;
    std::uint64_t passSerial_ = 0;
};
