// The boss's drawing: sprite poses and animations, life bar, spell timer, position marker, charge glow and
// the aura emitter. The emitter draws random numbers, so it runs from the gameplay draw once per update.
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/effect.h"
#include "core/pause.h"
#include "core/player.h"
#include "frame/game_manager.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/startup.h"
#include "kit/kit.h"

namespace {

// The frame counters of the sprite and the charge glow advance only when this is false, so a
// paused picture is redrawn in the same cell.
bool halted() {
    return pauseManager.paused || pauseManager.stopped;
}

// A registered picture compared with the boss image. A key that is not registered gives handle 0, which
// matches nothing (a boss with no picture has no aura).
bool imageIs(int image, int handle) {
    return handle != 0 && image == handle;
}
// The name is taken by non-const reference because the lookup stores the handle it finds in it;
// for keys known at compile time use the template below.
bool imageIs(int image, CachedName& name) {
    return imageIs(image, pictureManager.getHandle(name));
}
template <FixedName Key>
bool imageIs(int image) {
    return imageIs(image, pictureManager.handle<Key>());
}

// Several pictures may share one index, as HESKDOT and QUILLETDOT share 2. The index is handed to
// the aura effects as their last argument.
struct AuraRow {
    CachedName key;
    int index;
};
// Read every frame the aura is emitted; each row remembers its picture's handle.
constinit AuraRow auraTable[] = {
    {"LUMBRIDOT", 0},   {"SARVODOT", 1},    {"HESKDOT", 2},      {"QUILLETDOT", 2},   {"NUBBIDOT", 3},
    {"KALVODOT", 4},    {"LUNESSADOT", 5},  {"ETAVIDOT", 6},     {"EORUSEDOT", 7},    {"EMIRELDOT", 8},
    {"PRUNIA", 9},      {"EVALKADOT", 10},  {"PYRRELDOT", 11},   {"TIGRANEDOT", 12},  {"VOSSADOT", 13},
    {"DUNMARADOT", 14}, {"REVETTEDOT", 15}, {"ARAKELDOT", 16},   {"CRAVVETDOT", 17},  {"CRAVVETNHDOT", 17},
    {"SOLVINEDOT", 18}, {"LOTESSADOT", 19}, {"BRISQUELDOT", 20}, {"UMBRETTEDOT", 21}, {"GLACETTEDOT", 22},
    {"PELLAMDOT", 23},  {"VEXLEYDOT", 24},
};

// Linear scan where the first matching row wins. -1 means no aura, and image 0 ends there too,
// since imageIs never matches a zero handle.
int auraIndex(int image) {
    for (AuraRow& r : auraTable)
        if (imageIs(image, r.key)) return r.index;
    return -1;
}

void tintByIndex(int index) {
    switch (index) {
        case 0:
            SetDrawTint(254, 254, 254);
            break;
        case 1:
            SetDrawTint(255, 53, 53);
            break;
        case 2:
            SetDrawTint(128, 128, 255);
            break;
        default:
            break;  // the tint stays as it was
    }
}

// The filled part of a bar: full length less what the lost life takes away, never longer than the bar.
int barEnd(double start, double length, int hp, int maxHp) {
    // With start 40, length 300, hp 50 and maxHp 200, shown is 75, the lost part 225 and the end
    // 115. An hp above maxHp gives a negative loss, which max turns into a full bar; a maxHp of 0
    // also gives a full bar instead of a division by zero.
    const double shown = maxHp > 0 ? length * hp / maxHp : length;
    return KitTruncate(start + length - std::max(0.0, length - shown));
}

}  // namespace

// Picks the cell from spriteMode and then advances the counters it was picked from, so the
// animation runs on draws, not on updates. Modes share rightFrames, leftFrames, poseFrames and
// bobFrame; most clear the ones they don't use so that the next pose starts at its first cell. A
// new mode has to keep to that.
void BossManager::drawSprite() {
    const bool frozen = halted();
    // Half transparent while it cannot be touched (intangible, or hidden by a card that keeps it out of
    // reach).
    const bool faded = intangible || hidden;
    if (faded) ChooseBlendMode(KitBlendAlpha, 128);
    const bool large = imageIs<"GLOWMAWDOT">(image);
    // Cell size on the sheet, with half of it to centre the cell on the boss.
    const int size = large ? 170 : 86;
    const int half = large ? 85 : 43;
    auto cell = [&](int column, int row, bool bob) {
        double dy = 0.0;
        if (bob) {
            // The phase is two degrees per bob frame: a full swing takes 180 frames and peaks at
            // 7.5 pixels on frame 45. A bobFrame of 0 gives no offset, so a pose that resets it
            // resumes from the boss's true position.
            const float s = std::sin(static_cast<float>(bobFrame * 2) * kDegToRadF);
            dy = 7.5 * static_cast<double>(s);
        }
        DrawImageRegion(KitTruncate(x - half), KitTruncate(y - half + dy), column * size, row * size, size,
                        size, image, 1);
    };
    // Three copies of the whole picture on one centre, each with its own scale and its turn in
    // degrees per frame; a negative rate turns the other way. The angles come from spriteFrame, so
    // they hold while it does.
    auto triple = [&](double s0, double s1, double s2, double r0, double r1, double r2) {
        SetTextureSampling(1);
        const int cx = KitTruncate(x), cy = KitTruncate(y);
        DrawImageAngled(cx, cy, s0, r0 * kDegToRad * spriteFrame, image, 1);
        DrawImageAngled(cx, cy, s1, r1 * kDegToRad * spriteFrame, image, 1);
        DrawImageAngled(cx, cy, s2, r2 * kDegToRad * spriteFrame, image, 1);
        SetTextureSampling(0);
    };
    // Poses 3 and 4: three cells, the last held; the long-winged boss has a fourth.
    auto poseColumn = [&](int first, int second, int fourthFrom) {
        // With limits 7, 14 and 21, frames 0 to 6 show cell 0, 7 to 13 cell 1, and later ones cell
        // 2, or cell 3 from frame 21 for the four-cell picture.
        if (poseFrames < first) return 0;
        if (poseFrames < second) return 1;
        if (imageIs<"GLACETTEDOT">(image) && poseFrames >= fourthFrom) return 3;
        return 2;
    };
    switch (spriteMode) {
        case 0: {
            int f = animStep % 4;
            // The fourth cell appears only when animStep is also a multiple of 3: step 3 shows it,
            // steps 7 and 11 show cell 1, step 15 shows it again. The cycle is thus 12 steps long.
            if (f == 3) f = animStep % 3 == 0 ? 3 : 1;
            rightFrames = leftFrames = poseFrames = 0;
            if (!frozen) ++bobFrame;
            cell(f, 0, true);
            break;
        }
        case 1:
        case 2: {
            const int row = spriteMode;
            // These two pictures spin their first cell by 30 degrees a frame, a full turn in 12
            // frames, instead of leaning through three cells.
            if (imageIs<"ETAVIDOT">(image) || imageIs<"EORUSEDOT">(image)) {
                DrawImageRegionAngled(KitTruncate(x), KitTruncate(y), 0, row * size, size, size, 1.0,
                                      spriteFrame * 30.0 * kDegToRad, image, 1);
            } else {
                // Each direction has its own counter and clears the opposite one, so a boss that
                // turns round plays the lean from its first cell again. Five frames each for cells
                // 0 and 1, then cell 2 is held.
                int& own = spriteMode == 1 ? rightFrames : leftFrames;
                int& other = spriteMode == 1 ? leftFrames : rightFrames;
                const int column = own <= 4 ? 0 : own <= 9 ? 1 : 2;
                if (!frozen) ++own;
                other = 0;
                cell(column, row, false);
            }
            poseFrames = bobFrame = 0;
            break;
        }
        case 3:
        case 4: {
            // The same pose at two speeds: mode 4 takes about twice as long to reach the held
            // cell.
            const int column = spriteMode == 3 ? poseColumn(7, 14, 21) : poseColumn(15, 30, 45);
            leftFrames = rightFrames = 0;
            cell(column, 3, true);
            if (!frozen) {
                ++poseFrames;
                ++bobFrame;
            }
            break;
        }
        case 5: {
            const int p = poseFrames;
            // Three cells of row 3, then three of row 4, seven frames each, then the first cell of
            // row 4 held. Frame 30 gives (30 % 21) / 7 = 1 in row 4.
            const int column = p >= 42 ? 0 : (p % 21) / 7;
            cell(column, p <= 20 ? 3 : 4, false);
            if (!frozen) ++poseFrames;
            leftFrames = rightFrames = bobFrame = 0;
            break;
        }
        case 6:
            cell(animStep % 4, 0, false);
            break;
        case 7: {
            static constexpr int kLoop[4] = {0, 1, 2, 1};
            leftFrames = rightFrames = 0;
            // The clamp matters when another pose hands over a large poseFrames: 50 / 7 is 7,
            // outside the table. The wrap below then brings the counter back to 0.
            cell(kLoop[std::clamp(poseFrames / 7, 0, 3)], 3, true);
            if (!frozen) {
                if (++poseFrames >= 28) poseFrames = 0;
                ++bobFrame;
            }
            break;
        }
        case 8: {
            const int s = animStep % 8;
            leftFrames = rightFrames = poseFrames = 0;
            cell(s % 4, s > 3 ? 1 : 0, true);
            if (!frozen) ++bobFrame;
            break;
        }
        case 9: {
            const int s = animStep % 8;
            int row = 3;
            // Here poseFrames is a flag, not a count: row 2 plays until the step reaches its
            // fourth cell, then row 3 loops. A nonzero value left by an earlier pose skips row 2.
            if (poseFrames == 0) {
                row = 2;
                if (s > 2) poseFrames = 1;
            }
            leftFrames = rightFrames = 0;
            cell(s % 4, row, true);
            if (!frozen) ++bobFrame;
            break;
        }
        case 10:
            triple(0.9, 0.6, 0.4, -1.75, 0.875, -2.0);
            break;
        case 11: {
            // The pulse borrows leftFrames as its clock, so it must be 0 on entry for a full
            // pulse. The swing is zero at the start and its amplitude fades to about nothing by
            // frame 60, so the sizes join those of mode 10 without a jump.
            const int p = leftFrames;
            const double s = static_cast<double>(std::sin(static_cast<float>(p * 11.0 * kDegToRad)));
            triple(0.9 + (0.3 - p * 0.005) * s, 0.6 + (0.2 - p * 0.0033) * s, 0.4 + (0.133 - p * 0.0022) * s,
                   -1.75, 0.875, -2.0);
            // Counts on every call, paused or not: the pulse always ends after 60 drawn frames.
            if (++leftFrames >= 60) {
                leftFrames = 0;
                spriteMode = 10;
            }
            break;
        }
        case 12:
            triple(0.9, 0.6, 0.4, -5.0, 4.0, -5.5);
            break;
        default:
            break;
    }
    if (faded) ChooseBlendMode(KitBlendNone, 0);
    if (frozen) return;
    ++spriteFrame;
    // One animation step per 15 unfrozen draws, the pace of the modes that read animStep.
    if (spriteFrame % 15 == 0) ++animStep;
    if (spriteFrame >= INT_MAX) spriteFrame = 0;
}

// In mode 2 the second bar alone shows the life. Otherwise the first bar drains while the second
// stays at full length, even at 0 hp.
void BossManager::drawLifeBar() {
    // Half transparent while the player is near the top, so that the bar doesn't cover them.
    if (playerManager.y < 100) ChooseBlendMode(KitBlendAlpha, 128);
    const int top = KitTruncate(lifeBarY), bottom = KitTruncate(lifeBarY + 2);
    if (lifeBarMode == 2) {
        if (hp > 0) {
            tintByIndex(lifeBarColour2);
            DrawRectangleShape(KitTruncate(lifeBarX2), top, barEnd(lifeBarX2, lifeBarLength2, hp, maxHp),
                               bottom, colorWhite, 1);
        }
    } else {
        if (hp > 0) {
            tintByIndex(lifeBarColour1);
            DrawRectangleShape(KitTruncate(lifeBarX1), top, barEnd(lifeBarX1, lifeBarLength1, hp, maxHp),
                               bottom, colorWhite, 1);
        }
        // An index outside 0 to 2 sets no tint, so this bar would then take the colour of the
        // first one if that was drawn.
        tintByIndex(lifeBarColour2);
        DrawRectangleShape(KitTruncate(lifeBarX2), top, KitTruncate(lifeBarX2 + lifeBarLength2), bottom,
                           colorWhite, 1);
    }
    SetDrawTint(254, 254, 254);
    ChooseBlendMode(KitBlendNone, 0);
}

void BossManager::drawSpellTimer() {
    if (playerManager.y < 100) ChooseBlendMode(KitBlendAlpha, 128);
    if (hp != 0) {
        // White from 10 seconds up, pale red from 9 to 5, stronger red below 5.
        const std::uint32_t colour = secondsLeft >= 10  ? colorWhite
                                     : secondsLeft >= 5 ? PackScreenColour(255, 128, 128)
                                                        : PackScreenColour(255, 77, 77);
        DrawFormattedText(360, 16, colour, gameManager.fontHandle<"TIMERFONT">(), "%d.", secondsLeft);
        DrawFormattedText(395, 26, colour, gameManager.fontHandle<"TIMERFONTF">(), "%d",
                          KitTruncate(frameInSecond));
    }
    ChooseBlendMode(KitBlendNone, 0);
}

void BossManager::drawMarker() {
    ChooseBlendMode(KitBlendAdd, 255);
    // Follows the boss sideways at a fixed height, held between 52 and 396: a boss at x = 20 is
    // marked at 52.
    const int mx = x <= 52 ? 52 : x >= 396 ? 396 : KitTruncate(x);
    DrawImageAngled(mx, 473, 1.0, 0.0, pictureManager.handle<"EMARKER">(), 1);
    ChooseBlendMode(KitBlendNone, 0);
}

void BossManager::drawCharge() {
    if (!chargeShort && !chargeLong) return;
    ChooseBlendMode(KitBlendAdd, 192);
    // The glow shrinks from 1.5 by a rate matched to its length: the last short frame, 29, is
    // drawn at 0.05 and the last long one, 59, at 0.025. The flag drops before the scale would
    // reach 0. With both flags set the short glow runs first, then the long one from frame 0.
    const double scale = chargeShort ? 1.5 - 0.05 * chargeFrame : 1.5 - 0.025 * chargeFrame;
    DrawImageAngled(KitTruncate(x), KitTruncate(y), scale, 0.0, pictureManager.handle<"CHARGE">(), 1);
    if (!halted()) ++chargeFrame;
    if (chargeShort) {
        if (chargeFrame >= 30) {
            chargeShort = false;
            chargeFrame = 0;
        }
    } else if (chargeFrame >= 60) {
        chargeLong = false;
        chargeFrame = 0;
    }
    ChooseBlendMode(KitBlendNone, 0);
}

void BossManager::emitAura() {
    const int index = auraIndex(image);
    if (index >= 0) {
        // On multiples of 10 both effects are added, each after its own random draw. Changing the
        // number or order of these draws shifts the results of later randomInt calls, the boss's
        // wandering included.
        if (auraFrame % 5 == 0) {
            const int cell = randomInt(20);
            effectManager.addEffect(cell, kLayerBeforeBoss, 0, 0.0, 0.0, "BOSSAURA", index);
        }
        if (auraFrame % 10 == 0) {
            const int cell = randomInt(20);
            effectManager.addEffect(cell, kLayerBeforeBoss, 0, 0.0, 0.0, "BOSSAURA2", index);
        }
    }
    // Runs even without an aura; the wrap keeps the counter from overflowing.
    if (++auraFrame > 200000000) auraFrame = 0;
}
