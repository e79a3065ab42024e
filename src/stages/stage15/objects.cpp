// Stage type 15's scripted objects: the mines' blink, the mosaic pass over the field, the target marks, the
// walls the lasers pass through, the wrap spots, the darkening of the survival card, the holes' rings, the
// moved hit points of the last cards, and the boss's apparatus with its jets. Counters move on passes where
// the play runs; nothing here draws a random number, loads or adds on a paused pass.
#include <cmath>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "core/stage.h"
#include "effects/fx_common.h"
#include "frame/data_files.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "frame/startup.h"
#include "stages/common/staff_roll.h"
#include "stages/common/stage_common.h"
#include "stages/stage15/stage15.h"

namespace stage15 {

ObjectState objectState;

namespace {

using fx::playRuns;
using fx::T;
using stage::inCard;

constexpr double kDeg = 0.01745329238474369;

}  // namespace

// work: 0 radius, 1 fade. Thirty passes of play.
void mineCircle(Effect& e) {
    ChooseBlendMode(KitBlendAlpha, T(255 - e.work[1]));
    PaintCircle(T(e.x), T(e.y), T(e.work[0]), colorYellow, 1, 1);
    fx::resetBlend();
    if (playRuns()) {
        e.work[1] += 8.5;
        e.work[0] += 2.5;
        if (e.work[1] >= 255.0) e.finished = true;
    }
}

void mosaic(Effect& e) {
    // One shader for every mosaic pass of the program, loaded by the first.
    if (objectState.mosaicShader == 0) objectState.mosaicShader = LoadCompiledPixelShader(kMosaicShaderPath);
    static const ScreenShaderVertex kField[4] = {
        {32.0f, 16.0f, 0.0f, 1.0f, PackByteColour(255, 255, 255, 255), PackByteColour(0, 0, 0, 0), 0.0f, 0.0f,
         0.0f, 0.0f},
        {416.0f, 16.0f, 0.0f, 1.0f, PackByteColour(255, 255, 255, 255), PackByteColour(0, 0, 0, 0), 1.0f,
         0.0f, 1.0f, 0.0f},
        {32.0f, 464.0f, 0.0f, 1.0f, PackByteColour(255, 255, 255, 255), PackByteColour(0, 0, 0, 0), 0.0f,
         1.0f, 0.0f, 1.0f},
        {416.0f, 464.0f, 0.0f, 1.0f, PackByteColour(255, 255, 255, 255), PackByteColour(0, 0, 0, 0), 1.0f,
         1.0f, 1.0f, 1.0f},
    };
    const int field = CreateBlankImage(384, 448, 0);
    CaptureDrawTargetToImage(32, 16, 416, 464, field);
    BindShaderTexture(0, field);
    SelectPixelShader(objectState.mosaicShader);
    DrawShaderPrimitives(kField, 4, KitPrimTriangleStrip);
    ReleaseImageHandle(field);
    if (playRuns()) e.frame += 1;
    if (!inCard()) e.finished = true;
}

// work: 0 the mark's angle (degrees), 1 its own offset. The boss battle turns it through boss work 0 and 1.
void target(Effect& e) {
    if (e.frame == 0) e.work[1] = e.doubleParam;
    e.work[0] = bossManager.getWork(0) + e.work[1] + bossManager.getWork(1);
    SetTextureSampling(1);
    DrawImageAngled(T(96 * std::cos(e.work[0] * kDeg) + bossManager.getX()),
                    T(96 * std::sin(e.work[0] * kDeg) + bossManager.getY()), 0.5, 0.0, e.image, 1, 0, 0);
    fx::resetSampling();
    if (playRuns()) e.frame += 1;
    if (!inCard() || bossManager.getWork(3) == 1.0) e.finished = true;
}

void areaEdge(Effect& e) {
    if (bossManager.getWork(0) == 1.0) {
        DrawRectangleShape(32, 16, 42, 464, PackScreenColour(255, 0, 0), 1);
        DrawRectangleShape(406, 16, 416, 464, PackScreenColour(255, 0, 0), 1);
    }
    if (bossManager.getWork(1) == 1.0) {
        DrawRectangleShape(32, 16, 416, 26, colorBlue, 1);
        DrawRectangleShape(32, 454, 416, 464, colorBlue, 1);
    }
    if (playRuns()) e.frame += 1;
    if (inCard()) e.finished = true;
}

// Five spots jittered by 0..6 pixels. The jitter is drawn on running passes only (a paused pass would change
// the later random numbers of the play) and kept in `cell`, three bits an offset, for the paused passes.
void point(Effect& e) {
    if (playRuns()) {
        int packed = 0;
        for (int i = 0; i < 5; ++i) {
            const int dy = randomInt(6);
            const int dx = randomInt(6);
            packed |= (dy | dx << 3) << (6 * i);
        }
        e.cell = packed;
    }
    ChooseBlendMode(KitBlendAdd, 255);
    for (int i = 0; i < 5; ++i) {
        const int dy = (e.cell >> (6 * i)) & 7;
        const int dx = (e.cell >> (6 * i + 3)) & 7;
        PaintCircle(T(e.x - 3 + dx), T(e.y - 3 + dy), 10, colorWhite, 1, 1);
    }
    fx::resetBlend();
    if (playRuns()) {
        e.frame += 1;
        if (e.frame > e.doubleParam) e.finished = true;
    }
}

// The field darkens to 192 over 120 frames while the boss has two phases left.
void darkness(Effect& e) {
    ChooseBlendMode(KitBlendAlpha, T(1.6 * e.frame));
    DrawRectangleShape(32, 16, 416, 464, colorBlack, 1);
    fx::resetBlend();
    if (playRuns() && e.frame < 120) e.frame += 1;
    if (bossManager.getPhasesLeft() != 2) e.finished = true;
}

// The 64-pixel ring around the hole whose bullet id is the double parameter, until the hole is gone.
void holeRing(Effect& e) {
    const Bullet* b = shotManager.findBullet(T(e.doubleParam));
    if (!b) {
        e.finished = true;
        return;
    }
    const std::uint32_t colour = e.key == "BHOLLB" ? colorLightBlue : PackScreenColour(255, 128, 128);
    PaintCircle(T(b->x), T(b->y), 64, colour, 0, 1);
    if (playRuns()) e.frame += 1;
}

bool movedHitPointAt(int pattern, int f, int p, double px, double py, bool overdrive, bool lap2, double& x,
                     double& y) {
    const double fd = f, pd = p;
    if (!overdrive) {
        switch (pattern) {
            case 0:
                x = px, y = py;
                return true;
            case 1:
                x = px + 64 * stage::sinDegSingle(fd + pd), y = py;
                return true;
            case 2:
                x = px, y = py + 64 * stage::sinDegSingle(fd + pd);
                return true;
            case 3: {
                const double k = perLap(lap2, 1.0, -1.5);
                x = px + 64 * std::cos((k * fd + pd) * kDeg), y = py + 64 * std::sin((k * fd + pd) * kDeg);
                return true;
            }
            case 4:
                x = px + 64 * std::sin(3 * (0.5 * fd + pd) * kDeg);
                y = py + 64 * std::sin(4 * (0.5 * fd + pd) * kDeg);
                return true;
            default:
                return false;
        }
    }
    switch (pattern) {
        case 0:
            x = px, y = py;
            return true;
        case 1:
            x = px + 64 * std::sin(3 * (0.5 * fd + pd) * kDeg);
            y = py + 64 * std::sin(4 * (0.5 * fd + pd) * kDeg);
            return true;
        case 2:
            x = px + 64 * stage::cosDegSingle(pd + fd), y = py + 64 * stage::sinDegSingle(pd + fd);
            return true;
        case 3:
            x = px + 64 * stage::sinDegSingle(pd + 2 * fd), y = py;
            return true;
        case 4:
            x = px + 96 * std::cos(-0.75 * (pd + fd) * kDeg),
            y = py + 32 * std::sin(-0.75 * (pd + fd) * kDeg);
            return true;
        default:
            return false;
    }
}

// A hit point of the player away from the ship: image = its phase (degrees), doubleParam = its pattern, which
// the boss keeps in work 0 while the point lives.
void movedHitPoint(Effect& e) {
    PlayerManager& p = playerManager;
    double x = e.x, y = e.y;
    if (movedHitPointAt(T(e.doubleParam), e.frame, e.image, p.x, p.y, stageManager.isOverdrive(),
                        stageManager.lap2, x, y)) {
        e.x = x, e.y = y;
    }
    if (!(p.dying || p.bombing || p.hit || p.invincible)) {
        for (const Bullet& b : shotManager.bullets) {
            if (b.dead) continue;
            const double r = b.hitRadius + 0.3;
            const double dx = b.x - e.x, dy = b.y - e.y;
            if (r * r > dx * dx + dy * dy) {
                soundManager.playSe<"MISS">(1.0);
                p.setHit(true);
                break;
            }
        }
    }
    const float turn = static_cast<float>(e.frame) * kDegToRadF;
    DrawImageAngled(T(e.x), T(e.y), 1.0, static_cast<double>(-turn), p.getSpriteHandle(0), 1, 0, 0);
    DrawImageAngled(T(e.x), T(e.y), 1.0, static_cast<double>(turn), p.getSpriteHandle(1), 1, 0, 0);
    if (playRuns()) e.frame += 1;
    if (bossManager.getWork(0) != e.doubleParam) e.finished = true;
    if (!inCard()) {
        e.finished = true;
        p.setHittable(true);
    }
}

// work: 0 body scale, 1 arm scale, 2 turn (degrees), 3 satellites shown plus one. Lives while the boss has
// doubleParam phases left.
void apparatus(Effect& e) {
    e.x = bossManager.getX();
    e.y = bossManager.getY();
    const double x = e.x, y = e.y;
    DrawImageAngled(T(x), T(y), e.work[0], e.work[2] * kDeg, pictureManager.handle<"SOLVINE01">(), 1, 0, 0);
    const double a = (e.work[2] + 90) * kDeg, b = (e.work[2] + 270) * kDeg;
    DrawImageAngled(T(x + 55 * std::cos(a)), T(y + 55 * std::sin(a)), e.work[1], 2 * e.work[2] * kDeg,
                    pictureManager.handle<"SOLVINE022">(), 1, 0, 0);
    DrawImageAngled(T(x + 55 * std::cos(b)), T(y + 55 * std::sin(b)), e.work[1], 2 * e.work[2] * kDeg,
                    pictureManager.handle<"SOLVINE02">(), 1, 0, 0);
    for (int k = 0; k < 6; ++k) {
        if (!(e.work[3] > k + 1)) continue;
        const double c = (e.work[2] + 30 + 60 * k) * kDeg;
        DrawImageAngled(T(x + 110 * std::cos(c)), T(y + 110 * std::sin(c)), 1.0, 0.0,
                        pictureManager.handle<"SOLVINE03">(), 1, 0, 0);
    }
    if (playRuns()) {
        const int f = e.frame;
        if (f == 1 || f == 30) soundManager.playSe<"LVUN">(1.0);
        if (f < 30) {
            if (e.work[0] < 1) e.work[0] += 0.03;
        } else if (f < 60) {
            if (e.work[1] < 1) e.work[1] += 0.03;
        }
        if (f >= 60 && f <= 90 && f % 5 == 0) {
            soundManager.playSe<"BAN">(1.0);
            const double d = (e.work[2] + 30 + 60 * e.work[3]) * kDeg;
            effectManager.addEffect(0, 9, 0, x + 110 * std::cos(d), y + 110 * std::sin(d), "POWER", 10.0);
            e.work[3] += 1;
        }
        if (f > 120) e.work[2] += 1;
        if (f >= 105 && f % 2 == 0) {
            const int jetImage = pictureManager.handle<"SOLVINE04">();
            for (int k = 0; k < 6; ++k) {
                const double j = (e.work[2] + 30 + 60 * k) * kDeg;
                effectManager.addEffect(jetImage, 12, 0, x + 110 * std::cos(j), y + 110 * std::sin(j) + 25,
                                        "JET", 0.0);
            }
        }
        e.frame += 1;
    }
    if (bossManager.getPhasesLeft() != e.doubleParam) e.finished = true;
}

// A flame growing 15 pixels longer every frame for 10 frames.
void jet(Effect& e) {
    ChooseBlendMode(KitBlendAdd, 255 - 25 * e.frame);
    DrawImageStretched(T(e.x - 18), T(e.y), T(e.x + 18), T(e.y + 15 * e.frame), e.image, 1);
    fx::resetTint();
    fx::resetBlend();
    if (playRuns()) {
        e.frame += 1;
        if (e.frame >= 10) e.finished = true;
    }
}

namespace {
constexpr EffectBehaviour kObjects[] = {
    {"MINEC", EffectChain::Story, &mineCircle},
    {"MOSAIC", EffectChain::Story, &mosaic},
    {"TARGET", EffectChain::Story, &target},
    {"AREAEDGE", EffectChain::Story, &areaEdge},
    {"POINT", EffectChain::Story, &point},
    {"DARKR", EffectChain::Story, &darkness},
    {"BHOLLB", EffectChain::Story, &holeRing},
    {"BHOLLR", EffectChain::Story, &holeRing},
    {"ATARI", EffectChain::Story, &movedHitPoint},
    {"SOLVINEEFFECT", EffectChain::Story, &apparatus},
    {"JET", EffectChain::Story, &jet},
    stage::kStaffRollObjects[0],
    stage::kStaffRollObjects[1],
};
}  // namespace

std::span<const EffectBehaviour> objects() {
    return kObjects;
}

}  // namespace stage15
