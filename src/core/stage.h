#pragma once
// State of the stage being played: its type, the stage script's clock and scratch values, lap and
// overdrive flags, and the background handles.

#include <cstdint>

class StageManager {
  public:
    std::int32_t stageType = 0;   // 1 to 22
    std::int32_t stageFrame = 0;  // advanced only by the stage scripts
    std::int32_t waveCounter = 0;
    bool hold = false;  // the timeline waits (a wave or a talk runs)
    double work[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    bool lap2 = false;
    bool overdrive = false;
    std::int32_t level = 0;
    std::int32_t backgroundImage = 0;
    std::int32_t backgroundModel = 0;
    bool backgroundSwitched = false;

    std::int32_t getStageFrame() const { return stageFrame; }
    bool isLap2() const { return lap2; }
    bool isOverdrive() const { return overdrive; }
    // Index outside 0 to 4 is ignored.
    void setWork(int i, double value) {
        if (i >= 0 && i < 5) work[i] = value;
    }

    // The fields a play start zeroes (stageType, lap2 and level come from the front end or the replay).
    void resetForPlay() {
        stageFrame = 0;
        waveCounter = 0;
        hold = false;
        for (double& v : work) v = 0.0;
        backgroundSwitched = false;
    }
};

extern StageManager stageManager;
