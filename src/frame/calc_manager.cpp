/*
 * Computes linear falls toward zero, keeping no state.
 */
#include "frame/calc_manager.h"

#include "kit/kit.h"

CalcManager calcManager;

int CalcManager::rampValue(int a, int b, int c) const {
    if (b == 0) return 0;
    // Steps past b are not clamped: 255, 10, 12 gives -51.
    return KitTruncate(a - static_cast<double>(a) / b * c);
}
