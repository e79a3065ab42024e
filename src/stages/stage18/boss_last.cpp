// Drizzlow Brisquel's last cards, which move through stages as her hit points and time run down (lap 1:
// orbs with their elements, the union bursts and the power shots; lap 2: bubble sheets and the lotus of
// lasers), and the practice-only card's star clusters. Random draws stay one per statement in the order
// below: replays depend on it.
#include <algorithm>
#include <cmath>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/laser_presets.h"
#include "stages/stage18/boss_programs.h"
#include "stages/stage18/stage18.h"

namespace stage18 {

namespace {

// An HP-driven stage change: every bullet sparks out and goes without leaving an item; the next stage.
void clearToNextStage(BossManager& b) {
    if (!stage::lap2()) soundManager.playSe<"SHOT">();
    // The sparks take position and colour from the live pool, so this loop has to finish before
    // clear() empties it.
    for (int i = 0; i < shotManager.liveBullets; ++i) {
        const Bullet& s = shotManager.bullet(i);
        bulletSpark(s.x, s.y, s.colour);
    }
    shotManager.clear();
    // phaseFrame is left to the caller. lastCardFrame adds one later in the same frame, so a
    // caller's -1 starts the next stage at frame 0 and a caller's 0 starts it at frame 1.
    b.work[0] += 1;
}

bool hpBelow(const BossManager& b, double share) {
    return b.hp <= share * b.maxHp;
}

// ---------------------------------------------------------------------------------------------------------
// Lap 1.

// An orb that bounces off the walls (or, without killOffscreen, homes into the boss) with its element.
BulletParams consequent(const char* key, int colour, double x, double y, double speed, double angle) {
    BulletParams p = stage::shot(key, colour, x, y);
    p.uncancellable = true;
    p.spinSprite = true;
    p.speed = speed;
    p.angle = angle;
    // The behaviour of this kind reads intParam as the number of wall bounces allowed, so callers
    // that want a bounce must set it. They also set the radii, which are not filled in here.
    p.kind = "WEMBRY_QUORRENDEL_CONSEQUENT_ELEMENT";
    return p;
}
// A star circling its guide point, its phase in degrees carried in `scale`.
BulletParams antecedent(const char* key, int colour, double x, double y, double speed, double angle,
                        double phase) {
    BulletParams p = star(key, colour, x, y);
    p.uncancellable = true;
    p.speed = speed;
    p.angle = angle;
    p.hitRadius = 3.5;
    p.grazeRadius = 5.25;
    // The behaviour adds this to 2 degrees per frame and to the heading, so phase 0 starts
    // straight ahead of the guide point and phase 90 a quarter turn round from it.
    p.scale = phase;
    p.kind = "WEMBRY_QUORRENDEL_ANTECEDENT_ELEMENT";
    return p;
}

// Fires 32 pairs at 11.25 degree steps, a full circle from one random offset. Both bullets of a
// pair share start, speed and angle, so the star rides on its orb until the star turns back at a
// wall.
void orbRing(BossManager& b) {
    soundManager.playSe<"SHOT">();
    const int r = randomInt(359);
    for (int i = 0; i < 32; ++i) {
        const double a = r + 11.25 * i;
        BulletParams orb = stage::shot("OODAMAR", 0, b.x, b.y);
        orb.uncancellable = true;
        orb.additive = true;
        orb.spinSprite = true;
        orb.spinSpeed = 150;
        orb.speed = 1.0;
        orb.angle = a;
        orb.hitRadius = 15.0;
        orb.grazeRadius = 22.5;
        shotManager.addBullet(orb);
        BulletParams e = consequent("STARR", 0, b.x, b.y, 1.0, a);
        e.spinSpeed = 4;
        // One bounce is allowed. Until it happens the behaviour keeps the star at blend 128 and
        // not grazeable, the same values as set here; afterwards it becomes solid, grazeable and
        // cancellable.
        e.intParam = 1;
        e.blendValue = 128;
        e.grazeable = false;
        e.hitRadius = 3.5;
        e.grazeRadius = 5.25;
        shotManager.addBullet(e);
    }
}

// Sends 16 orbs 22.5 degrees apart, even ones at speed 1.5 and odd ones at 1.3. Each carries four
// stars whose guide point copies its course. The guide point does not bounce, so the stars fly
// straight on when the orb turns back.
void elementOrbs(BossManager& b) {
    soundManager.playSe<"SHOT">();
    const int r = randomInt(359);
    for (int l = 0; l < 16; ++l) {
        const double s = 1.5 - 0.2 * (l % 2), a = r + 22.5 * l;
        BulletParams orb = consequent("OODAMAPU", 7, b.x, b.y, s, a);
        orb.additive = true;
        orb.spinSpeed = 150;
        orb.intParam = 1;
        orb.blendValue = 128;
        orb.grazeable = false;
        orb.hitRadius = 15.0;
        orb.grazeRadius = 22.5;
        shotManager.addBullet(orb);
        for (int j = 0; j < 4; ++j)
            shotManager.addBullet(j % 2 == 0 ? antecedent("STARR", 0, b.x, b.y, s, a, 90 * j)
                                             : antecedent("STARB", 5, b.x, b.y, s, a, 90 * j));
    }
}

void inwardOrbs(BossManager& b) {
    soundManager.playSe<"SHOT">();
    const int r = randomInt(359);
    for (int u = 0; u < 28; ++u) {
        const double v = r + 12.857142857142858 * u;
        const double x = b.x + 390 * cosDeg(v), y = b.y + 390 * sinDeg(v);
        const bool even = u % 2 == 0;
        BulletParams orb = consequent(even ? "OODAMAR" : "OODAMAB", even ? 0 : 5, x, y, 2.0, v + 180);
        orb.additive = true;
        orb.spinSpeed = 150;
        // This flag does two jobs: it lets the orb live at start points outside the field, and it
        // makes the behaviour take the shrinking, homing branch instead of the bouncing one.
        orb.killOffscreen = false;
        orb.fadeFrames = 0.0;
        orb.hitRadius = 15.0;
        orb.grazeRadius = 22.5;
        shotManager.addBullet(orb);
        for (int j = 0; j < 6; ++j) {
            // Six stars 60 degrees apart circle the orb. With killOffscreen off, their circle
            // shrinks from 20 pixels by a tenth of a pixel a frame, in whole pixels.
            BulletParams s = antecedent(even ? "STARR" : "STARB", even ? 0 : 5, x, y, 2.0, v + 180, 60 * j);
            s.intParam = 2;
            s.blendValue = 128;
            s.grazeable = false;
            s.killOffscreen = false;
            s.fadeFrames = 0.0;
            shotManager.addBullet(s);
        }
    }
}

void unionBurst(BossManager& b) {
    soundManager.playSe<"BAN">();
    for (int k = 0; k < 2; ++k) {
        BulletParams p = stage::shot(k == 0 ? "KAKUR" : "KAKUB", k == 0 ? 0 : 5, b.x, b.y);
        p.uncancellable = true;
        p.additive = true;
        p.scaled = true;
        p.hitRadius = 70.0;
        p.grazeRadius = 105.0;
        // No speed or angle is set because the behaviour of this kind does not move the bullet; it
        // only grows, fades and removes it.
        p.kind = "WEMBRY_QUORRENDEL_UNION";
        shotManager.addBullet(p);
    }
    const int r = randomInt(359);
    for (int v = 0; v < 168; ++v) {
        // Counting down instead of up mirrors the six-step speed ramp, so the spiral arms lean the
        // other way. Star 1 gets 0.84 when w is 1, but 1.0 when w is 167, as 167 % 6 is 5.
        const int w = b.work[1] == 1.0 ? v : 168 - v;
        BulletParams p = star("STARPU", 7, b.x, b.y);
        p.additive = true;
        p.angle = r + 2.142857142857143 * v;
        p.speed = 0.8 + 0.04 * (w % 6);
        p.hitRadius = 3.5;
        p.grazeRadius = 5.25;
        shotManager.addBullet(p);
    }
    // The sign flips only after the loop, since each star reads it, and the next burst is then the
    // mirror image.
    b.work[1] = b.work[1] == 1.0 ? -1.0 : 1.0;
}

void powerShot(BossManager& b, int f) {
    soundManager.playSe<"SHOT">();
    // Integer division turns the frame into a shot number: frames 90, 97 and 104 give 0, 30 and 60
    // degrees from the aim. Twelve shots, 84 frames, make a full turn, with the aim taken afresh
    // each time.
    const double a = stage::aimDegrees(b.x, b.y) + 30 * (((f - 90) / 7) % 12);
    BulletParams orb = stage::shot("OODAMAY", 2, b.x, b.y);
    orb.uncancellable = true;
    orb.additive = true;
    orb.spinSprite = true;
    orb.spinSpeed = 150;
    orb.blendValue = 128;
    orb.grazeable = false;
    orb.speed = 4.0;
    orb.angle = a;
    orb.hitRadius = 15.0;
    orb.grazeRadius = 22.5;
    orb.kind = "WEMBRY_QUORRENDEL_POWER";
    shotManager.addBullet(orb);
    for (int i = 0; i < 3; ++i) {
        BulletParams s = antecedent("STARY", 2, b.x, b.y, 4.0, a, 120 * i);
        s.intParam = 2;
        s.blendValue = 128;
        s.grazeable = false;
        shotManager.addBullet(s);
    }
}

void quorrendelStage(BossManager& b, int f) {
    switch (static_cast<int>(b.work[0])) {
        case 0:
            if (f == 0) {
                // quorrendel tests this flag before it runs the stage, so clearing it here makes
                // the CONB cue and sprite mode 4 come on the next call.
                b.attackCuePlayed = false;
                b.chargeLong = true;
            }
            b.invulnerable = true;
            if (f == 120) {
                b.work[0] = b.work[1] = 1.0;
                b.phaseFrame = -1;
                b.invulnerable = false;
            }
            break;
        case 1:
            if (f >= 0 && f % 120 == 0) orbRing(b);
            if (hpBelow(b, 0.74)) {
                clearToNextStage(b);
                // With -1 the next frame is 0, so the first elementOrbs volley comes at once.
                b.phaseFrame = -1;
            }
            break;
        case 2:
            if (f >= 0 && f % 100 == 0) elementOrbs(b);
            if (hpBelow(b, 0.47)) {
                clearToNextStage(b);
                // Starting at 0 makes the next frame 1, the one on which stage 3 places its POWER
                // effects.
                b.phaseFrame = 0;
            }
            break;
        case 3:
            if (f == 1) {
                soundManager.playSe<"CONS">();
                for (int i = 0; i < 28; ++i) {
                    const double a = 12.857142857142858 * i;
                    effectManager.addEffect(-1, 2, 0, b.x + 390 * cosDeg(a), b.y + 390 * sinDeg(a), "POWER",
                                            60.0);
                }
            }
            b.invulnerable = f < 330;
            if (f >= 90 && f % 90 == 0) inwardOrbs(b);
            // The first inward orbs leave at frame 90 and need about 180 frames, so the first
            // burst at 270 meets their arrival. On shared frames inwardOrbs draws its random
            // number first; swapping the two lines would change replays.
            if (f >= 270 && f % 90 == 0) unionBurst(b);
            if (hpBelow(b, 0.2)) {
                clearToNextStage(b);
                b.phaseFrame = 0;
                b.attackCuePlayed = false;
                b.chargeLong = false;
            }
            break;
        case 4:
            // Written afresh every frame, so a shield that lastCardFrame set for a bomb does not
            // outlast it.
            b.invulnerable = f < 90;
            if (f >= 90 && (f - 90) % 7 == 0) powerShot(b, f);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Lap 2.

// An invisible record through which the bullet behaviour sweeps a bubble sheet.
void sheetController(int intParam, int colour) {
    BulletParams p;
    p.brightR = p.brightG = p.brightB = 0;
    p.uncancellable = true;
    p.image = -1;
    p.colour = colour;
    // Selects the sheet's layout and star type in the behaviour, which knows 11, 12 and 21 to 24.
    // Other values would sweep without making a star. The stars take their colour from that
    // sheet's table entry, not from this record.
    p.intParam = intParam;
    p.blendValue = 0;
    p.grazeable = false;
    // The record must outlive any position test: it ends by its own frame count, when its front, 3
    // pixels a frame, has passed the sheet.
    p.killOffscreen = false;
    p.fadeFrames = 0.0;
    p.hitRadius = 0.0;
    p.grazeRadius = 0.0;
    p.scale = 0.0;
    p.kind = "WEMBRY_BUBBLE_SHEET";
    shotManager.addBullet(p);
}

// One quarter of the lotus: the laser image, the matching grain image and the colour number both
// are given.
struct LotusColour {
    const char* laser;
    const char* grain;
    int colour;
};
constexpr LotusColour kLotusColours[4] = {{"BLASERR", "KOMEDANR", 0},
                                          {"BLASERPU", "KOMEDANPU", 7},
                                          {"BLASERB", "KOMEDANB", 5},
                                          {"BLASERG", "KOMEDANG", 3}};

// The lotus: m lasers opening around the boss with a rice grain each, every 120 frames from 90 frames into
// the lotus stages.
void lotus(BossManager& b, int m) {
    // The lotus keeps its own count in work[2], one per call, so volleys fall at counts 90, 210
    // and 330 whatever phaseFrame does.
    const double counter = b.work[2];
    if (counter >= 90 && std::fmod(counter - 90, 120) == 0) {
        const int k = KitTruncate((counter - 90) / 120);
        const int p = k % 2;
        soundManager.playSe<"BLASER">();
        soundManager.playSe<"SHOT">();
        for (int h = 0; h < m; ++h) {
            // X splits the ring into eight arcs, and phi rises over even arcs and falls over odd
            // ones, giving four petals. With m = 64, h = 0, 4, 8, 12 and 16 give speeds 3, 4.5, 6,
            // 4.5 and 3.
            const double X = 8.0 * h / m;
            const int t = static_cast<int>(std::floor(X));
            double phi = X - t;
            if (t % 2 == 1) phi = 1 - phi;
            const double s = 3 + 3 * phi;
            // Two neighbouring arcs share a colour, so each petal has one of its own.
            const LotusColour& g = kLotusColours[std::clamp(t / 2, 0, 3)];
            const double a = 360.0 * h / m + 100 * k;
            shotManager.addLaser(stage::WideBeam{.image = pictureManager.getHandle(g.laser),
                                                 .colour = g.colour,
                                                 .intParam = p,
                                                 .segmentCount = 25,
                                                 .headX = b.x,
                                                 .headY = b.y,
                                                 .speed = s,
                                                 .speedLimit = 2.0,
                                                 .angle = a,
                                                 .acceleration = (2 - s) / 150,
                                                 .hitRadius = 2.0,
                                                 .grazeRadius = 3.0,
                                                 .kind = "WEMBRY_BUBBLE_LOTUSLASER2"});
            BulletParams grain = stage::shot(g.grain, g.colour, b.x, b.y);
            grain.additive = true;
            grain.intParam = 1 - p;
            grain.speed = 0.4 * s;
            grain.speedLimit = 0.4;
            grain.angle = a + 135;
            // Brings the grain from 0.4 * s down to its limit of 0.4 in 90 steps: for s = 6, from
            // 2.4 by about 0.022 a frame.
            grain.acceleration = 0.4 * (1 - s) / 90;
            grain.hitRadius = 3.0;
            grain.grazeRadius = 4.5;
            grain.scale = 1.0;
            shotManager.addBullet(grain);
        }
    }
    b.work[2] += 1;
}

void veilhavenSheets(int f, bool four) {
    if (f == 90) soundManager.playSe<"BAN">();
    if (f < 90) return;
    // A cycle lasts 240 frames: sheets 21 and 22 alternate every 120, and with `four` set, 23 and
    // 24 fill the gaps so that one starts every 60.
    const int t = (f - 90) % 240;
    if (t == 0) sheetController(21, 5);
    if (four && t == 60) sheetController(23, 7);
    if (t == 120) sheetController(22, 0);
    if (four && t == 180) sheetController(24, 3);
}

void veilhavenStage(BossManager& b, int f) {
    switch (static_cast<int>(b.work[0])) {
        case 0:
            b.invulnerable = true;
            if (f >= 60) {
                b.phaseFrame = 0;
                b.work[0] = 1.0;
            }
            break;
        case 1:
            // Stage 1 is entered at frame 1, so sheet 12 comes first, at 120, and sheet 11 follows
            // at 240.
            if (f >= 0 && f % 240 == 0) sheetController(11, 5);
            if (f >= 0 && f % 240 == 120) sheetController(12, 0);
            if (hpBelow(b, 0.8)) {
                b.attackCuePlayed = false;
                clearToNextStage(b);
                b.phaseFrame = 0;
            }
            break;
        case 2:
            veilhavenSheets(f, false);
            lotus(b, 64);
            if (hpBelow(b, 0.4)) {
                soundManager.playSe<"BAN">();
                effectManager.addEffect(pictureManager.handle<"ZAKOBREAKY">(), 3, 0, b.x, b.y, "POWERBAN",
                                        0.0);
                // Neither phaseFrame nor work[2] is reset and no bullets are cleared, so sheets
                // and lotus keep their beat while the lotus grows from 64 to 80 lasers.
                b.work[0] = 3.0;
            }
            break;
        case 3:
            veilhavenSheets(f, true);
            lotus(b, 80);
            break;
        case 9:
            veilhavenSheets(f, true);
            lotus(b, 100);
            break;
        default:
            break;
    }
}

// The end of every frame of the last card: no damage while the player's bomb runs.
void lastCardFrame(BossManager& b) {
    // This has to follow the stage code, which writes invulnerable itself and would otherwise undo
    // the bomb's shield.
    if (playerManager.bombing) b.invulnerable = true;
    b.phaseFrame += 1;
}

}  // namespace

void quorrendel(BossManager& b, const PhaseDef&) {
    if (!b.attackCuePlayed) {
        soundManager.playSe<"CONB">();
        b.attackCuePlayed = true;
        b.spriteMode = 4;
    }
    quorrendelStage(b, b.phaseFrame);
    const int s = b.secondsLeft;
    // These tests run in rising order so that one call can pass through several stages: stage 1
    // with 60 seconds left becomes 2, then 3. Unlike a change by hit points, this keeps the
    // bullets and phaseFrame.
    if (b.work[0] <= 1 && s < 81) b.work[0] = 2.0;
    if (b.work[0] <= 2 && s < 61) b.work[0] = 3.0;
    if (b.work[0] <= 3 && s < 31) b.work[0] = 4.0;
    lastCardFrame(b);
}

void veilhaven(BossManager& b, const PhaseDef&) {
    veilhavenStage(b, b.phaseFrame);
    if (b.work[0] != 9 && b.secondsLeft < 31) b.work[0] = 9.0;
    // Recomputed from the stage after all changes to it, so the shield drops on the very frame
    // stage 0 ends.
    b.invulnerable = b.work[0] < 1;
    lastCardFrame(b);
}

void galaxy(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    // The radius beyond which the stars vanish; their behaviour reads it from work[0]. It grows
    // from 0 over 60 frames, then swings over 1200: the sum peaks at 450 on frame 450, capped to
    // 350, and falls to 100 on frame 1050.
    b.work[0] = std::min(350.0, (100 + 175 * (1 + std::sin(2 * 3.141592654 * f / 1200 - 0.7853981635))) *
                                    std::min(f / 60.0, 1.0));
    if (f >= 60) b.invulnerable = false;
    if (f >= 60 && (f - 60) % 60 == 0) {
        const int h = ((f - 60) / 60) % 2;
        // The 5 degrees taken off here centre the random 0 to 10 added to each cluster's base.
        const double aim = stage::aimDegrees(b.x, b.y) - 5;
        soundManager.playSe<"SHOT">();
        for (int cluster = 0; cluster < 10; ++cluster) {
            const double cx = b.x - 8 + randomInt(160) / 10.0;
            const double cy = b.y - 8 + randomInt(160) / 10.0;
            const double base = randomInt(100) / 10.0 + aim + 18 * h;
            for (int j = 0; j < 10; ++j) {
                // A shade below 4 is drawn again and the second draw kept: the draws as the game makes them.
                int shade = randomInt(6);
                // One or two draws are made depending on the first, so every later draw shifts
                // with it; the branch must keep this count.
                if (shade < 4)
                    shade = randomInt(6);
                else
                    shade = 4;
                const double speed = randomInt(20) / 10.0 + 1;
                BulletParams p = h == 1 ? star("STARO", 1, cx, cy) : star("STARY", 2, cx, cy);
                p.brightR = p.brightG = p.brightB = 255 - 10 * shade;
                p.uncancellable = true;
                p.speed = speed;
                // Ten stars 36 degrees apart close the circle, and the 18 * h in base turns every
                // other volley by half a gap.
                p.angle = base + 36 * j;
                p.hitRadius = 3.5;
                p.grazeRadius = 5.25;
                p.scale = 1.0;
                p.kind = "WEMBRY_NONSTANDARD_FINITE";
                shotManager.addBullet(p);
            }
        }
    }
    // The count is kept here because this card does not call lastCardFrame, so the bomb shield of
    // the last cards is not applied.
    b.phaseFrame += 1;
}

}  // namespace stage18
