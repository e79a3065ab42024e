#pragma once
// The play field's backgrounds: the stage's own (movie, still, scrolling or swaying picture, or the stage
// type's 3-D scene) and, over it while a boss fights a spell card, the card's layered background. Which one a
// stage type shows is in its traits (core/stagetype.h).
#include <cstdint>

// The stage backgrounds the core draws.
enum class BackdropForm : std::uint8_t {
    Movie,   // a movie looped at loopMs, drawn at (x, y)
    Sway,    // a picture swaying up and down about the field's centre
    Scroll,  // a picture scrolling down by scrollStep a frame, until the stage switches its background
    Flood,   // Scroll until the switch, then secondPath from secondFrame on; practice shows secondPath
    Still,   // a picture over the field
};
struct StageBackdrop {
    BackdropForm form;
    const char* path;
    int loopMs = 0;
    int x = 0, y = 0;
    int veil = 0;  // alpha of the dark veil drawn over the field after it; 0: none
    double scrollStep = 0.0;
    const char* secondPath = nullptr;
    int secondFrame = 0;
};

// A spell-card background the core draws: its layers (layer n is "GAMEDATA/img/back/spell/<stem>-n.png",
// loaded once per boss at the first card frame drawn), drawn from two scroll values that advance on frames
// that are neither paused nor stopped.
struct SpellBackdrop {
    const char* stem;
    int layers;
    void (*draw)(const int* image, double w0, double w1);
    void (*advance)(double& w0, double& w1);
};
// The card backgrounds, named by their pictures' stem.
extern const SpellBackdrop kSpellBack1, kSpellBack2, kSpellBack3, kSpellBack4, kSpellBack5, kSpellBack9,
    kSpellBack10, kSpellBack12, kSpellBack16, kSpellBackBKI, kSpellBackBP, kSpellBackBKU, kSpellBackBS;

// The paired card backgrounds: one set of pictures behind the mid-boss's cards (boss kind "MIDDLE") and one
// behind every other boss's, each set up to three files under "GAMEDATA/img/back/spell/" loaded once per boss
// into backgroundImage[0..2], its layers drawn in order from a turning angle r (backgroundWork[0], radians)
// and a scroll distance s (backgroundWork[1], pixels), both zeroed at every phase; r and s advance by the
// set's steps on frames that are neither paused nor stopped, and s goes back to 0 when it reaches the wrap.
//
// A layer is data: the blend chosen before it (kept for the layers after it), the picture, and where it goes.
// Every coordinate is x0 + kx * s (y0 + ky * s) for the tiles x0 in xs and y0 in ys, truncated toward zero.
enum class LayerBlend : std::uint8_t {
    Keep,           // the mode of the layer before stays (the set starts without blending)
    Add,            // ChooseBlendMode(2, 255)
    Multiply,       // ChooseBlendMode(4, 1)
    MultiplyAlpha,  // ChooseBlendMode(11, 1)
};
enum class LayerPlace : std::uint8_t {
    At,         // DrawImageAt with the top-left corner at the tile's point
    Turned,     // DrawImageAngled about the point (+ an orbit of r / 2), scale, angle spin * r
    Stretched,  // DrawImageStretched over the tile's point to the point + (w, h), transparent
};
struct LayerTiles {
    double v[6] = {0, 0, 0, 0, 0, 0};
    int count = 1;
};
struct SpellLayer {
    LayerBlend blend = LayerBlend::Keep;
    bool bilinear = false;  // SetTextureSampling(1) before the layer; the set switches it off at its end
    int picture = 0;        // 0 to 2
    LayerPlace place = LayerPlace::At;
    LayerTiles xs{}, ys{};
    bool yOuter = false;  // the tiles' order: every y for each x, or every x for each y
    double kx = 0.0, ky = 0.0;
    double w = 0.0, h = 0.0;  // Stretched
    double scale = 1.0, spin = 1.0,
           orbit = 0.0;   // Turned: centre (orbit cos(r / 2) + x0, orbit sin(r / 2) + y0)
    int transparent = 0;  // Turned: the picture's own transparency
};
struct SpellBackdropSet {
    const char* files[3] = {nullptr, nullptr, nullptr};
    const SpellLayer* layers = nullptr;
    int layerCount = 0;
    double turnStep = 0.0, scrollStep = 0.0, scrollWrap = 0.0;  // wrap 0: s never wraps
};
struct SpellBackdropPair {
    SpellBackdropSet midBoss, boss;
};
// The rows of stage types 6, 7 and 8.
extern const SpellBackdropPair kSpellPair6, kSpellPair7, kSpellPair8, kSpellPair11;
// One frame of a paired background (what drawSpellBackground does for a type whose traits name it).
void drawSpellBackdropPair(const SpellBackdropPair& pair);

// First draw of every gameplay frame.
void drawStageBackground();
// Right after it while the boss is present and fights a spell card: the core's own layered recipes, or the
// stage type's spell-card background.
void drawSpellBackground();
// Forget the private scroll and sway values and the marks of pictures loaded this play (a play start).
void resetStageBackgrounds();
