#pragma once
// Scripted objects that each act on every bullet (or shot) strictly inside a square of their own: when the
// effect walk runs several of one kind straight after another, they can act in one pass over the pool at
// the run's last record instead of one pass each. The bands below narrow which squares a point is tested
// against, exactly.
#include <bit>
#include <cstdint>
#include <span>

struct Effect;

namespace stage {

// True when the record the walk runs next is not of e's behaviour (or there is none): e ends its run.
bool lastOfRun(const Effect& e);

// An open square: a point strictly inside it is covered.
struct OpenArea {
    double left, right, top, bottom;

    bool covers(double x, double y) const {
        // All four sides at once: a pool streams past the edges in no order a branch could learn.
        return (left < x) & (x < right) & (top < y) & (y < bottom);
    }
};

// Candidate areas of each of kCells bands across and down the span of up to 64 areas, as bits (area i,
// bit i). A coordinate's band is its offset from the span's start scaled and truncated, and every step of
// that is monotonic, so an area whose open edges lie either side of a point has bands either side of the
// point's band and is among its candidates: every area that covers a point is among them.
class AreaBands {
  public:
    // False when banding does not pay or cannot be done (a single area, more than 64, an empty one, or a
    // span not of a sane width): the caller then tests each area in turn.
    bool build(std::span<const OpenArea> areas);
    std::uint64_t candidates(double x, double y) const { return across_.at(x) & down_.at(y); }
    // The areas (those it was built from) that cover the point, as bits: each candidate tested.
    std::uint64_t covering(std::span<const OpenArea> areas, double x, double y) const {
        std::uint64_t covered = 0;
        for (std::uint64_t m = candidates(x, y); m != 0; m &= m - 1) {
            const int i = std::countr_zero(m);
            if (areas[static_cast<std::size_t>(i)].covers(x, y)) covered |= std::uint64_t{1} << i;
        }
        return covered;
    }

  private:
    struct Bands {
        static constexpr int kCells = 32;
        double lo = 0.0, hi = 0.0, scale = 0.0;
        std::uint64_t cells[kCells] = {};

        int cellOf(double v) const {
            const int c = static_cast<int>((v - lo) * scale);
            return c < kCells - 1 ? c : kCells - 1;
        }
        void mark(double from, double to, int area) {
            for (int c = cellOf(from), last = cellOf(to); c <= last; ++c)
                cells[c] |= std::uint64_t{1} << area;
        }
        // Candidates of a coordinate; none outside the span, where no area's open edges reach.
        std::uint64_t at(double v) const { return (lo < v) & (v < hi) ? cells[cellOf(v)] : 0; }
    };
    Bands across_, down_;
};

}  // namespace stage
