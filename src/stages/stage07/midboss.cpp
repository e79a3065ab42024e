// Mirel's two attacks: a picture of her sound drawn on the field whose extent the phase keeps in the boss's
// work values, and bullets that read them every frame. The non-spell sweeps a band down the field ("TRANS")
// whose edges the "MUSIcalcManager" bullets never cross; the card grows an echo frame around her ("SCALE1",
// lap 1) or sizes it by its own clock ("SCALE2", lap 2), and the "MUSIC" bullets rattle inside it or are
// thrown off it.
#include <cmath>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "stages/area4/area4.h"
#include "stages/stage07/boss_programs.h"
#include "stages/stage07/stage07.h"

namespace stage07 {

namespace {

using area4::lap2;

// Four bullets in the order +, -, +, - of the spread: the first pair at `speedA`, the second at `speedB`.
void spreadVolley(const BossManager& b, const char* kind, const char* keyA, int colourA, double speedA,
                  const char* keyB, int colourB, double speedB, double base, double spread) {
    soundManager.playSe<"SHOT">();
    const struct {
        const char* key;
        int colour;
        double speed, angle;
    } shots[] = {{keyA, colourA, speedA, base + spread},
                 {keyA, colourA, speedA, base - spread},
                 {keyB, colourB, speedB, base + spread},
                 {keyB, colourB, speedB, base - spread}};
    for (const auto& s : shots) {
        BulletParams p = area4::shot(s.key, s.colour, b.x, b.y);
        p.speed = s.speed;
        p.angle = s.angle;
        p.fadeFrames = 5.0;
        p.hitRadius = 3.0;
        p.grazeRadius = 4.5;
        p.kind = kind;
        shotManager.addBullet(p);
    }
}

void addPicture(const BossManager& b, const char* key, double param) {
    effectManager.addEffect(pictureManager.handle<"MIRELBOMB">(), 5, 0, b.x, b.y, key, param);
}

}  // namespace

// Work: 0 band top, 1 band bottom, 2 swing angle, 3 base angle, 4 spread, 5 band restart, 6 last x.
void midBand(BossManager& b) {
    double* w = b.work;
    const bool two = lap2();
    int f = b.phaseFrame;
    if (f == 120) {
        soundManager.playSe<"CONB">();
        addPicture(b, "TRANS", perLap(two, 664.0, 1356.0));
        w[kBandRestartWork] = 0.0;
    }
    if (f >= 121) {
        if (f % perLap(two, 12, 6) == 0) {
            if (two)
                spreadVolley(b, "MUSIcalcManager", "UROKODANPU", 7, 2.75, "UROKODANPU", 7, 2.0, w[3], w[4]);
            else
                spreadVolley(b, "MUSIcalcManager", "UROKODANB", 5, 2.0, "UROKODANB", 5, 1.5, w[3], w[4]);
            w[4] += 13.25;
        }
        b.x = 224.0 + 128.0 * std::sin(w[2] * kDegToRad);
        if (!two) {
            w[1] += 1.0;
            w[2] += 1.0;
            w[0] += 1.0;
        } else {
            // The bottom edge runs down over the field, the top follows, runs back up, then the bottom too.
            if (f < 429)
                w[1] += 1.5;
            else if (f < 738)
                w[0] += 1.8;
            else if (f < 1047)
                w[0] -= 1.8;
            else
                w[1] -= 1.5;
            w[2] += 1.0;
        }
        if (w[6] <= b.x)
            b.spriteMode = w[6] < b.x ? 1 : 0;
        else
            b.spriteMode = 2;
        w[6] = b.x;
    }
    f += 1;
    if (f == perLap(two, 784, 1476)) {
        w[0] = -184.0;
        w[1] = 16.0;
        f = 120;
        w[kBandRestartWork] = 1.0;
    }
    b.phaseFrame = f;
}

// Work: 0 and 1 the echo picture's half sizes (9999: no frame), 2 aimed base angle, 3 spread, 4 cycle
// restart, 5 (lap 2) the size clock.
void midEchoCard(BossManager& b) {
    double* w = b.work;
    const bool two = lap2();
    int f = b.phaseFrame;
    if (f == 150) {
        soundManager.playSe<"CONB">();
        addPicture(b, perLap(two, "SCALE1", "SCALE2"), 0.0);
        b.spriteMode = 4;
    }
    if (!two) {
        if (f >= 150 && f <= 360) {
            w[0] += 1.34;
            w[1] += 1.17;
        }
        if (f > 330) {
            w[0] = 9999.0;
            w[1] = 9999.0;
            b.spriteMode = 0;
        }
    } else if (f >= 150) {
        const double s = w[5];
        if (f < 331) {
            w[0] = 254.0 * std::sin(0.5 * s * kDegToRad);
            w[1] = 222.0 * std::sin(0.5 * s * kDegToRad);
        } else if (f < 461) {
            w[0] = 254.0 - 190.5 * std::sin(0.75 * s * kDegToRad);
            w[1] = 222.0 - 166.5 * std::sin(0.75 * s * kDegToRad);
        } else {
            w[0] = 63.5 + 254.0 * std::sin(s * kDegToRad);
            w[1] = 55.5 + 222.0 * std::sin(s * kDegToRad);
        }
    }
    if (f >= 180 && f <= perLap(two, 419, 539)) {
        if (f == 180) w[2] = aimDegrees(b.x, b.y);
        if (f % 10 == 0) {
            spreadVolley(b, "MUSIC", "UROKODANB", 5, 1.0, "UROKODANR", 0, 2.0, w[2], w[3]);
            w[3] += 13.25;
        }
    }
    f += 1;
    if (two) {
        w[5] += 1.0;
        if (f == 150 || f == 331 || f == 461) w[5] = 0.0;
    }
    if (f == 150) w[kCycleRestartWork] = 0.0;
    // The cycle runs 149 to 449 (lap 2: 539); the restart signal stands for its first frame.
    if (f == perLap(two, 450, 540)) {
        w[kCycleRestartWork] = 1.0;
        f = 149;
        w[0] = 0.0;
        w[1] = 0.0;
        w[3] = 0.0;
    }
    b.phaseFrame = f;
}

}  // namespace stage07
