#include "play/pilot.h"

#include <cmath>
#include <vector>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/input_manager.h"

namespace {

constexpr int kLookAhead = 16;  // frames

// Something that can hit the ship: a circle moving in a straight line at its observed speed.
struct Threat {
    double x, y, vx, vy, radius;
};

// The ship's moves: the eight directions and standing still, each at normal and slow speed.
struct Move {
    int dx, dy;
    bool slow;
};

// The ship's position after one held move from (x, y), as the player update makes it: a diagonal is divided
// by the square root of 2, and a step that would leave the field is dropped on that axis.
void step(const Move& m, double& x, double& y) {
    const PlayerManager& p = playerManager;
    const double* speed = m.slow ? p.slowSpeed : p.normalSpeed;
    const double divisor = (m.dx != 0 && m.dy != 0) ? std::sqrt(2.0) : 1.0;
    double nx = x, ny = y;
    if (m.dy < 0) ny += speed[0] / divisor;
    if (m.dy > 0) ny += speed[1] / divisor;
    if (m.dx < 0) nx += speed[2] / divisor;
    if (m.dx > 0) nx += speed[3] / divisor;
    if (ny >= 39.0 && ny <= 443.0) y = ny;
    if (nx >= 44.0 && nx <= 403.0) x = nx;
}

}  // namespace

Rows Pilot::next() {
    const PlayerManager& p = playerManager;
    const BossManager& boss = bossManager;
    ++frame_;

    Rows rows{RowShot};
    // The skip row moves a talk on at hold counts 1, 4, 7, ...
    if (talkManager.talking) rows = rows.with(RowSkip);

    // What can hit the ship within the look-ahead, with the motion each showed over the last frame.
    std::vector<Threat> threats;
    const double reach = 48.0 + kLookAhead * 9.0;
    auto near = [&](double x, double y, double extra) {
        return std::fabs(x - p.x) < reach + extra && std::fabs(y - p.y) < reach + extra;
    };
    std::unordered_map<int, Seen> seen;
    seen.reserve(static_cast<std::size_t>(shotManager.liveBullets));
    for (const Bullet& b : shotManager.bullets) {
        seen[b.id] = {b.x, b.y};
        if (b.dead || !b.grazeable) continue;
        const double r = b.hitRadius * (b.scaled ? b.scale : 1.0) + p.hitRadius;
        if (!near(b.x, b.y, r)) continue;
        double vx = std::cos(b.angle) * b.speed, vy = std::sin(b.angle) * b.speed;
        if (auto it = lastBullets_.find(b.id); it != lastBullets_.end()) {
            vx = b.x - it->second.x;
            vy = b.y - it->second.y;
        }
        threats.push_back({b.x, b.y, vx, vy, r});
    }
    lastBullets_ = std::move(seen);
    for (const Laser& l : shotManager.lasers) {
        if (l.dead || !l.grazeable) continue;
        const int q = l.segmentCount / 10;
        for (const LaserSegment& s : l.segments) {
            if (s.hidden || (l.safeEnds && (s.index <= q || s.index >= 9 * q))) continue;
            const double r = s.hitRadius + p.hitRadius;
            if (near(s.x, s.y, r)) threats.push_back({s.x, s.y, 0.0, 0.0, r + 2.0});
        }
    }
    for (const Zako& z : zakoManager.zakos) {
        if (z.dead || z.noContact) continue;
        const double r = z.bodyRadius + p.hitRadius + 6.0;
        if (near(z.x, z.y, r)) threats.push_back({z.x, z.y, 0.0, 0.0, r});
    }
    if (boss.present && !boss.hidden && !boss.intangible)
        threats.push_back({boss.x, boss.y, 0.0, 0.0, boss.bodyRadius + p.hitRadius + 24.0});

    // Where to be: under the boss, or under the lowest enemy above the ship, near the bottom of the field.
    double goalX = 224.0;
    const double goalY = 400.0;
    if (boss.present && !boss.leaving) {
        goalX = boss.x;
    } else {
        double lowest = -1e9;
        for (const Zako& z : zakoManager.zakos) {
            if (z.dead || z.y > p.y - 40.0 || z.y < 20.0 || z.x < 40.0 || z.x > 408.0) continue;
            if (z.y > lowest) {
                lowest = z.y;
                goalX = z.x;
            }
        }
    }

    static constexpr Move kMoves[] = {
        {0, 0, false},  {-1, 0, false}, {1, 0, false}, {0, -1, false}, {0, 1, false}, {-1, -1, false},
        {1, -1, false}, {-1, 1, false}, {1, 1, false}, {-1, 0, true},  {1, 0, true},  {0, -1, true},
        {0, 1, true},   {-1, -1, true}, {1, -1, true}, {-1, 1, true},  {1, 1, true},
    };
    double bestCost = 1e300;
    Move best = kMoves[0];
    int bestHitAt = 0;
    for (const Move& m : kMoves) {
        double x = p.x, y = p.y;
        double cost = 0.0;
        int hitAt = 0;
        for (int t = 1; t <= kLookAhead; ++t) {
            step(m, x, y);
            const double margin = 1.0 + 0.25 * t;
            for (const Threat& th : threats) {
                const double dx = th.x + th.vx * t - x, dy = th.y + th.vy * t - y;
                const double d = std::sqrt(dx * dx + dy * dy) - th.radius;
                if (d < margin) {
                    if (hitAt == 0) hitAt = t;
                    cost += 1e6 / (t * t);
                } else if (d < 24.0) {
                    cost += (24.0 - d) * (24.0 - d) / t;
                }
            }
        }
        // Keep away from the edges, where a ship is easily cornered, and drift toward the goal.
        if (x < 70.0) cost += (70.0 - x) * 4.0;
        if (x > 378.0) cost += (x - 378.0) * 4.0;
        if (y < 300.0) cost += (300.0 - y) * 4.0;
        cost += std::fabs(x - goalX) * 0.6 + std::fabs(y - goalY) * 0.3;
        if (cost < bestCost) {
            bestCost = cost;
            best = m;
            bestHitAt = hitAt;
        }
    }
    if (best.dx < 0) rows = rows.with(RowLeft);
    if (best.dx > 0) rows = rows.with(RowRight);
    if (best.dy < 0) rows = rows.with(RowUp);
    if (best.dy > 0) rows = rows.with(RowDown);
    if (best.slow) rows = rows.with(RowSlow);

    // A bomb takes a fresh press: caught in the miss window, or with no way out within two frames.
    const bool trapped = bestHitAt > 0 && bestHitAt <= 2;
    const bool bomb = !bombHeld_ && statusManager.bombs > 0 && !p.bombing && (p.hit || trapped);
    if (bomb) rows = rows.with(RowBomb).without(RowSlow);  // team B's slow bomb is a summon that waits
    bombHeld_ = bomb;
    return rows;
}
