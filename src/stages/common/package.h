#pragma once
// What a stage type's header needs before it declares its package: the stage helpers, the descriptor and the
// records the per-record roles run. The header then declares the package's functions by including
// stages/common/package_functions.inc inside its own namespace:
//
//     #include "stages/common/package.h"
//
//     namespace stageNN {
//     #include "stages/common/package_functions.inc"
//     // ... what the stage type's files and tests share beyond that
//     }  // namespace stageNN
//
// and its package.cpp registers it: `void stageNN::registerPackage() { stage::registerPackage(NN, package());
// }`.
#include <cstdint>
#include <span>

#include "core/bullet.h"
#include "core/laser.h"
#include "core/stagetype.h"
#include "core/zako.h"
#include "stages/common/stage_common.h"

namespace stage {
// What a package gives besides its functions: the stage and card backgrounds it draws itself (the stage
// background first in every drawn gameplay frame, the card background while a card runs; see
// core/background.h), and the reset and hash of the state it keeps outside the pooled records (see
// PackageState in core/stagetype.h).
struct PackageParts {
    void (*stage)() = nullptr;
    void (*spell)() = nullptr;
    void (*resetState)() = nullptr;
    std::uint64_t (*hashState)() = nullptr;
};
}  // namespace stage
