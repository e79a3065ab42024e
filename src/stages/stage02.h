#pragma once
// Stage type 2: AREA01 flown by team B. The stage script with its four waves and single enemies, the seven
// small-enemy kinds, the boss battle of Sarvo Anchorie (mid-boss and boss, both laps, the overdrive card)
// and the bullet kinds of her water, whirlpool and anchor attacks. Stage type 2 has no laser behaviour; its
// backgrounds are the core's.

#include "stages/common/stage_common.h"

class Bullet;
class Zako;
class BossManager;

void stageScript02();
void enemyUpdate02(Zako& z);
void bossBattle02(BossManager& b);
void bulletUpdate02(Bullet& b);

// The phase table of both laps and the overdrive card (rows in stage02_boss.cpp).
extern const stage::PhaseDef kStage02Phases[];
extern const int kStage02PhaseCount;

// Geometry shared by the boss patterns: the two stream arcs, with x-angle p, y-angle q (degrees) and the
// arc offset s; the right arc mirrors the left about x 224 when it takes p' = 180 - p.
double stage02LeftArcX(double p, double s);
double stage02RightArcX(double p, double s);
double stage02ArcY(double q);

// The whirlpool pull: the player is drawn `step` pixels toward the field centre and turned by `turn`
// radians about it, on even attack frames, unless bombing, dying or invincible. The swaying pull of the
// overdrive takes its turn from boss work[3] instead (and sets the whirlpool turn work[4] with it).
void stage02WhirlpoolPull(int t, double step, double turn, bool sway = false);

// Lap-2 and overdrive phases (stage02_boss_lap2.cpp), called by the battle's dispatch.
void stage02Lap2Phase(int phasesLeft);

// The scripted objects of stage type 2 in the effect key table (the anchor's afterimage, src/effects).
void registerStage02Objects();
