#pragma once
// What stage types 7 and 8 (AREA04, the rival teams) share: one timeline of fairy, orb and flyer waves whose
// few differences are data, the wave enemies "SETSHOT", "RING", "HOKAN", "KEDAMA" and "LITTLE", the bullet
// kinds "FLOWERP", "FLOWERC", "HOKANL" and "WIDE", and the parting fire of a shot-down fairy (the scripted
// object "SETSHOT"). Each stage type's package runs these with its own rules and adds its own boss.

#include <span>

#include "core/bullet.h"

struct Effect;

class Zako;

namespace area4 {

// ---------------------------------------------------------------------------------------------------------
// The timeline.

// Where the two timelines differ.
struct Timeline {
    const char* bossTheme;  // channel 1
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

// The music-room entry of the area theme (also the music title's number).
inline constexpr int kMusicRoomEntry = 13;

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

// ---------------------------------------------------------------------------------------------------------
// The bullet kinds both stage types fire.

void flowerSeed(Bullet& b);   // "FLOWERP"
void flowerPetal(Bullet& b);  // "FLOWERC"
void stopAndGo(Bullet& b);    // "HOKANL"
void turnDown(Bullet& b);     // "WIDE"

// ---------------------------------------------------------------------------------------------------------
// Shared helpers.

bool lap2();

// One bullet as these stage types start it: white, opaque, cancellable, not spinning, not scaled, grazeable,
// removed off the field, no turn, speed limit or acceleration, kind "NORMAL". The caller sets the rest.
BulletParams shot(const char* imageKey, int colour, double x, double y);
BulletFanParams fan(const char* imageKey, int colour, double x, double y, int count, int angleStep);
BulletRingParams ring(const char* imageKey, int colour, double x, double y, int count, int angleStep);

// Items with the drop motion of every drop of these stage types.
void dropItem(int x, int y, int kind, const char* imageKey);
// n score items around the enemy, each at (x - 15 + r2, y - 15 + r1) with r1 drawn before r2.
void dropScoreItems(const Zako& z, int n);
// The connect item at the enemy.
void dropConnectItem(const Zako& z);

// The angle from (x, y) to the player in degrees.
double aim(double x, double y);

// The scripted object both stage types add: "SETSHOT", the fairy's parting fire.

void partingFire(Effect& e);

}  // namespace area4
