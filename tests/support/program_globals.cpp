/*
 * Assigns a newly made object to the program's global managers, so that a test starts without what
 * an earlier one left. The player manager is the exception: only its team flag is put back.
 */
#include "support/program_globals.h"

#include "core/pause.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/transition.h"
#include "frame/asset_manifest.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/program.h"
#include "frame/sound_manager.h"

void resetProgramGlobals() {
    // Has to come before the assignment below, which would drop the file pointer of a replay still
    // open.
    inputManager.stopReplay();
    inputManager = InputManager{};
    gameManager = GameManager{};
    menuManager = MenuManager{};
    soundManager = SoundManager{};
    pictureManager = PictureManager{};
    programHooks = ProgramHooks{};
    transitionManager = TransitionManager{};
    stageManager = StageManager{};
    statusManager = StatusManager{};
    pauseManager = PauseManager{};
    assetHandOver = AssetHandOver{};
    playerManager.teamB = false;
}
