#pragma once
// The laser kinds of the boss-challenge stage types 17 to 21: what each kind does to its chain every frame,
// and when it ends. A type's laser table names the programs of its kinds (see each function).
#include "core/stagetype.h"

class Laser;

namespace stage {

// "STRAIGHT" (types 17 to 20): the head flies along its angle, speeding up by its acceleration from its speed
// limit on; gone after 180 frames.
void challengeStraightLaser(Laser& l);
// "CURVE" of types 17, 19 and 20: the head turns until its turn passes the limit and changes speed until it
// passes its limit, then flies; gone after 180 frames.
void turningCurveLaser(Laser& l);
// "CURVE" of type 18: the head's course is offset by its turn, which stops at the limit; its quads keep their
// first orientation. Gone after 180 frames.
void offsetCurveLaser(Laser& l);
// "SET" of types 18 to 20: shows up in place, widens from frame 121, hurts from 140 to 219, narrows and ends
// at 240.
void longSetLaser(Laser& l);
// "SET" of type 17: the same on a short clock: hurts from 29 to 60, ends at 75.
void shortSetLaser(Laser& l);
// "LINE" and "LINEFIX" of type 17: a beam stretched between two lotus objects ("LOTESSAHASU", found by their
// numbers), or between one and a fixed point (the boss, a corner of the field). It widens and hurts from
// frame 29; in lap 2 it blinks every 60 frames, in the overdrive card it fires from every fourth segment
// every 180 frames. It never ends by itself.
void lotusLine(Laser& l);
void lotusLineFixed(Laser& l);
// Type 18's special kinds (offset-curve motion): the cosmic shower (300 frames or off the field), the star
// element (stops at its intParam frame, then speeds up again; 300 frames), the lotus bubble (600 frames or
// off the field).
void cosmicShowerLaser(Laser& l);
void starElementLaser(Laser& l);
void lotusBubbleLaser(Laser& l);
// "KOUTEN" and "KOUTEN2" of type 21: the chain moves on its own and is carried with the boss; 240 and 600
// frames. "KOUTEN2" also turns, its turn rate changing towards its speed limit.
void orbitLaser(Laser& l);
void turningOrbitLaser(Laser& l);

inline constexpr LaserKind kLotusLaserKinds[] = {
    {"STRAIGHT", &challengeStraightLaser}, {"SET", &shortSetLaser},
    {"CURVE", &turningCurveLaser},         {"LINE", &lotusLine},
    {"LINEFIX", &lotusLineFixed},
};
// Types 19 and 20 share one laser behaviour.
inline constexpr LaserKind kSetCurveLaserKinds[] = {
    {"STRAIGHT", &challengeStraightLaser},
    {"SET", &longSetLaser},
    {"CURVE", &turningCurveLaser},
};
inline constexpr LaserKind kFamiliarLaserKinds[] = {
    {"STRAIGHT", &challengeStraightLaser},
    {"SET", &longSetLaser},
    {"CURVE", &offsetCurveLaser},
    {"WEMBRY_COSMICSHOWER_LASER", &cosmicShowerLaser},
    {"WEMBRY_STARELEMENT_LASER_A1", &starElementLaser},
    {"WEMBRY_BUBBLE_LOTUSLASER2", &lotusBubbleLaser},
};
inline constexpr LaserKind kOrbitLaserKinds[] = {
    {"KOUTEN", &orbitLaser},
    {"KOUTEN2", &turningOrbitLaser},
};

}  // namespace stage
