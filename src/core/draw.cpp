// GameManager::drawGameplay: backgrounds, effect layers interleaved with the boss, enemies, player, items,
// lasers and bullets, then banners, the pause panel, the HUD and the dialogue. The order decides what covers
// what; the effect walks inside it run behaviours that draw random numbers, so it is also part of replays.
#include "core/draw.h"

#include <algorithm>
#include <cmath>

#include "core/anglemath.h"
#include "core/background.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/gameplay.h"
#include "core/gameplaytalk.h"
#include "core/item.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/zako.h"
#include "frame/game_manager.h"
#include "frame/picture_manager.h"
#include "frame/program.h"
#include "frame/startup.h"
#include "kit/kit.h"

// Advanced by drawRipple on each call that is not halted. It is the only clock of the ripple's
// sines, so a pause freezes the wave where it stands.
std::int32_t rippleFrame = 0;

void resetGameplayDraw() {
    rippleFrame = 0;
    resetStageBackgrounds();
}

namespace {

// Drawing goes on during a pause, so the counters that must stand still meanwhile test this before
// they step.
bool halted() {
    return pauseManager.paused || pauseManager.stopped;
}
template <FixedName Key>
int handle() {
    return pictureManager.handle<Key>();
}

struct AuraTint {
    CachedName key;
    int r, g, b;
};
// Read every drawn frame of a boss; each row remembers its picture's handle.
constinit AuraTint auraTints[] = {
    {"LUMBRIDOT", 255, 255, 0},     {"SARVODOT", 0, 0, 255},        {"HESKDOT", 255, 128, 0},
    {"QUILLETDOT", 255, 128, 0},    {"NUBBIDOT", 254, 254, 254},    {"KALVODOT", 128, 128, 255},
    {"LUNESSADOT", 255, 255, 128},  {"ETAVIDOT", 255, 192, 0},      {"EORUSEDOT", 255, 255, 192},
    {"EMIRELDOT", 128, 255, 128},   {"PRUNIA", 255, 0, 255},        {"EVALKADOT", 192, 192, 255},
    {"PYRRELDOT", 255, 0, 0},       {"TIGRANEDOT", 255, 255, 64},   {"VOSSADOT", 128, 128, 128},
    {"DUNMARADOT", 255, 255, 0},    {"REVETTEDOT", 255, 0, 192},    {"ARAKELDOT", 255, 0, 255},
    {"CRAVVETDOT", 255, 64, 64},    {"CRAVVETNHDOT", 255, 64, 64},  {"SOLVINEDOT", 0, 255, 160},
    {"GLOWMAWDOT", 160, 96, 128},   {"LOTESSADOT", 193, 184, 228},  {"BRISQUELDOT", 200, 200, 0},
    {"UMBRETTEDOT", 255, 128, 255}, {"GLACETTEDOT", 153, 217, 234}, {"PELLAMDOT", 0, 0, 160},
    {"VEXLEYDOT", 230, 230, 255},
};

// First match wins; a boss with no listed picture keeps the tint as it was.
void tintAura(int image) {
    for (AuraTint& t : auraTints) {
        const int h = pictureManager.getHandle(t.key);
        // The zero test keeps a boss without a picture from matching a key whose handle is 0.
        if (h != 0 && h == image) {
            SetDrawTint(t.r, t.g, t.b);
            return;
        }
    }
}

// The square around the boss drawn so far, drawn back over itself through the ripple shader.
void drawRipple(int bx, int by) {
    if (!halted()) rippleFrame += 1;
    // The square is centred on the boss but held inside x 0 to 448 and y 0 to 480: bx 400 gives
    // 272, clamped to 192, so it spans 192 to 448.
    const int left = std::clamp(bx - 128, 0, 192);
    const int top = std::clamp(by - 128, 0, 224);
    // A new image on every call, released at the end once the shader draw has used it; a return
    // added in between would leak one per frame.
    const KitHandle image = CreateBlankImage(256, 256, 0);
    CaptureDrawTargetToImage(left, top, left + 256, top + 256, image, 1);
    ScreenShaderVertex v[6];
    // rippleVertices supplies whatever is not overwritten here. The corners run top left, top
    // right, bottom left, bottom right; entries 4 and 5 repeat 2 and 1 to complete the second
    // triangle, so they are copied only after the positions are set.
    for (int i = 0; i < 4; ++i) v[i] = rippleVertices[i];
    const float l = static_cast<float>(left), t = static_cast<float>(top);
    v[0].x = l, v[0].y = t;
    v[1].x = l + 256.0f, v[1].y = t;
    v[2].x = l, v[2].y = t + 256.0f;
    v[3].x = l + 256.0f, v[3].y = t + 256.0f;
    for (int i = 0; i < 4; ++i) v[i].z = 0.0f;
    v[4] = v[2];
    v[5] = v[1];
    const int f = rippleFrame;
    // The amplitude stays between 0.03 and 0.07. Its counter wraps every 150 frames and the
    // phase's every 240, so the pair repeats after 1200.
    const double amplitude =
        static_cast<double>(0.05f) + static_cast<double>(0.02f) * std::sin(kPi10 * (f % 150) / 75.0);
    const double phase = kPi10 * (20.0 + 10.0 * std::sin(kPi10 * (f % 240) / 120.0));
    const float reg0[4] = {static_cast<float>(amplitude), static_cast<float>(phase), 0.0f, 0.0f};
    StorePixelShaderConstant(0, reg0);
    BindShaderTexture(0, image);
    SelectPixelShader(rippleShader);
    DrawShaderPrimitives(v, 6, KitPrimTriangleList);
    ReleaseImageHandle(image);
}

// A boss that is hidden or intangible (a warp, a retreat, a card fought from out of reach) shows no aura
// picture and no magic circle and emits no aura effects; the ripple still runs around its position.
bool veiled(const BossManager& b) {
    return b.hidden || b.intangible;
}

// Only the magic circle depends on the veil; the life circle is drawn either way. Each angle steps
// after its draw.
void drawCircles(BossManager& b) {
    const int bx = KitTruncate(b.x), by = KitTruncate(b.y);
    if (!veiled(b)) {
        SetTextureSampling(1);
        ChooseBlendMode(KitBlendAlpha, 128);
        DrawImageAngled(bx, by, b.magicCircleScale, b.magicCircleAngle * kDegToRad, handle<"MAGICCIRCLE">(),
                        1);
        ChooseBlendMode(KitBlendNone, 0);
        if (!halted()) b.magicCircleAngle -= 5.0;
        // The circle finishes growing even while paused.
        if (!b.magicCircleGrown) {
            b.magicCircleScale += 0.03;
            if (b.magicCircleScale >= 0.9) b.magicCircleGrown = true;
        } else {
            // Swings between 0.8 and 1.0. The factor times 120 is a full turn, so one pulse takes
            // 120 frames that are not halted. The picture is already drawn above, so a new scale
            // shows on the next frame.
            b.magicCircleScale = 0.9 + 0.1 * std::sin(b.magicCirclePulse * 0.05235987756666667);
            if (!halted()) b.magicCirclePulse += 1;
        }
        SetTextureSampling(0);
    }
    SetTextureSampling(1);
    // 2.0 at full hp, 1.0 at none: 300 of 1200 gives 1.25. The cast keeps the division from
    // truncating to 0, and a maxHp of 0 is never divided by.
    b.lifeCircleScale = (b.maxHp != 0 ? static_cast<double>(b.hp) / b.maxHp : 0.0) + 1.0;
    ChooseBlendMode(KitBlendAlpha, 64);
    DrawImageAngled(bx, by, b.lifeCircleScale, b.lifeCircleAngle * kDegToRad, handle<"LIFECIRCLE">(), 1);
    ChooseBlendMode(KitBlendNone, 0);
    if (!halted()) b.lifeCircleAngle -= 5.0;
    SetTextureSampling(0);
    if (!halted() && !veiled(b)) b.emitAura();
}

void drawBossBlock() {
    BossManager& b = bossManager;
    // For these two pictures the aura, ripple and circles are skipped, and so are the three effect
    // layers below, whose effects are then neither drawn nor advanced from here.
    const bool machine = b.image != 0 && (b.image == handle<"MB1DOT">() || b.image == handle<"MB2DOT">());
    if (!machine) {
        const int bx = KitTruncate(b.x), by = KitTruncate(b.y);
        if (!veiled(b)) {
            const int aura = handle<"RIPPLEAURA">();
            ChooseBlendMode(KitBlendAdd, 128);
            tintAura(b.image);
            DrawImageAngled(bx, by, 1.5, 0.0, aura, 1);
            // The tint goes back before the second pass, so only the larger additive glow carries
            // the boss's colour and the smaller subtractive one does not.
            SetDrawTint(254, 254, 254);
            ChooseBlendMode(KitBlendSubtract, 96);
            DrawImageAngled(bx, by, 1.0, 0.0, aura, 1);
            ChooseBlendMode(KitBlendNone, 0);
        }
        // Must follow the aura and precede the circles: the ripple captures what is on the target
        // by now, so backgrounds and aura waver while circles and sprite stay sharp.
        if (shaderEffectsOn && by >= 0 && bx >= 32 && bx <= 416) drawRipple(bx, by);
        if (!b.leaving && !talkManager.talking) drawCircles(b);
        effectManager.updateLayer(kLayerBossCircles);
        effectManager.updateLayer(kLayerBeforeBoss);
        effectManager.updateLayer(kLayerUnderBoss);
    }
    b.drawSprite();
    b.drawCharge();
}

void drawPlayer() {
    PlayerManager& p = playerManager;
    if (p.bombing) p.drawBomb();
    // Three cases: the plain ship, hidden when not visible; a bombing ship of a team other than B,
    // half transparent even if also invincible; and the blinking ship for the rest, which includes
    // team B's bomb. The last two do not test visible.
    if (!p.dying && !p.invincible && !p.bombing) {
        if (p.visible) {
            p.drawShip();
            p.drawOptions();
        }
    } else if (!p.teamB && p.bombing) {
        ChooseBlendMode(KitBlendAlpha, 128);
        p.drawShip();
        p.drawOptions();
        ChooseBlendMode(KitBlendNone, 0);
    } else {
        // Shown for counts 0 to 4 and hidden for 5 to 9 of every ten; the options do not blink.
        if (p.blinkFrame % 10 < 5) p.drawShip();
        if (!halted()) p.blinkFrame += 1;
        p.drawOptions();
    }
}

void drawPlayerShots() {
    if (playerShotManager.shots.empty()) return;
    const int valkas = handle<"VALKAS">();
    SetTextureSampling(1);
    for (const PlayerShot& s : playerShotManager.shots) {
        if (s.dead) continue;
        if (s.additive)
            ChooseBlendMode(KitBlendAdd, 255);
        else
            ChooseBlendMode(KitBlendAlpha, 192);
        const bool upright = valkas != 0 && s.image == valkas;
        // Other pictures get a quarter turn on top of the flight angle, so a shot at minus kHalfPi
        // is drawn unrotated.
        const double angle = upright ? s.angle : s.angle + kHalfPi;
        DrawImageAngled(KitTruncate(s.x), KitTruncate(s.y), 1.0, angle, s.image, 1);
        ChooseBlendMode(KitBlendNone, 0);
    }
    SetTextureSampling(0);
}

void drawHitBoxMarker() {
    PlayerManager& p = playerManager;
    if (!(p.slow && p.visible && p.hittable)) return;
    // One degree per frame, with the two sprites turning in opposite directions.
    const float turn = static_cast<float>(p.markerFrame) * kDegToRadF;
    const int px = KitTruncate(p.x), py = KitTruncate(p.y);
    DrawImageAngled(px, py, 1.0, static_cast<double>(-turn), p.sprite[0], 1);
    DrawImageAngled(px, py, 1.0, static_cast<double>(turn), p.sprite[1], 1);
    if (!halted()) p.markerFrame += 1;
}

void drawBossHeadline() {
    const BossManager& b = bossManager;
    const int font = gameManager.fontHandle<"BOSSNAMEFONT">();
    // Half transparent while the player is high in the field, so that the headline does not cover
    // the ship.
    const bool fade = playerManager.y < 100;
    if (fade) ChooseBlendMode(KitBlendAlpha, 128);
    DrawTextWithFont(32, 25, b.displayName ? b.displayName : "", colorLightGreen, font, colorBlack, 0);
    ChooseBlendMode(KitBlendNone, 0);
    // One star fewer than spellsLeft: 3 gives stars at x 32 and 42, and 1 gives none.
    if (b.spellsLeft - 1 > 0) {
        if (fade) ChooseBlendMode(KitBlendAlpha, 128);
        for (int i = 0; i <= b.spellsLeft - 2; ++i)
            DrawTextWithFont(32 + 10 * i, 35, "★", colorLightGreen, font, colorBlack, 0);
        ChooseBlendMode(KitBlendNone, 0);
    }
    bossManager.drawLifeBar();
    bossManager.drawSpellTimer();
}

// Items at or above the field's top edge show a small arrow cell in the top margin.
void drawItemMarkers() {
    const int up = handle<"ITEMUP">();
    for (const Item& it : itemManager.items) {
        if (it.dead || it.y > 8) continue;
        int cell = -1;
        if (it.kind == ItemScore) cell = 12;
        if (it.kind == ItemConnect) cell = 24;
        // The cell is the x offset of a 12 by 12 region in the arrow picture; kinds other than
        // these two have no marker.
        if (cell < 0) continue;
        DrawImageRegion(KitTruncate(it.x - 6), 0, cell, 0, 12, 12, up, 1);
    }
}

}  // namespace

void GameManager::drawGameplay() {
    BossManager& b = bossManager;
    drawStageBackground();
    if (b.present && b.isSpell) drawSpellBackground();
    // Drawn before everything but the backgrounds, so a bomb darkens them and leaves boss, enemies
    // and shots at full brightness.
    if (playerManager.bombing) {
        ChooseBlendMode(KitBlendAlpha, 128);
        DrawRectangleShape(32, 16, 416, 464, colorBlack, 1);
        ChooseBlendMode(KitBlendNone, 0);
    }
    effectManager.updateLayer(kLayerFirst);
    effectManager.updateLayer(kLayerBackdrop);
    if (b.present) drawBossBlock();
    effectManager.updateLayer(kLayerAfterBoss);
    zakoManager.draw();
    drawPlayer();
    drawPlayerShots();
    effectManager.updateLayer(kLayerAfterPlayer);
    itemManager.draw();
    effectManager.updateLayer(kLayerAfterItems);
    shotManager.drawLasers();
    if (!shotManager.bullets.empty()) shotManager.drawBullets();
    drawHitBoxMarker();
    effectManager.updateLayer(kLayerAfterBullets);
    if (statusManager.connecting) statusManager.drawConnectBanner();
    effectManager.updateLayer(kLayerOverField);
    if (b.present && !b.leaving && !talkManager.talking) drawBossHeadline();
    if (pauseManager.paused || pauseManager.stopped) pauseManager.draw();
    statusManager.drawHud();
    drawItemMarkers();
    if (b.present && !b.leaving) b.drawMarker();
    // The ending cuts to black; only the dialogue and the last layer show over it.
    const int cut = currentTraits().endingCutFrame;
    // A cut of 0 or less means no cut. The test is strict: with a cut of 100, frame 101 is the
    // first black one.
    if (cut > 0 && stageManager.stageFrame > cut) DrawRectangleShape(0, 0, 640, 480, colorBlack, 1);
    // Tests paused alone, not halted(): a pause hides the dialogue and holds its layer, while
    // stopped by itself does neither.
    if (talkManager.talking && !pauseManager.paused) {
        effectManager.updateLayer(kLayerTalk);
        talkManager.draw();
    }
    effectManager.updateLayer(kLayerLast);
}

// Until this has run, these hooks do not lead here. The lambdas capture nothing and use the global
// gameManager when called.
void joinDrawHooks() {
    gameplayDrawHook = [] { gameManager.drawGameplay(); };
    programHooks.drawFps = [] { gameManager.drawFps(); };
}
