// Cravvet's last four phases and the overdrive card, with Webbly Arakel beside her: the talk that brings the
// partner in, a circle of heads, the guarding heads with stop-and-go rings, rings of heads while wandering,
// the chasing head of the last card, and the overdrive's guarding heads with rings that fly away from a
// point. In the story the partner is brought in by the talk and changes form by herself; in spell practice a
// duo card spawns her (the overdrive card always does).
#include <cmath>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/common/wander.h"
#include "stages/stage14/boss_programs.h"
#include "stages/stage14/stage14.h"

namespace stage14 {

namespace {

void addPartner(const BossManager& b, const char* kind) {
    zakoManager.addZako(KitTruncate(b.x), KitTruncate(b.y), pictureManager.handle<"ARAKELDOT">(), 9, 0, 0, 0,
                        0, kind);
}

// One head of a stream of heads around the boss, 30 pixels out.
void streamHead(BossManager& b, const char* kind, int colour) {
    double* w = b.work;
    shotManager.addBullet(headBullet(kind, colour, static_cast<int>(w[3]), b.x + 30 * std::cos(radians(w[0])),
                                     b.y + 30 * std::sin(radians(w[0])), w[0], streamLimit(w[0])));
    w[0] += 22.5;
    w[3] += 1;
}

// A stop-and-go fan of scale bullets.
void scaleFan(const BossManager& b, const char* key, int colour, const char* kind, int count, int step,
              double angle, int intParam = 0) {
    BulletFanParams f = bossFan(b, key, colour);
    f.intParam = intParam;
    f.count = count;
    f.angleStep = step;
    f.speed = 4.0;
    f.speedLimit = 1.0;
    f.angle = angle;
    f.fadeFrames = 10;
    f.acceleration = -0.1;
    f.hitRadius = 3.0;
    f.grazeRadius = 4.5;
    f.kind = kind;
    shotManager.addBulletFan(f);
}

// Phases 2 and 1 wander for a while every 181 frames, stopping at the 211th.
void wanderSwitch(BossManager& b) {
    if (stage::wanderSwitch(b, 181, 211, 1, 2)) b.wander(1.5, 30);
}

}  // namespace

void partnerForPractice(BossManager& b, const PhaseDef& p) {
    if (statusManager.practice) addPartner(b, p.phasesLeft == 3 ? "ARAKEL3S" : "ARAKEL4S");
}

void partnerForOverdrive(BossManager& b, const PhaseDef&) {
    addPartner(b, "ARAKELOD");
}

// Phase 4's intro: at its 89th frame the talk that brings the partner in begins (the talk wait holds the
// phase, with its clock at 40 seconds, until the talk is over).
void duoTalkBeat(BossManager& b, const PhaseDef&) {
    if (b.phaseFrame == 89) {
        b.spriteMode = 0;
        talkManager.begin(1, false);
    }
}

// After the talk the two fight under one name.
void duoStart(BossManager& b, const PhaseDef&) {
    b.setDisplayName("Cravvet&Arakel");
    b.spriteMode = 0;
}

// Phase 4: a turning stream of heads; the boss stays where the intro brought her.
void headCircle(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    if (f == 60) stage::shortCharge(b);
    if (f > 119 && f % perLap(10, 8) == 0) streamHead(b, "NECK3", 7);
    f += 1;
}

// Phase 3: the guarding heads circle the field; from 300 the boss can be hit and rises to the top, then
// fires stop-and-go fans.
void guardingHeads(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    const bool two = lap2();
    if (f == 60) sendHeads(b, "HEAD3", perLap(two, 3, 4), perLap(two, 120, 90));
    if (f == 300) b.invulnerable = false;
    if (f > 300 && f <= 360) b.moveTo(224, 76, 60);
    if (f > 420 && f % perLap(two, 60, 30) == 0) {
        soundManager.playSe<"BELL">();
        scaleFan(b, "UROKODANB", 5, "STOPANDGO", perLap(two, 12, 18), perLap(two, 30, 20),
                 aimDegrees(b) - 22.5);
    }
    f += 1;
}

// Phase 2: rings of heads while wandering.
void headRingsWander(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    double* w = b.work;
    const bool two = lap2();
    if (f > 119 && f % perLap(two, 60, 45) == 0) {
        shotManager.addBulletRing({.uncancellable = true,
                                   .image = -1,
                                   .colour = 7,
                                   .intParam = static_cast<int>(w[3]),
                                   .grazeable = false,
                                   .count = perLap(two, 6, 10),
                                   .angleStep = perLap(two, 60, 36),
                                   .x = b.x,
                                   .y = b.y,
                                   .speed = 2.5,
                                   .speedLimit = streamLimit(w[0]),
                                   .angle = w[0],
                                   .fadeFrames = 0,
                                   .hitRadius = 0,
                                   .grazeRadius = 0,
                                   .scale = 0,
                                   .kind = "NECK4",
                                   .spawnAngle = w[0],
                                   .spawnRadius = 30});
        w[0] += 22.5;
        if (!two) w[3] += 1;
    }
    wanderSwitch(b);
    f += 1;
    w[1] += 1;
}

// Phase 1: the chasing head goes out at 60; a stream of heads while wandering.
void skyGuards(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    if (f == 60) sendHeads(b, "HEAD4", 1, 0);
    if (f > 119 && f % perLap(12, 8) == 0) streamHead(b, "NECK5", 1);
    wanderSwitch(b);
    f += 1;
    b.work[1] += 1;
}

// Card 99: four guarding heads; from 300 the boss settles in the middle and fires stop-and-go fans, and
// once her hit points are down to 483, fans that fly away from a point around her.
void alterEgoCard(BossManager& b, const PhaseDef&) {
    int& f = b.phaseFrame;
    if (f == 60) sendHeads(b, "HEAD3", 4, 90);
    if (f == 300) b.invulnerable = false;
    if (f > 300 && f <= 360) b.moveTo(224, 240, 60);
    if (f > 420 && f % 45 == 0) {
        soundManager.playSe<"BELL">();
        scaleFan(b, "UROKODANG", 3, "STOPANDGO", 18, 20, aimDegrees(b) - 10);
    }
    if (b.hp <= 483 && f % 60 == 0) {
        soundManager.playSe<"BELL2">();
        // The point's angle is kept as whole radians.
        scaleFan(b, "UROKODANPI", 8, "STOPANDGOOD", 18, 20, aimDegrees(b) - 22.5,
                 static_cast<int>((aimDegrees(b) + 210) * kDegToRad));
        scaleFan(b, "UROKODANPI", 8, "STOPANDGOOD", 18, 20, aimDegrees(b) - 11.25,
                 static_cast<int>((aimDegrees(b) - 210) * kDegToRad));
    }
    f += 1;
}

}  // namespace stage14
