#pragma once
// Stage type 12: AREA06 flown by team B. Robot and yin-yang waves, the mid-boss Redazoderev, and Drumlin
// Dunmara with her drums, bouncing drum balls, square-wave lightning and the lightning rod.
#include "stages/common/package.h"

namespace stage12 {

#include "stages/common/package_functions.inc"

// The overdrive card's cut-in picture.
inline constexpr const char* kOverdriveCutIn = "GameData/img/enemy/boss/char/dunmara05.png";

// ---------------------------------------------------------------------------------------------------------
// Tempo of the drum card: the drum period D, the beat period N and the note speed limit L.

struct Tempo {
    int drumPeriod;
    int beatPeriod;
    double speedLimit;  // 0: the limit stays as it is (lap 1 above 800 hit points: its start value, 1)
};
// Lap 1 by the boss's hit points.
Tempo drumTempoLap1(int hp);
// Lap 2 by the attack frame (a 720-frame cycle).
Tempo drumTempoLap2(int f);

// ---------------------------------------------------------------------------------------------------------
// The draw-until-free rule of the ball and drum orders: randomInt(max) again and again until an entry that
// is not used comes up (every draw counts for replays); the entry is then marked used. Returns -1 without a
// draw when every entry is used, which the cards never ask for.
int drawUnused(bool* used, int max);

// The random order of the survival card's drums and the balls handed out so far (shared with the tests).
struct CardState {
    bool thunderBallUsed[4];
    bool drumUsed[8];
    int drumOrder[8];
    bool overdriveBallUsed[8];
};
extern CardState cardState;
// The package's state (the card state above): back to a play start's, and its play-hash value.
void resetCardState();
std::uint64_t hashCardState();

}  // namespace stage12
