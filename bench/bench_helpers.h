// What several benchmarks share: stand-in behaviours that keep the pools busy, and pictures written into a
// temporary game folder and loaded as the manifest would.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "core/bullet.h"
#include "core/laser.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "kit/kit.h"
#include "support/tempgame.h"

namespace benchhelp {

// A laser whose head runs in circles with its segments following.
inline void circlingLaser(Laser& l) {
    l.updateSegmentCorners();
    l.followHead();
    LaserSegment* h = l.head();
    if (!h) return;
    h->angle += 0.1;
    h->x += std::cos(h->angle) * h->speed;
    h->y += std::sin(h->angle) * h->speed;
}

// A small enemy that wanders and never dies.
inline void wanderingEnemy(Zako& z) {
    z.hp = 10;
    z.wander(1.0);
}

// A picture of one colour written to GAMEDATA/img/<folder>/<key>.png, loaded and named `key`.
inline int picture(TempGame& game, const std::string& folder, const std::string& key, int w, int h,
                   std::uint32_t rgba) {
    const std::string path = "GAMEDATA/img/" + folder + "/" + key + ".png";
    game.writePng(path, w, h, rgba);
    const int handle = LoadImageFile(path.c_str(), 0);
    pictureManager.addHandle(handle, key);
    return handle;
}

}  // namespace benchhelp
