// Lotessa Amberlin's set 3 and practice-only card: rice-grain ellipses from four magic circles, and the lotus
// pods joined by lines that she sends one by one at the player.
#include <cmath>
#include <cstdlib>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/laser.h"
#include "core/player.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/laser_presets.h"
#include "stages/common/stage_common.h"
#include "stages/stage17/boss_programs.h"
#include "stages/stage17/stage17.h"

namespace stage17 {

namespace {

// The lotus pods, `count` of them around the boss from `first` degrees, `step` apart.
void lotuses(const BossManager& b, int count, int first, int step) {
    // One sound serves all the pods, so it stays outside the loop.
    soundManager.playSe<"BVUN">();
    for (int k = 0; k < count; ++k) {
        const float a = static_cast<float>(first + step * k) * kDegToRadF;
        // The last argument is the pod's number, which sendLotus compares with work[0]. Numbers
        // must run from 0 without gaps, or a turn would find no pod.
        effect("LOTESHAOBJ3", 5, b.x + static_cast<double>(150.0f * std::cos(a)),
               b.y + static_cast<double>(150.0f * std::sin(a)), "LOTESSAHASU", k);
    }
}

// A line from lotus `from` to lotus `to`, or ("LINEFIX") from lotus `from` to the fixed point `fixed`.
void line(const char* kind, int from, int to, double fixed, bool pink) {
    // headX and headY carry numbers here, not coordinates: the pod the line starts from and the
    // fixed point. The pod at the other end goes in intParam, and "LINEFIX" callers pass 0 for it.
    shotManager.addLaser(stage::ThinLine{.image = pictureManager.getHandle(pink ? "SLASERPI" : "SLASERPU"),
                                         .colour = pink ? 8 : 7,
                                         .intParam = to,
                                         .segmentCount = 64,
                                         .headX = static_cast<double>(from),
                                         .headY = fixed,
                                         .kind = kind});
}

// The pod of the current turn (W0) flies at the player.
void sendLotus(const BossManager& b) {
    soundManager.playSe<"CONS">();
    // Read once, so that the pod's destination and the target effect are the same spot.
    const double px = playerManager.getX(), py = playerManager.getY();
    // Comparing doubles for equality works because both sides hold small whole numbers.
    Effect* pod = effectManager.findFirst(
        [&](const Effect& e) { return e.key == "LOTESSAHASU" && e.doubleParam == b.work[0]; });
    double qx = 0, qy = 0;
    // Without a matching pod nothing is sent, and the first effect below goes to (0, 0). With one,
    // work[1] is set to 1 and the destination is left in work[3] and work[4].
    if (pod) {
        pod->setWork(1, 1.0);
        pod->setWork(3, px);
        pod->setWork(4, py);
        qx = KitTruncate(pod->x);
        qy = KitTruncate(pod->y);
    }
    effect(nullptr, 2, qx, qy, "POWER", 60.0);
    effect("TARGET", 3, px, py, "TARGETTIME", 120.0);
}

// The opening of both lotus cards: the ornament, then the charge.
void lotusOpening(BossManager& b, int c) {
    // Both cards loop back to frame 360, past these two frames, so the opening plays once a card.
    if (c == 60) {
        soundManager.playSe<"BVUN">();
        effect("LOTESHAOBJ2", 5, b.x, b.y, "LOTESSAOBJ2", 0.0);
    }
    if (c == 150) {
        stage::shortCharge(b);
        b.spriteMode = 7;
    }
}

}  // namespace

void ricePhase4(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    const CircleGrains& grains = perLapRef(kGrainsLap1, kGrainsLap2);
    // In lap 1 frame 120 falls in the middle of a period, so the first volley waits until 240; in
    // lap 2 it comes at 120.
    const int period = perLap(240, 120);
    if (c == 60) {
        soundManager.playSe<"BVUN">();
        effect("HMAGIC", 3, 0, 66, "LOTESHACIRCLE", 0.0);
        effect("HMAGIC", 3, 0, 414, "LOTESHACIRCLE", 3.0);
        effect("HMAGIC", 3, 82, 0, "LOTESHACIRCLE", 1.0);
        effect("HMAGIC", 3, 366, 0, "LOTESHACIRCLE", 2.0);
    }
    if (c >= 120) {
        b.invulnerable = false;
        // Six volleys, at remainders 0 to 25, then a pause until the period ends.
        if (c % period < 30 && c % 5 == 0) {
            soundManager.playSe<"SHOT">();
            const bool w1 = b.work[0] == 1.0;
            // Fifteen steps of 24 degrees close each of the four ellipses, so a volley is 60
            // grains. The top and left ones turn back as c grows, the bottom and right ones
            // forward.
            for (int i = 0; i <= 336; i += 24) {
                const int top = i - c;
                // The absolute value is needed because i - c is mostly negative. With i = 0 and c
                // = 240, 240 exceeds 180 and the grain rises at 270; the flag makes that 450,
                // which is 90 again, and it falls.
                const double topAngle = (std::abs(top) % 360 > 180 ? 270 : 90) + (w1 ? 180 : 0);
                shotManager.addBullet(
                    riceGrain(grains.top, singleX(224, 180, top), singleY(66, 30, top), topAngle, 0.5));
                const int bottom = c + i;
                const double bottomAngle = (bottom % 360 > 180 ? 270 : 90) + (w1 ? 180 : 0);
                shotManager.addBullet(riceGrain(grains.bottom, singleX(224, 180, bottom),
                                                singleY(414, 30, bottom), bottomAngle, 0.5));
                const int left = i - c;
                const int m = left % 360;
                double a = m - 90 >= 0 && m - 90 <= 180 ? 270 : 90;
                if (b.work[0] == 0.0) a += 180;
                shotManager.addBullet(
                    riceGrain(grains.left, singleX(82, 30, left), singleY(240, 210, left), a + 90, 0.5));
                const int right = c + i;
                // The right ellipse moves as a whole: left at 180, or right at 360 when the flag
                // is set.
                shotManager.addBullet(riceGrain(grains.right, singleX(366, 30, right),
                                                singleY(240, 210, right), w1 ? 360 : 180, 0.5));
            }
        }
        // Remainder 31 comes after the last volley at 25, so the flag cannot change within a
        // burst.
        if (c % period == 31) b.work[0] = 1 - b.work[0];
    }
    if (lap2() && c % 240 == 121) {
        // Aimed once for both fans. Each has 20 balls at 18 degrees, a full circle, and the 9
        // degrees added to the second put its balls in the gaps of the first.
        const double aim = stage::aimDegrees(b);
        for (int k = 0; k < 2; ++k) {
            BulletFanParams p =
                stage::fan(k == 0 ? "TYOUDANPU" : "TYOUDANPI", k == 0 ? 7 : 8, b.x, b.y, 20, 18);
            p.speed = 0.5;
            p.angle = k == 0 ? aim : aim + 9;
            p.fadeFrames = 5;
            p.hitRadius = 3.5;
            p.grazeRadius = 5.25;
            shotManager.addBulletFan(p);
        }
    }
    b.phaseFrame += 1;
}

void lotusCard(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    lotusOpening(b, c);
    // Pods at 30, 150 and 270 degrees. They come 30 frames before the lines, which refer to them
    // by number.
    if (c == 210) lotuses(b, 3, 30, 120);
    if (c == 240) {
        b.invulnerable = false;
        line("LINE", 0, 1, 0, false);
        line("LINE", 1, 2, 0, false);
        line("LINE", 2, 0, 0, false);
        // Lines from each lotus to the fixed points 0 to 4 in lap 2, to point 0 alone in lap 1.
        for (int j = 0; j <= perLap(0, 4); ++j)
            for (int k = 0; k < 3; ++k) line("LINEFIX", k, 0, j, false);
    }
    if (c == 360) sendLotus(b);
    b.phaseFrame += 1;
    // A turn plays frames 360 to 660, which is 301 frames. The counter is already incremented, so
    // it is set to 360 itself for the next pod to leave on the next frame.
    if (b.phaseFrame > 660) {
        b.phaseFrame = 360;
        b.work[0] += 1;
        // The wrap must equal the number of pods made at frame 210.
        if (b.work[0] == 3.0) b.work[0] = 0.0;
    }
}

void starLotusCard(BossManager& b, const PhaseDef&) {
    const int c = b.phaseFrame;
    lotusOpening(b, c);
    // The first pod is straight above the boss at 270 degrees, the others follow every 72.
    if (c == 210) lotuses(b, 5, 270, 72);
    if (c == 240) {
        b.invulnerable = false;
        // A five-pointed star.
        constexpr int kStar[5][2] = {{0, 2}, {2, 4}, {4, 1}, {1, 3}, {3, 0}};
        // Each line skips one neighbour, and the path 0, 2, 4, 1, 3, 0 touches all five pods
        // before closing.
        for (const auto& [from, to] : kStar) line("LINE", from, to, 0, true);
        for (int k = 0; k < 5; ++k) line("LINEFIX", k, 0, 0, true);
    }
    if (c == 360) sendLotus(b);
    b.phaseFrame += 1;
    // The same loop as in lotusCard with a shorter turn: frames 360 to 460, so a pod leaves every
    // 101 frames.
    if (b.phaseFrame > 460) {
        b.phaseFrame = 360;
        b.work[0] += 1;
        if (b.work[0] == 5.0) b.work[0] = 0.0;
    }
}

}  // namespace stage17
