#pragma once
// What stage types 7 and 8 (AREA04, the rival teams) share: one timeline of fairy, orb and flyer waves whose
// few differences are data, the wave enemies "SETSHOT", "RING", "HOKAN", "KEDAMA" and "LITTLE", the bullet
// kinds "FLOWERP", "FLOWERC", "HOKANL" and "WIDE", and the parting fire of a shot-down fairy (the scripted
// object "SETSHOT"). Each stage type's package runs these with its own rules and adds its own boss.

#include <array>
#include <cstddef>
#include <span>

#include "core/bullet.h"
#include "core/stagetype.h"
#include "stages/common/phase_runner.h"
#include "stages/common/stage_common.h"

struct Effect;

class Zako;
class BossManager;

namespace area4 {

// ---------------------------------------------------------------------------------------------------------
// The timeline.

// Where the two timelines differ.
struct Timeline {
    const MusicTraits& music;  // the stage type's theme row
    // The fairy wave at clock 110 returns this many stage work values to 0 at its end (3: [0] to [2]; 1:
    // only [0], so the next wave reads the position tables from where this one left them).
    int firstWaveClears;
    // The mid-boss at clock 600.
    const char* midBossImage;
    const char* midBossName;
    // The wait for the mid-boss's defeat also runs a talk that its battle starts.
    bool midBossTalks;
    // The last two heavy orbs at clock 1340.
    int lastHokanY[2];
    // The boss at clock 3000.
    const char* bossImage;
    const char* bossName;
};

// One frame of the timeline (stageManager.stageFrame), ending with the clock's step.
void stageScript(const Timeline& t);

// The spawn position tables of the "SETSHOT" fairies (x and y).
struct PositionTable {
    std::span<const int> x;
    std::span<const int> y;
};
PositionTable positionTable(char name);  // 'A' to 'D'

// ---------------------------------------------------------------------------------------------------------
// The wave enemies.

// Where the two stage types' wave enemies differ.
struct WaveRules {
    // "RING": the speeds of the three plain rings in lap 2 (each ring n = 0, 1, 2 at base + step x n) and
    // the intParam of their bullets.
    double ringLap2Base, ringLap2Step;
    int ringIntParam;
    // "KEDAMA" leaves the field after this frame of its program.
    int kedamaLife;
};

// The five kinds ("SETSHOT", "RING", "HOKAN", "KEDAMA", "LITTLE"); two follow the stage type's rules.
void setShotFairy(Zako& z);
void ringFlyer(Zako& z, const WaveRules& rules);
void heavyOrb(Zako& z);
void drifter(Zako& z, const WaveRules& rules);
void wideRings(Zako& z);

template <const WaveRules& Rules>
void ringFlyerOf(Zako& z) {
    ringFlyer(z, Rules);
}
template <const WaveRules& Rules>
void drifterOf(Zako& z) {
    drifter(z, Rules);
}
// The five wave kinds with a stage type's rules, the first rows of its enemy-kind table.
template <const WaveRules& Rules>
inline constexpr EnemyKind kWaveKinds[] = {
    {"SETSHOT", &setShotFairy},    {"RING", &ringFlyerOf<Rules>}, {"HOKAN", &heavyOrb},
    {"KEDAMA", &drifterOf<Rules>}, {"LITTLE", &wideRings},
};

// ---------------------------------------------------------------------------------------------------------
// The bullet kinds both stage types fire.

void flowerSeed(Bullet& b);   // "FLOWERP"
void flowerPetal(Bullet& b);  // "FLOWERC"
void stopAndGo(Bullet& b);    // "HOKANL"
void turnDown(Bullet& b);     // "WIDE"

// The first rows of both stage types' bullet-kind tables.
inline constexpr BulletKind kSharedBulletKinds[] = {
    {"NORMAL", &stage::moveNormal}, {"FLOWERP", &flowerSeed}, {"FLOWERC", &flowerPetal},
    {"HOKANL", &stopAndGo},         {"WIDE", &turnDown},
};

// A kind table made of two: the shared rows, then the stage type's own.
template <class Row, std::size_t N, std::size_t M>
constexpr std::array<Row, N + M> joinKinds(const Row (&first)[N], const Row (&second)[M]) {
    std::array<Row, N + M> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = first[i];
    for (std::size_t i = 0; i < M; ++i) out[N + i] = second[i];
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// What both battles do alike.

// An attack program as a step of its phase row.
template <void (*Program)(BossManager&)>
void program(BossManager& b, const stage::PhaseDef&) {
    Program(b);
}
// A work value of the boss, read by the bullet kinds that follow its attack.
double bossWork(int i);
// The mid-boss's non-spell is fought with a wider body.
inline constexpr stage::Radii kMidBossRadii{45.0, 25.0};
// The mid-boss's card, the last of its block, drops a life item and a connect item after its score ring.
inline constexpr stage::Drops kMidBossCardDrops{.items = {{3, 224, 180}, {4, 224, 150}}, .itemCount = 2};

// ---------------------------------------------------------------------------------------------------------
// Shared helpers.

using stage::lap2;
using stage::perLap;

// Bullets as these stage types start them (picture, colour and place; the caller sets the rest).
using stage::fan;
using stage::ring;
using stage::shot;

// n score items scattered around the enemy, and the connect item at it.
using stage::dropConnectItem;
using stage::dropScoreItems;

// The scripted object both stage types add: "SETSHOT", the fairy's parting fire.

void partingFire(Effect& e);

}  // namespace area4
