// Stage type 13's card background: a still picture, a multiplied layer scrolling down (period 448), a
// frame, and an added layer scrolling up (period 611). The pictures are loaded at the first card frame drawn
// after each spawn; both scrolls start from 0 with every phase.
#include <cstdio>

#include "core/boss.h"
#include "kit/kit.h"
#include "stages/common/stage_common.h"
#include "stages/stage13/stage13.h"

namespace stage13 {

void spellBackground() {
    BossManager& b = bossManager;
    if (b.kind != "MIDDLE" && b.kind != "BOSS") {
        DrawRectangleShape(32, 16, 416, 464, PackScreenColour(0, 0, 0), 1);
        return;
    }
    int* image = b.backgroundImage;
    if (!b.backgroundLoaded) {
        for (int n = 0; n < 4; ++n) {
            char path[48];
            std::snprintf(path, sizeof path, "GAMEDATA/img/back/spell/back13-%d.png", n + 1);
            ReleaseImageHandle(image[n]);
            image[n] = LoadImageFile(path, 0);
        }
        b.backgroundLoaded = true;
    }
    double& down = b.backgroundWork[1];
    double& up = b.backgroundWork[0];
    DrawImageAt(32, 16, image[0], 0);
    ChooseBlendMode(KitBlendMultiplyAlpha, 255);
    DrawImageAt(32, KitTruncate(16 + down), image[2], 1);
    DrawImageAt(32, KitTruncate(down - 432), image[2], 1);
    ChooseBlendMode(KitBlendNone, 0);
    DrawImageAt(32, 16, image[3], 1);
    ChooseBlendMode(KitBlendAdd, 255);
    DrawImageAt(32, KitTruncate(16 - up), image[1], 1);
    DrawImageAt(32, KitTruncate(627 - up), image[1], 1);
    ChooseBlendMode(KitBlendNone, 0);
    if (stage::halted()) return;
    down += 0.75;
    up += 0.5;
    if (down >= 448) down = 0;
    if (up >= 611) up = 0;
}

}  // namespace stage13
