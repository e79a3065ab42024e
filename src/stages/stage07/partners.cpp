// The partner objects of the pair boss: small-enemy records of stage type 7 that play Prunia (and, in the
// talk and the overdrive card, Valka's picture and Mirel). They shield Valka, mirror the player, go down and
// are lifted and revived by Valka, sweep, circle and fire, and talk with the battle through the boss's work
// values: a puppet that goes down writes the mode, its position and the boss's phase frame; the battle lifts
// it through the rise signal and revives it by putting the mode back. A partner never dies of its hit
// points: each sets `dead` by its own rule, with its hit points positive, so no break effect is added.
#include "stages/stage07/partners.h"

#include <cmath>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/laser.h"
#include "core/player.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/area4/area4.h"
#include "stages/common/laser_presets.h"
#include "stages/stage07/stage07.h"

namespace stage07 {

namespace {

using area4::lap2;
using stage::inCard;

constexpr int kEntering = 0;
constexpr int kInPlace = 3;

// The entrance every partner but "VALKA" makes: a move of 180 frames, then the program. True on the frame it
// arrives (the kind then does what it does at its arrival).
bool enter(Zako& z, double x, double y) {
    z.moveTo(x, y, 180);
    z.stateFrame += 1;
    if (z.stateFrame <= 180) return false;
    z.moving = false;
    z.state = kInPlace;
    z.stateFrame = 0;
    z.facing = 0;
    return true;
}

void effectAt(const Zako& z, const char* image, int layer, const char* key, double param = 0.0) {
    effectManager.addEffect(pictureManager.getHandle(image), layer, 0, z.x, z.y, key, param);
}
// Prunia's glowing forms are drawn where the effect itself decides (under Valka, over the player, or at the
// player's mirror point).
void pruniaForm(const char* key) {
    effectManager.addEffect(pictureManager.handle<"PRUNIA">(), 3, 0, 0.0, 0.0, key, 0.0);
}
// "BOSSBREAKB": she explodes and is gone.
void explode(Zako& z) {
    effectAt(z, "BOSSBREAK", 8, "BOSSBREAKB");
    z.dead = true;
}
// A partner that explodes when its card is over: true (and gone) once it is.
bool goneWithTheCard(Zako& z) {
    if (inCard()) return false;
    explode(z);
    z.stateFrame += 1;
    return true;
}
// The work values a partner starts its program with, set on the frame it arrives.
void arrived(Zako& z, double w0, double w1, double w2) {
    z.work[0] = w0;
    z.work[1] = w1;
    z.work[2] = w2;
}
// "PROTECT": the shot that hurt her is undone.
void shield(Zako& z) {
    if (inCard() && z.hp < 5000) {
        soundManager.playSe<"PROTECT">();
        z.hp = 5000;
    }
}
}  // namespace

void addPartner(double x, double y, const char* image, const char* kind) {
    zakoManager.addZako(KitTruncate(x), KitTruncate(y), pictureManager.getHandle(image), 9, 1, 0, 0, 0, kind);
}

// ---------------------------------------------------------------------------------------------------------

// In the boss talk: comes in to (320, 166), then, once the talk is over, takes Valka's picture and flies off
// from x 128 while the boss record takes Prunia's picture at x 320 (phase 6).
void valka(Zako& z) {
    if (!z.started) z.setHpAndRadii(5000, 0.0, 0.0);
    if (z.state == kEntering) {
        z.state = kInPlace;
        z.facing = 0;
        return;
    }
    if (talkManager.getTalkStep() > 1) {
        if (z.stateFrame < 90) z.moveTo(320.0, 166.0, 90);
        if (z.stateFrame == 90) {
            z.moving = false;
            z.facing = 0;
        }
        z.stateFrame += 1;
    }
    if (talkManager.isTalking()) return;
    z.x = 128.0;
    z.image = pictureManager.handle<"EVALKADOT">();
    z.moveTo(224.0, -184.0, 90);
    z.work[0] += 1.0;
    if (z.work[0] >= 90.0) z.dead = true;
}

// Phase 5: she takes Valka's shots (lap 1 under Valka on the line y 240, lap 2 just above the player).
void pruniaShield(Zako& z) {
    if (!z.started) z.setHpAndRadii(5000, 45.0, perLap(25.0, 50.0));
    if (z.state == kEntering) {
        if (enter(z, 320.0, 136.0)) {
            z.hp = 5000;
            pruniaForm("PRUNIAS");
        }
        return;
    }
    if (!inCard()) {
        if (statusManager.practice) {
            explode(z);
        } else {
            z.moveTo(224.0, -84.0, 120);
            z.work[0] += 1.0;
            if (z.work[0] >= 120.0) z.dead = true;
        }
    } else {
        if (z.stateFrame <= 120) {
            z.hp = 5000;
        } else {
            z.x = perLap(bossManager.getX(), playerManager.getX());
            z.y = perLap(240.0, playerManager.getY() - 60.0);
        }
        if (z.stateFrame == 121) {
            effectAt(z, "ZAKOBREAKB", 3, "POWERBAN");
            soundManager.playSe<"BAN">();
        }
        shield(z);
    }
    z.stateFrame += 1;
}

// The four bullets of a puppet's aimed shot: each spawned 60 pixels out, travelling at the aim and its
// three quarter turns, from a stop up to the row's limit.
static void aimedCross(Zako& z, const char* key, int colour, double speedLimit, double hitRadius) {
    z.work[3] = aimDegrees(z.x, z.y);
    z.work[5] = randomInt(60);
    constexpr double kTurns[] = {0.0, 180.0, 90.0, 270.0};
    for (double turn : kTurns) {
        BulletRingParams r = area4::ring(key, colour, z.x, z.y, 1, 0);
        r.speed = 0.0;
        r.speedLimit = speedLimit;
        r.acceleration = 0.025;
        r.angle = z.work[3] + turn;
        r.spawnAngle = z.work[3] - 30.0 + z.work[5] + turn;
        r.spawnRadius = 60.0;
        r.fadeFrames = 10.0;
        r.hitRadius = hitRadius;
        r.grazeRadius = 4.5;
        shotManager.addBulletRing(r);
    }
}

// A pair of kunai at 270 plus and minus the spread.
static void kunaiPair(const Zako& z, const char* key, int colour, double speed, double hitRadius) {
    for (double side : {1.0, -1.0}) {
        BulletParams p = area4::shot(key, colour, z.x, z.y);
        p.speed = speed;
        p.angle = 270.0 + side * z.work[4];
        p.fadeFrames = 10.0;
        p.hitRadius = hitRadius;
        p.grazeRadius = 4.5;
        shotManager.addBullet(p);
    }
}

static void puppetShots(Zako& z, bool overdrive) {
    const int sf = z.stateFrame;
    if (overdrive) {
        if (sf % 2 == 0) {
            soundManager.playSe<"SHOT">();
            kunaiPair(z, "KUNAIDANR", 0, 2.0, 2.25);
            kunaiPair(z, "KUNAIDANDB", 0, 1.0, 2.25);
            z.work[4] += 5.0;
            aimedCross(z, "KUNAIDANLB", 4, 1.5, 2.25);
        }
        return;
    }
    const bool two = lap2();
    if (sf % perLap(two, 6, 3) == 0) {
        soundManager.playSe<"SHOT">();
        kunaiPair(z, "KUNAIDANY", 2, perLap(two, 1.5, 2.0), 3.0);
        z.work[4] += perLap(two, 13.75, 7.75);
    }
    if (two || sf % 10 == 0) aimedCross(z, "KUNAIDANDB", 6, 3.0, 3.0);
}

// Phase 3 ("PRUNIA2") and the overdrive card ("PRUNIAOD"): the puppet at the player's mirror point. Below
// the threshold she goes down once, tells the boss where, and waits to be lifted and revived.
static void puppet(Zako& z, bool overdrive) {
    if (!z.started) z.setHpAndRadii(3500, 45.0, 25.0);
    if (z.state == kEntering) {
        if (enter(z, 320.0, 136.0)) {
            for (int i = 0; i <= 4; ++i) z.work[i] = 0.0;
            pruniaForm("PRUNIAM");
        }
        return;
    }
    if (!inCard()) {
        if (overdrive || statusManager.practice)
            explode(z);
        else {
            addPartner(z.x, z.y, "PRUNIA", "PRUNIA3");
            z.dead = true;
        }
        z.stateFrame += 1;
        return;
    }
    if (z.stateFrame == 120) {
        soundManager.playSe<"LVUN">();
        z.work[4] = 0.0;
    }
    const int threshold = (overdrive || lap2()) ? 3200 : 3000;
    if (z.hp < threshold) {
        if (z.work[2] == 0.0) {
            soundManager.playSe<"BFBREAK">();
            effectAt(z, "BOSSBREAK", 8, "BOSSBREAK");
            z.tilted = true;
            z.noContact = true;
            bossManager.setWork(kModeWork, 1.0);
            bossManager.setWork(kFallenXWork, z.x);
            bossManager.setWork(kFallenYWork, z.y);
            bossManager.phaseFrame = 0;  // the boss's mode-1 clock starts on this frame
            z.work[2] = 1.0;
        } else {
            if (bossManager.getWork(kRiseWork) == 1.0) z.y -= 1.0;
            if (bossManager.getWork(kModeWork) == 0.0) {
                z.work[2] = 0.0;
                z.tilted = false;
                z.noContact = false;
                z.stateFrame = 0;
                z.hp = 3500;
                pruniaForm("PRUNIAM");
                effectAt(z, "ZAKOBREAKB", 3, "POWERBAN");
                soundManager.playSe<"BAN">();
                if (overdrive) {
                    BulletFanParams f = area4::fan("SHINREIO", 1, z.x, z.y, 40, 9);
                    f.additive = true;
                    f.speed = 1.25;
                    f.angle = randomInt(360);
                    f.fadeFrames = 0.0;
                    f.hitRadius = 14.0;
                    f.grazeRadius = 21.0;
                    shotManager.addBulletFan(f);
                } else if (lap2()) {
                    BulletFanParams f = area4::fan("TYUUDANR", 0, z.x, z.y, 60, 6);
                    f.speed = 1.25;
                    f.angle = randomInt(360);
                    f.fadeFrames = 0.0;
                    f.hitRadius = 5.0;
                    f.grazeRadius = 7.5;
                    shotManager.addBulletFan(f);
                }
            }
        }
    } else if (z.stateFrame > 120) {
        z.work[0] = 224.0 - playerManager.getX();
        z.work[1] = 240.0 - playerManager.getY();
        z.x = 224.0 + z.work[0];
        z.y = 240.0 + z.work[1];
        puppetShots(z, overdrive);
    }
    z.stateFrame += 1;
}

// Phase 2 (story only): sweeps across the field and back, shooting, until she breaks at 1800; she turns into
// the phase-1 partner as soon as the boss reaches its last phase.
void pruniaSweeper(Zako& z) {
    if (!z.started) z.setHpAndRadii(2000, 45.0, 25.0);
    if (z.state == kEntering) {
        if (enter(z, 64.0, 210.0)) arrived(z, 0.0, 0.0, 0.0);
    } else if (z.state == kInPlace) {
        const bool standing = z.work[0] == 0.0;
        if (standing && z.stateFrame > 120) {
            z.moveTo(z.work[1] == 0.0 ? 384.0 : 64.0, z.y, 360);
            if (!z.moving) z.work[1] = z.work[1] == 0.0 ? 1.0 : 0.0;
            const bool two = lap2();
            if (z.stateFrame % perLap(two, 8, 2) == 0) {
                soundManager.playSe<"SHOT">();
                const double spread = perLap(two, 30.0, 45.0);
                BulletParams p = area4::shot("KUNAIDANDB", 6, 0.0, 0.0);
                p.angle = 85 + randomInt(10);
                p.y = z.y - spread + randomInt(perLap(two, 60, 90));
                p.x = z.x - spread + randomInt(perLap(two, 60, 90));
                p.speed = 0.0;
                p.acceleration = 0.0125;
                p.speedLimit = perLap(two, 3.0, 4.0);
                p.fadeFrames = 10.0;
                p.hitRadius = 3.0;
                p.grazeRadius = 4.5;
                shotManager.addBullet(p);
            }
        }
        if (standing && z.hp < 1800) {
            soundManager.playSe<"BFBREAK">();
            effectAt(z, "BOSSBREAK", 8, "BOSSBREAK");
            z.work[0] = 1.0;
            z.tilted = true;
            z.noContact = true;
            z.facing = 0;
            bossManager.setWork(0, 1.0);  // the boss's fans speed up
        }
        z.stateFrame += 1;
    }
    if (bossManager.phasesLeft == 1) {
        addPartner(z.x, z.y, "PRUNIA", "PRUNIA4");
        z.dead = true;
    }
}

// Two fans of curving beams: fan A turns one way, fan B the other.
static void taoFans(double x, double y, double base, double bOffset, int count, int step, double speedLimit,
                    bool aTurnsUp) {
    const auto fire = [&](double angle, double acceleration, bool up) {
        shotManager.addLaserFan(stage::NarrowBeamFan{.image = pictureManager.handle<"HLASERLB">(),
                                                     .colour = 4,
                                                     .count = count,
                                                     .angleStep = step,
                                                     .headX = x,
                                                     .headY = y,
                                                     .speedLimit = speedLimit,
                                                     .angle = angle,
                                                     .turnRateLimit = up ? 9999.0 : -9999.0,
                                                     .turnRateStep = up ? 1.0 : -1.0,
                                                     .acceleration = acceleration,
                                                     .kind = "TAO"});
    };
    fire(base, 0.075, aTurnsUp);
    fire(base + bOffset, 0.05, !aTurnsUp);
}

// A ring of slowing orbs from `base`, each with its own re-aim flag drawn as it is added.
void auraRing(double x, double y, double base, int count, int step, double speedLimit, double acceleration) {
    for (int k = 0; k < count; ++k) {
        BulletParams p = area4::shot("AURALB", 4, x, y);
        p.spinSprite = true;
        p.spinSpeed = 150;
        p.speed = 2.5;
        p.speedLimit = speedLimit;
        p.acceleration = acceleration;
        p.angle = base + step * k;
        p.fadeFrames = 10.0;
        p.hitRadius = 5.0;
        p.grazeRadius = 7.5;
        p.kind = "AULA";
        p.intParam = randomInt(1);
        shotManager.addBullet(p);
    }
}

// Phase 1: circles the centre opposite Valka and fires the same beams (speed limit 8 in both laps).
void pruniaCircler(Zako& z) {
    if (!z.started) z.setHpAndRadii(5000, 45.0, 25.0);
    if (z.state == kEntering) {
        if (enter(z, 224.0, 240.0)) arrived(z, 0.0, 0.0, 1.0);
        return;
    }
    if (goneWithTheCard(z)) return;
    const int sf = z.stateFrame;
    const bool two = lap2();
    if (sf > 120) {
        if (sf == 121) soundManager.playSe<"BVUN">();
        const double a = perLap(two, (180.0 - 0.75 * sf) * kDegToRad, (180.0 + 0.75 * sf) * kDegToRad);
        z.x = 224.0 + z.work[0] * std::cos(a);
        z.y = 240.0 + z.work[0] * std::sin(a);
        z.facing = perLap(two, z.y <= 240.0 ? 2 : 1, z.y > 240.0 ? 2 : 1);
        if (z.work[0] < 180.0) z.work[0] += 1.0;
    }
    if (sf > 360 && sf % 120 == 0) {
        z.work[1] = randomInt(360);
        soundManager.playSe<"BLASER">();
        taoFans(z.x, z.y, z.work[1], perLap(two, 45.0, 30.0), perLap(two, 4, 6), perLap(two, 90, 60), 8.0,
                z.work[2] == 0.0);
        z.work[2] = z.work[2] == 0.0 ? 1.0 : 0.0;
        if (two) {
            z.work[3] = randomInt(360);
            auraRing(z.x, z.y, z.work[3], 6, 45, 2.0, -0.05);
        }
    }
    shield(z);
    z.stateFrame += 1;
}

// The overdrive card's Mirel: rings of echo bullets, six a cycle, then a pause.
void mirel(Zako& z) {
    if (!z.started) z.setHpAndRadii(5000, 0.0, 0.0);
    if (z.state == kEntering) {
        if (enter(z, 224.0, 240.0)) arrived(z, 0.0, 0.0, 0.0);
        return;
    }
    if (goneWithTheCard(z)) return;
    const int sf = z.stateFrame;
    if (sf == 0) {
        soundManager.playSe<"CONB">();
        effectManager.addEffect(0, 2, 0, z.x, z.y, "POWER", 60.0);
        z.facing = 3;
    }
    if (sf == 120) {
        z.work[0] = aimDegrees(z.x, z.y);
        z.work[1] = 0.0;
    }
    if (sf >= 120 && sf < 480 && sf % 60 == 0) {
        soundManager.playSe<"SHOT">();
        BulletFanParams f = area4::fan("UROKODANG", 3, z.x, z.y, 60, 6);
        f.killOffscreen = false;
        f.intParam = 1;
        f.speed = 2.0;
        f.angle = z.work[0] + z.work[1];
        f.fadeFrames = 15.0;
        f.hitRadius = 2.25;
        f.grazeRadius = 4.5;
        f.kind = "ECHO";
        shotManager.addBulletFan(f);
        z.work[1] += 7.5;
    }
    z.stateFrame += 1;
    if (z.stateFrame > 1049) z.stateFrame = 120;
}

void bossTaoFans(double x, double y, double base, bool lapTwo, bool aTurnsUp) {
    taoFans(x, y, base, perLap(lapTwo, 45.0, 30.0), perLap(lapTwo, 4, 6), perLap(lapTwo, 90, 60),
            perLap(lapTwo, 8.0, 6.0), aTurnsUp);
}

void pruniaPuppet(Zako& z) {
    puppet(z, false);
}
void pruniaOverdrive(Zako& z) {
    puppet(z, true);
}

}  // namespace stage07
