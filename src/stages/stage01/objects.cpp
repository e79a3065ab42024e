// The searching lights of stage type 1's boss: yellow discs drawn additively on layer 7. "LIGHT1" converges
// on the marked point, "LIGHT2" flashes on the player, and the two "LIGHT3" circle the field and tell the
// boss (work values 6 and 7) whether the player stands inside them, which the fortress turrets read.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/stage.h"
#include "effects/fx_common.h"
#include "stages/stage01/stage01.h"

namespace stage01 {

namespace {
using namespace fx;

// The marks are wider in lap 2, except on the practice-only card.
int markRadius() {
    return stageManager.isLap2() && !stageManager.isOverdrive() ? 200 : 100;
}

void disc(int x, int y, int radius, double brightness) {
    ChooseBlendMode(KitBlendAdd, T(brightness));
    PaintCircle(x, y, radius, yellow(), 1, 1);
    resetBlend();
}

// Three discs spiralling in on the point over 31 frames; the flash lasts doubleParam frames.
void convergingLight(Effect& e) {
    if (e.frame == 0) {
        e.work[0] = 0;
        e.work[1] = 100;
        e.work[2] = 0;
    }
    const int r = markRadius();
    for (int k : {0, 120, 240}) {
        const double a = (k + e.work[0]) * kDegToRad;
        disc(T(e.x + e.work[1] * std::cos(a)), T(e.y + e.work[1] * std::sin(a)), r, e.work[2]);
    }
    if (playRuns()) {
        if (e.work[1] > 0) e.work[1] -= 3.33;
        e.work[0] += 2;
        if (e.frame <= 30)
            e.work[2] += 2.25;
        else if (e.frame >= e.doubleParam - 30)
            e.work[2] -= 2.25;
        e.frame += 1;
    }
    if (e.frame >= e.doubleParam || !effectEnv.bossSpellCard()) e.finished = true;
}

// A 30-frame flash on the player's position: up to 255 and back.
void playerFlash(Effect& e) {
    if (e.frame == 0) e.work[0] = 0;
    disc(T(e.x), T(e.y), markRadius(), e.work[0]);
    if (playRuns()) e.work[0] += e.frame < 15 ? 17 : -17;
    if (e.frame == 30) e.finished = true;
    if (playRuns()) e.frame += 1;
}

// A light circling (224, 240) at radius 150, the two lights in opposite senses from opposite sides.
void circlingLight(Effect& e) {
    if (e.frame == 0) {
        e.work[0] = 0;
        e.work[2] = 0;
    }
    const double f = e.frame;
    const double deg = e.doubleParam == 0 ? -0.8 * f : 180 + 0.8 * f;
    const double a = deg * kDegToRad;
    const int x = T(150 * std::cos(a) + 224);
    const int y = T(150 * std::sin(a) + 240);
    e.x = x;
    e.y = y;
    disc(x, y, T(e.work[0]), e.work[2]);
    if (e.frame > 30) {
        // The report looks at the player's centre and hit radius, whatever the drawn disc's size.
        const double dx = x - effectEnv.playerX();
        const double dy = y - effectEnv.playerY();
        const double r = 100 + playerManager.getHitRadius();
        bossManager.setWork(e.doubleParam == 0 ? 6 : 7, r * r > dx * dx + dy * dy ? 1.0 : 0.0);
    }
    if (playRuns()) {
        if (e.work[0] <= 100) e.work[0] += 3.33;
        if (e.frame <= 30) e.work[2] += 5;
        e.frame += 1;
    }
    if (!effectEnv.bossSpellCard()) e.finished = true;
}

constexpr EffectBehaviour kObjects[] = {
    {"LIGHT1", EffectChain::Story, &convergingLight},
    {"LIGHT2", EffectChain::Story, &playerFlash},
    {"LIGHT3", EffectChain::Story, &circlingLight},
};
}  // namespace

std::span<const EffectBehaviour> objects() {
    return kObjects;
}

}  // namespace stage01
