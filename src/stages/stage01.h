#pragma once
// Stage type 1 (AREA01, team A): its role functions and their registration in the core's role table.

class Bullet;
class Zako;
class Laser;
class BossManager;

// Fills the role table row of stage type 1 (called at start-up and by tests).
void registerStage01();

void stageScript01();
void enemyUpdate01(Zako& z);
void bulletUpdate01(Bullet& b);
void laserUpdate01(Laser& l);
void bossBattle01(BossManager& boss);

namespace stage {
struct PhaseDef;
}
// The phase table row for a lap, boss kind and phases left, or null.
const stage::PhaseDef* stage01Phase(bool lap2, const char* kind, int phasesLeft);
// The fortress card's rotation: false while its fans turn forward between volleys.
bool stage01OverdriveTurnsBack();
