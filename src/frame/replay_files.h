// The replay files as the front end handles them: the play being recorded ("SAVEDATA\Replay.svd") and the 25
// saved slots (".\Replay\Replay" + slot + ".rpy", byte copies of it).
#pragma once

#include <string>

inline constexpr int kReplaySlots = 25;

// ".\Replay\Replay<slot>.rpy" for slot 1..25.
std::string replaySlotPath(int slot);
// Copies the current replay into the slot. The copy goes to a temporary file that then replaces the slot, so
// a failed copy never loses the replay that was there. False when the slot is out of range, the current
// replay is larger than any the game writes (kit/data_limits.h), or the copy failed.
bool copyReplayToSlot(int slot);
// Discards the current replay (a play abandoned, or the replay-save question left): any open replay is closed
// first.
void deleteCurrentReplay();
