// The boss challenge's own card backgrounds. Draw order, blends and the truncations are the game's.
#include "stages/common/challenge_backgrounds.h"

#include <cmath>
#include <cstdint>

#include "core/boss.h"
#include "kit/kit.h"
#include "stages/common/stage_common.h"

namespace stage {

namespace {

void fillField(std::uint32_t colour) {
    DrawRectangleShape(32, 16, 416, 464, colour, 1);
}

// The three pictures of a boss, loaded at its first card frame drawn.
void loadPictures(BossManager& b, const char* const (&files)[3]) {
    if (b.backgroundLoaded) return;
    for (int n = 0; n < 3; ++n) {
        ReleaseImageHandle(b.backgroundImage[n]);
        b.backgroundImage[n] = LoadImageFile(files[n], 0);
    }
    b.backgroundLoaded = true;
}

constexpr const char* kFiles19[3] = {"GAMEDATA/img/back/spell/backBN-1.png",
                                     "GAMEDATA/img/back/spell/backBN-2.png",
                                     "GAMEDATA/img/back/spell/backBN-3.png"};
constexpr const char* kFiles22[3] = {"GAMEDATA/img/back/spell/backEX-1.png",
                                     "GAMEDATA/img/back/spell/backEX-2.png",
                                     "GAMEDATA/img/back/spell/backEX-3.png"};

constexpr double kDegree = 0.01745329238474369;

}  // namespace

void spellBackground19() {
    BossManager& b = bossManager;
    double& angle = b.backgroundWork[0];
    double& counter = b.backgroundWork[1];
    const int t = static_cast<int>(counter);
    // Two of the cards close the field: black behind phase 5, grey behind phase 2.
    const bool closes = b.phasesLeft == 5 || b.phasesLeft == 2;
    const std::uint32_t curtain =
        b.phasesLeft == 5 ? PackScreenColour(0, 0, 0) : PackScreenColour(96, 96, 96);
    if (closes && t > 150) {
        fillField(curtain);
        return;
    }
    loadPictures(b, kFiles19);
    const int* image = b.backgroundImage;
    DrawImageAt(32, 16, image[0], 0);
    DrawImageAngled(192, 240, 1.0, -angle * kDegree, image[1], 1);
    DrawImageAngled(192, 240, 1.0, angle * kDegree, image[2], 1);
    // The tile wave: tile (j, k) of each corner shows on the four frames after 5 (j + k) of every 70. Its
    // 672 rectangles change nothing but the picture, and the blend it leaves is set again below: with no
    // backend to hear them they are left out.
    const int m = t % 70;
    const std::uint32_t white = PackScreenColour(254, 254, 254);
    for (int j = 0; j <= 11 && !KitDrawsUnheard(); ++j) {
        for (int k = 0; k <= 13; ++k) {
            const int start = 5 * (j + k);
            const int alpha = start < m && m < start + 5 ? static_cast<int>(32.0 - (m - start) * 6.4) : 0;
            const int left = 32 + 64 * j, right = 352 - 64 * j;
            const int top = 16 + 64 * k, bottom = 400 - 64 * k;
            ChooseBlendMode(KitBlendAlpha, alpha);
            DrawRectangleShape(left, top, left + 64, top + 64, white, 1);
            ChooseBlendMode(KitBlendAlpha, alpha);
            DrawRectangleShape(right, top, right + 64, top + 64, white, 1);
            ChooseBlendMode(KitBlendAlpha, alpha);
            DrawRectangleShape(left, bottom, left + 64, bottom + 64, white, 1);
            ChooseBlendMode(KitBlendAlpha, alpha);
            DrawRectangleShape(right, bottom, right + 64, bottom + 64, white, 1);
        }
    }
    ChooseBlendMode(KitBlendNone, 0);
    if (closes && t >= 91 && t <= 150) {
        DrawRectangleShape(32, 16, 416, 4 * t - 344, curtain, 1);
        DrawRectangleShape(32, 824 - 4 * t, 416, 464, curtain, 1);
    }
    if (halted()) return;
    angle += 0.125;
    counter += 1.0;
}

void spellBackground22() {
    BossManager& b = bossManager;
    if (b.kind != "MIDDLE" && b.kind != "BOSS") {
        fillField(PackScreenColour(0, 0, 0));
        return;
    }
    loadPictures(b, kFiles22);
    const int* image = b.backgroundImage;
    double& angle = b.backgroundWork[0];
    double& counter = b.backgroundWork[1];
    DrawImageAt(32, 16, image[0], 0);
    ChooseBlendMode(KitBlendMultiply, 255);
    DrawImageAt(32, static_cast<int>(16.0 - counter), image[1], 1);
    DrawImageAt(32, static_cast<int>(616.0 - counter), image[1], 1);
    const double pulse = std::sin(b.backgroundCounter * 1.75 * kDegree) * 127.0 + 128.0;
    ChooseBlendMode(KitBlendAdd, static_cast<int>(pulse));
    for (int i = 0; i < 3; ++i) DrawImageAngled(224, 240, 1.0, angle * 0.5, image[2], 1);
    ChooseBlendMode(KitBlendNone, 0);
    if (halted()) return;
    counter += 1.0;
    angle -= 0.0125;
    if (counter >= 600.0) counter = 0.0;
    b.backgroundCounter += 1;
}

}  // namespace stage
