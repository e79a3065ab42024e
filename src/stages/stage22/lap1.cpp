// Vexley's lap-1 programs whose steps differ from lap 2's, phases 11 and 10 (the programs both laps play are
// in programs.cpp, phase 2 in last_card.cpp). Random draws stay one per statement in the order below:
// replays depend on it.
#include "core/boss.h"
#include "core/bullet.h"
#include "core/player.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "stages/stage22/boss_programs.h"
#include "stages/stage22/stage22.h"

namespace stage22::firstLap {

// Phase 11: the player on the gimbal around the centre, guide rings, eight orbiting spirits, petal fans.
void phase11(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    gimbalOpening(b, f, true);
    if (f == 240) {
        soundManager.playSe<"SHOT">();
        for (int k = 0; k < 8; ++k) {
            BulletFanParams p = noFadeFan<"SHINREIW">(9, b.x, b.y, 1, 360);
            p.kind = "RING";
            p.uncancellable = true;
            p.additive = true;
            p.spinSprite = true;
            p.spinSpeed = 150;
            p.scaled = true;
            p.scale = 1.5;
            p.intParam = 32 * (k + 1);
            p.killOffscreen = false;
            p.speed = 1;
            p.angle = 45 * k + stage::aimDegrees(b);
            p.angularVelocity = k % 2 == 0 ? 1 : -1;
            p.fadeFrames = 5;
            p.hitRadius = 14;
            p.grazeRadius = 21;
            shotManager.addBulletFan(p);
        }
    }
    petalFans(b, f, 420);
    b.phaseFrame += 1;
}

// Phase 10: the matrix. The player stops firing, then vanishes; lamps light on its row and column; then a
// stream of scales.
void phase10(BossManager& b, const PhaseDef&) {
    const int f = b.phaseFrame;
    matrixOpening(f);
    if (f >= 180 && f <= 720 && f % 180 == 60) matrixFans(b, b.work[0]);
    if (f == 480) playerVanishes();
    if (f >= 780) {
        soundManager.playSe<"SHOT">();
        shotManager.addBullet(streamScale(noFadeShot<"UROKODANW">(9, b.x, b.y), b.work[0]));
        b.work[0] -= 1;
    }
    b.phaseFrame += 1;
}

}  // namespace stage22::firstLap
