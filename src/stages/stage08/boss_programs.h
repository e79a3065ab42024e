#pragma once
// The attack programs of stage type 8's mid-boss and boss, one per phase (both laps in one program; the
// lap-2 phases keep the shapes of lap 1, denser and faster). Each program is one attack frame: it reads the
// phase frame (bossManager.phaseFrame) and the boss's work values, and advances the phase frame at its end.
// Programs whose cycle plays the attack cue again clear bossManager.attackCuePlayed at the cycle's end.

class BossManager;

namespace stage08 {

// The mid-boss, Tavi.
void dashes(BossManager& b);      // non-spell
void bloodRings(BossManager& b);  // card

// The boss, Haverel Oruse.
void kunaiFans(BossManager& b);     // 6
void raid(BossManager& b);          // 5
void crossFans(BossManager& b);     // 4
void talismans(BossManager& b);     // 3
void pairedFans(BossManager& b);    // 2
void poisonStones(BossManager& b);  // 1, the survival card
void swiftRaid(BossManager& b);     // 99, with Tavi beside

// The wander rhythm of every boss non-spell from frame 120: stand 119 frames, wander 30 toward the player.
void wanderRhythm(BossManager& b);

}  // namespace stage08
