// Stage type 11's bullet and laser kinds: merging rings, ring makers, warping, weaving and hopping rabbits,
// the saws on their tracks, the colour bullets that a band of their own colour detonates, the blasts, the
// bullets the soldering press bakes in place, and the snaking lasers that break up into bullets. Only the
// ring makers draw random numbers (one per ring, in pool order).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/anglemath.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/laser.h"
#include "core/player.h"
#include "core/stage.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/common/bullet_rules.h"
#include "stages/common/laser_rules.h"
#include "stages/stage11/stage11.h"

namespace stage11 {

namespace {

// sin of a whole number of half degrees: the bob of the saw tracks.
double halfDegreeSine(int age) {
    return std::sin(age * 0.5 * kDegToRad);
}

// ---------------------------------------------------------------------------------------------------------
// Rings and rabbits.

// The merge partners are the bullets of intParam 99 (the rings' bullets and the mid-size ones they make). A
// walk of the whole pool for each of them costs rings x bullets every frame, most of a busy frame's update,
// so an update pass files them in a grid of 16-pixel cells at its first merge test: a partner closer than 12
// pixels lies in the 3 x 3 cells around the asker. A partner moves only in its own step (merging, below),
// which files it anew; the bullets added during the pass are filed at the next test. The grid answers the
// partner the walk would: the smallest id (ids rise along the pool) among the filed bullets that pass the
// walk's own tests. Bookkeeping only: nothing of the play reads it.
class MergeGrid {
  public:
    static constexpr int kCols = 48, kRows = 38;    // 768 x 608 pixels, the screen and 64 around it
    static constexpr int kOutside = kCols * kRows;  // the one list of the bullets beyond it (or at no number)

    static int cellOf(double x, double y) {
        const double cx = (x + 64.0) / 16.0;
        const double cy = (y + 64.0) / 16.0;
        if (!(cx >= 0.0 && cx < kCols && cy >= 0.0 && cy < kRows)) return kOutside;
        return static_cast<int>(cy) * kCols + static_cast<int>(cx);
    }

    // Brings the grid up to the current pass and pool; false when it cannot answer (outside an update pass,
    // or a partner that moves by another behaviour): the caller then walks the pool.
    bool ready(void (*partnerBehaviour)(Bullet&)) {
        Pool<Bullet>& pool = shotManager.bullets;
        if (!enabled || !pool.inPass()) return false;
        const int next = shotManager.nextBulletId;
        if (pool.passSerial() != pass_ || next < filedUpTo_) {
            pass_ = pool.passSerial();
            valid_ = true;
            std::fill(head_.begin(), head_.end(), -1);
            entries_.clear();
            for (const Bullet& o : pool) file(o, partnerBehaviour);
        } else if (valid_ && next != filedUpTo_) {
            int i = pool.size();
            while (i > 0 && pool[i - 1].id >= filedUpTo_) --i;
            for (; i < pool.size(); ++i) file(pool[i], partnerBehaviour);
        }
        filedUpTo_ = next;
        return valid_;
    }

    // The first partner in pool order among the bullets filed around (or beyond) the asker's cell.
    template <class Partner>
    Bullet* first(int cell, Partner&& partner) {
        Bullet* best = nullptr;
        const auto search = [&](int c) {
            for (int e = head_[static_cast<std::size_t>(c)]; e >= 0;
                 e = entries_[static_cast<std::size_t>(e)].next) {
                const int id = entries_[static_cast<std::size_t>(e)].id;
                if (best && id >= best->id) continue;
                Bullet* o = shotManager.findBullet(id);
                // Gone from the pool, or filed here before it moved on.
                if (!o || cellOf(o->x, o->y) != c) continue;
                if (partner(*o)) best = o;
            }
        };
        const int col = cell % kCols, row = cell / kCols;
        for (int r = std::max(row - 1, 0); r <= std::min(row + 1, kRows - 1); ++r)
            for (int c = std::max(col - 1, 0); c <= std::min(col + 1, kCols - 1); ++c) search(r * kCols + c);
        search(kOutside);
        return best;
    }

    // Files a partner anew after its step moved it out of `from`.
    void moved(const Bullet& b, int from) {
        const int to = cellOf(b.x, b.y);
        if (to != from && b.intParam == 99) insert(b.id, to);
    }

    bool enabled = true;

  private:
    struct Entry {
        int id;
        int next;
    };

    void file(const Bullet& o, void (*partnerBehaviour)(Bullet&)) {
        if (o.intParam != 99) return;
        if (o.behaviour != partnerBehaviour) valid_ = false;
        insert(o.id, cellOf(o.x, o.y));
    }
    void insert(int id, int cell) {
        int& h = head_[static_cast<std::size_t>(cell)];
        entries_.push_back({id, h});
        h = static_cast<int>(entries_.size()) - 1;
    }

    std::uint64_t pass_ = 0;
    int filedUpTo_ = 0;
    bool valid_ = false;
    std::vector<int> head_ = std::vector<int>(kOutside + 1, -1);
    std::vector<Entry> entries_;
};

MergeGrid mergeGrid;

// Two small green bullets that meet merge into a mid-size one, two of those into a large one. The new bullet
// sits half the (absolute) distance toward the partner, heading the plain mean of the two angles.
void merging(Bullet& b) {
    const int small = pictureManager.handle<"SYOUDANG">();
    const int mid = pictureManager.handle<"TYUUDANG">();
    const auto partner = [&](const Bullet& o) {
        if (&o == &b || o.intParam != 99) return false;
        const double dx = o.x - b.x;
        const double dy = o.y - b.y;
        if (dx * dx + dy * dy >= 144.0) return false;
        return (b.image == small && o.image == small) || (b.image == mid && o.image == mid);
    };
    const bool filed = mergeGrid.ready(&merging);
    const int from = filed ? MergeGrid::cellOf(b.x, b.y) : MergeGrid::kOutside;
    Bullet* found = nullptr;
    if (from != MergeGrid::kOutside) {
        found = mergeGrid.first(from, partner);
    } else {
        const int n = shotManager.liveBullets;
        for (int i = 0; i < n && !found; ++i)
            if (partner(shotManager.bullet(i))) found = &shotManager.bullet(i);
    }
    if (found) {
        Bullet& o = *found;
        const bool smalls = b.image == small && o.image == small;
        soundManager.playSe<"LVUN">();
        const double x = b.x + std::fabs(o.x - b.x) / 2;
        const double y = b.y + std::fabs(o.y - b.y) / 2;
        const double angle = (b.angle + o.angle) / 2 * kRadToDeg;
        if (smalls) {
            shotManager.addBullet({.image = mid,
                                   .colour = 3,
                                   .spinSprite = true,
                                   .spinSpeed = 150,
                                   .intParam = 99,
                                   .x = x,
                                   .y = y,
                                   .speed = 1.5,
                                   .angle = angle,
                                   .fadeFrames = 5.0,
                                   .hitRadius = 5.0,
                                   .grazeRadius = 7.5,
                                   .kind = "GATTAI"});
        } else {
            shotManager.addBullet({.image = pictureManager.handle<"OODAMAG">(),
                                   .colour = 3,
                                   .additive = true,
                                   .spinSprite = true,
                                   .spinSpeed = 150,
                                   .x = x,
                                   .y = y,
                                   .speed = 2.0,
                                   .angle = angle,
                                   .fadeFrames = 5.0,
                                   .hitRadius = 15.0,
                                   .grazeRadius = 22.5});
        }
        o.dead = true;
        b.dead = true;
        return;
    }
    b.moveStraight();
    if (filed) mergeGrid.moved(b, from);
}

// Every 60 frames a ring that first flies back through the maker, stops, then leaves outward.
void ringMaker(Bullet& b) {
    if (b.frame % 60 == 0) {
        const bool two = lap2();
        soundManager.playSe<"SHOT">();
        const int angle = randomInt(360);
        shotManager.addBulletFan({.image = pictureManager.handle<"VIRUSY">(),
                                  .colour = 2,
                                  .spinSprite = true,
                                  .spinSpeed = 150,
                                  .count = perLap(two, 10, 20),
                                  .angleStep = perLap(two, 36, 18),
                                  .x = b.x,
                                  .y = b.y,
                                  .speed = -4.0,
                                  .speedLimit = 0.5,
                                  .angle = static_cast<double>(angle),
                                  .fadeFrames = 0.0,
                                  .acceleration = 0.2,
                                  .hitRadius = 3.0,
                                  .grazeRadius = 4.5});
    }
    b.moveStraight();
    b.frame += 1;
}

// Still; from age `firstJump` on it jumps 15 pixels every 5 frames, each jump turned by the angular velocity
// more than the one before; the age runs 2 .. cycleEnd - 1 over and over.
void warp(Bullet& b, int waitUntil, int cycleEnd) {
    if (b.frame == 1) {
        b.work[1] = 15.0;
        b.frame = 2;
    } else if (b.frame > waitUntil && b.frame % 5 == 0) {
        b.work[0] += b.angularVelocity;
        b.x += std::cos(b.angle + b.work[0]) * b.work[1];
        b.y += std::sin(b.angle + b.work[0]) * b.work[1];
    }
    b.frame += 1;
    if (b.frame == cycleEnd) b.frame = 2;
}
void shortWarp(Bullet& b) {
    warp(b, 32, 62);
}
void longWarp(Bullet& b) {
    warp(b, 62, 182);
}

// Swings out to one side for 30 frames, snaps back, swings to the other side.
void stray(Bullet& b) {
    const double heading = b.frame % 60 < 30 ? b.angle + b.work[0] : b.angle - b.work[0];
    b.x += std::cos(heading) * b.speed;
    b.y += std::sin(heading) * b.speed;
    b.frame += 1;
    b.work[0] += 0.06981316953897476;
    if (b.frame % 30 == 0) b.work[0] = 0.0;
}

// Hops along its starting line: each hop 30 frames, faster and lower than the one before.
void jump(Bullet& b) {
    if (b.work[1] == 0.0) {
        b.work[0] = b.y;
        b.work[3] = 60.0;
        b.work[1] = 1.0;
        b.work[2] = b.angle;
        // Only the sprite turns: the hop follows work[2].
        if (b.angle == 0.0) b.angle = 135.0;
    }
    if (b.frame < 30) {
        b.x += std::cos(b.work[2]) * b.speed;
        const float a = static_cast<float>(b.frame * 6) * kDegToRadF;
        const float s = static_cast<float>(std::sin(static_cast<double>(a)));
        b.y = b.work[0] - static_cast<double>(s) * b.work[3];
    }
    b.frame += 1;
    if (b.frame >= 30) {
        b.frame = 0;
        b.speed *= 1.5;
        b.work[3] *= 0.8;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Colour bombs.

// Flies straight; inside a band of its own colour (not while the player bombs) it detonates into a blast.
void colour(Bullet& b) {
    b.moveStraight();
    if (playerManager.bombing) return;
    const Effect* band = effectManager.findFirst([&](const Effect& e) {
        if (e.key != "COLORFULT" && e.key != "COLORFULY") return false;
        if (e.doubleParam != b.intParam) return false;
        const int ex = static_cast<int>(e.x);
        const int ey = static_cast<int>(e.y);
        const bool vertical = e.key == "COLORFULY";
        const int w = vertical ? 64 : 384;
        const int h = vertical ? 448 : 64;
        return ex < b.x && b.x < ex + w && ey < b.y && b.y < ey + h;
    });
    if (!band) return;
    soundManager.playSe<"BAN">();
    struct Blast {
        const char* image;
        int colour;
    };
    static constexpr Blast kBlasts[4] = {{"KAKUR", 0}, {"KAKUB", 5}, {"KAKUY", 2}, {"KAKUG", 3}};
    if (b.intParam >= 0 && b.intParam <= 3) {
        const Blast& k = kBlasts[b.intParam];
        shotManager.addBullet({.image = pictureManager.getHandle(k.image),
                               .colour = k.colour,
                               .additive = true,
                               .spinSprite = true,
                               .spinSpeed = 150,
                               .scaled = true,
                               .x = b.x,
                               .y = b.y,
                               .speed = 0.0,
                               .fadeFrames = 0.0,
                               .hitRadius = 70.0,
                               .grazeRadius = 105.0,
                               .scale = 0.0,
                               .kind = "BOMB"});
    }
    b.dead = true;
}

// Flies on until the soldering press catches it in its hot frames: then it stops, turns red, and neither a
// bomb nor a miss clears it.
void melt(Bullet& b) {
    if (b.work[0] == 0.0) {
        effectManager.forEach([&](const Effect& e) {
            if (e.key != "HOTPRESS" || e.frame < 166 || e.frame > 254) return;
            if (!(e.x - 90 < b.x && b.x < e.x + 90 && e.y - 128 < b.y && b.y < e.y + 128)) return;
            soundManager.playSe<"BAKE">();
            b.image = pictureManager.handle<"SYOUDANR">();
            b.speed = 0.0;
            b.acceleration = 0.0;
            b.uncancellable = true;
            b.work[0] = 1.0;
        });
    }
    b.speedStep();
    b.moveStraight();
}

// ---------------------------------------------------------------------------------------------------------
// Saws.

// Runs around a 352 x 100 band (x 48 to 400) whose top starts at the spawn height, clockwise on screen for
// intParam 0, while the whole band bobs 100 pixels up and down.
void bandSaw(Bullet& b) {
    double& dx = b.work[0];
    double& dy = b.work[1];
    if (b.frame == 1) {
        b.work[6] = b.y;
        b.work[5] = b.y + 100;
        b.work[4] = b.work[7] = 0.0;
        dx = b.intParam == 0 ? 1.0 : -1.0;
        dy = 0.0;
    }
    const double top = b.work[6] + b.work[4];
    const double bottom = b.work[5] + b.work[4];
    b.work[3] = top;
    b.work[2] = bottom;
    b.y += dy * b.speed;
    b.x += dx * b.speed;
    const bool clockwise = b.intParam == 0;
    const auto head = [&](double nx, double ny) {
        dx = nx;
        dy = ny;
    };
    if (dy == 0.0) {
        if (dx > 0.0 && b.x > 400.0) {
            b.x = 400.0;
            clockwise ? head(0, 1) : head(0, -1);
        } else if (dx < 0.0 && b.x < 48.0) {
            b.x = 48.0;
            clockwise ? head(0, -1) : head(0, 1);
        }
    } else if (dy > 0.0 && b.y > bottom) {
        b.y = bottom;
        clockwise ? head(-1, 0) : head(1, 0);
    } else if (dy < 0.0 && b.y < top) {
        b.y = top;
        clockwise ? head(1, 0) : head(-1, 0);
    }
    b.speedStep();
    const double s = halfDegreeSine(b.frame) * 100;
    b.y = s + (b.y - b.work[7]);
    b.work[4] = b.work[7] = s;
    b.frame += 1;
}

// Circles its spawn point at `speed` degrees a frame, 100 pixels out, while the centre bobs.
void wheelSaw(Bullet& b) {
    if (b.frame == 1) {
        b.work[0] = b.x;
        b.work[1] = b.y;
    }
    const double a = b.speed * b.frame * kDegToRad;
    b.x = b.work[0] + 100 * std::cos(a);
    b.y = b.work[1] + 100 * std::sin(a) + b.work[4];
    b.work[4] = 100 * halfDegreeSine(b.frame);
    if (b.intParam != 0) b.work[4] = -b.work[4];
    b.frame += 1;
}

void giantSaw(Bullet& b) {
    b.moveStraight();
    if (b.frame > 800) b.dead = true;
    b.frame += 1;
}

// Turns by its angular velocity each time it has gone intParam pixels along either axis.
void trackSaw(Bullet& b) {
    if (b.intParam <= b.work[2] || b.intParam <= b.work[3]) {
        b.angle += b.angularVelocity;
        b.work[2] = b.work[3] = 0.0;
    }
    const double dx = std::cos(b.angle) * b.speed;
    const double dy = std::sin(b.angle) * b.speed;
    b.work[3] += std::fabs(dx);
    b.work[2] += std::fabs(dy);
    b.x += dx;
    b.y += dy;
    b.speedStep();
    b.frame += 1;
}

// Circles the field's centre from straight above it, its radius breathing between 0 and 224.
void centreSaw(Bullet& b) {
    const double a = (b.frame * b.speed + 270) * kDegToRad;
    const double r = b.intParam == 0 ? 112 + b.work[0] : 112 - b.work[0];
    b.x = 224 + r * std::cos(a);
    b.y = 240 + r * std::sin(a);
    b.work[0] = 112 * halfDegreeSine(b.frame);
    b.frame += 1;
}

// Swings along a rail: across (intParam 0) or up and down.
void railSaw(Bullet& b) {
    const double a = b.frame * b.speed * kDegToRad;
    if (b.intParam == 0)
        b.x = 224 + 160 * std::sin(a);
    else
        b.y = 240 + 192 * std::sin(a);
    b.speedStep();
    b.frame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// The snaking laser: it turns within its limit, and on its 60th frame breaks up into slow bullets, one every
// five segments, turned a quarter more each.

void snakingLaser(Laser& l) {
    stage::leadBeam(l);
    LaserSegment* h = l.head();
    if (h) {
        // The test comes before the step, so the turn can pass the limit by one step.
        if (h->turnRateStep < 0.0 ? h->turnRate >= h->turnRateLimit : h->turnRate <= h->turnRateLimit) {
            h->angle += h->turnRateStep;
            h->turnRate += h->turnRateStep;
        }
        if (h->speed >= h->speedLimit) h->speed += h->acceleration;
    }
    l.frame += 1;
    if (l.frame <= 60) return;
    soundManager.playSe<"BELL">();
    for (const LaserSegment& s : l.segments) {
        if (s.index % 5 != 0) continue;
        shotManager.addBullet({.image = pictureManager.handle<"KOUDANB">(),
                               .colour = 5,
                               .additive = true,
                               .animated = true,
                               .x = s.x,
                               .y = s.y,
                               .speed = 0.0,
                               .speedLimit = 1.5,
                               .angle = l.angle * kRadToDeg + l.work[5],
                               .fadeFrames = 5.0,
                               .acceleration = 0.0125,
                               .hitRadius = 3.5,
                               .grazeRadius = 5.25,
                               .scale = 0.0});
        l.work[5] += 90;
    }
    l.dead = true;
}

constexpr BulletKind kBulletKinds[] = {
    {"NORMAL", &stage::moveNormal},
    {"GATTAI", &merging},
    {"MAKERING", &ringMaker},
    {"WARPS", &shortWarp},
    {"WARPL", &longWarp},
    {"STRAY", &stray},
    {"JUMP", &jump},
    {"SAW1", &bandSaw},
    {"COLOR", &colour},
    {"BOMB", &stage::blastSwell<0.045>},
    {"SAW2", &wheelSaw},
    {"BIGSAW", &giantSaw},
    {"SAW3", &trackSaw},
    {"SAW4", &centreSaw},
    {"MELT", &melt},
    {"SAW5", &railSaw},
};
constexpr LaserKind kLaserKinds[] = {{"CHANGE", &snakingLaser}};

}  // namespace

std::span<const BulletKind> bulletKinds() {
    return kBulletKinds;
}
std::span<const LaserKind> laserKinds() {
    return kLaserKinds;
}

void useMergeGrid(bool on) {
    mergeGrid.enabled = on;
}

}  // namespace stage11
