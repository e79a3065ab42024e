#pragma once
// Stage type 20: the fourth boss challenge. Glacette and her ice: blocks that stand, split when hit and
// crumble, hail that rides invisible controllers up the field and down, an ice slave that chases the
// player, falling blocks that burst into aimed shots, and bullets that freeze in place and shatter.
#include <string_view>

#include "core/bullet.h"
#include "frame/picture_manager.h"
#include "stages/common/package.h"

namespace stage20 {

#include "stages/common/package_functions.inc"
#include "stages/common/stage_common.h"

// ---------------------------------------------------------------------------------------------------------
// Pieces the attack programs, the enemies and the bullets share (boss.cpp).

// A plain bullet of a picture (looked up once per picture), colour and place; scale 0 and everything else
// the record's defaults, as every spawn of the type starts from.
template <FixedName Key>
BulletParams iceShot(int colour, double x, double y) {
    BulletParams p;
    p.image = pictureManager.handle<Key>();
    p.colour = colour;
    p.x = x;
    p.y = y;
    p.scale = 0.0;
    return p;
}

// The picture "ICE1" to "ICE4" of a draw randomInt(3) + 1.
int icePicture(int n);

// The aimed pair: a glowing shot and an ice shard over it, at one point, angle and motion. The shard is
// always "KOORIDANDB" of colour 6, hit radius 3, scaled 1.5; the glow's picture and colour vary.
struct PairMotion {
    double speed = 3.0, speedLimit = 10.0, acceleration = 0.01, fadeFrames = 10.0;
};
// A picture by a key written at the call site, looked up once per registry change.
using stage::picture;
struct PairLook {
    int (*glow)() = &picture<"KOUDANDB">;
    int glowColour = 6;
    int (*shard)() = &picture<"KOORIDANDB">;
    int shardColour = 6;
};
void aimedPair(double x, double y, double angle, const PairMotion& motion = {}, const PairLook& look = {});

// The effect "ICEBREAk": a crumb of ice thrown up at (x - half + rx, y - half + ry), ry then rx drawn from
// 0 .. 2 half.
void iceCrumb(double x, double y, int half);

}  // namespace stage20
