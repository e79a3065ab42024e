// Stage type 7's small enemies: area 4's wave enemies, then the partner objects of the pair boss.
#include "core/zako.h"
#include "stages/area4/area4.h"
#include "stages/stage07/stage07.h"

namespace stage07 {

namespace {

// The flower rings' lap-2 speeds grow with each ring; the orbs drift for 240 frames.
constexpr area4::WaveRules kWaves{
    .ringLap2Base = 1.0, .ringLap2Step = 0.5, .ringIntParam = 0, .kedamaLife = 240};

constexpr EnemyKind kPartners[] = {
    {"VALKA", &valka},           {"PRUNIA1", &pruniaShield},  {"PRUNIA2", &pruniaPuppet},
    {"PRUNIA3", &pruniaSweeper}, {"PRUNIA4", &pruniaCircler}, {"PRUNIAOD", &pruniaOverdrive},
    {"MIRELOD", &mirel},
};
constexpr auto kEnemyKinds = area4::joinKinds(area4::kWaveKinds<kWaves>, kPartners);

}  // namespace

std::span<const EnemyKind> enemyKinds() {
    return kEnemyKinds;
}

}  // namespace stage07
