// Stage type 8's timeline (area 4's, with Tavi as the mid-boss and Haverel Oruse as the boss; the first
// fairy wave leaves its table indices for the next, and the last heavy orbs come level).
#include "stages/area4/area4.h"
#include "stages/common/themes.h"
#include "stages/stage08/stage08.h"

namespace stage08 {

namespace {

constexpr area4::Timeline kTimeline{
    .music = stage::themesOf(8),
    .firstWaveClears = 1,
    .midBossImage = "ETAVIDOT",
    .midBossName = "Tavi",
    .midBossTalks = true,
    .lastHokanY = {166, 166},
    .bossImage = "EORUSEDOT",
    .bossName = "Haverel Oruse",
};

}  // namespace

void stageScript() {
    area4::stageScript(kTimeline);
}

}  // namespace stage08
