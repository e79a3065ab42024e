#pragma once
// Stage type 18: the second boss challenge. Drizzlow Brisquel fights her non-spells behind four familiars
// that circle her on a ring kept in her work values, then star showers on a lattice walk, sweeping sparks,
// black holes, a survival card of star elements and a last card that moves through stages as her hit points
// and time run down (in lap 2 a card of bubble sheets), and the practice-only card of star clusters.
#include "core/bullet.h"
#include "frame/picture_manager.h"
#include "stages/common/package.h"

namespace stage18 {

#include "stages/common/package_functions.inc"

using stage::perLap;

// ---------------------------------------------------------------------------------------------------------
// Pieces the attack programs, the familiars, the bullets and the objects share (boss.cpp).

// A bullet of a picture and colour at (x, y), spinning by 4 as the type's stars do, scale 0 unless set, and
// every other field the record's defaults.
BulletParams star(const char* imageKey, int colour, double x, double y);
// The effect "BULLETEFFECT" at (x, y) with the colour as its parameter: how this type's bullets end.
void bulletSpark(double x, double y, int colour);
// The boss's move "WEMBRY_SINMOVE" to (x, y) in `frames` frames, on `layer`.
void sinMove(double x, double y, double frames, int layer = 0);
// The boss position truncated to whole pixels, as the familiars and bullets read it.
double bossXi();
double bossYi();

// The colours of familiar k (1 to 4): the break pictures drawn (familiar 2 has two) and its star pair.
struct FamiliarLook {
    const char* breaks[2];
    int breakCount;
    const char* firstStar;
    int firstColour;
    const char* secondStar;
    int secondColour;
};
const FamiliarLook& familiarLook(int k);
// The bursts "ZAKOBREAK" of familiar k at (x, y): one per break picture.
void burstFamiliar(int k, double x, double y);

}  // namespace stage18
