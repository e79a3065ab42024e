// Stage type 16's scripted objects: the charge marks that turn into bomb bullets, the energy balls that erase
// what they touch, the wall blocks that push and crush, the balls that set off explosion chains round the
// field's border, the boss's wings, the corridor card's zone map, the field and screen blackouts and the
// late start of the area music. Counters move on passes where the play runs; nothing here draws a random
// number or adds a record on a paused pass.
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/talk.h"
#include "effects/fx_common.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "frame/startup.h"
#include "stages/common/staff_roll.h"
#include "stages/common/stage_common.h"
#include "stages/stage16/stage16.h"

namespace stage16 {

namespace {

using fx::playRuns;
using fx::T;
using stage::hitPlayer;
using stage::inCard;
using stage::playerExposed;
using stage::squaredDistance;

// The ball's animation: a cell of four, one step every four frames of its own.
void animate(Effect& e) {
    e.frame += 1;
    if (e.frame % 4 == 3) {
        e.work[3] += 1.0;
        if (e.work[3] == 4.0) e.work[3] = 0.0;
    }
}

void drawBall(const Effect& e, double scale) {
    ChooseBlendMode(KitBlendAdd, 255);
    DrawImageRegionAngled(T(e.x), T(e.y), T(128 * e.work[3]), 0, 128, 128, scale, 0.0, e.image, 1);
    fx::resetBlend();
}

// One bomb bullet of a charge mark's colour choice (0 to 3; any other fires nothing).
void bombBullet(double x, double y, int choice, const char* kind) {
    int image = 0, colour = 0;
    switch (choice) {
        case 0:
            image = pictureManager.handle<"KAKUR">(), colour = 0;
            break;
        case 1:
            image = pictureManager.handle<"KAKUY">(), colour = 2;
            break;
        case 2:
            image = pictureManager.handle<"KAKUB">(), colour = 5;
            break;
        case 3:
            image = pictureManager.handle<"KAKUG">(), colour = 3;
            break;
        default:
            return;
    }
    shotManager.addBullet({.uncancellable = true,
                           .image = image,
                           .colour = colour,
                           .additive = true,
                           .scaled = true,
                           .intParam = 45,
                           .killOffscreen = false,
                           .x = x,
                           .y = y,
                           .fadeFrames = 0.0,
                           .hitRadius = 70.0,
                           .grazeRadius = 105.0,
                           .scale = 0.0,
                           .kind = kind});
}

// The exit of a point inside a block: up, down, left or right, whichever is farthest from the point (ties go
// to the earlier). Up and down are measured to the block's far edges, as the game does.
enum class Exit : std::uint8_t { Up, Down, Left, Right };
Exit exitOf(double x, double y, double px, double py) {
    Exit exit = Exit::Up;
    double best = (y + 32) - py;
    if (py - (y - 32) > best) {
        best = py - (y - 32);
        exit = Exit::Down;
    }
    if ((x + 32) - px > best) {
        best = (x + 32) - px;
        exit = Exit::Left;
    }
    if (px - (x - 32) > best) exit = Exit::Right;
    return exit;
}

// The next link of an explosion chain walking round the field's border in 30-pixel steps (anticlockwise on
// screen up the right wall, or its mirror up the left wall); a step past a corner carries its overflow onto
// the next side. Returns the leg the link landed on, or -1 when the chain ends.
void nextLink(Effect& e, bool mirrored) {
    const double right = mirrored ? 32.0 : 416.0;   // the wall it starts up
    const double left = mirrored ? 416.0 : 32.0;    // the wall it comes down
    const double across = mirrored ? 30.0 : -30.0;  // along the top
    int leg = T(e.doubleParam);
    double overflow = 0.0;
    for (;;) {
        double x = 0.0, y = 0.0;
        switch (leg) {
            case 0:
                y = e.y - 30;
                if (y < 16) {
                    overflow = 16 - y;
                    leg = 1;
                    continue;
                }
                x = right;
                break;
            case 1:
                x = overflow != 0.0 ? right + (mirrored ? overflow : -overflow) : e.x + across;
                if (mirrored ? x > 416 : x < 32) {
                    overflow = mirrored ? x - 416 : 32 - x;
                    leg = 2;
                    continue;
                }
                y = 16;
                break;
            case 2:
                y = overflow != 0.0 ? 16 + overflow : e.y + 30;
                if (y > 464) {
                    overflow = y - 464;
                    leg = 3;
                    continue;
                }
                x = left;
                break;
            case 3:
                x = overflow != 0.0 ? left + (mirrored ? -overflow : overflow) : e.x - across;
                if (mirrored ? x < 32 : x > 416) {
                    overflow = mirrored ? 32 - x : x - 416;
                    leg = 4;
                    continue;
                }
                y = 464;
                break;
            case 4:
                y = overflow != 0.0 ? 464 - overflow : e.y - 30;
                // The chain ends beside the point where the ball struck: it never runs round twice.
                if (!(y > e.image)) {
                    e.doubleParam = leg;
                    return;
                }
                x = right;
                break;
            default:
                e.doubleParam = leg;
                return;
        }
        effectManager.addEffect(e.image, 2, 0, x, y, e.key, static_cast<double>(leg));
        e.doubleParam = leg;
        return;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Charge marks: a shrinking glow for doubleParam frames, then one bomb bullet of the image field's colour.
// The normal attacks' marks go when a card begins; the corridor card's when it ends.

void chargeMark(Effect& e) {
    const double d = e.doubleParam;
    ChooseBlendMode(KitBlendAdd, 192);
    // A duration of 0 or less has no scaled glow to draw (no caller passes one).
    if (d > 0.0)
        DrawImageAngled(T(e.x), T(e.y), 1.5 - 1.5 / d * e.frame, 0.0, pictureManager.handle<"CHARGE">(), 1);
    if (playRuns()) e.frame += 1;
    if (e.frame >= d && playRuns()) {
        soundManager.playSe<"BAN">();
        bombBullet(e.x, e.y, e.image, e.key == "PANDB" ? "BOMB" : "MINIBOMB");
        e.finished = true;
    }
    fx::resetBlend();
    if (e.key == "PANDBMINIS") {
        if (!inCard()) e.finished = true;
    } else if (inCard()) {
        e.finished = true;
    }
}

// "WALLSHOT": grows in over 23 frames, then drifts along its direction, hitting the player, erasing the
// player's shots (but the "LIGHTH" ones) and every enemy bullet it touches. work: 0 growth, 3 cell.
void wallShot(Effect& e) {
    if (e.frame < 23 && playRuns()) e.work[0] += 2.0;
    drawBall(e, 0.017 * e.work[0]);
    if (e.frame >= 23) {
        const PlayerManager& p = playerManager;
        const bool talking = talkManager.isTalking();
        if (squaredDistance(e.x, e.y, p.x, p.y) < 900.0 && playRuns() && playerExposed() && !talking)
            hitPlayer();
        if (playRuns() && !talking) {
            for (PlayerShot& s : playerShotManager.shots) {
                if (s.dead || s.behaviour == PlayerShotKind::LightH ||
                    squaredDistance(e.x, e.y, s.x, s.y) >= 2025.0)
                    continue;
                soundManager.playSe<"PROTECT">();
                s.setDead();
            }
        }
        // Also while paused: nothing has moved since the last running pass erased what it touched.
        for (Bullet& b : shotManager.bullets) {
            const double r = b.hitRadius + 45.0;
            if (b.dead || squaredDistance(e.x, e.y, b.x, b.y) >= r * r) continue;
            soundManager.playSe<"PROTECT">();
            b.setDead();
        }
    }
    if (playRuns()) {
        const double a = e.doubleParam * kDegToRad;
        e.x += 0.8 * std::cos(a);
        e.y += 0.8 * std::sin(a);
        if (e.x > 480 || e.x < -32 || e.y > 528 || e.y < -48) e.finished = true;
        animate(e);
    }
    if (!inCard()) e.finished = true;
}

// "WBLOCK": a 64 x 64 block scrolling one pixel a frame (doubleParam 0 up, 1 down), pushing the player and
// the enemy bullets out of its square; the player pushed against the field's edge it moves towards is
// crushed.
void wallBlock(Effect& e) {
    const double x = e.x, y = e.y;
    SetTextureSampling(1);
    DrawImageStretched(T(x - 32), T(y - 32), T(x + 32), T(y + 32), e.image, 1);
    fx::resetSampling();
    if (!playRuns()) return;
    PlayerManager& p = playerManager;
    const bool rising = e.doubleParam == 0.0;
    if (p.y + 25 > y - 32 && y + 32 > p.y - 25 && p.x + 15 > x - 32 && x + 32 > p.x - 15 && playerExposed()) {
        switch (exitOf(x, y, p.x, p.y)) {
            case Exit::Up:
                p.setY(y - 57 < 39 ? 39 : y - 57);
                if (rising && p.y < 41) hitPlayer();
                break;
            case Exit::Down:
                p.setY(y + 57 > 443 ? 443 : y + 57);
                if (!rising && p.y > 439) hitPlayer();
                break;
            case Exit::Left:
                p.setX(x - 47);
                break;
            case Exit::Right:
                p.setX(x + 47);
                break;
        }
    }
    for (Bullet& b : shotManager.bullets) {
        if (!(y - 32 < b.y && b.y < y + 32 && x - 32 < b.x && b.x < x + 32)) continue;
        switch (exitOf(x, y, b.x, b.y)) {
            case Exit::Up:
                b.setY(y - 40);
                b.setAngle(b.intParam == 0 ? 3.1415927410125732 : 0.0);
                b.clearWork0();
                break;
            case Exit::Left:
                b.setX(x - 40);
                b.setSpeed(2.0);
                b.setAngle(1.5707963705062866);
                break;
            case Exit::Right:
                b.setX(x + 40);
                b.setSpeed(2.0);
                b.setAngle(1.5707963705062866);
                break;
            case Exit::Down:
                break;
        }
    }
    if (rising) {
        e.y -= 1.0;
        if (e.y <= -16.0) e.finished = true;
    } else {
        e.y += 1.0;
        if (e.y >= 496.0) e.finished = true;
    }
    if (!inCard()) e.finished = true;
    e.frame += 1;
}

// "WALLPRE": a ball flying at 3 pixels a frame to a side wall, where it sets off an explosion chain.
void wallOrb(Effect& e) {
    drawBall(e, 1.0);
    const PlayerManager& p = playerManager;
    if (squaredDistance(e.x, e.y, p.x, p.y) < 1600.0 && playRuns() && playerExposed() &&
        !talkManager.isTalking())
        hitPlayer();
    if (playRuns()) {
        const double a = e.doubleParam * kDegToRad;
        e.x += 3.0 * std::cos(a);
        e.y += 3.0 * std::sin(a);
        if (e.x > 416.0 || e.x < 32.0) {
            soundManager.playSe<"SEXPLODE">();
            effectManager.addEffect(T(e.y), 2, 0, e.x, e.y, e.x > 416.0 ? "EVACEXP" : "EVACEXP2", 0.0);
            e.finished = true;
        } else {
            animate(e);
        }
    }
    if (!inCard()) e.finished = true;
}

// "EVACEXP", "EVACEXP2": one explosion of a chain round the border; it fires at its second frame and hands
// on at its third. work: 0, 1 the cell of the explosion sheet, drawn on its first running pass.
void chainExplosion(Effect& e) {
    if (e.frame == 0 && playRuns()) {
        e.work[0] = randomInt(1);
        e.work[1] = randomInt(1);
    }
    ChooseBlendMode(KitBlendAdd, T(255 - 17 * e.frame));
    const int sheet = pictureManager.handle<"EXPLODE">();
    for (int i = 0; i < 3; ++i)
        DrawImageRegionAngled(T(e.x), T(e.y), T(64 * e.work[0]), T(64 * e.work[1]), 64, 64, 3.0, 0.0, sheet,
                              1);
    fx::resetBlend();
    if (!playRuns()) return;
    e.frame += 1;
    if (e.frame == 2) {
        shotManager.addBullet({.image = pictureManager.handle<"SYOUDANB">(),
                               .colour = 5,
                               .spinSprite = true,
                               .spinSpeed = 150,
                               .x = e.x,
                               .y = e.y,
                               .speed = 3.0,
                               .angle = stage::aimDegrees(e.x, e.y),
                               .fadeFrames = 5.0,
                               .hitRadius = 3.5,
                               .grazeRadius = 5.25});
        for (int i = 0; i < 4; ++i) {
            const int angle = randomInt(360);
            const int tenths = randomInt(10);
            shotManager.addBullet({.image = pictureManager.handle<"KOMEDANB">(),
                                   .colour = 5,
                                   .x = e.x,
                                   .y = e.y,
                                   .speed = 2 + tenths / 10.0,
                                   .angle = static_cast<double>(angle),
                                   .fadeFrames = 5.0,
                                   .hitRadius = 3.0,
                                   .grazeRadius = 4.5});
        }
    } else if (e.frame == 3) {
        soundManager.playSe<"SEXPLODE">();
        nextLink(e, e.key == "EVACEXP2");
    }
    if (e.frame == 15 || !inCard()) e.finished = true;
}

// ---------------------------------------------------------------------------------------------------------
// The boss's wings: four pictures opening outwards from the body, then afterimages every 5 frames, while
// the boss's phase is the one they came with and its card runs. work: 0 upper width, 1 lower width.

void wings(Effect& e) {
    const int x = bossManager.getX(), y = bossManager.getY();
    double* w = e.work;
    ChooseBlendMode(KitBlendAdd, 255);
    DrawImageRegion(x + 20, y - 100, 0, 0, T(w[0]), 148, pictureManager.handle<"OMEGA01">(), 1);
    DrawImageRegion(x + 30, y - 20, 0, 0, T(w[1]), 160, pictureManager.handle<"OMEGA03">(), 1);
    // Fully open, the upper left wing's source starts 2 pixels left of its picture: the kit clips it.
    DrawImageRegion(T(x - 20 - w[0]), y - 100, T(262 - w[0]), 0, T(w[0]), 148,
                    pictureManager.handle<"OMEGA02">(), 1);
    DrawImageRegion(T(x - 30 - w[1]), y - 20, T(190 - w[1]), 0, T(w[1]), 160,
                    pictureManager.handle<"OMEGA04">(), 1);
    fx::resetBlend();
    if (playRuns()) {
        if (w[0] >= 230 && e.frame % 5 == 0) {
            effectManager.addEffect(pictureManager.handle<"OMEGA02">(), 3, 0, x - 151, y - 26, "OMEGAOBJS",
                                    0.0);
            effectManager.addEffect(pictureManager.handle<"OMEGA01">(), 3, 0, x + 151, y - 26, "OMEGAOBJS",
                                    0.0);
            effectManager.addEffect(pictureManager.handle<"OMEGA04">(), 3, 0, x - 125, y + 60, "OMEGAOBJS",
                                    0.0);
            effectManager.addEffect(pictureManager.handle<"OMEGA03">(), 3, 0, x + 125, y + 60, "OMEGAOBJS",
                                    0.0);
        }
        e.frame += 1;
        if (w[0] < 262) w[0] += 8;
        if (w[0] < 190) w[1] += 8;
    }
    if (bossManager.getPhasesLeft() != e.doubleParam || !inCard()) e.finished = true;
}

// "GRAVR": the corridor card's map of its four zones; it only draws.
void zoneMap(Effect& e) {
    DrawRectangleShape(32, 161, 160, 171, colorGreen, 1);
    DrawRectangleShape(283, 16, 293, 166, colorBlue, 1);
    DrawRectangleShape(288, 309, 416, 319, colorYellow, 1);
    DrawRectangleShape(155, 314, 165, 464, PackScreenColour(255, 0, 0), 1);
    ChooseBlendMode(KitBlendAlpha, 160);
    DrawImageStretched(32, 166, 160, 464, pictureManager.handle<"GRU">(), 1);
    SetDrawTint(128, 255, 128);
    DrawImageStretched(32, 16, 288, 166, pictureManager.handle<"GRR">(), 1);
    SetDrawTint(254, 254, 254);
    DrawImageStretched(288, 16, 416, 314, pictureManager.handle<"GRD">(), 1);
    SetDrawTint(255, 255, 128);
    DrawImageStretched(160, 314, 416, 464, pictureManager.handle<"GRL">(), 1);
    SetDrawTint(254, 254, 254);
    fx::resetBlend();
    if (!inCard()) e.finished = true;
}

// "FACTORYB": the play field black for doubleParam frames, over the bullets.
void fieldBlackout(Effect& e) {
    DrawRectangleShape(32, 16, 416, 464, colorBlack, 1);
    if (playRuns()) e.frame += 1;
    if (e.frame == e.doubleParam || !inCard()) e.finished = true;
}

// "BOUT": the whole screen black (the pause refused meanwhile), fading back in over its last 30 frames.
// work: 0 fade step.
void screenBlackout(Effect& e) {
    const double d = e.doubleParam;
    if (e.frame == 1) pauseManager.setPauseBlocked(true);
    if (e.frame < d - 30) {
        ChooseBlendMode(KitBlendAlpha, 255);
    } else {
        ChooseBlendMode(KitBlendAlpha, T(255 - 8.5 * e.work[0]));
        e.work[0] += 1;
    }
    DrawRectangleShape(0, 0, 640, 480, colorBlack, 1);
    fx::resetBlend();
    if (e.frame == d) {
        e.finished = true;
        pauseManager.setPauseBlocked(false);
    }
    if (playRuns()) e.frame += 1;
}

// "BGMC": the area music started on channel 0 and faded in over 360 passes of play, through the music gain
// (the player's volume setting stays as it is). work: 0 the volume to reach, 1 the fade's volume.
void musicStart(Effect& e) {
    SoundManager& s = soundManager;
    if (e.frame == 0 && e.workInt == 0) {
        e.workInt = 1;
        e.work[0] = s.getBgmVolume();
        e.work[1] = 0.0;
        s.setBgmGain(0.0);
        s.playBgmChannel(kStageThemeLoopMs, 0);
    }
    if (!playRuns()) return;
    e.work[1] = e.work[0] / kMusicFadeFrames * e.frame;
    s.setBgmGain(e.work[1]);
    s.stopBgm(0, true, true);
    s.playBgmChannel(kStageThemeLoopMs, 0);
    e.frame += 1;
    if (e.frame > kMusicFadeFrames) {
        s.clearBgmGain();
        e.finished = true;
    }
}

void musicStartGone(Effect&) {
    soundManager.clearBgmGain();
}

// ---------------------------------------------------------------------------------------------------------

namespace {

constexpr EffectBehaviour kObjects[] = {
    {"PANDB", EffectChain::Story, &chargeMark},
    {"PANDBMINI", EffectChain::Story, &chargeMark},
    {"PANDBMINIS", EffectChain::Story, &chargeMark},
    {"WALLSHOT", EffectChain::Story, &wallShot},
    {"WBLOCK", EffectChain::Story, &wallBlock},
    {"WALLPRE", EffectChain::Story, &wallOrb},
    {"EVACEXP", EffectChain::Story, &chainExplosion},
    {"EVACEXP2", EffectChain::Story, &chainExplosion},
    {"OMEGAEFFECT", EffectChain::Story, &wings},
    // An afterimage of a wing, growing and fading over 15 frames.
    {"OMEGAOBJS", EffectChain::Story, &stage::fadingAfterimage<255.0, 17.0, 0.05>},
    {"GRAVR", EffectChain::Story, &zoneMap},
    {"FACTORYB", EffectChain::Story, &fieldBlackout},
    {"BOUT", EffectChain::Story, &screenBlackout},
    {"BGMC", EffectChain::Story, &musicStart, &musicStartGone},
    stage::kStaffRollObjects[0],
    stage::kStaffRollObjects[1],
};

}  // namespace

std::span<const EffectBehaviour> objects() {
    return kObjects;
}

}  // namespace stage16
