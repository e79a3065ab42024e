#include "frame/replay_files.h"

#include "frame/input_manager.h"
#include "frame/replay_check.h"
#include "frame/save_data.h"
#include "kit/kit.h"

std::string replaySlotPath(int slot) {
    return ".\\Replay\\Replay" + std::to_string(slot) + ".rpy";
}

bool copyReplayToSlot(int slot) {
    if (slot < 1 || slot > kReplaySlots) return false;
    // A copy is read whole into memory: a recording larger than any the game writes is not copied, and the
    // slot keeps its replay (the replay list would refuse the copy anyway).
    if (replayFileTooLarge(savefile::kReplay)) return false;
    MakeGameFolder(savefile::kReplayFolder);
    return CopyPlainFile(savefile::kReplay, replaySlotPath(slot).c_str(), 0) != 0;
}

void deleteCurrentReplay() {
    inputManager.stopReplay();
    DeletePlainFile(savefile::kReplay);
}
