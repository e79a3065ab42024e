#pragma once
// Bullet parameter records of stage type 2 with the defaults its patterns assume, sized by the hit and graze
// radii the caller gives: image by key, the given colour index, "NORMAL", cancellable, grazeable, removed off
// screen, fade-in 5, no spin, not scaled (scale 0). The colour is passed, not read from the key: "ANCHOR" is
// drawn with colour 5 although its name ends in R.

#include <string_view>

#include "core/bullet.h"
#include "frame/picture_manager.h"

namespace stage02 {

template <class P>
P shotOf(std::string_view key, int colour, double hit, double graze) {
    P p;
    p.image = pictureManager.getHandle(key);
    p.colour = colour;
    p.hitRadius = hit;
    p.grazeRadius = graze;
    p.fadeFrames = 5.0;
    p.scale = 0.0;
    return p;
}
inline BulletParams sizedShot(std::string_view key, int colour, double hit, double graze) {
    return shotOf<BulletParams>(key, colour, hit, graze);
}
inline BulletFanParams sizedFan(std::string_view key, int colour, double hit, double graze) {
    return shotOf<BulletFanParams>(key, colour, hit, graze);
}
inline BulletRingParams sizedRing(std::string_view key, int colour, double hit, double graze) {
    return shotOf<BulletRingParams>(key, colour, hit, graze);
}

}  // namespace stage02
