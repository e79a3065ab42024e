#pragma once
// Sarvo Anchorie's battle: what the lap-1 programs and the phase table (boss.cpp) share with the lap-2 and
// overdrive programs (boss_lap2.cpp).

#include <string_view>

#include "core/boss.h"
#include "core/bullet.h"
#include "stages/common/stage_common.h"
#include "stages/stage02/shots.h"
#include "stages/stage02/stage02.h"

namespace stage02 {

using stage::PhaseDef;

// The spinning, additive "NORMAL" drop of the water bursts (acceleration 0.0125, fade-in 5).
BulletParams burstDrop(std::string_view key, int colour, double hit, double graze, double speedLimit);

// The streams of the boss's non-spells at the left (right) arc point: two fast drops at angles w - 90 and
// w + 180, then one slow additive drop turning 10 degrees per step of w.
void sideStream(bool right, double w, double s, double slowSpeed);
// The stream beat of those non-spells on the attack frame: a stream (with "SHOT") on every frame from 120 to
// 149, w stepping by 3, the raised pose at 120 and the plain pose again at 155.
void sideStreamBeat(BossManager& b, double slowSpeed);
// The non-spells that pour both streams at once (lap 1's phase 2, lap 2's phase 3): their start (w, work 0,
// from 0 and the arc offset s, work 1, drawn below 20; again at every cycle) and their stream beat, both arcs
// with one "SHOT" on the frames of sideStreamBeat.
void bothStreamsStart(BossManager& b, const PhaseDef& p);
void bothStreamsBeat(BossManager& b, double slowSpeed);

// A whirlpool drop of kind "UZU" or "UZUO" with the given image, colour and radii.
void whirlpoolDrop(std::string_view key, int colour, double hit, double graze, const char* kind);
// An anchor thrown from the boss at `angle` degrees (it flies tail first, so aim + 180 comes at the player).
void anchorAt(double angle, double fadeFrames);

// Rising water: the four drops of a frame (angle base + a draw below spread) and the level's rise and drain.
void waterDropsOf(BossManager& b, int base, int spread);
void waterLevelOf(BossManager& b, double rise, bool resetDelay);
// A water burst from the end of the left (right) arc: per drop an angle draw below `spread`, then a speed
// draw below `speedRange`. Left angle w + offset + draw, or w + offset - draw when `flipped`; the right side
// mirrors it about 180 - w.
void burstOf(bool right, double w, double s, int count, std::string_view key, int colour, double hit,
             double graze, int spread, int speedRange, double speedLimit, double angleOffset, bool flipped);
// One left and one right spray drop from the arc ends (angle draw, then speed draw, per drop).
void sprayOf(const BossManager& b, std::string_view leftKey, int leftColour, std::string_view rightKey,
             int rightColour, double hit, double graze, double speedLimit, int speedRange);

// The steps of the lap-2 phases and the overdrive card, named by the phase table.
void boss5Attack(BossManager& b, const PhaseDef& p);
void tideStart(BossManager& b, const PhaseDef& p);
void tideAttack(BossManager& b, const PhaseDef& p);
void boss3Attack(BossManager& b, const PhaseDef& p);
void cruiseWasherAttack(BossManager& b, const PhaseDef& p);
void maxiWaveEntry(BossManager& b, const PhaseDef& p);
void maxiWaveAnchors(BossManager& b, const PhaseDef& p);
void overdriveAttack(BossManager& b, const PhaseDef& p);
// Work values 0 to 2 back to 0 as the attack begins.
void clearWork(BossManager& b, const PhaseDef& p);

}  // namespace stage02
