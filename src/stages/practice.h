#pragma once
// The stage script of a spell-practice run: no waves or talks, only the boss of the chosen slot, started at
// the phase of the chosen card, then the way back to the practice menu. It runs in place of the stage type's
// own script while statusManager.practice is set.
#include <span>

struct PracticeBoss {
    int stageType;
    int slot;  // 1-based, as the menu shows "SPELLCARD n"
    const char* kind;
    const char* displayName;
    const char* imageKey;
    int lap1Counter;  // phase counter the boss starts with; -1 when the slot has no such card
    int lap2Counter;
    int overdriveCounter;  // 99, or 100 for the extra boss's second overdrive card; -1 on other slots
    double spawnY;         // boss y right after its creation (-100 is where spawn puts it anyway)
    const char* overdriveName;  // the overdrive card's display name where it differs, else null
};

// Every slot of every stage type, in stage-type and slot order.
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
