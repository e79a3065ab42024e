// The play field's backgrounds. Everything here only draws; the scroll and sway values stand still while
// the game is paused or stopped, and the movies pause with the game.
#include "core/background.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/boss.h"
#include "core/dispatch.h"
#include "core/pause.h"
#include "core/stage.h"
#include "core/status.h"
#include "kit/kit.h"

namespace {

constexpr double kDeg = 3.141592653589793 / 180.0;

bool halted() { return pauseManager.paused || pauseManager.stopped; }

struct MovieRow {
    int type;
    const char* path;
    int loopMs;
    int x, y;
    bool veil;
};
constexpr MovieRow kMovies[] = {
    {1, "GameData/movie/stage01.wmv", 4999, 0, 0, false},
    {2, "GameData/movie/stage02.wmv", 950, 0, 0, false},
    {3, "GameData/movie/stage03.wmv", 3960, 32, 16, false},
    {4, "GameData/movie/stage04.wmv", 9999, 0, 0, false},
    {6, "GameData/movie/stage06.wmv", 9999, -100, 0, false},
    {7, "GameData/movie/stage07.wmv", 6000, -200, -150, false},
    {8, "GameData/movie/stage07.wmv", 6000, -200, -150, false},
    {9, "GameData/movie/stage04.wmv", 9999, 0, 0, true},
    {11, "GameData/movie/stage06.wmv", 9999, -100, 0, true},
    {12, "GameData/movie/stage12.wmv", 8000, -100, 0, false},
};

// The private scroll and sway values, each restarted when its picture is loaded.
int scroll5 = 0;
int sway10 = 0, sway13 = 0;
double scroll14 = 0.0;

void fieldVeil(int alpha) {
    ChooseBlendMode(KitBlendAlpha, alpha);
    DrawRectangleShape(32, 16, 416, 464, PackScreenColour(0, 0, 96), 1);
    ChooseBlendMode(KitBlendNone, 0);
}

void loadStill(const char* path) {
    StageManager& s = stageManager;
    if (s.stageFrame != 1) return;
    ReleaseImageHandle(s.backgroundImage);
    s.backgroundImage = LoadImageFile(path, 0);
}

void movieBackground(const MovieRow& m) {
    StageManager& s = stageManager;
    if (s.stageFrame == 1) {
        ReleaseImageHandle(s.backgroundImage);
        s.backgroundImage = LoadImageFile(m.path, 0);
        StartImageMovie(s.backgroundImage, 1, 0);
        SeekImageMovie(s.backgroundImage, 0);
    }
    if (!halted()) {
        StartImageMovie(s.backgroundImage, 1, 0);
        if (ReadImageMoviePosition(s.backgroundImage) >= m.loopMs) SeekImageMovie(s.backgroundImage, 0);
    } else {
        PauseImageMovie(s.backgroundImage, 0);
    }
    DrawImageAt(m.x, m.y, s.backgroundImage, 0);
    if (m.veil) fieldVeil(160);
}

void sway(const char* path, int& n) {
    if (stageManager.stageFrame == 1) {
        loadStill(path);
        n = 0;
    }
    DrawImageAngled(224, KitTruncate(240 + 50 * std::sin(n * 0.1 * kDeg)), 1.0, 0.0, stageManager.backgroundImage,
                    0);
    if (!halted()) n += 1;
}

void stillBackground(int type) {
    StageManager& s = stageManager;
    switch (type) {
        case 5:
            if (statusManager.practice) {
                loadStill("GameData/movie/Stage05-2.png");
                DrawImageAt(32, 16, s.backgroundImage, 0);
            } else if (!s.backgroundSwitched) {
                if (s.stageFrame == 1) {
                    loadStill("GameData/movie/stage05.png");
                    scroll5 = 0;
                }
                DrawImageAt(32, scroll5 - 432, s.backgroundImage, 0);
                DrawImageAt(32, scroll5 + 16, s.backgroundImage, 0);
                if (!halted()) scroll5 += 1;
                if (scroll5 >= 448) scroll5 = 0;
            } else {
                if (s.stageFrame == 6612) {
                    ReleaseImageHandle(s.backgroundImage);
                    s.backgroundImage = LoadImageFile("GameData/movie/Stage05-2.png", 0);
                }
                DrawImageAt(32, 16, s.backgroundImage, 0);
            }
            break;
        case 10: sway("GameData/movie/stage10.png", sway10); break;
        case 13: sway("GameData/movie/stage13.png", sway13); break;
        case 14:
            if (s.stageFrame == 1) {
                loadStill("GameData/movie/stage14.png");
                scroll14 = 0.0;
            }
            if (s.backgroundSwitched) break;  // the stage's own objects are the background then
            DrawImageAt(32, KitTruncate(scroll14 - 432), s.backgroundImage, 0);
            DrawImageAt(32, KitTruncate(scroll14 + 16), s.backgroundImage, 0);
            if (!halted()) scroll14 += 0.5;
            if (scroll14 >= 448) scroll14 = 0.0;
            break;
        case 17: case 18: case 19: case 20: case 21: case 22:
            loadStill("GameData/movie/StageB.png");
            DrawImageAt(32, 16, s.backgroundImage, 0);
            if (type == 22) fieldVeil(112);
            break;
        default: break;
    }
}

}  // namespace

void resetStageBackgrounds() {
    scroll5 = sway10 = sway13 = 0;
    scroll14 = 0.0;
}

void drawStageBackground() {
    const int type = stageManager.stageType;
    if (type == 15 || type == 16) {
        const StageRoles* roles = currentStageRoles();
        if (roles && roles->stageBackground) roles->stageBackground();
        return;
    }
    for (const MovieRow& m : kMovies)
        if (m.type == type) return movieBackground(m);
    stillBackground(type);
}

void drawSpellBackground() {
    switch (stageManager.stageType) {
        case 6: case 7: case 8: case 11: case 13: case 14: case 15: case 19: case 22: {
            const StageRoles* roles = currentStageRoles();
            if (roles && roles->spellBackground) roles->spellBackground();
            break;
        }
        default: break;
    }
}
