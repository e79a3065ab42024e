#pragma once
// What the boss battle of stage type 7 shares with its partner objects: the volleys both fire.

namespace stage07 {

// Two fans of "TAO" beams from (x, y): fan A from `base`, fan B a half step on turning the other way. Lap 2
// fires six at 60 degrees (limit 6), lap 1 four at 90 (limit 8). A turns up (+1 a frame) when `aTurnsUp`.
void bossTaoFans(double x, double y, double base, bool lapTwo, bool aTurnsUp);
// A ring of `count` "AULA" orbs `step` degrees apart from `base` (speed 2.5 braking by `acceleration` toward
// `speedLimit`), each with its own re-aim flag drawn as it is added.
void auraRing(double x, double y, double base, int count, int step, double speedLimit, double acceleration);

}  // namespace stage07
