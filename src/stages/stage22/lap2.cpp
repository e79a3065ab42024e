// Vexley's lap-2 programs whose steps differ from lap 1's, phases 11 and 10 (the programs both laps play are
// in programs.cpp, phase 2 in last_card.cpp), and the practice-only card 99. Random draws stay one per
// statement in the order below: replays depend on it.
#include "core/boss.h"
#include "core/bullet.h"
#include "core/player.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "stages/common/laser_presets.h"
#include "stages/stage22/boss_programs.h"
#include "stages/stage22/stage22.h"

namespace stage22::secondLap {

// Phase 11: the gimbal of few degrees of freedom: the player steered on a circle, petal fans and turning
// rings of ice.
void phase11(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    gimbalOpening(b, f, false);
    petalFans(b, f, 240);
    // Frame 420 falls on count 60 of the 120-frame cycle, so the first volley comes at 480. Each
    // cycle then fires 15 volleys, on counts 0, 4 and so on up to 56.
    if (f >= 420 && f % 120 < 60 && f % 4 == 0) {
        soundManager.playSe<"SHOT">();
        for (int i = 0; i < 3; ++i) {
            BulletRingParams p = noFadeRing<"KOORIDANPU">(7, b.x, b.y, 10, 36);
            p.spinSprite = true;
            p.spinSpeed = 4;
            p.speed = 0;
            p.speedLimit = 8;
            // spawnAngle ignores i, so the three rings start on the same ten points and part from
            // there, heading 3.5 degrees to one side of the stored aim, along it and 3.5 to the
            // other.
            p.angle = 3.5 * i + (b.work[3] - 3.5);
            p.turnLimit = b.work[4] == 0 ? 9999 : -9999;
            p.angularVelocity = b.work[4] == 0 ? 1.175 : -1.175;
            p.fadeFrames = 5;
            p.acceleration = 0.015;
            p.hitRadius = 3;
            p.grazeRadius = 4.5;
            p.spawnAngle = b.work[3];
            p.spawnRadius = 55;
            shotManager.addBulletRing(p);
        }
    }
    // First true at 421, ahead of the volley at 480, so work[3] holds an aim taken here before any
    // ring reads it. After that it runs once behind each group of volleys: the 15 of a group share
    // one aim and one turning direction, and the next group turns the other way.
    if (f >= 420 && f % 120 == 61) {
        b.work[4] = 1 - b.work[4];
        b.work[3] = stage::aimDegrees(b);
    }
    b.phaseFrame += 1;
}

// Phase 10: the matrix, with streams of scales once the player is gone from sight.
void start10(BossManager& b, const PhaseDef&) {
    b.spriteMode = 0;
    // The aim is taken once, at the start of the phase; the fans do not follow the player
    // afterwards.
    b.work[3] = stage::aimDegrees(b) + 60;
}

void phase10(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    matrixOpening(f);
    // True at 240, 330, 420 and 510; 150 would fit the remainder but lies before 180.
    if (f >= 180 && f <= 540 && f % 90 == 60) matrixFans(b, b.work[3]);
    if (f == 420) playerVanishes();
    // Fires one volley and then turns work[0], which is not reset between the streams, so each
    // stream starts at the angle where the one before it stopped.
    const auto stream = [&](const BulletFanParams& p, double turn) {
        soundManager.playSe<"SHOT">();
        shotManager.addBulletFan(streamScale(p, b.work[0]));
        b.work[0] += turn;
    };
    // Two opposite scales per frame at first, then a single one turning the other way, then a
    // faster single one without an end. The gaps at 741 to 799 and 1201 to 1259 are the only
    // rests.
    if (f >= 315 && f <= 740) stream(noFadeFan<"UROKODANW">(9, b.x, b.y, 2, 180), -1);
    if (f >= 800 && f <= 1200) stream(noFadeFan<"UROKODANPU">(7, b.x, b.y, 1, 360), 2);
    if (f >= 1260) stream(noFadeFan<"UROKODANR">(0, b.x, b.y, 1, 360), -5);
    b.phaseFrame += 1;
}

// Practice-only card 99: a harder drill-down that grows denser as the boss weakens.
void start99(BossManager& b, const PhaseDef&) {
    // Both patterns start from one aim and drift apart later: work[0] by 27.5 degrees every 10
    // frames, work[1] by half a degree every frame.
    b.work[0] = b.work[1] = stage::aimDegrees(b);
}

void phase99(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    if (f == 240) stage::shortCharge(b);
    if (f == 330) {
        b.invulnerable = false;
        closeIn();
    }
    if (f >= 120) {
        if (f % 10 == 0) {
            soundManager.playSe<"SHOT">();
            BulletFanParams p = b.hp > 2500   ? noFadeFan<"SYOUDANW">(9, b.x, b.y, 5, 72)
                                : b.hp > 1000 ? noFadeFan<"TYUUDANW">(9, b.x, b.y, 5, 72)
                                              : noFadeFan<"OODAMAW">(9, b.x, b.y, 5, 72);
            // Above 2500 the preset's own radii stay; the larger pictures below that need radii to
            // match.
            if (b.hp <= 2500) {
                p.hitRadius = b.hp > 1000 ? 5 : 15;
                p.grazeRadius = b.hp > 1000 ? 7.5 : 22.5;
            }
            if (b.hp <= 1000) p.additive = true;
            p.uncancellable = true;
            // Starts fast and brakes: from 3 down to 1 takes 40 steps of 0.05.
            p.speed = 3;
            p.speedLimit = 1;
            p.angle = b.work[0];
            p.acceleration = -0.05;
            shotManager.addBulletFan(p);
            b.work[0] += 27.5;
        }
        // The length of the knife burst in each 180 frames. With a knife fan on every even frame,
        // that is 15, 30 or 45 fans as the boss weakens. These steps lie at other hp values than
        // those of the large bullets and the beams.
        const int burst = b.hp > 3500 ? 30 : b.hp > 2000 ? 60 : 90;
        if (f % 180 >= burst) {
            b.work[2] = 0;
        } else if (f % 2 == 0) {
            soundManager.playSe<"SHOT">();
            BulletFanParams p = noFadeFan<"KUNAIDANW">(9, b.x, b.y, 5, 72);
            p.uncancellable = true;
            // work[2] counts the fans of this burst, and dividing by its length gives every burst
            // the same fade: red falls from 255 towards 190, as work[2] stops just short of burst
            // / 2.
            p.brightR = static_cast<int>(255 - 130.0 / burst * b.work[2]);
            p.brightG = static_cast<int>(255 - 65.0 / burst * b.work[2]);
            p.speed = 0.25;
            p.angle = b.work[1];
            p.hitRadius = 3;
            p.grazeRadius = 4.5;
            shotManager.addBulletFan(p);
            b.work[2] += 1;
        }
        b.work[1] += 0.5;
        // At 180, 540 and so on, which is every second knife burst, on its first frame.
        if (f % 360 == 180) {
            soundManager.playSe<"BLASER">();
            shotManager.addLaserFan(stage::NarrowBeamFan{.uncancellable = true,
                                                         .image = pictureManager.handle<"HLASERDB">(),
                                                         .colour = 6,
                                                         .segmentCount = 30,
                                                         .count = 5,
                                                         .angleStep = 72,
                                                         .headX = b.x,
                                                         .headY = b.y,
                                                         .speed = b.hp > 3000   ? 4.0
                                                                  : b.hp > 1500 ? 6.0
                                                                                : 8.0,
                                                         .angle = stage::aimDegrees(b),
                                                         .kind = "STRAIGHT"});
        }
    }
    hideCycle(b, false);
    b.phaseFrame += 1;
}

}  // namespace stage22::secondLap
