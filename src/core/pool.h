#pragma once
// The fixed-cap record pools of the play (bullets, lasers, items, small enemies).
//
// A pool keeps its records in creation order, refuses an add once it holds its cap, and is addressed by
// index. Room for twice the cap is reserved once, so an add never moves a record: the record being updated
// stays where it is while its behaviour spawns more records.
//
// Update passes follow the game's rule: the pass takes the number of records present when it begins and
// visits each of them exactly once, in order; records added during the pass wait for the next one; a record
// found dead after its step leaves the pool and the others keep their order. Removal is done by one stable
// compaction per pass (a read and a write position), so a pass costs O(n) however many records die in it.
// While a pass runs the pool has one gap between the write and the read position; indexing, size() and
// iteration go through the logical view, which skips the gap, so behaviour code that walks the pool sees
// exactly the records (and the order) it would see if every removal had been done on the spot.
//
// The owner's live counter (liveBullets, liveItems, ...) is kept equal to size() after every change.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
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

// Moves a record to another slot. The record a pass moves is the one its step has just written: the
// string-copy instruction a compiler picks for a block of a few hundred bytes waits until those writes have
// reached the cache (three to four times the cost of the copy itself), a copy in 16-byte pieces does not.
template <class T>
inline void moveRecord(T& to, T& from) {
#if defined(__SSE2__)
    if constexpr (std::is_trivially_copyable_v<T> && sizeof(T) >= 64) {
        auto* d = reinterpret_cast<unsigned char*>(&to);
        const auto* s = reinterpret_cast<const unsigned char*>(&from);
        copyPieces(d, s, std::make_index_sequence<sizeof(T) / 16>{});
        if constexpr (sizeof(T) % 16 != 0)
            std::memcpy(d + sizeof(T) / 16 * 16, s + sizeof(T) / 16 * 16, sizeof(T) % 16);
        return;
    }
#endif
    to = std::move(from);
}

}  // namespace pool_detail

template <class T>
class Pool {
  public:
    Pool(int cap, int* liveCounter) : cap_(cap), live_(liveCounter) {
        slots_.reserve(static_cast<std::size_t>(cap) * 2 + 1);
        sync();
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    int capacity() const { return cap_; }
    // Number of records in the logical view (the live count).
    int size() const { return static_cast<int>(slots_.size() - gapSize()); }
    bool empty() const { return size() == 0; }
    bool full() const { return size() >= cap_; }
    bool inPass() const { return inPass_; }
    // Update passes begun over the pool's life: tells one pass from the next (a pass started inside a pass
    // does not count).
    std::uint64_t passSerial() const { return passSerial_; }

    T& operator[](int i) { return slots_[physical(i)]; }
    const T& operator[](int i) const { return slots_[physical(i)]; }

    // Appends a record unless the pool holds its cap; returns the new record's logical index, or -1 when
    // refused. The returned index (or a reference taken now) stays valid until the current pass step ends.
    int add(T&& rec) {
        if (full() || slots_.size() >= slots_.capacity()) return -1;
        slots_.push_back(std::move(rec));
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
        procEnd_ = slots_.size();
        curRemoved_ = false;
        const std::uint64_t generation = generation_;
        while (r_ < procEnd_) {
            const bool dead = step(slots_[r_], static_cast<int>(w_));
            if (generation != generation_) break;  // emptied by the step itself
            if (dead || curRemoved_) {
                ++r_;
                curRemoved_ = false;
                sync();  // a record that leaves now widens the gap (one removed during its step already
                         // counted)
            } else {
                // The gap keeps its width, so the live count stands.
                if (w_ != r_) pool_detail::moveRecord(slots_[w_], slots_[r_]);
                ++w_;
                ++r_;
            }
        }
        closeGap();
        inPass_ = false;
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
            for (std::size_t j = 0; j < slots_.size(); ++j) {
                if (pred(slots_[j])) {
                    ++removed;
                    continue;
                }
                if (k != j) pool_detail::moveRecord(slots_[k], slots_[j]);
                ++k;
            }
            truncate(k);
            sync();
            return removed;
        }
        // Records before the one being stepped.
        std::size_t k = 0;
        for (std::size_t j = 0; j < w_; ++j) {
            if (pred(slots_[j])) {
                ++removed;
                continue;
            }
            if (k != j) pool_detail::moveRecord(slots_[k], slots_[j]);
            ++k;
        }
        w_ = k;
        // The record being stepped.
        if (!curRemoved_ && r_ < slots_.size() && pred(slots_[r_])) {
            curRemoved_ = true;
            ++removed;
        }
        // Records after it: those still to be stepped, then those added during this pass.
        k = r_ + 1;
        std::size_t newProcEnd = procEnd_;
        for (std::size_t j = r_ + 1; j < slots_.size(); ++j) {
            if (pred(slots_[j])) {
                ++removed;
                if (j < procEnd_) --newProcEnd;
                continue;
            }
            if (k != j) pool_detail::moveRecord(slots_[k], slots_[j]);
            ++k;
        }
        procEnd_ = newProcEnd;
        truncate(k);
        sync();
        return removed;
    }

    // Empties the pool. Inside a pass the record being stepped survives physically until its step ends.
    void clear() {
        if (inPass_) {
            removeIf([](T&) { return true; });
            return;
        }
        slots_.clear();
        ++generation_;
        sync();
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
            for (std::size_t j = r_; j < slots_.size(); ++j, ++k)
                pool_detail::moveRecord(slots_[k], slots_[j]);
            truncate(k);
        }
        w_ = r_ = procEnd_ = 0;
    }
    void truncate(std::size_t n) {
        while (slots_.size() > n) slots_.pop_back();
    }
    void sync() {
        if (live_) *live_ = size();
    }

    std::vector<T> slots_;
    int cap_;
    int* live_;
    bool inPass_ = false;
    bool curRemoved_ = false;
    std::size_t w_ = 0, r_ = 0, procEnd_ = 0;
    std::uint64_t generation_ = 0;
    std::uint64_t passSerial_ = 0;
};
