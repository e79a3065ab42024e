#include "stages/common/area_runs.h"

#include <algorithm>

#include "core/effect.h"

namespace stage {

bool lastOfRun(const Effect& e) {
    const Effect* next = effectManager.nextInWalk();
    return next == nullptr || next->behaviour != e.behaviour;
}

bool AreaBands::build(std::span<const OpenArea> areas) {
    if (areas.size() < 2 || areas.size() > 64) return false;
    double left = areas[0].left, right = areas[0].right, top = areas[0].top, bottom = areas[0].bottom;
    for (const OpenArea& a : areas) {
        // An empty area (or one with an edge not a number) is left to the test in turn; the others keep
        // every cell index below in 0..kCells.
        if (!(a.left < a.right) || !(a.top < a.bottom)) return false;
        left = std::min(left, a.left);
        right = std::max(right, a.right);
        top = std::min(top, a.top);
        bottom = std::max(bottom, a.bottom);
    }
    const auto sane = [](double width) { return width >= 1.0 && width <= 1.0e9; };
    if (!sane(right - left) || !sane(bottom - top)) return false;
    across_ = {.lo = left, .hi = right, .scale = Bands::kCells / (right - left)};
    down_ = {.lo = top, .hi = bottom, .scale = Bands::kCells / (bottom - top)};
    for (std::size_t i = 0; i < areas.size(); ++i) {
        across_.mark(areas[i].left, areas[i].right, static_cast<int>(i));
        down_.mark(areas[i].top, areas[i].bottom, static_cast<int>(i));
    }
    return true;
}

}  // namespace stage
