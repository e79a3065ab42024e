// The program-state machine reaches the gameplay objects through these hooks. Each one is filled here as soon
// as the object it needs exists; an unset hook does nothing.
#include "app/gameplay_hooks.h"

#include "core/stage.h"
#include "core/status.h"
#include "frame/program.h"

namespace {

void readPlaySettings(PlaySettings& s) {
    s.stageType = stageManager.stageType;
    s.lap2 = stageManager.lap2;
    s.level = stageManager.level;
    s.replaying = statusManager.replaying;
    s.practice = statusManager.practice;
    // s.teamB: PlayerManager::teamB, once the player exists.
}

void applyReplayHeader(const PlaySettings& h) {
    stageManager.stageType = h.stageType;
    stageManager.lap2 = h.lap2;
    stageManager.level = h.level;
    // The team with its radii and option offsets: PlayerManager, once the player exists.
}

void setSessionRecords(std::uint64_t hiScore, std::int32_t playFrames) {
    statusManager.hiScore = hiScore;
    statusManager.playFrames = playFrames;
}

}  // namespace

void installGameplayHooks() {
    programHooks.readPlaySettings = &readPlaySettings;
    programHooks.applyReplayHeader = &applyReplayHeader;
    programHooks.setSessionRecords = &setSessionRecords;
    programHooks.isReplaying = [] { return statusManager.replaying; };
    programHooks.setReplaying = [](bool on) { statusManager.replaying = on; };
    programHooks.resetPlayObjects = [] {
        statusManager.resetForPlay();
        stageManager.resetForPlay();
    };
}
