#pragma once
// What stage type 14's scripted objects share (objects.cpp, heads.cpp).
struct Effect;

namespace stage14 {

// "MISS" and the hit, unless the player cannot be caught.
void miss();
// A count over its limit above the player ("12/80"), `yOffset` pixels up.
void drawCount(double value, int limit, double yOffset);

// The camera heads and the music cross-fade (heads.cpp).
void searchlightHead(Effect& e);  // "HEAD1"
void beamHead(Effect& e);         // "HEAD2"
void sweepingHead(Effect& e);     // "HEAD3"
void alarmHead(Effect& e);        // "HEAD4"
void musicCrossFade(Effect& e);   // "BGMCHANGE"

}  // namespace stage14
