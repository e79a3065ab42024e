#pragma once
// The attack programs of stage type 7's mid-boss and boss, one per phase and lap set, and the starts that
// set their work values when an attack begins. Each program is one attack frame: it reads the phase frame
// (bossManager.phaseFrame) and the boss's work values, and advances the phase frame at its end.

class BossManager;

namespace stage07 {

// The mid-boss, Mirel: the band non-spell and the echo-frame card (both laps in one program each).
void midBand(BossManager& b);
void midEchoCard(BossManager& b);

// The boss, phases 6 to 1 (both laps in one program each), and the overdrive card.
void creepingKunai(BossManager& b);  // 6
void auraRaid(BossManager& b);       // 5
void circlingWalls(BossManager& b);  // 4
void puppetRain(BossManager& b);     // 3
void pairFans(BossManager& b);       // 2
void taoCircle(BossManager& b);      // 1
void overdrive(BossManager& b);      // 99

}  // namespace stage07
