#pragma once
// The phase frame of Sarvo Anchorie's battle, shared by the lap-1 and the lap-2 programs.

#include <string_view>

#include "core/boss.h"
#include "core/bullet.h"
#include "stages/stage02.h"
#include "stages/stage02_shots.h"

namespace s02 {

// The table row of a phase (the table holds every phase the dispatch runs).
const stage::PhaseDef& phaseRow(bool lap2, const char* kind, int phasesLeft);

using PhaseFn = void (*)(BossManager&);

// A non-spell phase: intro to (224, 76) in `introFrames` (declared on its first frame), the attack start
// ("CONS", short charge), the attack program on phaseFrame, and the end test.
void runNonSpell(const stage::PhaseDef& p, int introFrames, PhaseFn start, PhaseFn attack, bool midBossItems);
// A spell card: declaration, 181 intro frames to (x, y), the attack start ("CONB", long charge, pose 0), the
// attack program (which advances phaseFrame), the bonus penalty, the end test with its 16 score items.
void runSpell(const stage::PhaseDef& p, double x, double y, PhaseFn start, PhaseFn attack, bool last);

// Aim from the boss at the player, in degrees.
double bossAim();

// The stream arcs: the point of the left or right arc with p = q = angle and offset s.
inline double leftArcX(double p, double s) { return stage02LeftArcX(p, s); }
inline double rightArcX(double p, double s) { return stage02RightArcX(p, s); }
inline double arcY(double q) { return stage02ArcY(q); }

// The spinning, additive "NORMAL" drop of the water bursts (acceleration 0.0125, fade-in 5).
BulletParams burstDrop(std::string_view key, int colour, double hit, double graze, double speedLimit);

// The streams of the boss's non-spells at the left (right) arc point: two fast drops at angles w - 90 and
// w + 180, then one slow additive drop turning 10 degrees per step of w.
void sideStream(bool right, double w, double s, double slowSpeed);
// The stream beat of those non-spells on the attack frame: a stream (with "SHOT") on every frame from 120 to
// 149, w stepping by 3, the raised pose at 120 and the plain pose again at 155.
void sideStreamBeat(BossManager& b, double slowSpeed);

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
void burstOf(bool right, double w, double s, int count, std::string_view key, int colour, double hit, double graze,
             int spread, int speedRange, double speedLimit, double angleOffset, bool flipped);
// One left and one right spray drop from the arc ends (angle draw, then speed draw, per drop).
void sprayOf(const BossManager& b, std::string_view leftKey, int leftColour, std::string_view rightKey,
             int rightColour, double hit, double graze, double speedLimit, int speedRange);

}  // namespace s02
