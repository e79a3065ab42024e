/*
 * Puts the global managers, pools, hooks and shader values back to their starting state, so one
 * process can run several plays. The play's state goes first, then the frame's managers and hooks,
 * then the colours, random generator and movie hooks. HeadlessProgram's constructor calls it
 * before joinGame and startProgram, which set the hooks and colours again.
 */
#include "play/program_globals.h"

#include <cstdint>
#include <initializer_list>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/draw.h"
#include "core/effect.h"
#include "core/gameplay.h"
#include "core/item.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/transition.h"
#include "core/zako.h"
#include "effects/effect_env.h"
#include "frame/asset_manifest.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/program.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "frame/startup.h"
#include "kit/kit.h"

void resetProgramGlobals() {
    // The play first: emptying the pools looks pictures up, and a lookup registers a missing key.
    transitionManager = TransitionManager{};
    stageManager = StageManager{};
    statusManager = StatusManager{};
    pauseManager = PauseManager{};
    playerManager = PlayerManager{};
    bossManager = BossManager{};
    talkManager = TalkManager{};
    // Emptied in place, not replaced by a fresh object as the managers above are.
    zakoManager.clear();
    shotManager.resetForPlay();
    playerShotManager = PlayerShotManager{};
    itemManager.clear();
    effectManager.clear();
    resetGameplayDraw();
    gameplayTraceHook = nullptr;
    gameplayDrawHook = nullptr;
    practiceStageScriptHook = nullptr;
    bindEffectEnvToGame();
    resetStagePackageStates();

    // The frame.
    inputManager.stopReplay();
    // The replay is stopped first because this assignment overwrites the replayFile it was using.
    inputManager = InputManager{};
    gameManager = GameManager{};
    menuManager = MenuManager{};
    soundManager = SoundManager{};
    // Replaced only after the pools are emptied, so keys registered by their lookups don't linger
    // in the new manager.
    pictureManager = PictureManager{};
    // Drops the joined update and draw, so joinGame must run after this.
    programHooks = ProgramHooks{};
    assetHandOver = AssetHandOver{};
    rippleShader = 0;
    for (ScreenShaderVertex& v : rippleVertices) v = ScreenShaderVertex{};
    shaderEffectsOn = true;
    // The list holds addresses, so the loop writes the globals themselves.
    for (std::uint32_t* c : {&colorWhite, &colorBlack, &colorGray, &colorRed, &colorGreen, &colorBlue,
                             &colorYellow, &colorMagenta, &colorLightBlue, &colorLightGreen})
        *c = 0;  // packed again by the start-up
    mt19937Forget();
    // Start-up installs the movie notes afresh: a program's globals as a fresh process holds them have none.
    SetUnopenedMovieHook(nullptr);
    SetDamagedMovieHook(nullptr);
    forgetSaidMovies();
}
