#pragma once
// Stage type 3: AREA02 flown by team A. Seven waves of fairies, fur balls and crows, then the Harrowe
// sisters, who share the one boss record and take turns (Hesk, then Quillet, then both together).

#include "stages/common/stage_common.h"

class Bullet;
class Laser;
class Zako;
class BossManager;

namespace stage03 {

// The role functions the core calls through the role table.
void stageScript();
void enemyUpdate(Zako& z);
void bossBattle(BossManager& b);
void bulletUpdate(Bullet& b);
void laserUpdate(Laser& l);

// The phase table of both laps and the overdrive card.
extern const stage::PhaseDef kPhases[];
extern const int kPhaseCount;

// The player's start point, where the sisters' intros put the player back.
inline constexpr double kPlayerStartX = 209.0;
inline constexpr double kPlayerStartY = 404.0;

}  // namespace stage03

// The sisters' scripted sprites ("HARROWE1" in the talk, "HARROWE2" in the fight), kept with the effects.
void registerStage03Objects();
