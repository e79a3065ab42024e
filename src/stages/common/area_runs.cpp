#include "stages/common/area_runs.h"

#include <algorithm>
#include <cmath>

#include "core/effect.h"

namespace stage {

bool lastOfRun(const Effect& e) {
    const Effect* next = effectManager.nextInWalk();
    return next == nullptr || next->behaviour != e.behaviour;
}

bool AreaBands::build(std::span<const OpenArea> areas) {
    if (areas.empty() || areas.size() > 64) return false;
    // The span takes in every edge, so every cell index below lies in 0..kCells.
    double left = areas[0].left, right = left, top = areas[0].top, bottom = top;
    for (const OpenArea& a : areas) {
        if (!std::isfinite(a.left) || !std::isfinite(a.right) || !std::isfinite(a.top) ||
            !std::isfinite(a.bottom))
            return false;
        left = std::min({left, a.left, a.right});
        right = std::max({right, a.left, a.right});
        top = std::min({top, a.top, a.bottom});
        bottom = std::max({bottom, a.top, a.bottom});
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
