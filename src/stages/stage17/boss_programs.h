#pragma once
// The attack programs of Lotessa Amberlin's phases, shared between the phase table (boss.cpp) and the files
// that hold them, with the small steps they share.
#include "core/boss.h"
#include "core/bullet.h"
#include "stages/common/phase_runner.h"

namespace stage17 {

using stage::PhaseDef;

// Sets 1 and 2 (boss.cpp).
void ricePhase8(BossManager& b, const PhaseDef& p);
void storehouseCard(BossManager& b, const PhaseDef& p);
void ricePhase6(BossManager& b, const PhaseDef& p);
void talismanCard(BossManager& b, const PhaseDef& p);
// Set 3 and the practice-only card (boss_lotus.cpp).
void ricePhase4(BossManager& b, const PhaseDef& p);
void lotusCard(BossManager& b, const PhaseDef& p);
void starLotusCard(BossManager& b, const PhaseDef& p);
// Set 4: the survival card (boss_sky.cpp).
void skyCard(BossManager& b, const PhaseDef& p);
// Set 5: the last card (boss_shadows.cpp).
void shadowCard(BossManager& b, const PhaseDef& p);
void shadowCardStart(BossManager& b, const PhaseDef& p);

// The rice grains of the four magic circles (top, bottom, left, right) in each lap's pictures.
struct Grain {
    const char* imageKey;
    int colour;
};
struct CircleGrains {
    Grain top, bottom, left, right;
};
inline constexpr CircleGrains kGrainsLap1{
    .top = {"KOMEDANY", 2}, .bottom = {"KOMEDANPU", 7}, .left = {"KOMEDANB", 5}, .right = {"KOMEDANG", 3}};
inline constexpr CircleGrains kGrainsLap2{
    .top = {"KOMEDANO", 1}, .bottom = {"KOMEDANR", 0}, .left = {"KOMEDANLB", 4}, .right = {"KOMEDANDB", 6}};
// A rice grain of the circles' ellipses: it falls (or rises) from rest up to `limit`.
BulletParams riceGrain(const Grain& grain, double x, double y, double angle, double limit);

// An effect with the picture of a key (no picture for null).
void effect(const char* imageKey, int layer, double x, double y, const char* key, double param);
// A bullet with the type's defaults: the picture and colour, at (x, y), hit and graze radii, fade frames.
BulletParams bulletAt(const char* imageKey, int colour, double x, double y, double hit, double graze,
                      double fade = 5.0);
}  // namespace stage17
