#pragma once
// The stage script of a spell-practice run: no waves or talks, only the boss of the chosen slot, started at
// the phase of the chosen card, then the way back to the practice menu. It runs in place of the stage type's
// own script while statusManager.practice is set.
#include <span>

#include "core/stagetype.h"  // PracticeBoss

// Every slot of every stage type, in stage-type and slot order (each type's descriptor holds its own run).
std::span<const PracticeBoss> practiceBossTable();
// The row of a stage type and 1-based slot, or null.
const PracticeBoss* findPracticeBoss(int stageType, int slot);
// The phase counter a run starts the boss with (-1: the slot has no card for these flags).
int practicePhaseCounter(const PracticeBoss& boss, bool lap2, bool overdrive);

// One frame of the practice timeline (stageManager.stageFrame): fade in, the boss at frame 60, wait for its
// defeat, fade out and, 239 frames after the defeat, back to the practice menu (or the replay list).
void practiceStageScript();
// Lets the gameplay update reach practiceStageScript.
void installPracticeStageScript();
