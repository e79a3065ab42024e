#include "stages/practice.h"

#include "core/boss.h"
#include "core/effect.h"
#include "core/gameplay.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/transition.h"
#include "frame/data_files.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/save_data.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/stage_common.h"

namespace {

constexpr PracticeBoss kBosses[] = {
#include "stages/practice_bosses.inc"
};

constexpr int kBossFrame = 60;
constexpr int kWaitFrame = 61;
constexpr int kFadeOutFrame = 240;
constexpr int kReturnFrame = 300;

void spawnChosenBoss() {
    const int slot = menuManager.cardCursor + 1;
    const PracticeBoss* boss = findPracticeBoss(stageManager.stageType, slot);
    if (!boss) return;
    const bool overdrive = stageManager.overdrive;
    const int counter = practicePhaseCounter(*boss, stageManager.lap2, overdrive);
    // Without a card for these flags no boss comes; the run then waits for the pause menu.
    if (counter < 0) return;
    const char* name = overdrive && boss->overdriveName ? boss->overdriveName : boss->displayName;
    bossManager.spawn(counter, 1, pictureManager.getHandle(boss->imageKey), boss->kind, name);
    bossManager.y = boss->spawnY;
    bossManager.present = true;
}

void returnToMenu() {
    bool playback = false;
    if (!statusManager.replaying) {
        saveDataManager.writeInt(savefile::kSystem, 1, statusManager.playFrames);
    } else {
        statusManager.replaying = false;
        playback = true;
    }
    // The recording ends without a marker; without a file (it could not be opened) there is nothing to close.
    inputManager.closeReplayFile();
    gameManager.programState = StateFrontEnd;
    soundManager.stopBgm(0, true, true);
    soundManager.deleteBgmChannels();
    menuManager.reset();
    menuManager.scene = playback ? ReplayList : SpellPractice;
    soundManager.setBgmChannelHandle(OpenSoundFile(kTitleMusicPath, 3, -1), 0);
    soundManager.playBgmChannel(29432, 0);
    if (playback) {
        // The replay list is no practice menu: a story play started from there must not run as practice.
        statusManager.practice = false;
        // After a recorded run the practice menu adds these itself on its first frame.
        transitionManager.addTransition(0, 0, 0, 0, 30, "FADEOUT");
        transitionManager.addTransition(0, 0, 0, 1, 0, "DOOR");
    }
}

}  // namespace

std::span<const PracticeBoss> practiceBossTable() {
    return kBosses;
}

const PracticeBoss* findPracticeBoss(int stageType, int slot) {
    for (const PracticeBoss& b : stageTypeDesc(stageType).practice) {
        if (b.slot == slot) return &b;
    }
    return nullptr;
}

int practicePhaseCounter(const PracticeBoss& boss, bool lap2, bool overdrive) {
    if (overdrive) return boss.overdriveCounter;
    // The lap comes from the lap flag, which the menu sets from its mode (only stage type 2 has different
    // counters per lap): a playback takes the flag from the replay's header and so starts the recorded card,
    // whatever mode the menu shows now.
    return stage::perLap(lap2, boss.lap1Counter, boss.lap2Counter);
}

void practiceStageScript() {
    StageManager& s = stageManager;
    const int c = s.stageFrame;
    if (c == 0) {
        effectManager.addEffect(0, 0, 0, 0.0, 0.0, "FADEIN", 15.0);
        // The cards of a stage that forces slow movement are fought with it.
        if (currentTraits().practiceSlowRule) {
            if (menuManager.cardCursor == 0)
                playerManager.setNoSlow(true);
            else
                playerManager.setForceSlow(true);
        }
    } else if (c == kBossFrame) {
        spawnChosenBoss();
    } else if (c == kWaitFrame) {
        s.hold = true;
        if (!bossManager.defeated) return;
        s.hold = false;
    } else if (c == kFadeOutFrame) {
        effectManager.addEffect(0, 0, 0, 0.0, 0.0, "FADEOUT", 60.0);
    } else if (c == kReturnFrame) {
        returnToMenu();
    }
    if (!s.hold) s.stageFrame += 1;
}

void installPracticeStageScript() {
    practiceStageScriptHook = practiceStageScript;
}
