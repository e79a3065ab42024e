// Stage type 8's timeline (area 4's, with Tavi as the mid-boss and Haverel Oruse as the boss; the first
// fairy wave leaves its table indices for the next, and the last heavy orbs come level) and its
// registration.
#include "core/dispatch.h"
#include "stages/area4/area4.h"
#include "stages/stage08/stage08.h"
#include "stages/stages.h"

namespace stage08 {

namespace {

constexpr area4::Timeline kTimeline{
    .bossTheme = "GameData/music/Boss08.ogg",
    .firstWaveClears = 1,
    .midBossImage = "ETAVIDOT",
    .midBossName = "Tavi",
    .midBossTalks = true,
    .lastHokanY = {166, 166},
    .bossImage = "EORUSEDOT",
    .bossName = "Haverel Oruse",
};

}  // namespace

void stageScript() { area4::stageScript(kTimeline); }

}  // namespace stage08

void registerStage08() {
    StageRoles roles;
    roles.stageScript = stage08::stageScript;
    roles.bulletUpdate = stage08::bulletUpdate;
    roles.enemyUpdate = stage08::enemyUpdate;
    roles.bossBattle = stage08::bossBattle;
    setStageRoles(8, roles);
    stage08::registerObjects();
}
