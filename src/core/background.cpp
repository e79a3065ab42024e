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

constexpr double kDeg = 0.01745329238474369;  // the shooting core's degrees-to-radians factor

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
// The pictures and movies load at stage frame 1 and type 5's second picture at frame 6612, once per play:
// a stage frame that is drawn again (held by a talk or a wave) must not reload and restart them.
bool firstLoaded = false;
bool secondLoaded = false;

void fieldVeil(int alpha) {
    ChooseBlendMode(KitBlendAlpha, alpha);
    DrawRectangleShape(32, 16, 416, 464, PackScreenColour(0, 0, 96), 1);
    ChooseBlendMode(KitBlendNone, 0);
}

// The stage's picture or movie replaces the one it held.
void replaceBackground(const char* path) {
    StageManager& s = stageManager;
    ReleaseImageHandle(s.backgroundImage);
    s.backgroundImage = LoadImageFile(path, 0);
}

// True once per play, at stage frame 1: the frame on which the stage's background is loaded.
bool loadFrame() {
    if (stageManager.stageFrame != 1 || firstLoaded) return false;
    firstLoaded = true;
    return true;
}

void movieBackground(const MovieRow& m) {
    StageManager& s = stageManager;
    if (loadFrame()) {
        replaceBackground(m.path);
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
    if (loadFrame()) {
        replaceBackground(path);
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
                if (loadFrame()) replaceBackground("GameData/movie/Stage05-2.png");
                DrawImageAt(32, 16, s.backgroundImage, 0);
            } else if (!s.backgroundSwitched) {
                if (loadFrame()) {
                    replaceBackground("GameData/movie/stage05.png");
                    scroll5 = 0;
                }
                DrawImageAt(32, scroll5 - 432, s.backgroundImage, 0);
                DrawImageAt(32, scroll5 + 16, s.backgroundImage, 0);
                if (!halted()) scroll5 += 1;
                if (scroll5 >= 448) scroll5 = 0;
            } else {
                if (s.stageFrame == 6612 && !secondLoaded) {
                    secondLoaded = true;
                    replaceBackground("GameData/movie/Stage05-2.png");
                }
                DrawImageAt(32, 16, s.backgroundImage, 0);
            }
            break;
        case 10: sway("GameData/movie/stage10.png", sway10); break;
        case 13: sway("GameData/movie/stage13.png", sway13); break;
        case 14:
            if (loadFrame()) {
                replaceBackground("GameData/movie/stage14.png");
                scroll14 = 0.0;
            }
            if (s.backgroundSwitched) break;  // the stage's own objects are the background then
            DrawImageAt(32, KitTruncate(scroll14 - 432), s.backgroundImage, 0);
            DrawImageAt(32, KitTruncate(scroll14 + 16), s.backgroundImage, 0);
            if (!halted()) scroll14 += 0.5;
            if (scroll14 >= 448) scroll14 = 0.0;
            break;
        case 17: case 18: case 19: case 20: case 21: case 22:
            if (loadFrame()) replaceBackground("GameData/movie/StageB.png");
            DrawImageAt(32, 16, s.backgroundImage, 0);
            if (type == 22) fieldVeil(112);
            break;
        default: break;
    }
}

// ---- Spell-card backgrounds drawn by the core itself ----
// Each recipe draws its layers (layer n is image[n - 1]) from the two scroll values w0 and w1, and advances
// them on frames that are neither paused nor stopped. Angled layers turn about the field's centre.

constexpr int kCx = 224, kCy = 240;

void base(const int* img, int transparent = 0) { DrawImageAt(32, 16, img[0], transparent); }
void turned(int image, double scale, double angle, int transparent) {
    DrawImageAngled(kCx, kCy, scale, angle, image, transparent);
}
// Grows v by step; a value that reaches its limit starts again at 0.
void wrapStep(double& v, double step, double limit) {
    v += step;
    if (v >= limit) v = 0.0;
}

void draw1(const int* img, double, double w1) {
    base(img);
    ChooseBlendMode(KitBlendAdd, 255);
    DrawImageAt(32, KitTruncate(w1 + 16 - 792), img[1], 0);
    DrawImageAt(32, KitTruncate(w1 + 16), img[1], 0);
}
void draw2(const int* img, double w0, double) {
    base(img);
    SetTextureSampling(1);
    ChooseBlendMode(KitBlendMultiply, 255);
    turned(img[1], 1.25, w0, 1);
    SetTextureSampling(0);
}
void draw3(const int* img, double w0, double) {
    base(img, 1);
    ChooseBlendMode(KitBlendMultiplyAlpha, 255);
    turned(img[1], 1.25, w0, 0);
    turned(img[1], 1.25, -w0, 0);
}
void draw4(const int* img, double, double w1) {
    base(img);
    ChooseBlendMode(KitBlendAdd, 255);
    DrawImageAt(KitTruncate(32 - w1 + 512), 16, img[1], 0);
    DrawImageAt(KitTruncate(32 - w1), 16, img[1], 0);
}
void draw5(const int* img, double, double w1) {
    base(img, 1);
    ChooseBlendMode(KitBlendMultiply, 255);
    DrawImageAt(32, KitTruncate(w1 - 496), img[1], 1);
    DrawImageAt(32, KitTruncate(w1 + 16), img[1], 1);
}
// Types 9 and 10 choose multiply with parameter 1; multiply ignores it.
void draw9(const int* img, double w0, double) {
    base(img);
    ChooseBlendMode(KitBlendMultiply, 1);
    turned(img[1], 1.0, w0, 0);
}
void draw10(const int* img, double, double w1) {
    base(img);
    ChooseBlendMode(KitBlendMultiply, 1);
    for (int x0 : {0, 512})
        for (int y0 : {0, -512}) DrawImageAt(KitTruncate(x0 - w1 / 2), KitTruncate(y0 + w1 / 2), img[1], 0);
    ChooseBlendMode(KitBlendAdd, 255);
    for (int x0 : {0, 512, 1024})
        for (int y0 : {0, -512, -1024}) DrawImageAt(KitTruncate(x0 - w1), KitTruncate(y0 + w1), img[2], 0);
}
void draw12(const int* img, double w0, double w1) {
    base(img);
    ChooseBlendMode(KitBlendMultiplyAlpha, 255);
    for (int x0 : {32, 332})
        for (int y0 : {16, 316}) DrawImageAt(x0, KitTruncate(y0 - w1 / 2), img[1], 1);
    ChooseBlendMode(KitBlendMultiplyAlpha, 255);
    turned(img[2], 1.0, 30.0 * kDeg * std::sin(w0 * kDeg), 1);
}
void draw16(const int* img, double w0, double w1) {
    base(img);
    for (int x0 : {0, 512})
        for (int y0 : {0, -512}) DrawImageAt(KitTruncate(x0 - w1), KitTruncate(y0 + w1), img[1], 1);
    turned(img[2], 1.0, -w0, 1);
    ChooseBlendMode(KitBlendAdd, 255);
    turned(img[3], 1.0, w0 / 2, 1);
}
void draw17(const int* img, double w0, double w1) {
    base(img);
    turned(img[2], 1.0, w0 * kDeg, 1);
    ChooseBlendMode(KitBlendAdd, 255);
    for (int y0 : {16, 296, 576}) DrawImageAt(32, KitTruncate(y0 - w1), img[1], 0);
}
void draw18(const int* img, double w0, double w1) {
    base(img);
    ChooseBlendMode(KitBlendMultiply, 255);
    for (int k : {0, 256, 512}) {
        DrawImageAt(32, KitTruncate(w1 + 208 - k), img[1], 1);
        DrawImageAt(288, KitTruncate(w1 + 208 - k), img[1], 1);
    }
    ChooseBlendMode(KitBlendAdd, 255);
    for (int k : {0, 256, 512}) {
        DrawImageAt(32, KitTruncate(w0 + 208 - k), img[2], 1);
        DrawImageAt(288, KitTruncate(w0 + 208 - k), img[2], 1);
    }
}
// Both coordinates of the drifting layers follow the same sine: they drift along the diagonal. Kept as the
// game has always drawn it.
void draw20(const int* img, double w0, double w1) {
    for (int y0 : {16, 272, 528}) DrawImageAt(32, KitTruncate(y0 - w1), img[0], 1);
    ChooseBlendMode(KitBlendAdd, 255);
    const double a = 60 * std::sin(0.25 * w0 * kDeg);
    DrawImageAngled(KitTruncate(224 + a), KitTruncate(240 + a), 1.0, 0.0, img[1], 1);
    ChooseBlendMode(KitBlendMultiply, 255);
    const double b = 60 * std::sin(0.4 * w0 * kDeg);
    DrawImageAngled(KitTruncate(224 + b), KitTruncate(240 + b), 1.0, 0.0, img[2], 1);
}
void draw21(const int* img, double w0, double w1) {
    base(img);
    ChooseBlendMode(KitBlendAdd, 255);
    for (int x0 : {160, -96, -352, -608, -864})
        for (int y0 : {208, -48, -304, -560, -816})
            DrawImageAt(KitTruncate(x0 + 0.6 * w1), KitTruncate(y0 + 0.4 * w1), img[1], 0);
    ChooseBlendMode(KitBlendNone, 0);
    for (int x0 : {32, 288, 544, 800}) {
        DrawImageAt(KitTruncate(x0 - w0), 16, img[2], 1);
        DrawImageAt(KitTruncate(x0 - w0), 272, img[2], 1);
    }
}

struct SpellRecipe {
    int type;
    const char* stem;  // file stem in GAMEDATA/img/back/spell/
    int layers;
    void (*draw)(const int* image, double w0, double w1);
    void (*advance)(double& w0, double& w1);
};

constexpr SpellRecipe kSpellRecipes[] = {
    {1, "back1", 2, draw1, [](double&, double& w1) { wrapStep(w1, 0.75, 792); }},
    {2, "back2", 2, draw2, [](double& w0, double&) { w0 += 0.0125; }},
    {3, "back3", 2, draw3, [](double& w0, double&) { w0 += 0.0125; }},
    {4, "back4", 2, draw4, [](double&, double& w1) { wrapStep(w1, 0.75, 512); }},
    {5, "back5", 2, draw5, [](double&, double& w1) { wrapStep(w1, 1.0, 512); }},
    {9, "back9", 2, draw9, [](double& w0, double&) { w0 -= 0.006; }},
    {10, "back10", 3, draw10, [](double&, double& w1) { wrapStep(w1, 1.0, 1024); }},
    {12, "back12", 3, draw12,
     [](double& w0, double& w1) {
         wrapStep(w1, 1.0, 300);
         w0 += 7.5;
     }},
    {16, "back16", 4, draw16,
     [](double& w0, double& w1) {
         wrapStep(w1, 0.75, 512);
         w0 += 0.0125;
     }},
    {17, "BackBKI", 3, draw17,
     [](double& w0, double& w1) {
         wrapStep(w1, 0.7, 280);
         w0 += 0.25;
     }},
    {18, "BackBP", 3, draw18,
     [](double& w0, double& w1) {
         wrapStep(w1, 1.25, 256);
         wrapStep(w0, 1.75, 256);
     }},
    {20, "BackBKU", 3, draw20,
     [](double& w0, double& w1) {
         wrapStep(w1, 0.8, 256);
         wrapStep(w0, 1.0, 6000);
     }},
    {21, "backBS", 3, draw21,
     [](double& w0, double& w1) {
         wrapStep(w1, 1.0, 1280);
         wrapStep(w0, 0.75, 512);
     }},
};

const SpellRecipe* spellRecipe(int type) {
    for (const SpellRecipe& r : kSpellRecipes)
        if (r.type == type) return &r;
    return nullptr;
}

}  // namespace

void resetStageBackgrounds() {
    scroll5 = sway10 = sway13 = 0;
    scroll14 = 0.0;
    firstLoaded = secondLoaded = false;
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
    const int type = stageManager.stageType;
    if (const SpellRecipe* r = spellRecipe(type)) {
        BossManager& b = bossManager;
        // Type 16's mid-phases have no card background of their own.
        if (type == 16 && b.kind != "BOSS") return;
        if (!b.backgroundLoaded) {
            for (int n = 1; n <= r->layers; ++n) {
                char path[64];
                std::snprintf(path, sizeof path, "GAMEDATA/img/back/spell/%s-%d.png", r->stem, n);
                ReleaseImageHandle(b.backgroundImage[n - 1]);
                b.backgroundImage[n - 1] = LoadImageFile(path, 0);
            }
            b.backgroundLoaded = true;
        }
        r->draw(b.backgroundImage, b.backgroundWork[0], b.backgroundWork[1]);
        ChooseBlendMode(KitBlendNone, 0);
        if (!halted()) r->advance(b.backgroundWork[0], b.backgroundWork[1]);
        return;
    }
    const StageRoles* roles = currentStageRoles();
    if (roles && roles->spellBackground) roles->spellBackground();
}
