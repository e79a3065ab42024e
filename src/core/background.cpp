// The play field's backgrounds. Everything here only draws; the scroll and sway values stand still while
// the game is paused or stopped, and the movies pause with the game.
#include "core/background.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/pause.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "kit/kit.h"

namespace {

bool halted() {
    return pauseManager.paused || pauseManager.stopped;
}

// The private scroll and sway values, each restarted when its picture is loaded (one stage type a play).
double scroll = 0.0;
int sway = 0;
// The pictures and movies load at stage frame 1 and a flood's second picture at its switch frame, once per
// play: a stage frame that is drawn again (held by a talk or a wave) must not reload and restart them.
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

void movieBackground(const StageBackdrop& m) {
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
    if (m.veil > 0) fieldVeil(m.veil);
}

void swayBackground(const StageBackdrop& d) {
    if (loadFrame()) {
        replaceBackground(d.path);
        sway = 0;
    }
    DrawImageAngled(224, KitTruncate(240 + 50 * std::sin(sway * 0.1 * kDegToRad)), 1.0, 0.0,
                    stageManager.backgroundImage, 0);
    if (!halted()) sway += 1;
}

// Two copies of the picture scrolling down the field, wrapping every 448 pixels.
void scrollDown(double step) {
    const StageManager& s = stageManager;
    DrawImageAt(32, KitTruncate(scroll - 432), s.backgroundImage, 0);
    DrawImageAt(32, KitTruncate(scroll + 16), s.backgroundImage, 0);
    if (!halted()) scroll += step;
    if (scroll >= 448) scroll = 0.0;
}

void scrollBackground(const StageBackdrop& d) {
    if (loadFrame()) {
        replaceBackground(d.path);
        scroll = 0.0;
    }
    if (stageManager.backgroundSwitched) return;  // the stage's own objects are the background then
    scrollDown(d.scrollStep);
}

// The flood stage: its picture scrolls until the stage switches it, then the second picture stands from the
// switch frame on; spell practice shows the second picture from the start.
void floodBackground(const StageBackdrop& d) {
    StageManager& s = stageManager;
    if (statusManager.practice) {
        if (loadFrame()) replaceBackground(d.secondPath);
        DrawImageAt(32, 16, s.backgroundImage, 0);
    } else if (!s.backgroundSwitched) {
        if (loadFrame()) {
            replaceBackground(d.path);
            scroll = 0.0;
        }
        scrollDown(d.scrollStep);
    } else {
        if (s.stageFrame == d.secondFrame && !secondLoaded) {
            secondLoaded = true;
            replaceBackground(d.secondPath);
        }
        DrawImageAt(32, 16, s.backgroundImage, 0);
    }
}

void stillBackground(const StageBackdrop& d) {
    if (loadFrame()) replaceBackground(d.path);
    DrawImageAt(32, 16, stageManager.backgroundImage, 0);
    if (d.veil > 0) fieldVeil(d.veil);
}

// ---- Spell-card backgrounds drawn by the core itself ----
// Each recipe draws its layers (layer n is image[n - 1]) from the two scroll values w0 and w1, and advances
// them on frames that are neither paused nor stopped. Angled layers turn about the field's centre.

constexpr int kCx = 224, kCy = 240;

void base(const int* img, int transparent = 0) {
    DrawImageAt(32, 16, img[0], transparent);
}
void turned(int image, double scale, double angle, int transparent) {
    DrawImageAngled(kCx, kCy, scale, angle, image, transparent);
}
// Grows v by step; a value that reaches its limit starts again at 0.
void wrapStep(double& v, double step, double limit) {
    v += step;
    if (v >= limit) v = 0.0;
}

void drawBack1(const int* img, double, double w1) {
    base(img);
    ChooseBlendMode(KitBlendAdd, 255);
    DrawImageAt(32, KitTruncate(w1 + 16 - 792), img[1], 0);
    DrawImageAt(32, KitTruncate(w1 + 16), img[1], 0);
}
void drawBack2(const int* img, double w0, double) {
    base(img);
    SetTextureSampling(1);
    ChooseBlendMode(KitBlendMultiply, 255);
    turned(img[1], 1.25, w0, 1);
    SetTextureSampling(0);
}
void drawBack3(const int* img, double w0, double) {
    base(img, 1);
    ChooseBlendMode(KitBlendMultiplyAlpha, 255);
    turned(img[1], 1.25, w0, 0);
    turned(img[1], 1.25, -w0, 0);
}
void drawBack4(const int* img, double, double w1) {
    base(img);
    ChooseBlendMode(KitBlendAdd, 255);
    DrawImageAt(KitTruncate(32 - w1 + 512), 16, img[1], 0);
    DrawImageAt(KitTruncate(32 - w1), 16, img[1], 0);
}
void drawBack5(const int* img, double, double w1) {
    base(img, 1);
    ChooseBlendMode(KitBlendMultiply, 255);
    DrawImageAt(32, KitTruncate(w1 - 496), img[1], 1);
    DrawImageAt(32, KitTruncate(w1 + 16), img[1], 1);
}
// These two choose multiply with parameter 1; multiply ignores it.
void drawBack9(const int* img, double w0, double) {
    base(img);
    ChooseBlendMode(KitBlendMultiply, 1);
    turned(img[1], 1.0, w0, 0);
}
void drawBack10(const int* img, double, double w1) {
    base(img);
    ChooseBlendMode(KitBlendMultiply, 1);
    for (int x0 : {0, 512})
        for (int y0 : {0, -512}) DrawImageAt(KitTruncate(x0 - w1 / 2), KitTruncate(y0 + w1 / 2), img[1], 0);
    ChooseBlendMode(KitBlendAdd, 255);
    for (int x0 : {0, 512, 1024})
        for (int y0 : {0, -512, -1024}) DrawImageAt(KitTruncate(x0 - w1), KitTruncate(y0 + w1), img[2], 0);
}
void drawBack12(const int* img, double w0, double w1) {
    base(img);
    ChooseBlendMode(KitBlendMultiplyAlpha, 255);
    for (int x0 : {32, 332})
        for (int y0 : {16, 316}) DrawImageAt(x0, KitTruncate(y0 - w1 / 2), img[1], 1);
    ChooseBlendMode(KitBlendMultiplyAlpha, 255);
    turned(img[2], 1.0, 30.0 * kDegToRad * std::sin(w0 * kDegToRad), 1);
}
void drawBack16(const int* img, double w0, double w1) {
    base(img);
    for (int x0 : {0, 512})
        for (int y0 : {0, -512}) DrawImageAt(KitTruncate(x0 - w1), KitTruncate(y0 + w1), img[1], 1);
    turned(img[2], 1.0, -w0, 1);
    ChooseBlendMode(KitBlendAdd, 255);
    turned(img[3], 1.0, w0 / 2, 1);
}
void drawBackBKI(const int* img, double w0, double w1) {
    base(img);
    turned(img[2], 1.0, w0 * kDegToRad, 1);
    ChooseBlendMode(KitBlendAdd, 255);
    for (int y0 : {16, 296, 576}) DrawImageAt(32, KitTruncate(y0 - w1), img[1], 0);
}
void drawBackBP(const int* img, double w0, double w1) {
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
void drawBackBKU(const int* img, double w0, double w1) {
    for (int y0 : {16, 272, 528}) DrawImageAt(32, KitTruncate(y0 - w1), img[0], 1);
    ChooseBlendMode(KitBlendAdd, 255);
    const double a = 60 * std::sin(0.25 * w0 * kDegToRad);
    DrawImageAngled(KitTruncate(224 + a), KitTruncate(240 + a), 1.0, 0.0, img[1], 1);
    ChooseBlendMode(KitBlendMultiply, 255);
    const double b = 60 * std::sin(0.4 * w0 * kDegToRad);
    DrawImageAngled(KitTruncate(224 + b), KitTruncate(240 + b), 1.0, 0.0, img[2], 1);
}
void drawBackBS(const int* img, double w0, double w1) {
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

// ---- The paired card backgrounds ----

void chooseLayerBlend(LayerBlend blend) {
    switch (blend) {
        case LayerBlend::Keep:
            break;
        case LayerBlend::Add:
            ChooseBlendMode(KitBlendAdd, 255);
            break;
        case LayerBlend::Multiply:
            ChooseBlendMode(KitBlendMultiply, 1);
            break;
        case LayerBlend::MultiplyAlpha:
            ChooseBlendMode(KitBlendMultiplyAlpha, 1);
            break;
    }
}

void drawLayerAt(const SpellLayer& l, int image, double r, double s, double x0, double y0) {
    const double x = x0 + l.kx * s, y = y0 + l.ky * s;
    switch (l.place) {
        case LayerPlace::At:
            DrawImageAt(KitTruncate(x), KitTruncate(y), image, 0);
            break;
        case LayerPlace::Stretched:
            DrawImageStretched(KitTruncate(x), KitTruncate(y), KitTruncate(x0 + l.w + l.kx * s),
                               KitTruncate(y0 + l.h + l.ky * s), image, 1);
            break;
        case LayerPlace::Turned:
            DrawImageAngled(KitTruncate(l.orbit * std::cos(r / 2) + x),
                            KitTruncate(l.orbit * std::sin(r / 2) + y), l.scale, l.spin * r, image,
                            l.transparent);
            break;
    }
}

void drawLayer(const SpellLayer& l, const int* images, double r, double s) {
    chooseLayerBlend(l.blend);
    if (l.bilinear) SetTextureSampling(1);
    const int image = images[l.picture];
    const LayerTiles& outer = l.yOuter ? l.ys : l.xs;
    const LayerTiles& inner = l.yOuter ? l.xs : l.ys;
    for (int i = 0; i < outer.count; ++i)
        for (int j = 0; j < inner.count; ++j)
            drawLayerAt(l, image, r, s, l.yOuter ? inner.v[j] : outer.v[i],
                        l.yOuter ? outer.v[i] : inner.v[j]);
}

}  // namespace

void drawSpellBackdropPair(const SpellBackdropPair& pair) {
    BossManager& b = bossManager;
    const SpellBackdropSet& set = b.kind == "MIDDLE" ? pair.midBoss : pair.boss;
    if (!b.backgroundLoaded) {
        for (int i = 0; i < 3; ++i) {
            if (set.files[i] == nullptr) continue;
            const std::string path = std::string("GAMEDATA/img/back/spell/") + set.files[i];
            ReleaseImageHandle(b.backgroundImage[i]);
            b.backgroundImage[i] = LoadImageFile(path.c_str(), 0);
        }
        b.backgroundLoaded = true;
    }
    double& r = b.backgroundWork[0];
    double& s = b.backgroundWork[1];
    bool bilinear = false;
    for (int i = 0; i < set.layerCount; ++i) {
        drawLayer(set.layers[i], b.backgroundImage, r, s);
        bilinear = bilinear || set.layers[i].bilinear;
    }
    ChooseBlendMode(KitBlendNone, 0);
    if (bilinear) SetTextureSampling(0);
    if (halted()) return;
    r += set.turnStep;
    s += set.scrollStep;
    if (set.scrollWrap > 0.0 && s >= set.scrollWrap) s = 0.0;
}

namespace {

using enum LayerBlend;
using enum LayerPlace;

constexpr LayerTiles one(double v) {
    return {{v}, 1};
}
constexpr LayerTiles kFieldX = one(32), kFieldY = one(16);
// The base picture over the field, drawn without blending.
constexpr SpellLayer kBase{.xs = kFieldX, .ys = kFieldY};

// Type 6: a band sliding left (mid-boss); a picture turning about (310, 114) over a layer scrolling up
// (boss).
constexpr SpellLayer kLayers6Mid[] = {
    kBase,
    {.blend = Add, .picture = 1, .xs = {{544, 32}, 2}, .ys = kFieldY, .kx = -1.0},
};
constexpr SpellLayer kLayers6Boss[] = {
    kBase,
    {.blend = Add, .picture = 1, .place = Turned, .xs = one(310), .ys = one(114), .transparent = 1},
    {.bilinear = true,
     .picture = 2,
     .place = Stretched,
     .xs = kFieldX,
     .ys = {{16, 464}, 2},
     .ky = -1.0,
     .w = 384,
     .h = 448},
};
// Type 7: two tiled layers drifting up, one to the right and one to the left (mid-boss); two tiled layers
// drifting down and left at two speeds (boss).
constexpr LayerTiles kRows7{{0, 440, 880, 1320}, 4};
constexpr SpellLayer kLayers7Mid[] = {
    kBase,
    {.blend = Add,
     .picture = 1,
     .xs = {{0, -512}, 2},
     .ys = kRows7,
     .yOuter = true,
     .kx = 0.2,
     .ky = -0.515625},
    {.blend = MultiplyAlpha,
     .picture = 2,
     .xs = {{0, 512}, 2},
     .ys = kRows7,
     .yOuter = true,
     .kx = -0.2,
     .ky = -0.515625},
};
constexpr SpellLayer kLayers7Boss[] = {
    kBase,
    {.blend = Add,
     .picture = 1,
     .xs = {{0, 256, 512, 768, 1024}, 5},
     .ys = {{208, -48, -304, -560, -816}, 5},
     .kx = -0.6,
     .ky = 0.4},
    {.picture = 2, .xs = {{0, 256, 512, 768}, 4}, .ys = {{208, -48, -304, -560}, 4}, .kx = -0.4, .ky = 0.2},
};
// Type 8: a tiled layer drifting down and right, a picture circling the field's centre while it turns, a
// tiled layer drifting down and left (mid-boss); two pictures turning against each other (boss).
constexpr SpellLayer kLayers8Mid[] = {
    {.xs = {{0, -512}, 2}, .ys = {{0, -512}, 2}, .yOuter = true, .kx = 0.5, .ky = 0.5},
    {.blend = Multiply, .picture = 1, .place = Turned, .xs = one(224), .ys = one(240), .orbit = 224},
    {.blend = Add,
     .picture = 2,
     .xs = {{0, 256, 512, 768, 1024, 1280}, 6},
     .ys = {{158, -148, -454, -760, -1066, -1372}, 6},
     .kx = -0.25,
     .ky = 0.298828125},
};
constexpr SpellLayer kLayers8Boss[] = {
    kBase,
    {.blend = Add,
     .picture = 1,
     .place = Turned,
     .xs = one(224),
     .ys = one(240),
     .scale = 1.25,
     .spin = -1.0,
     .transparent = 1},
    {.blend = Multiply,
     .picture = 2,
     .place = Turned,
     .xs = one(224),
     .ys = one(240),
     .scale = 1.25,
     .transparent = 1},
};
// Type 11 (boss): a picture turning counterclockwise over the base, with no blending and its own
// transparency, and two pairs of a tiled layer sliding down and left from both sides of the field. Its
// mid-boss uses type 6's.
constexpr SpellLayer kLayers11Boss[] = {
    kBase,
    {.picture = 1, .place = Turned, .xs = one(224), .ys = one(240), .transparent = 1},
    {.blend = Add, .picture = 2, .xs = {{-96, 416}, 2}, .ys = {{16, -496}, 2}, .kx = -1.0, .ky = 1.0},
};

template <std::size_t N>
constexpr SpellBackdropSet set(const char* a, const char* b, const char* c, const SpellLayer (&layers)[N],
                               double turn, double scroll, double wrap) {
    return {{a, b, c}, layers, static_cast<int>(N), turn, scroll, wrap};
}

}  // namespace

const SpellBackdropPair kSpellPair6{
    set("back4-1.png", "back4-2.png", nullptr, kLayers6Mid, 0.0, 0.75, 512),
    set("back6-1.png", "back6-2.png", "back6-3.png", kLayers6Boss, 0.003, 0.75, 448)};
const SpellBackdropPair kSpellPair7{
    set("back7-1.png", "back7-2.png", "back7-3.png", kLayers7Mid, 0.0, 1.0, 2560),
    set("back7-4.png", "back7-5.png", "back7-6.png", kLayers7Boss, 0.0, 1.0, 1280)};
const SpellBackdropPair kSpellPair11{kSpellPair6.midBoss, set("back11-1.png", "back11-2.png", "back11-3.png",
                                                              kLayers11Boss, -0.0125, 0.75, 512)};
const SpellBackdropPair kSpellPair8{
    set("back8-1.png", "back8-2.png", "back8-3.png", kLayers8Mid, 0.006, 1.0, 1024),
    set("back8-4.png", "back8-5.png", "back8-6.png", kLayers8Boss, 0.002, 0.0, 0.0)};

// The layered card backgrounds, named by their pictures' stem in GAMEDATA/img/back/spell/.
const SpellBackdrop kSpellBack1{"back1", 2, drawBack1, [](double&, double& w1) { wrapStep(w1, 0.75, 792); }};
const SpellBackdrop kSpellBack2{"back2", 2, drawBack2, [](double& w0, double&) { w0 += 0.0125; }};
const SpellBackdrop kSpellBack3{"back3", 2, drawBack3, [](double& w0, double&) { w0 += 0.0125; }};
const SpellBackdrop kSpellBack4{"back4", 2, drawBack4, [](double&, double& w1) { wrapStep(w1, 0.75, 512); }};
const SpellBackdrop kSpellBack5{"back5", 2, drawBack5, [](double&, double& w1) { wrapStep(w1, 1.0, 512); }};
const SpellBackdrop kSpellBack9{"back9", 2, drawBack9, [](double& w0, double&) { w0 -= 0.006; }};
const SpellBackdrop kSpellBack10{"back10", 3, drawBack10,
                                 [](double&, double& w1) { wrapStep(w1, 1.0, 1024); }};
const SpellBackdrop kSpellBack12{"back12", 3, drawBack12, [](double& w0, double& w1) {
                                     wrapStep(w1, 1.0, 300);
                                     w0 += 7.5;
                                 }};
const SpellBackdrop kSpellBack16{"back16", 4, drawBack16, [](double& w0, double& w1) {
                                     wrapStep(w1, 0.75, 512);
                                     w0 += 0.0125;
                                 }};
const SpellBackdrop kSpellBackBKI{"BackBKI", 3, drawBackBKI, [](double& w0, double& w1) {
                                      wrapStep(w1, 0.7, 280);
                                      w0 += 0.25;
                                  }};
const SpellBackdrop kSpellBackBP{"BackBP", 3, drawBackBP, [](double& w0, double& w1) {
                                     wrapStep(w1, 1.25, 256);
                                     wrapStep(w0, 1.75, 256);
                                 }};
const SpellBackdrop kSpellBackBKU{"BackBKU", 3, drawBackBKU, [](double& w0, double& w1) {
                                      wrapStep(w1, 0.8, 256);
                                      wrapStep(w0, 1.0, 6000);
                                  }};
const SpellBackdrop kSpellBackBS{"backBS", 3, drawBackBS, [](double& w0, double& w1) {
                                     wrapStep(w1, 1.0, 1280);
                                     wrapStep(w0, 0.75, 512);
                                 }};

void resetStageBackgrounds() {
    scroll = 0.0;
    sway = 0;
    firstLoaded = secondLoaded = false;
}

void drawStageBackground() {
    const StageTypeDesc& d = currentStageType();
    const StageBackdrop* backdrop = d.traits.backdrop;
    if (backdrop == nullptr) {
        if (d.package.roles.stageBackground) d.package.roles.stageBackground();
        return;
    }
    switch (backdrop->form) {
        case BackdropForm::Movie:
            movieBackground(*backdrop);
            break;
        case BackdropForm::Sway:
            swayBackground(*backdrop);
            break;
        case BackdropForm::Scroll:
            scrollBackground(*backdrop);
            break;
        case BackdropForm::Flood:
            floodBackground(*backdrop);
            break;
        case BackdropForm::Still:
            stillBackground(*backdrop);
            break;
    }
}

void drawSpellBackground() {
    const StageTypeDesc& d = currentStageType();
    if (const SpellBackdrop* r = d.traits.spellBackdrop) {
        BossManager& b = bossManager;
        // A stage whose mid-phases have no card background of their own.
        if (d.traits.spellBackdropBossOnly && b.kind != "BOSS") return;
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
    if (const SpellBackdropPair* pair = d.traits.spellBackdropPair) {
        drawSpellBackdropPair(*pair);
        return;
    }
    if (d.package.roles.spellBackground) d.package.roles.spellBackground();
}
