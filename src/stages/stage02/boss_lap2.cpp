// Sarvo Anchorie's battle, stage type 2, lap 2: bigger bursts, rising water with sprayed shots, a whirlpool
// that throws more anchors as she weakens, the chained anchors that raise waves along the walls, and the
// overdrive card (a swaying whirlpool with volleys of anchors).
#include <cmath>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/status.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/stage02/boss.h"
#include "stages/stage02/stage02.h"

namespace stage02 {

// ---------------------------------------------------------------------------------------------------------
// Phase 5, non-spell 1: the lap-1 stream with a slower drop and a burst in two parts.

void boss5Attack(BossManager& b, const PhaseDef&) {
    const int t = b.phaseFrame;
    const bool right = b.work[1] != 0.0;
    sideStreamBeat(b, 3.5);
    if (t == 150) {
        soundManager.playSe<"WATER">();
        const double w = b.work[0], s = b.work[2];
        struct Part {
            int count;
            const char* left;
            const char* right;
            int leftColour, rightColour;
            double hit, graze;
            int spread, speedRange;
            bool flipped;
        };
        static constexpr Part kParts[] = {
            {60, "SYOUDANB", "SYOUDANLB", 5, 4, 3.5, 5.25, 90, 20, false},
            {40, "TYUUDANB", "TYUUDANLB", 5, 4, 5.0, 7.5, 90, 20, false},
            {20, "OODAMAB", "OODAMALB", 5, 4, 15.0, 22.5, 90, 20, false},
            {16, "SYOUDANPU", "SYOUDANDB", 7, 6, 3.5, 5.25, 60, 15, true},
            {8, "TYUUDANPU", "TYUUDANDB", 7, 6, 5.0, 7.5, 60, 15, true},
            {4, "OODAMAPU", "OODAMADB", 7, 6, 15.0, 22.5, 60, 15, true},
        };
        for (const Part& k : kParts)
            burstOf(right, w, s, k.count, right ? k.right : k.left, right ? k.rightColour : k.leftColour,
                    k.hit, k.graze, k.spread, k.speedRange, 5.0, -30, k.flipped);
    }
    b.phaseFrame += 1;
    if (b.phaseFrame > 270) {
        b.phaseFrame = 120;
        b.work[0] = 0;
        b.work[1] = b.work[1] == 0.0 ? 1.0 : 0.0;
        b.work[2] = randomInt(20);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Phase 4, rising water with sprayed shots that brake sooner as the water rises.

void tideStart(BossManager& b, const PhaseDef&) {
    b.work[0] = 464;
    b.work[1] = b.work[2] = b.work[3] = 0;
    b.work[5] = 20;
}

namespace {

void sprayedFan(const BossManager& b) {
    BulletFanParams p = sizedFan("MIZUDANLB", 4, 3.0, 4.5);
    p.additive = true;
    p.kind = "WSHOT";
    p.count = 10;
    p.angleStep = 36;
    p.x = b.x;
    p.y = b.y;
    p.speed = 8.0;
    p.speedLimit = 1.0;
    p.acceleration = -0.25;
    p.angle = randomInt(360);
    p.angularVelocity = b.work[5];  // read back by the shot as its delay in frames
    p.fadeFrames = 10.0;
    shotManager.addBulletFan(p);
}

}  // namespace

void tideAttack(BossManager& b, const PhaseDef&) {
    const int t = b.phaseFrame;
    if (t >= 120 && b.work[3] == 0.0) waterDropsOf(b, 85, 10);
    if (t >= 120) {
        if (b.work[3] == 0.0) {
            if (t % 20 == 0) {
                sprayedFan(b);
                if (b.work[5] >= 10) b.work[5] -= 1;
            }
        } else if (t % 10 == 0) {
            sprayedFan(b);
            if (b.work[5] <= 20) b.work[5] += 0.1;
        }
        if (t % 22 == 0) {
            BulletFanParams p = sizedFan("MIZUDANPU", 7, 3.0, 4.5);
            p.additive = true;
            p.count = 12;
            p.angleStep = 30;
            p.x = b.x;
            p.y = b.y;
            p.speed = 1.5;
            p.angle = randomInt(360);
            p.fadeFrames = 10.0;
            shotManager.addBulletFan(p);
        }
    }
    waterLevelOf(b, 11, true);
    b.phaseFrame += 1;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 3, non-spell 2: both streams, then a spray in three sizes.

void boss3Attack(BossManager& b, const PhaseDef& p) {
    const int t = b.phaseFrame;
    bothStreamsBeat(b, 3.5);
    if (t == 150) {
        soundManager.playSe<"WATER">();
        for (int i = 0; i < 10; ++i) sprayOf(b, "SYOUDANDB", 6, "SYOUDANPU", 7, 3.5, 5.25, 2.5, 15);
        for (int i = 0; i < 5; ++i) sprayOf(b, "TYUUDANDB", 6, "TYUUDANPU", 7, 5.0, 7.5, 3.0, 15);
        for (int i = 0; i < 3; ++i) sprayOf(b, "OODAMADB", 6, "OODAMAPU", 7, 15.0, 22.5, 3.5, 15);
    }
    b.phaseFrame += 1;
    if (b.phaseFrame > 270) {
        b.phaseFrame = 120;
        bothStreamsStart(b, p);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Phase 2, the great whirlpool: the drops grow and the anchors double as her hit points fall.

namespace {

// One anchor at aim + 180 above the threshold, else two (aim + 180 and aim + 360, the aim taken for each).
void anchorVolley(const BossManager& b, int oneAtOrAbove, double fadeFrames) {
    soundManager.playSe<"LVUN">();
    anchorAt(aimDegrees(bossManager) + 180, fadeFrames);
    if (b.hp < oneAtOrAbove) anchorAt(aimDegrees(bossManager) + 360, fadeFrames);
}

}  // namespace

void cruiseWasherAttack(BossManager& b, const PhaseDef&) {
    const int t = b.phaseFrame;
    if (t > 120 && t % 15 == 0) {
        if (b.hp > 1000)
            whirlpoolDrop("SYOUDANB", 5, 3.5, 5.25, "UZU");
        else if (b.hp > 500)
            whirlpoolDrop("TYUUDANB", 5, 5.0, 7.5, "UZU");
        else
            whirlpoolDrop("OODAMAB", 5, 15.0, 22.5, "UZU");
    }
    whirlpoolPull(t, 1.5, 0.03);
    if (t == 300) stage::longCharge<"CONS">(b);
    if (390 < t && t <= 570 && t % 60 == 0) anchorVolley(b, 750, 15.0);
    b.phaseFrame += 1;
    if (b.phaseFrame > 750) b.phaseFrame = 300;
}

// ---------------------------------------------------------------------------------------------------------
// Phase 1, the last card: chained anchors. A pre-intro with the timer held and a full bar of 750, the
// declaration in its last frame, 119 more untouchable frames, then volleys every 360 frames.

namespace {

void chainedAnchors(const BossManager& b, double angle) {
    soundManager.playSe<"LVUN">();
    BulletFanParams p = sizedFan("ANCHOR", 5, 35.0, 52.5);
    p.kind = "CAnchor";
    p.uncancellable = true;
    p.killOffscreen = false;
    p.count = 3;
    p.angleStep = 120;
    p.x = b.x;
    p.y = b.y;
    p.speedLimit = 4.0;
    p.angle = angle;
    p.fadeFrames = 15.0;
    p.acceleration = 0.1;
    shotManager.addBulletFan(p);
}

}  // namespace

// In the story she already stands there after the card before; a practice run brings her in.
void maxiWaveEntry(BossManager& b, const PhaseDef&) {
    if (statusManager.practice) b.moveTo(224, 240, 180);
}

void clearWork(BossManager& b, const PhaseDef&) {
    b.work[0] = b.work[1] = b.work[2] = 0;
}

void maxiWaveAnchors(BossManager& b, const PhaseDef&) {
    b.invulnerable = false;
    const int t = b.phaseFrame;
    if (t == 60) {
        b.work[0] = aimDegrees(bossManager);
        chainedAnchors(b, b.work[0]);
    }
    if (t == 180) chainedAnchors(b, b.work[0] + 60);
    b.phaseFrame += 1;
    if (b.phaseFrame == 360) {
        b.phaseFrame = 0;
        b.attackCuePlayed = false;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Overdrive 「海竜の大渦潮」: a whirlpool swaying one way and the other, aimed anchors and rings of anchors.

void overdriveAttack(BossManager& b, const PhaseDef&) {
    const int t = b.phaseFrame;
    if (t > 120 && t % 8 == 0) {
        b.invulnerable = false;
        if (b.hp > 1200)
            whirlpoolDrop("SYOUDANDB", 6, 3.5, 5.25, "UZUO");
        else if (b.hp > 400)
            whirlpoolDrop("TYUUDANDB", 6, 5.0, 7.5, "UZUO");
        else
            whirlpoolDrop("OODAMADB", 6, 15.0, 22.5, "UZUO");
    }
    whirlpoolPull(t, 1.5, 0.0, true);
    if (t == 300) stage::longCharge<"CONS">(b);
    if (390 < t && t <= 570 && t % 15 == 0) anchorVolley(b, 1000, 5.0);
    if (b.hp <= 600 && 390 < t && t <= 570 && t % 45 == 0) {
        soundManager.playSe<"LVUN">();
        const double aim = aimDegrees(bossManager);
        BulletRingParams r = sizedRing("ANCHOR", 5, 35.0, 52.5);
        r.kind = "ANCHOR";
        r.uncancellable = true;
        r.killOffscreen = false;
        r.count = 5;
        r.angleStep = 72;
        r.x = b.x;
        r.y = b.y;
        r.spawnRadius = 32;
        r.spawnAngle = aim + 36;
        r.angle = aim + 36 + 180;
        r.fadeFrames = 15.0;
        r.acceleration = 0.1;
        shotManager.addBulletRing(r);
    }
    b.phaseFrame += 1;
    if (b.phaseFrame > 750) b.phaseFrame = 300;
}

}  // namespace stage02
