// Stage type 15's backgrounds: the endless climb past a turning tower in fog (a story pair of camera height
// and turn, and a practice pair), the second still picture after the white flash, and the card backgrounds of
// the mid-boss and the boss. Nothing here draws a random number or changes the play.
#include <cstdint>
#include <string_view>

#include "core/boss.h"
#include "core/stage.h"
#include "core/status.h"
#include "frame/data_files.h"
#include "frame/menu_state.h"
#include "kit/kit.h"
#include "stages/common/stage_common.h"
#include "stages/stage15/stage15.h"

namespace stage15 {

BackgroundState backgroundState;

namespace {

using stage::halted;

constexpr double kTurnStep = 0.0034906585044444448;  // 0.2 degrees a frame
constexpr double kFullTurn = 6.283185308;

// The tower scene with one pair of camera height h and turn r.
void tower(double& h, double& r) {
    StageManager& s = stageManager;
    if (s.stageFrame == 1) {
        ReleaseImageHandle(s.backgroundImage);
        ReleaseModel(s.backgroundModel);
        s.backgroundModel = OpenModelFile(kStage15TowerModelPath);
        ScaleModel(s.backgroundModel, {100.0f, 100.0f, 100.0f});
        s.backgroundImage = LoadImageFile("GameData\\movie\\Stage13.png", 0);
    }
    const auto hf = static_cast<float>(h);
    PlaceCameraLookingAt({-100.0f, hf, -200.0f}, {-100.0f, hf, 0.0f});
    // The drop back comes even on a paused pass; the climb only while the play runs.
    if (h > 220) {
        h -= 60;
    } else if (!halted()) {
        h += 1.0 / 3.0;
    }
    MakeDefaultLightDirectional({1.0f, -1.0f, -1.0f});
    TintDefaultLightDiffuse({0.1f, 0.1f, 0.1f, 1.0f});
    TintDefaultLightSpecular({0.05f, 0.05f, 0.05f, 1.0f});
    TintDefaultLightAmbient({0.2f, 0.2f, 0.2f, 1.0f});
    ToggleFog(1);
    SetFogTint(0, 0, 32);
    SetFogDistances(0.0f, 300.0f);
    DrawImageAt(0, 0, s.backgroundImage, 0);
    for (int y = 0; y <= 300; y += 60) {
        PlaceModel(s.backgroundModel, {-30.0f, static_cast<float>(y), 0.0f});
        OrientModel(s.backgroundModel, {0.0f, static_cast<float>(r), 0.0f});
        RenderModel(s.backgroundModel);
    }
    if (r <= -kFullTurn) {
        r = 0;
    } else if (!halted()) {
        r -= kTurnStep;
    }
}

// The second look: the still picture at three quarters, centred on the field, loaded once at its load point.
void secondLook(int loadFrame, bool& loaded) {
    StageManager& s = stageManager;
    if (s.stageFrame == loadFrame && !loaded) {
        ReleaseImageHandle(s.backgroundImage);
        s.backgroundImage = LoadImageFile("GameData/movie/Stage15.png", 0);
        loaded = true;
    }
    DrawImageAngled(224, 240, 0.75, 0.0, s.backgroundImage, 0, 0, 0);
}

void loadCardLayers(const char* const* files, int count) {
    BossManager& b = bossManager;
    for (int i = 0; i < count; ++i) {
        ReleaseImageHandle(b.backgroundImage[i]);
        b.backgroundImage[i] = LoadImageFile(files[i], 0);
    }
    b.backgroundLoaded = true;
}

constexpr const char* kMidLayers[] = {"GAMEDATA/img/back/spell/back5-1.png",
                                      "GAMEDATA/img/back/spell/back5-2.png"};
constexpr const char* kBossLayers[] = {
    "GAMEDATA/img/back/spell/back15-1.png", "GAMEDATA/img/back/spell/back15-2.png",
    "GAMEDATA/img/back/spell/back15-3.png", "GAMEDATA/img/back/spell/back15-4.png",
    "GAMEDATA/img/back/spell/back15-5.png"};

void midBossCard() {
    BossManager& b = bossManager;
    if (!b.backgroundLoaded) loadCardLayers(kMidLayers, 2);
    double& s = b.backgroundWork[1];
    DrawImageAt(32, 16, b.backgroundImage[0], 1);
    ChooseBlendMode(KitBlendMultiply, 255);
    DrawImageAt(32, KitTruncate(s - 496), b.backgroundImage[1], 1);
    DrawImageAt(32, KitTruncate(s + 16), b.backgroundImage[1], 1);
    ChooseBlendMode(KitBlendNone, 0);
    if (halted()) return;
    s += 1;
    if (s >= 512) s = 0;
}

void bossCard() {
    BossManager& b = bossManager;
    BackgroundState& g = backgroundState;
    if (!b.backgroundLoaded) loadCardLayers(kBossLayers, 5);
    double& a = b.backgroundWork[0];
    double& s = b.backgroundWork[1];
    const int* img = b.backgroundImage;
    DrawImageAt(32, 16, img[0], 0);
    ChooseBlendMode(KitBlendMultiply, 255);
    DrawImageAt(32, KitTruncate(16 - s), img[1], 1);
    DrawImageAt(32, KitTruncate(616 - s), img[1], 1);
    ChooseBlendMode(KitBlendNone, 0);
    DrawImageAngled(224, 240, 1.0, -a, img[2], 1, 0, 0);
    ChooseBlendMode(KitBlendAdd, 255);
    DrawImageAt(KitTruncate(32 - g.slideA), 16, img[3], 1);
    DrawImageAt(KitTruncate(544 - g.slideA), 16, img[3], 1);
    DrawImageAt(KitTruncate(32 - g.slideB), 16, img[4], 1);
    DrawImageAt(KitTruncate(544 - g.slideB), 16, img[4], 1);
    ChooseBlendMode(KitBlendNone, 0);
    if (halted()) return;
    a += 0.00625;
    s += 1;
    g.slideA += 0.75;
    g.slideB += 1;
    if (s >= 600) s = 0;
    if (g.slideA >= 512) g.slideA = 0;
    if (g.slideB >= 512) g.slideB = 0;
}

}  // namespace

void stageBackground() {
    BackgroundState& g = backgroundState;
    if (statusManager.practice) {
        // Practice rows 0 to 2 are the mid-boss's cards, fought before the tower; the boss's show the second
        // look.
        if (menuManager.cardCursor < 3)
            tower(g.practiceHeight, g.practiceTurn);
        else
            secondLook(1, g.practiceLookLoaded);
        return;
    }
    if (!stageManager.backgroundSwitched)
        tower(g.storyHeight, g.storyTurn);
    else
        secondLook(1802, g.secondLookLoaded);
}

void spellBackground() {
    const std::string_view kind = bossManager.kind;
    if (kind == "MIDDLE")
        midBossCard();
    else if (kind == "BOSS")
        bossCard();
}

void resetState() {
    backgroundState.secondLookLoaded = false;
    backgroundState.practiceLookLoaded = false;
    // The mosaic pass's shader is loaded again by the first mosaic of the play.
    ReleaseModel(objectState.mosaicShader);
    objectState.mosaicShader = 0;
}

std::uint64_t hashState() {
    const BackgroundState& g = backgroundState;
    return (g.secondLookLoaded ? 1u : 0u) | (g.practiceLookLoaded ? 2u : 0u) |
           (objectState.mosaicShader != 0 ? 4u : 0u);
}

}  // namespace stage15
