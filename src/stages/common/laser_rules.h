#pragma once
// What the laser kinds of the stage types share: the head that leads its chain, the straight beam, the
// turning beam, and the flare of a beam that widens, narrows and goes back to a thin harmless line.

#include "core/gameplay.h"
#include "core/stagetype.h"

class Laser;

namespace stage {

// The core's own beam ("STRAIGHT"), which stage type 14 fires: the descriptor lists it, and so does the
// package that replaces the descriptor's laser kinds.
inline constexpr LaserKind kCoreStraightLaser[] = {{"STRAIGHT", &straightLaser}};

// The head leads: the quads rebuilt, the chain follows, the head moves along its angle by its speed.
void leadBeam(Laser& l);
// A beam flying along its angle, speeding up by its acceleration from its speed limit on; gone after `life`
// frames. A chain without segments only counts its frames.
void straightBeam(Laser& l, int life);
// The same beam as a laser kind of a fixed life.
template <int Life>
void straightBeamFor(Laser& l) {
    straightBeam(l, Life);
}
// A beam whose head turns and changes speed as a bullet does (by its own turn and speed fields, each up to
// its limit), then moves along its angle; the tail follows a segment a frame; gone after `life` frames.
void turningBeam(Laser& l, int life);
template <int Life>
void turningBeamFor(Laser& l) {
    turningBeam(l, Life);
}
// Every segment widens (narrows, with negative steps) by the three steps; the caller rebuilds the quads.
void widenSegments(Laser& l, double halfWidth, double hitRadius, double grazeRadius);
// Back to a thin line that neither grazes nor hits: half width 2, radii 0, the quads rebuilt.
void thinLine(Laser& l);

}  // namespace stage
