// The scripted players of the story stages' whole plays (tests, benchmarks, the replay tool's checks). Each
// reads the play state before a program frame and gives the rows to hold: always shooting, moving the talks
// on with the skip row, weaving across the field before the boss and keeping under the boss during the fight.
// Their choices read the play state, so the rows differ from play to play; a replay keeps them.
//
// These pilots do not dodge: a play with one is made tough first (toughPilot, right after the play or its
// playback starts), so that it always reaches the clear. The dodging pilot (play/pilot.h) needs no help.
#pragma once

#include "play/rows.h"

// Bullets pass through the ship, and it has lives and bombs to spare. A playback of a tough play must be made
// tough at the same moment (replayrun --tough-pilot).
void toughPilot();

// Weaves before the boss; follows the boss's x (and stays below y 380) during the fight.
Rows weavingPilot(int frame);
// As weavingPilot, but waits in the middle while the boss is away above the field (stage types 7 and 8).
Rows centringPilot(int frame);
// As weavingPilot, with the focused shot and staying below y 420; waits in the middle while the boss is off
// the field between a card and her revival (stage type 9).
Rows storyPilot(int frame);
// As weavingPilot, sweeping from side to side during the key-trap card so that each column of orbs takes its
// turn (stage type 6).
Rows keyTrapPilot(int frame);
// As weavingPilot; while the boss is away above the field (stage type 17's survival and last cards) it stays
// under the first of her shadows, or in the middle when there is none.
Rows lotusPilot(int frame);

// As storyPilot (the focused shot under the boss); while the keys steer the boss and the ship is held in the
// middle (stage type 13's control swap), it steers the boss to just above the ship, into its shots.
Rows steeringPilot(int frame);
// Stays under the boss with the focused shot, below the water line, dives to the full depth on the overdrive
// card and bombs when the air runs low (stage type 5).
Rows floodPilot(int frame);
// As weavingPilot, bombing again as soon as the last bomb's protection is over, talks aside: the lethal
// bullets and the camera heads' gauges spare only a bombing (or just-bombed) ship (stage type 14).
Rows bombingPilot(int frame);
