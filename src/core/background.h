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

// First draw of every gameplay frame.
void drawStageBackground();
// Right after it while the boss is present and fights a spell card: the core's own layered recipes, or the
// stage type's spell-card background.
void drawSpellBackground();
// Forget the private scroll and sway values and the marks of pictures loaded this play (a play start).
void resetStageBackgrounds();
