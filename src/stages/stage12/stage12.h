#pragma once
// Stage type 12: AREA06 flown by team B. Robot and yin-yang waves, the mid-boss Redazoderev, and Drumlin
// Dunmara with her drums, bouncing drum balls, square-wave lightning and the lightning rod. The core reaches
// it through the stage type's descriptor (registerPackage); tests call the functions directly as well.
#include <span>

#include "core/stagetype.h"
#include "stages/common/stage_common.h"

class Bullet;
class Zako;
class Laser;
class BossManager;

namespace stage12 {

// Fills stage type 12's descriptor: roles, kinds, phase table. Its backgrounds are the core's.
void registerPackage();

// The role functions (the per-record ones run a record by its kind).
void stageScript();
void enemyUpdate(Zako& z);
void bulletUpdate(Bullet& b);
void laserUpdate(Laser& l);
void bossBattle(BossManager& b);

std::span<const BulletKind> bulletKinds();
std::span<const LaserKind> laserKinds();
std::span<const EnemyKind> enemyKinds();
// The mid-boss's and the boss's phases of both laps and the overdrive card.
std::span<const stage::PhaseDef> phaseTable();

// The overdrive card's cut-in picture.
inline constexpr const char* kOverdriveCutIn = "GameData/img/enemy/boss/char/dunmara05.png";

// ---------------------------------------------------------------------------------------------------------
// Tempo of the drum card: the drum period D, the beat period N and the note speed limit L.

struct Tempo {
    int drumPeriod;
    int beatPeriod;
    double speedLimit;  // 0: the limit stays as it is (lap 1 above 800 hit points: its start value, 1)
};
// Lap 1 by the boss's hit points.
Tempo drumTempoLap1(int hp);
// Lap 2 by the attack frame (a 720-frame cycle).
Tempo drumTempoLap2(int f);

// ---------------------------------------------------------------------------------------------------------
// The draw-until-free rule of the ball and drum orders: randomInt(max) again and again until an entry that
// is not used comes up (every draw counts for replays); the entry is then marked used. Returns -1 without a
// draw when every entry is used, which the cards never ask for.
int drawUnused(bool* used, int max);

// The random order of the survival card's drums and the balls handed out so far (shared with the tests).
struct CardState {
    bool thunderBallUsed[4];
    bool drumUsed[8];
    int drumOrder[8];
    bool overdriveBallUsed[8];
};
extern CardState cardState;

}  // namespace stage12
