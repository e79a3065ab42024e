// Stage type 7's timeline (area 4's, with Mirel as the mid-boss and the pair as the boss) and its
// registration.
#include "core/dispatch.h"
#include "stages/area4/area4.h"
#include "stages/stage07/stage07.h"
#include "stages/stages.h"

namespace stage07 {

namespace {

constexpr area4::Timeline kTimeline{
    .bossTheme = "GameData/music/Boss07.ogg",
    .firstWaveClears = 3,
    .midBossImage = "EMIRELDOT",
    .midBossName = "Echoway Mirel",
    .midBossTalks = false,
    .lastHokanY = {136, 328},
    .bossImage = "EVALKADOT",
    .bossName = "Valka＆Prunia",
};

}  // namespace

void stageScript() { area4::stageScript(kTimeline); }

}  // namespace stage07

void registerStage07() {
    StageRoles roles;
    roles.stageScript = stage07::stageScript;
    roles.bulletUpdate = stage07::bulletUpdate;
    roles.enemyUpdate = stage07::enemyUpdate;
    roles.bossBattle = stage07::bossBattle;
    roles.laserUpdate = stage07::laserUpdate;
    setStageRoles(7, roles);
    stage07::registerObjects();
}
