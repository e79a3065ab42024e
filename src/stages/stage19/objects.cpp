// Stage type 19's scripted objects of the challenge chain, set 2 and set 4: the colour tiles that fall
// through the field and set the speed and colour of every bullet they cover, the 3-D view of the thrown
// objects, and the thrown wine glasses, tyres and lorries themselves, each with a model of its own that
// bursts into bullets where its marker lay. The magic circles of set 5 are in circles.cpp.
//
// Counters and random draws move only on passes where the play runs: a replay never pauses.
#include "stages/stage19/objects.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "effects/fx_common.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "frame/startup.h"
#include "kit/scene3d.h"
#include "stages/common/area_runs.h"
#include "stages/common/challenge.h"
#include "stages/common/stage_common.h"
#include "stages/stage19/stage19.h"

namespace stage19 {

namespace {

using namespace fx;
using stage::inCard;

// ---------------------------------------------------------------------------------------------------------
// "UMBRETTETILE": a 128 x 128 tile of one colour (doubleParam 0 red, 1 yellow, 2 green, 3 blue), falling a
// pixel a frame and wrapping back above the field; in lap 2 also drifting sideways (image 1 right, -1 left).

struct TileColour {
    int r, g, b;
    std::uint32_t* colour;
    int (*image)();
};
const TileColour kTileColours[4] = {{255, 0, 0, &colorRed, &stage::picture<"UROKODANR">},
                                    {255, 255, 0, &colorYellow, &stage::picture<"UROKODANY">},
                                    {0, 255, 0, &colorGreen, &stage::picture<"UROKODANG">},
                                    {0, 0, 255, &colorBlue, &stage::picture<"UROKODANB">}};

// What one tile does to the bullets it covers: every bullet strictly inside its square takes the tile's
// speed, colour and picture.
struct TileCover {
    double speed;
    const TileColour* colour;

    void apply(Bullet& b) const {
        b.setSpeed(speed);
        b.setColour(static_cast<std::int32_t>(*colour->colour));
        b.image = colour->image();
    }
};

// The tiles of a run (records the walk runs one straight after another) whose covers wait for the run's
// last: between them nothing runs that reads or moves a bullet, and a tile never moves one, so one pass at
// the end, each bullet taking the last tile of the run that covers it, leaves every bullet as a pass per
// tile would. Empty whenever no walk is inside a run.
std::vector<stage::OpenArea> waitingSquares;
std::vector<TileCover> waitingCovers;

void coverInTurn() {
    for (std::size_t i = 0; i < waitingSquares.size(); ++i)
        for (Bullet& b : shotManager.bullets)
            if (waitingSquares[i].covers(b.x, b.y)) waitingCovers[i].apply(b);
}

void coverAtOnce() {
    stage::AreaBands bands;
    if (!bands.build(waitingSquares)) {
        coverInTurn();
        return;
    }
    // Each bullet takes the last tile of the run that covers it.
    for (Bullet& b : shotManager.bullets)
        if (const std::uint64_t m = bands.covering(waitingSquares, b.x, b.y))
            waitingCovers[static_cast<std::size_t>(63 - std::countl_zero(m))].apply(b);
}

void tile(Effect& e) {
    const bool lap = stage::lap2();
    if (playRuns()) {
        e.y += 1;
        if (e.y - 64 > 465) e.y = stage::perLap(lap, -110, -238);
        if (lap) {
            if (e.image == 1) {
                e.x += 1;
                if (e.x - 64 > 416) e.x = -32;
            } else if (e.image == -1) {
                e.x -= 1;
                if (e.x + 64 < 32) e.x = 480;
            }
        }
    }
    const int kind = T(e.doubleParam);
    const TileColour& c = kTileColours[kind >= 0 && kind <= 3 ? kind : 0];
    ChooseBlendMode(KitBlendAlpha, 64);
    DrawRectangleShape(T(e.x - 64), T(e.y - 64), T(e.x + 64), T(e.y + 64), PackScreenColour(c.r, c.g, c.b),
                       1);
    resetBlend();
    const double speed = 1.75 - 0.4375 * e.doubleParam;
    waitingSquares.push_back({.left = e.x - 64, .right = e.x + 64, .top = e.y - 64, .bottom = e.y + 64});
    waitingCovers.push_back({.speed = speed, .colour = &c});
    if (stage::lastOfRun(e)) {
        coverAtOnce();
        waitingSquares.clear();
        waitingCovers.clear();
    }
    if (bossManager.hp <= 0 || !inCard()) e.finished = true;
}

// ---------------------------------------------------------------------------------------------------------
// "3DCAMERASET": the perspective view of set 4, set on its first pass, kept while the card runs. When the
// card ends the projection centre goes back to the screen's; whenever the record leaves the pool (the card's
// end, or a pool clear mid-card) the kit's 3-D state goes back to its defaults.

void camera(Effect& e) {
    if (e.frame == 0) setThrowingCamera();
    if (inCard()) {
        if (playRuns()) e.frame += 1;
        return;
    }
    SetProjectionCentre(320, 240);
    e.finished = true;
}

void cameraGone(Effect&) {
    kit::scene3d::restoreDefaults();
}

// ---------------------------------------------------------------------------------------------------------
// The thrown objects. work: 0 depth (-800 to 0), 1 to 3 the turns about X, Y and Z in degrees, 4 the rising
// speed. The record owns its model (image).

enum class Thrown : std::uint8_t { Glass, Tyre, Lorry };

void releaseModel(Effect& e) {
    if (e.image > 0) ReleaseModel(e.image);
    e.image = -1;
}

KitVector screenPointOf(const Effect& e) {
    return ProjectWorldToScreen(MakeKitVector(static_cast<float>(e.x), static_cast<float>(e.y), 0.0f));
}

void glassBurst(double x, double y) {
    soundManager.playSe<"BELL">();
    for (int i = 0; i < 20; ++i) {
        const int acceleration = randomInt(20);
        const int angle = randomInt(360);
        BulletParams p = stage::shot("TSUBUDANW", 9, x, y);
        p.kind = "TUIBI";
        p.killOffscreen = false;
        p.speed = 5.0;
        p.acceleration = acceleration * 0.01 - 0.4;
        p.angle = angle;
        p.fadeFrames = 0.0;
        p.hitRadius = 3.0;
        p.grazeRadius = 4.5;
        shotManager.addBullet(p);
    }
}

void tyreBurst(double x, double y) {
    soundManager.playSe<"SHOT">();
    const double limit = stage::perLap(0.5, 2.0);
    for (int n = 0; n < 2; ++n) {
        const int angle = randomInt(360);
        BulletFanParams p = stage::fan("SYOUDANW", 9, x, y, 15, 24);
        if (n == 0) p.brightR = p.brightG = p.brightB = 0;
        p.spinSprite = true;
        p.spinSpeed = 150;
        p.speed = 4.0;
        p.speedLimit = limit;
        p.acceleration = n == 0 ? -0.15 : -0.4;
        p.angle = angle;
        p.fadeFrames = 0.0;
        p.hitRadius = 3.5;
        p.grazeRadius = 5.25;
        shotManager.addBulletFan(p);
    }
}

void lorryBurst(double x, double y) {
    soundManager.playSe<"BAN">();
    BulletParams p = stage::shot("KAKUR", 0, x, y);
    p.kind = "BOMB";
    p.uncancellable = true;
    p.additive = true;
    p.spinSprite = true;
    p.spinSpeed = 150;
    p.scaled = true;
    p.scale = 1.0;
    p.killOffscreen = false;
    p.fadeFrames = 0.0;
    p.hitRadius = 70.0;
    p.grazeRadius = 105.0;
    shotManager.addBullet(p);
}

template <Thrown Kind>
void thrown(Effect& e) {
    if (!inCard()) {
        releaseModel(e);
        e.finished = true;
        if (playRuns()) e.frame += 1;
        return;
    }
    const bool lap = stage::lap2();
    double* w = e.work;
    if (playRuns()) {
        if (e.frame == 0) {
            w[0] = -800;
            w[1] = 0;
            w[2] = Kind == Thrown::Glass ? 0 : 90;
            w[3] = 0;
            w[4] = 15;
        }
        if (e.frame < 120) {
            e.y -= w[4];
            w[4] -= 0.125;
            if (Kind == Thrown::Lorry) w[2] += 0.75;
        }
        if (e.frame == 120) {
            soundManager.playSe<"LVUN">();
            const KitVector p = screenPointOf(e);
            effectManager.addEffect(pictureManager.handle<"TARGET">(), 3, 0, static_cast<double>(p.x),
                                    static_cast<double>(p.y), "TARGETTIME3", stage::perLap(lap, 100.0, 50.0));
        }
        if (e.frame >= 120) {
            w[0] += stage::perLap(lap, 8, 16);
            if (Kind == Thrown::Glass) {
                w[1] += 7.5;
                w[3] += 1;
            } else if (Kind == Thrown::Tyre) {
                w[1] += 7.5;
                w[2] += 5;
                w[3] += 3;
            }
        }
        if (w[0] == 0.0) {
            const KitVector p = screenPointOf(e);
            const double px = static_cast<double>(p.x), py = static_cast<double>(p.y);
            if (Kind == Thrown::Glass)
                glassBurst(px, py);
            else if (Kind == Thrown::Tyre)
                tyreBurst(px, py);
            else
                lorryBurst(px, py);
            e.finished = true;
            releaseModel(e);
        }
    }
    const float scale = Kind == Thrown::Glass ? 0.2f : (Kind == Thrown::Tyre ? 1.5f : 0.375f);
    PlaceModel(e.image,
               MakeKitVector(static_cast<float>(e.x), static_cast<float>(e.y), static_cast<float>(w[0])));
    ScaleModel(e.image, MakeKitVector(scale, scale, scale));
    OrientModel(e.image,
                MakeKitVector(static_cast<float>(w[1] * kDegToRad), static_cast<float>(w[2] * kDegToRad),
                              static_cast<float>(w[3] * kDegToRad)));
    SetTextureSampling(1);
    if (Kind != Thrown::Glass) SetModelDrawSwitch(e.image, 0);
    RenderModel(e.image);
    resetSampling();
    if (playRuns()) e.frame += 1;
}

}  // namespace

void setThrowingCamera() {
    UsePerspectiveProjection(1.0471975f);
    SetProjectionCentre(224, 240);
    SetCameraClipRange(0.01f, 2000);
    PlaceCameraLookingAt(MakeKitVector(224, 240, 500), MakeKitVector(224, 240, 0));
}

void releaseThrownModel(Effect& e) {
    releaseModel(e);
}

std::span<const EffectBehaviour> objects() {
    static constexpr EffectBehaviour kObjects[] = {
        stage::kPlayerChangeObject,
        stage::kChallengeCutInObject,
        {"UMBRETTETILE", EffectChain::Challenge, &tile},
        {"3DCAMERASET", EffectChain::Challenge, &camera, &cameraGone},
        {"WINEGLASS", EffectChain::Challenge, &thrown<Thrown::Glass>, &releaseThrownModel},
        {"TIRE", EffectChain::Challenge, &thrown<Thrown::Tyre>, &releaseThrownModel},
        {"TRUCK", EffectChain::Challenge, &thrown<Thrown::Lorry>, &releaseThrownModel},
        {"UMBRETTEMAGIC1", EffectChain::Challenge, &playerCircle},
        {"UMBRETTEMAGIC2", EffectChain::Challenge, &bossCircle<CircleSet::Lap1>},
        {"UMBRETTEMAGIC3", EffectChain::Challenge, &bossCircle<CircleSet::Lap2>},
        {"UMBRETTEMAGICOD", EffectChain::Challenge, &bossCircle<CircleSet::Overdrive>},
    };
    return kObjects;
}

}  // namespace stage19
