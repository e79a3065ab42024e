/*
 * Puts an update and a draw function into programHooks, which together run a two-scene front end.
 * Both work from menuManager.scene: the update moves it from the opening (0) to the title (1), and
 * the draw picks its pictures by it.
 */
#include "app/frontend_stub.h"

#include <cstdio>

#include "frame/asset_manifest.h"

#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/program.h"
#include "frame/sound_manager.h"
#include "frame/startup.h"
#include "kit/kit.h"

namespace {

void reportMissingAssets() {
    const std::vector<std::string> missing = missingManifestKeys();
    // The message below reads front(), which needs a non-empty list.
    if (missing.empty()) return;
    std::fprintf(stderr, "velmora: %zu assets did not load (first: %s); is the GAMEDATA folder complete?\n",
                 missing.size(), missing.front().c_str());
}

void updateStub() {
    // Keeps the asset check to the first update, so the message is printed at most once per run.
    static bool checked = false;
    if (!checked) {
        checked = true;
        reportMissingAssets();
    }
    menuManager.frameCounter += 1;
    if (menuManager.scene == 0) {
        // The counter is raised before this test, so from 0 the 90th update switches scene.
        if (menuManager.frameCounter >= 90) {
            menuManager.scene = 1;
            menuManager.frameCounter = 0;
        }
        // Also taken on the switching update, so keys have no effect until the next one.
        return;
    }
    // A count of 1 matches a single frame of a press, so holding the key does not repeat the
    // action.
    if (inputManager.getHeldFrames(RowPause) == 1 || inputManager.getHeldFrames(RowBomb) == 1) {
        soundManager.playSe("CANCEL");
        gameManager.quit = true;
    }
    if (inputManager.getHeldFrames(RowShot) == 1) soundManager.playSe("DECIDE");
}

void drawStub() {
    const int font = gameManager.getFontHandle("MENULOGO");
    const int small = gameManager.getFontHandle("TITLEFONT2");
    if (menuManager.scene == 0) {
        DrawImageStretched(0, 0, 640, 480, menuManager.backgroundImage, 1);
        DrawImageAt(192, 112, menuManager.circleLogoImage, 1);
        DrawTextWithFont(240, 400, "Velmora", colorWhite, font, colorBlack);
        return;
    }
    DrawImageStretched(0, 0, 640, 480, menuManager.backgroundImage, 1);
    DrawImageAt(64, 48, menuManager.titleLogoImage, 1);
    const int plates[4] = {menuManager.ironPlateImage, menuManager.metalDirectionImage, menuManager.clearMarkImage,
                           menuManager.challengeMarkImage};
    // Stacks the plates 60 pixels apart, at y 200, 260, 320 and 380.
    for (int i = 0; i < 4; ++i) DrawImageAt(380, 200 + 60 * i, plates[i], 1);
    DrawTextWithFont(64, 360, "Velmora　～Tessavire.", colorWhite, font, colorBlack);
    DrawTextWithFont(64, 400, "Z: decide   Esc / X: quit", colorLightBlue, small, colorBlack);
    // Treated as milliseconds per frame: 20 shows as 50.0 fps, and zero shows 0.0 instead of
    // dividing by it.
    const double average = gameManager.fpsAverage;
    DrawFormattedText(560, 460, colorWhite, gameManager.getFontHandle("FPSFONT"), "%.1f fps",
                      average > 0.0 ? 1000.0 / average : 0.0);
}

}  // namespace

void installFrontEndStub() {
    programHooks.frontEndUpdate = &updateStub;
    programHooks.frontEndDraw = &drawStub;
}
