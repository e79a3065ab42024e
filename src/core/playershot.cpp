#include "core/playershot.h"

#include <algorithm>
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/gameplaydeps.h"
#include "core/player.h"
#include "core/trigmemo.h"

PlayerShotManager playerShotManager;

namespace {
constexpr double kUp = 3.0 * kPiDouble / 2.0;
// The bounce of the bomb's light shots reflects with single-precision pi and 2 pi; kept for replays.

PlayerShotKind kindOf(const std::string& kind) {
    if (kind == "NORMAL") return PlayerShotKind::Normal;
    if (kind == "HOMING") return PlayerShotKind::Homing;
    if (kind == "LIGHT") return PlayerShotKind::Light;
    if (kind == "LIGHTH") return PlayerShotKind::LightH;
    return PlayerShotKind::Other;
}

// Every hit plays one, so the two names are remembered rather than looked up per hit.
void playDamageSound(int hp, int maxHp) {
    if (0.2 * maxHp > hp)
        playSound<"DAMAGEA">();
    else
        playSound<"DAMAGEB">();
}
}  // namespace

void PlayerShotManager::addShot(bool additive, int damage, int image, double x, double y, double speed,
                                double angle, double hitRadius, const std::string& kind) {
    if (static_cast<int>(shots.size()) >= kCap) return;
    PlayerShot s;
    s.x = x;
    s.y = y;
    s.image = image;
    s.speed = speed;
    s.angle = angle;
    s.hitRadius = hitRadius;
    s.additive = additive;
    s.kind = kind;
    s.damage = damage;
    s.behaviour = kindOf(kind);
    shots.push_back(std::move(s));
    ++liveShots;
}

void PlayerShotManager::addShotFan(int damage, int image, int count, double x, double y, double speed,
                                   double baseAngle, double hitRadius, const std::string& kind,
                                   double angleStep) {
    for (int i = 0; i < count; ++i) {
        addShot(false, damage, image, x, y, speed, i * angleStep + baseAngle, hitRadius, kind);
    }
}

void PlayerShotManager::clear() {
    shots.clear();
    liveShots = 0;
    cursor = 0;
}

void PlayerShotManager::update() {
    // A shot's step touches the boss, the enemies, the score and the effects, never this list, so the shots
    // that die leave by one stable compaction: the kept ones close up behind a write position as the pass
    // goes (the shot being stepped is at logical index w), and those past the pass's count follow at the end.
    //
    // Nor does it add, remove or move an enemy, or change which take shots (a hit only takes hit points): the
    // enemies a shot can hit are listed once for the pass, their places side by side, so a shot tests them
    // without reading each enemy's whole record. A hit on the boss only takes hit points too: its place,
    // picture and state are taken once for the pass.
    if (liveShots <= 0) return;
    const BossManager& b = bossManager;
    ShotBossTarget boss;
    boss.open = b.present && !b.defeated && !b.intangible && !b.hidden;
    if (boss.open) {
        boss.x = toScreen(b.x);
        boss.y = toScreen(b.y);
        boss.half = b.hasLargeForm() ? 94.0 : 32.0;
    }
    targets_.clear();
    const auto& pool = zakoManager.zakos;
    const int zakos = std::min(std::max(zakoManager.liveZakos, 0), pool.size());
    for (int i = 0; i < zakos; ++i) {
        const Zako& z = pool[i];
        if (z.noContact || z.shotRadius == 0.0) continue;
        targets_.push_back({z.x - 64.0, z.x + 64.0, z.y - 64.0, z.y + 64.0, i});
    }
    const int n = liveShots;
    std::size_t w = 0, r = 0;
    for (int step = 0; step < n && r < shots.size(); ++step, ++r) {
        cursor = static_cast<int>(w);
        shots[r].update(targets_, boss);
        if (shots[r].dead) {
            --liveShots;
        } else {
            if (w != r) shots[w] = std::move(shots[r]);
            ++w;
        }
    }
    if (w != r) {
        std::move(shots.begin() + static_cast<std::ptrdiff_t>(r), shots.end(),
                  shots.begin() + static_cast<std::ptrdiff_t>(w));
        shots.resize(shots.size() - (r - w));
    }
}

void PlayerShot::update(std::span<const ShotTarget> targets, const ShotBossTarget& boss) {
    steer();
    // Most shots keep one direction for their whole flight: its cosine and sine come from the memo.
    const CosSin cs = cosSinOf(angle);
    x += cs.c * speed;
    y += cs.s * speed;
    hitBoss(boss);
    hitZakos(targets);
    if (behaviour == PlayerShotKind::LightH) {
        if (frame > 180) dead = true;
    } else if (y < -16.0 || y > 496.0 || x < 0.0 || x > 448.0) {
        dead = true;
    }
    ++frame;
    if (frame > 200000) frame = 0;
}

void PlayerShot::steer() {
    switch (behaviour) {
        case PlayerShotKind::Homing:
            if (bossManager.present && !bossManager.intangible && !bossManager.hidden) {
                angle = std::atan2(toScreen(bossManager.y) - y, toScreen(bossManager.x) - x);
            } else if (zakoManager.liveZakos > 0 && !zakoManager.zakos.empty() && frame % 15 == 0) {
                const auto& z = zakoManager.zakos[0];
                angle = std::atan2(toScreen(z.y) - y, toScreen(z.x) - x);
            }
            break;
        case PlayerShotKind::LightH: {
            const PlayerManager& p = playerManager;
            if (!p.bombing) break;
            const double left = p.bombBox[0] + 16.0, top = p.bombBox[1] + 16.0;
            const double right = p.bombBox[2] - 16.0, bottom = p.bombBox[5] - 16.0;
            if (x < left) {
                x = 2.0 * left - x;
                angle = kPi - angle;
            } else if (x > right) {
                x = 2.0 * right - x;
                angle = kPi - angle;
            }
            if (y < top) {
                y = 2.0 * top - y;
                angle = kTwoPi - angle;
            } else if (y > bottom) {
                y = 2.0 * bottom - y;
                angle = kTwoPi - angle;
            }
            break;
        }
        default:
            break;
    }
}

void PlayerShot::spawnHitEffects() const {
    if (behaviour == PlayerShotKind::Light || behaviour == PlayerShotKind::LightH) {
        const int image = pictureManager.handle<"LEFFECT">();
        for (int i = 0; i < 20; ++i) {
            effectManager.addEffect(image, 0, 0, toScreen(x), toScreen(y), "SHOTLIGHT", 0.0);
        }
        return;
    }
    effectManager.addEffect(pictureManager.handle<"SHOTEFFECT">(), 0, 0, toScreen(x), toScreen(y),
                            "SHOTEFFECT", 0.0);
}

void PlayerShot::hitBoss(const ShotBossTarget& boss) {
    if (!boss.open) return;
    BossManager& b = bossManager;
    const double bx = boss.x, by = boss.y;
    const double h = boss.half;
    // All four sides at once (here and for the enemies): shots stream past the edges in no order a branch
    // could learn.
    if (!((x > bx - h) & (x < bx + h) & (y > by - h) & (y < by + h))) return;
    const double r = hitRadius + b.shotRadius;
    if (!(r * r >= (y - by) * (y - by) + (x - bx) * (x - bx))) return;
    playDamageSound(b.hp, b.maxHp);
    if (!b.invulnerable) b.hp -= damage;
    if (b.hp <= 0) {
        playSound(b.phasesLeft != 0 ? "BBREAK" : "BFBREAK");
        if (statusManager.connecting)
            statusManager.connectScore = scaleScore(statusManager.connectScore, 1.1);
    }
    statusManager.score += 10;
    spawnHitEffects();
    dead = true;
}

void PlayerShot::hitZakos(std::span<const ShotTarget> targets) {
    const double sx = x, sy = y;  // a hit moves no shot
    for (const ShotTarget& t : targets) {
        if (!((sx > t.left) & (sx < t.right) & (sy > t.top) & (sy < t.bottom))) continue;
        auto& z = zakoManager.zakos[t.index];
        const double r = hitRadius + z.shotRadius;
        if (!(r * r >= (sy - z.y) * (sy - z.y) + (sx - z.x) * (sx - z.x))) continue;
        playDamageSound(z.hp, z.maxHp);
        z.hp -= damage;
        if (z.hp <= 0) {
            if (statusManager.connecting)
                statusManager.connectScore = scaleScore(statusManager.connectScore, 1.02);
            playSound(z.breakEffect == 4 ? "SEXPLODE" : "ZBREAK");
        }
        statusManager.score += 10;
        spawnHitEffects();
        dead = true;
    }
}

void PlayerManager::fire() {
    if (fireFrame == 0) shotCycle = 0.0;
    PlayerShotManager& m = playerShotManager;
    if (!teamB) {
        if (fireFrame % 4 == 0) {
            playSound<"PSANDTALK">();
            if (!slow) {
                const int img = pictureManager.handle<"ORUSETAVISHOTR">();
                m.addShotFan(1, img, 3, x + 40, y, 20.0, 5.0 * kPiDouble / 4.0, 5.0, "NORMAL",
                             kPiDouble / 4.0);
                m.addShotFan(1, img, 3, x - 40, y, 20.0, 5.0 * kPiDouble / 4.0, 5.0, "NORMAL",
                             kPiDouble / 4.0);
                m.addShotFan(1, img, 2, x + 20, y - 30, 20.0, 5.0 * kPiDouble / 4.0, 5.0, "NORMAL",
                             kPiDouble / 2.0);
                m.addShotFan(1, img, 2, x - 20, y - 30, 20.0, 5.0 * kPiDouble / 4.0, 5.0, "NORMAL",
                             kPiDouble / 2.0);
                m.addShot(false, 1, img, x, y - 20, 20.0, kUp, 5.0, "NORMAL");
            } else {
                const int homing = pictureManager.handle<"ORUSETAVISHOTO">();
                const int straight = pictureManager.handle<"ORUSETAVISHOTY">();
                m.addShot(false, 1, homing, x + 30, y - 15, 20.0, kUp, 5.0, "HOMING");
                m.addShot(false, 1, homing, x - 30, y - 15, 20.0, kUp, 5.0, "HOMING");
                m.addShot(false, 1, straight, x + 15, y - 30, 20.0, kUp, 5.0, "NORMAL");
                m.addShot(false, 1, straight, x - 15, y - 30, 20.0, kUp, 5.0, "NORMAL");
            }
        }
    } else if (!slow) {
        if (fireFrame % 8 == 0) {
            static constexpr const char* kImages[5] = {"BRABBLEG", "BRABBLEY", "BRABBLEA", "BRABBLET",
                                                       "BRABBLEA"};
            static constexpr int kDamage[5] = {11, 12, 13, 14, 13};
            playSound<"PSANDTALK">();
            const int c = std::clamp(static_cast<int>(shotCycle), 0, 4);
            m.addShot(true, kDamage[c], imageHandle(kImages[c]), x, y - 15, 5.0, kUp, 5.0, "LIGHT");
            shotCycle += 1.0;
            if (shotCycle >= 5.0) shotCycle = 0.0;
        }
    } else if (fireFrame % 6 == 0) {
        playSound<"PSANDTALK">();
        const int img = pictureManager.handle<"VALKAS">();
        m.addShot(false, 2, img, x + 12, y - 30, 10.0, kUp, 7.5, "NORMAL");
        m.addShot(false, 3, img, x - 12, y - 30, 10.0, kUp, 7.5, "NORMAL");
        m.addShot(false, 3, img, x + 36, y - 30, 10.0, kUp, 7.5, "NORMAL");
        m.addShot(false, 2, img, x - 36, y - 30, 10.0, kUp, 7.5, "NORMAL");
    }
    ++fireFrame;
    if (fireFrame > 20000000) fireFrame = 0;
}
