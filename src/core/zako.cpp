/*
 * Keeps the pool of small enemies: adds them, runs their behaviours, removes the dead and draws
 * the rest. addZako looks up the behaviour by kind once, update calls it through updateBehaviour
 * each pass, and the facing, position and hit points held in the enemy then decide its picture and
 * its way out. The animation counters are stepped by draw, not by update, so the animation speed
 * follows the number of draws. While the play is halted, drawTick and animFrame stand still.
 */
#include "core/zako.h"

#include <cmath>

#include "core/anglemath.h"
#include "core/effect.h"
#include "core/pause.h"
#include "core/stagetype.h"
#include "frame/picture_manager.h"
#include "kit/kit.h"

ZakoManager zakoManager;

namespace {

constexpr int kTickCap = 1000000;  // turn and pose counters only compare against small values

bool playHalted() {
    return pauseManager.paused || pauseManager.stopped;
}
// A handle of 0 matches nothing; otherwise an enemy with image 0 would pass for a picture whose
// handle is 0.
bool isPicture(int image, int handle) {
    return handle != 0 && image == handle;
}
void bump(int& counter) {
    if (counter < kTickCap) ++counter;
}

// The four colours share one effect and differ in image only; BreakExplode changes both. The enemy
// must still be in the pool here, since its position places the effect.
void addBreakEffect(const Zako& z) {
    const char* imageKey = nullptr;
    const char* effectKey = "ZAKOBREAK";
    switch (z.breakEffect) {
        case BreakRed:
            imageKey = "ZAKOBREAKR";
            break;
        case BreakBlue:
            imageKey = "ZAKOBREAKB";
            break;
        case BreakGreen:
            imageKey = "ZAKOBREAKG";
            break;
        case BreakYellow:
            imageKey = "ZAKOBREAKY";
            break;
        case BreakExplode:
            imageKey = "EXPLODE";
            effectKey = "SEXPLODE";
            break;
        default:
            return;  // any other value leaves silently
    }
    effectManager.addEffect(pictureManager.getHandle(imageKey), 8, 0, z.x, z.y, effectKey, 0.0);
}

}  // namespace

void ZakoManager::addZako(int x, int y, int image, int drawMode, int breakEffect, int param1, int param2,
                          int param3, const std::string& kind) {
    if (zakos.full()) return;
    Zako z;
    z.x = static_cast<double>(x);
    z.y = static_cast<double>(y);
    z.image = image;
    z.drawMode = drawMode;
    z.breakEffect = breakEffect;
    z.param1 = param1;
    z.param2 = param2;
    z.param3 = param3;
    z.kind = kind;
    // Needs kind to be set already. Hit points are still 0 at this point, so an enemy that dies
    // before it is given any counts as shot down in update.
    z.behaviour = enemyBehaviour(z.kind);
    zakos.add(std::move(z));
}

void ZakoManager::update() {
    zakos.pass([&](Zako& z, int index) {
        zakoCursor = index;
        z.updateBehaviour();
        // Tested after the behaviour, so an enemy marked dead elsewhere still gets one more
        // updateBehaviour call. Returning true has the pass remove it, which is why the effect is
        // added before that.
        if (!z.dead) return false;
        if (z.hp <= 0) addBreakEffect(z);  // an enemy that left with hit points goes without one
        return true;
    });
    zakoCursor = -1;
}

void ZakoManager::clear() {
    zakos.clear();
}

void ZakoManager::draw() {
    for (Zako& z : zakos) z.draw();
}

// ---------------------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------------------

namespace {

// Takes the top left corner on the screen, unlike the angled calls, which take the centre; callers
// subtract half a cell. Column 3, row 2 of 64-pixel cells is read from (192, 128).
void drawCell(const Zako& z, int col, int row, int w, int h, double left, double top) {
    DrawImageRegion(KitTruncate(left), KitTruncate(top), col * w, row * h, w, h, z.image, 1);
}

void drawLayout9(Zako& z, bool halted) {
    const bool etavi = isPicture(z.image, pictureManager.handle<"ETAVIDOT">());
    int col = 0, row = 0;
    switch (z.facing) {
        case 0: {
            row = 0;
            col = z.animFrame % 4;
            // The fourth cell shows only when animFrame also divides by 3: at 3 and 15, but not at
            // 7 or 11, where cell 1 stands in. That is once in 12 animation steps.
            if (col == 3 && z.animFrame % 3 != 0) col = 1;
            z.rightTicks = z.leftTicks = z.poseTicks = 0;
            if (!halted) bump(z.bobTicks);
            break;
        }
        case 1:
        case 2: {
            if (etavi) {
                // This picture spins by 30 degrees a tick, a full turn in 12, and leaves before
                // the counters and the texture sampling are touched.
                DrawImageRegionAngled(KitTruncate(z.x), KitTruncate(z.y), (z.facing == 1 ? 1 : 2) * 86, 0, 86,
                                      86, 1.0, z.drawTick * 30 * kDegToRad, z.image, 1);
                return;
            }
            row = z.facing;
            int& counter = z.facing == 1 ? z.rightTicks : z.leftTicks;
            // Draws 0 to 4 show the first turning cell, 5 to 9 the second, later ones the third.
            // The opposite counter is cleared below, so a reversal plays its turn from the start.
            col = counter < 5 ? 0 : (counter < 10 ? 1 : 2);
            if (!halted) bump(counter);
            (z.facing == 1 ? z.leftTicks : z.rightTicks) = 0;
            z.poseTicks = 0;
            z.bobTicks = 0;
            break;
        }
        case 3:
        case 4: {
            row = 3;
            const int first = z.facing == 3 ? 7 : 15;
            const int second = z.facing == 3 ? 14 : 30;
            // Facing 3 changes cell at ticks 8 and 15, facing 4 at 16 and 31. Going from one to
            // the other keeps the count: at tick 20 the cell falls back from 2 to 1.
            col = z.poseTicks > second ? 2 : (z.poseTicks > first ? 1 : 0);
            if (!halted) {
                bump(z.poseTicks);
                bump(z.bobTicks);
            }
            z.rightTicks = z.leftTicks = 0;
            break;
        }
        default:
            col = etavi ? 1 : 0;
            row = etavi ? 1 : 0;
            break;
    }
    SetTextureSampling(1);
    if (z.tilted) {
        DrawImageRegionAngled(KitTruncate(z.x), KitTruncate(z.y), col * 86, row * 86, 86, 86, 1.0, kHalfPi,
                              z.image, 1);
    } else {
        // The bob moves 2 degrees a tick, a cycle of 180 ticks, up to 7.5 pixels either way; with
        // bobTicks at 0 the sprite sits level.
        const double top = z.y - 43.0 + 7.5 * std::sin(2 * z.bobTicks * kDegToRad);
        drawCell(z, col, row, 86, 86, z.x - 43.0, top);
    }
    SetTextureSampling(0);
}

}  // namespace

void Zako::draw() {
    const bool halted = playHalted();
    const int X = KitTruncate(x);
    const int Y = KitTruncate(y);
    SetDrawTint(brightR, brightG, brightB);
    switch (drawMode) {
        case 0: {
            // The sheet is one row of 15 cells: 0 to 4 front, 5 to 9 left, 10 to 14 right. Each
            // side shows its first cell for 5 draws, then loops the other four.
            int cell = 0;
            if (facing == 0) {
                cell = animFrame % 5;
                rightTicks = leftTicks = 0;
            } else if (facing == 2) {
                cell = leftTicks < 5 ? 5 : 6 + animFrame % 4;
                bump(leftTicks);
                rightTicks = 0;
            } else if (facing == 1) {
                cell = rightTicks < 5 ? 10 : 11 + animFrame % 4;
                bump(rightTicks);
                leftTicks = 0;
            }
            drawCell(*this, cell, 0, 32, 32, x - 16.0, y - 16.0);
            break;
        }
        case 1: {
            if (facing == 0) {
                drawCell(*this, animFrame % 5, 0, 64, 64, x - 32.0, y - 32.0);
                rightTicks = leftTicks = 0;
            } else if (facing == 1 || facing == 2) {
                int& counter = facing == 1 ? rightTicks : leftTicks;
                // The row is the facing itself, and column 0 is the turning cell for the first 5
                // draws. A facing outside 0 to 2 draws nothing.
                const int col = counter < 5 ? 0 : 1 + animFrame % 4;
                drawCell(*this, col, facing, 64, 64, x - 32.0, y - 32.0);
                bump(counter);
                (facing == 1 ? leftTicks : rightTicks) = 0;
            }
            break;
        }
        case 2: {
            const double a = drawTick * 5 * kDegToRad;
            DrawImageAngled(X, Y, scale, param1 == 1 ? a : -a, image, 1);
            break;
        }
        case 3:
        case 4: {
            // Runs up and back without doubling the end cells. In these modes right is row 1 and
            // left is row 0, and other facings show a still cell.
            static constexpr int kPingPong[6] = {0, 1, 2, 3, 2, 1};
            if (drawMode == 4) ChooseBlendMode(2, 255);
            const int col = drawMode == 3 ? kPingPong[animFrame % 6] : animFrame % 8;
            if (facing == 1)
                drawCell(*this, col, 1, 32, 32, x - 16.0, y - 16.0);
            else if (facing == 2)
                drawCell(*this, col, 0, 32, 32, x - 16.0, y - 16.0);
            else
                drawCell(*this, 0, 0, 32, 32, x - 16.0, y - 16.0);
            if (drawMode == 4) ChooseBlendMode(0, 0);
            break;
        }
        case 5:
            DrawImageRegionAngled(X, Y, 0, 0, 32, 32, scale, 0.0, image, 1);
            DrawImageRegionAngled(X, Y, 32, 0, 32, 32, scale, drawTick * 7.5 * kDegToRad, image, 1);
            break;
        case 6: {
            // A quarter turn either way, written out slightly below half of pi, so an exact
            // constant would change the angle passed.
            const double a = facing == 1 ? -1.5707963146269321 : (facing == 2 ? 1.5707963146269321 : 0.0);
            DrawImageRegionAngled(X, Y, (animFrame % 4) * 32, 0, 32, 32, scale, a, image, 1);
            break;
        }
        case 7: {
            // Each picture has its own pivot, and all four pivots land on the enemy's position, so
            // the pieces turn as one, 3 degrees a tick. The enemy's own image and tint are not
            // used, and the set is drawn twice, once per blend mode.
            static constexpr double kPivot[4][2] = {{16, 48}, {16, 16}, {48, 48}, {48, 16}};
            const int ice[4] = {pictureManager.handle<"ICE1">(), pictureManager.handle<"ICE2">(),
                                pictureManager.handle<"ICE3">(), pictureManager.handle<"ICE4">()};
            SetDrawTint(255, 255, 255);
            const double a = drawTick * 3 * kDegToRad;
            ChooseBlendMode(1, 200);
            for (int i = 0; i < 4; ++i)
                DrawImageAngledAbout(X, Y, kPivot[i][0], kPivot[i][1], scale, a, ice[i], 1);
            ChooseBlendMode(2, 200);
            for (int i = 0; i < 4; ++i)
                DrawImageAngledAbout(X, Y, kPivot[i][0], kPivot[i][1], scale, a, ice[i], 1);
            ChooseBlendMode(0, 0);
            break;
        }
        case 8: {
            const double a = facing == 1 ? -0.7853981573134661 : (facing == 2 ? 0.7853981573134661 : 0.0);
            DrawImageRegionAngled(X, Y, (animFrame % 4) * 64, 0, 64, 64, scale, a, image, 1);
            break;
        }
        case 9:
            drawLayout9(*this, halted);
            break;
        case 10: {
            // A whole number of radians, kept on purpose: the ring's spin looks as it always has.
            const double r = std::trunc(drawTick * 130 * kDegToRad);
            ChooseBlendMode(10, 255);
            DrawImageRegionAngled(X, Y, ((drawTick / 3) % 4) * 128, 0, 128, 128, 0.5, -r,
                                  pictureManager.handle<"ENERGY">(), 1);
            ChooseBlendMode(2, 255);
            const int red = pictureManager.handle<"ZAKOBREAKR">();
            const int blue = pictureManager.handle<"ZAKOBREAKB">();
            auto ring = [&](int h) { DrawImageRegionAngled(X, Y, 0, 0, 64, 64, 1.0, r, h, 1); };
            switch (param1) {
                case 1:
                    ring(red);
                    break;
                case 2:
                    ring(red);
                    ring(blue);
                    break;
                case 3:
                    ring(blue);
                    break;
                case 4:
                    ring(pictureManager.handle<"ZAKOBREAKG">());
                    break;
                default:
                    break;
            }
            ChooseBlendMode(0, 0);
            break;
        }
        default:
            break;
    }
    // Tint is shared drawing state, so it is set to a fixed 254 for whatever is drawn next.
    SetDrawTint(254, 254, 254);
    if (!halted) {
        drawTick += 1;
        // One animation step every 7 ticks. drawTick goes back to 0 after 20000, while animFrame
        // runs on, so the cell loops do not restart there.
        if (drawTick % 7 == 0) animFrame += 1;
        if (drawTick > 20000) drawTick = 0;
    }
}
