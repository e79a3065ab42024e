// Stage type 7's timeline: area 4's, with Mirel as the mid-boss and the pair as the boss.
#include "stages/area4/area4.h"
#include "stages/common/themes.h"
#include "stages/stage07/stage07.h"

namespace stage07 {

namespace {

constexpr area4::Timeline kTimeline{
    .music = stage::themesOf(7),
    .firstWaveClears = 3,
    .midBossImage = "EMIRELDOT",
    .midBossName = "Echoway Mirel",
    .midBossTalks = false,
    .lastHokanY = {136, 328},
    .bossImage = "EVALKADOT",
    .bossName = "Valka＆Prunia",
};

}  // namespace

void stageScript() {
    area4::stageScript(kTimeline);
}

}  // namespace stage07
