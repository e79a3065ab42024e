// Haverel Oruse's attack programs: fan non-spells that wander toward the player, raids across the field
// (three long passes in lap 1, six quick ones in lap 2 and the overdrive card), the talisman card whose seeds
// wait for the boss's release, and the survival cards, where the boss leaves the field and poison stones do
// the work. Random draws stay one per statement, in the order below.
#include <cmath>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "frame/random.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/area4/area4.h"
#include "stages/common/stage_common.h"
#include "stages/stage08/boss_programs.h"
#include "stages/stage08/stage08.h"

namespace stage08 {

namespace {

using area4::lap2;

bool toggled(double v) {
    return v == 0.0;
}
double flip(double v) {
    return toggled(v) ? 1.0 : 0.0;
}

BulletFanParams kunaiFan(const BossManager& b, const char* key, int colour, int count, int step, double speed,
                         double angle) {
    BulletFanParams f = area4::fan(key, colour, b.x, b.y, count, step);
    f.speed = speed;
    f.angle = angle;
    f.fadeFrames = 10.0;
    f.hitRadius = 3.0;
    f.grazeRadius = 4.5;
    return f;
}

// The big orbs a raid opens and closes with: one fan of 12 (lap 1) or two of 10, the second 15 degrees on
// and twice as fast.
void orbFans(const BossManager& b, const char* key, int colour, double base, bool pair) {
    const auto orbFan = [&](int count, int step, double angle, double speed) {
        BulletFanParams f = area4::fan(key, colour, b.x, b.y, count, step);
        f.additive = true;
        f.spinSprite = true;
        f.spinSpeed = 150;
        f.speed = speed;
        f.angle = angle;
        f.fadeFrames = 15.0;
        f.hitRadius = 15.0;
        f.grazeRadius = 22.5;
        shotManager.addBulletFan(f);
    };
    if (!pair) {
        orbFan(12, 30, base, 2.0);
        return;
    }
    orbFan(10, 36, base, 0.75);
    orbFan(10, 36, base + 15.0, 1.5);
}

// A raid: passes across the field from alternating edges, each firing one kind of volley while inside it.
struct RaidVolley {
    const char* keyA;
    int colourA;
    const char* keyB;  // the aimed volley's second picture
    int colourB;
};
struct Raid {
    int passes;
    int length;
    double step;
    int firstPeriod, laterPeriod;  // the fire period of passes 1 to 3 and of passes 4 to 6
    double yStep;                  // each jump lowers the boss by this much, unless heights are given
    const int* heights;            // the height of each pass
    RaidVolley volleys[3];  // 0: past the player's column, 1: at the player and the centre, 2: 60 and 120
};

constexpr int kSwiftHeights[] = {184, 296, 128, 352, 72, 408};
constexpr Raid kRaid1{
    3, 60,   11.8,    6,
    6, 64.0, nullptr, {{"FUDALB", 4, nullptr, 0}, {"FUDAR", 0, "FUDAB", 5}, {"FUDADB", 6, nullptr, 0}}};
constexpr Raid kRaid2{
    6, 30,   22.8,    2,
    3, 32.0, nullptr, {{"FUDALB", 4, nullptr, 0}, {"FUDAR", 0, "FUDAB", 5}, {"FUDADB", 6, nullptr, 0}}};
constexpr Raid kSwiftRaid{
    6, 30,  22.8,          5,
    5, 0.0, kSwiftHeights, {{"FUDAG", 3, nullptr, 0}, {"FUDAY", 2, "FUDAO", 1}, {"FUDAPI", 8, nullptr, 0}}};

void raidVolley(const BossManager& b, const RaidVolley& v, int kind) {
    soundManager.playSe<"SHOT">();
    for (int i = 0; i < 3; ++i) {
        const double speed = 1.5 + 0.5 * i;
        double angles[2];
        const char* keys[2] = {v.keyA, v.keyA};
        int colours[2] = {v.colourA, v.colourA};
        if (kind == 0) {
            // Toward the player's column on the centre line.
            const double a = std::atan2(240.0 - b.y, playerManager.getX() - b.x) * kRadToDeg;
            angles[0] = a - 15.0;
            angles[1] = a + 15.0;
        } else if (kind == 1) {
            angles[0] = aimDegrees(b.x, b.y);
            angles[1] = std::atan2(240.0 - b.y, 224.0 - b.x) * kRadToDeg;
            keys[1] = v.keyB;
            colours[1] = v.colourB;
        } else {
            angles[0] = 60.0;
            angles[1] = 120.0;
        }
        for (int k = 0; k < 2; ++k) {
            BulletParams p = area4::shot(keys[k], colours[k], b.x, b.y);
            p.speed = speed;
            p.angle = angles[k];
            p.fadeFrames = 5.0;
            p.hitRadius = 3.0;
            p.grazeRadius = 4.5;
            shotManager.addBullet(p);
        }
    }
}

// The edge a pass starts from: the first from the right when work 0 is 0, then alternating.
bool fromRight(const BossManager& b, int pass) {
    return (pass % 2 == 0) == toggled(b.work[0]);
}

// Frames 151 on: one step of the pass under way, its volley when inside the field, and the jump to the
// next pass's edge on its last frame.
void raidPasses(BossManager& b, int f, const Raid& r) {
    if (f < 151 || f > 150 + r.passes * r.length) return;
    const int pass = (f - 151) / r.length;
    const bool right = fromRight(b, pass);
    b.x += right ? -r.step : r.step;
    b.spriteMode = right ? 2 : 1;
    if (b.x > 32.0 && b.x < 416.0 && f % (pass < 3 ? r.firstPeriod : r.laterPeriod) == 0)
        raidVolley(b, r.volleys[pass % 3], pass % 3);
    if (f == 150 + (pass + 1) * r.length && pass + 1 < r.passes) {
        b.x = fromRight(b, pass + 1) ? 566.0 : -118.0;
        b.y = r.heights ? r.heights[pass + 1] : b.y + r.yStep;
    }
}

// The raid's first frame off the field: the first pass's edge and height.
void raidStart(BossManager& b, const Raid& r, double y) {
    b.x = fromRight(b, 0) ? 566.0 : -118.0;
    b.y = r.heights ? r.heights[0] : y;
}

// The cycle's end: the cue plays again, the raid mirrors.
void nextRaid(BossManager& b) {
    b.phaseFrame += 1;
    if (b.phaseFrame != 420) return;
    b.phaseFrame = 0;
    b.attackCuePlayed = false;
    b.work[0] = flip(b.work[0]);
}

// The two kunai non-spells from frame 120: a sounded fan every 30 frames, a quiet one every 8 (lap 2: 3),
// the pattern's turn every 80 (lap 2: 15), then the wander rhythm.
template <class Loud, class Quiet, class Turn>
void kunaiNonSpell(BossManager& b, Loud loud, Quiet quiet, Turn turn) {
    const bool two = lap2();
    const int f = b.phaseFrame;
    if (f >= 120) {
        if (f % 30 == 0) {
            soundManager.playSe<"SHOT">();
            loud(two);
        }
        if (f % perLap(two, 8, 3) == 0) quiet(two);
        if (f % perLap(two, 80, 15) == 0) turn(two);
        wanderRhythm(b);
    }
    b.phaseFrame = f + 1;
}

}  // namespace

// Work (non-spells): 1 the rhythm's clock (1 at the start), 2 wandering or standing.
void wanderRhythm(BossManager& b) {
    double* w = b.work;
    const int t = static_cast<int>(w[1]);
    if (t % 121 == 120) w[2] = flip(w[2]);
    if (t % 151 == 150) {
        w[2] = flip(w[2]);
        w[1] = 1.0;
    }
    if (w[2] == 1.0) b.wanderTowardPlayer(1.75, 30);
    w[1] += 1.0;
}

// Phase 6: aimed kunai fans and a slowly turning wheel. Work 0 the wheel's angle.
void kunaiFans(BossManager& b) {
    double* w = b.work;
    kunaiNonSpell(
        b,
        [&](bool two) {
            shotManager.addBulletFan(kunaiFan(b, "KUNAIDANPI", 8, perLap(two, 20, 24), perLap(two, 18, 15),
                                              perLap(two, 3.0, 5.0), aimDegrees(b.x, b.y)));
        },
        [&](bool two) {
            shotManager.addBulletFan(kunaiFan(b, "KUNAIDANPU", 7, perLap(two, 15, 20), perLap(two, 24, 18),
                                              perLap(two, 2.0, 4.0), w[0] + 90.0));
        },
        [&](bool two) { w[0] += perLap(two, 12.0, 9.0); });
}

// Phase 5, the cross-field raid (a 420-frame cycle). Work: 0 the raid's sense, 1 (lap 2) the orbs' angle.
void raid(BossManager& b) {
    double* w = b.work;
    const bool two = lap2();
    const Raid& r = perLapRef(two, kRaid1, kRaid2);
    const int f = b.phaseFrame;
    if (f == 120 || f == 360) {
        if (f == 360) {
            b.spriteMode = 0;
            b.x = 224.0;
            b.y = 240.0;
        }
        soundManager.playSe<"BELL">();
        double base;
        if (two) {
            w[1] = randomInt(360);
            base = w[1];
        } else {
            base = randomInt(360);
        }
        orbFans(b, "OODAMAY", 2, base, two);
        if (f == 120) raidStart(b, r, 80.0);
    }
    raidPasses(b, f, r);
    nextRaid(b);
}

// Phase 4: a wheel of kunai and a fan that sways about the aim. Work: 0 the sway, 3 the wheel's angle.
void crossFans(BossManager& b) {
    double* w = b.work;
    kunaiNonSpell(
        b,
        [&](bool two) {
            shotManager.addBulletFan(kunaiFan(b, "KUNAIDANG", 3, perLap(two, 15, 20), perLap(two, 24, 18),
                                              perLap(two, 3.0, 5.0), w[3] + 90.0));
            w[3] += 10.0;
        },
        [&](bool two) {
            shotManager.addBulletFan(kunaiFan(b, "KUNAIDANLB", 4, perLap(two, 20, 24), perLap(two, 18, 15),
                                              perLap(two, 2.0, 4.0),
                                              w[0] * perLap(two, 9.0, 7.5) + aimDegrees(b.x, b.y)));
        },
        [&](bool) { w[0] = flip(w[0]); });
}

// Phase 3: four seeds a cycle lay talismans until 230; all are released together at 270. The cycle runs
// from 119 to 329. Work: 0 the release, 1 the seeds' random base, 2 their turn from cycle to cycle.
void talismans(BossManager& b) {
    double* w = b.work;
    const bool two = lap2();
    const int f = b.phaseFrame;
    if (f == 120) {
        soundManager.playSe<"BELL">();
        BulletFanParams s = area4::fan(perLap(two, "FUDAB", "FUDAR"), perLap(two, 5, 0), b.x, b.y, 4, 90);
        s.additive = true;
        s.intParam = perLap(two, 10, 5);
        s.speed = 1.5;
        s.speedLimit = 1.5;
        s.acceleration = perLap(two, 0.125, 0.25);
        s.angularVelocity = 1.0;
        s.turnLimit = 90.0;
        s.angle = w[2] + w[1];
        s.fadeFrames = 10.0;
        s.hitRadius = 3.0;
        s.grazeRadius = 4.5;
        s.kind = "MANJILP";
        shotManager.addBulletFan(s);
        w[2] += perLap(two, 27.5, -27.5);
    }
    if (f == 270) w[kReleaseWork] = 1.0;
    b.phaseFrame = f + 1;
    if (b.phaseFrame == 330) {
        b.phaseFrame = 119;
        w[kReleaseWork] = 0.0;
    }
}

// Phase 2: pairs of six-way (lap 2 eight-way) fans opening and closing, switching side every 100 (lap 2 60)
// frames. Work: 0 the side, 3 the opening.
void pairedFans(BossManager& b) {
    double* w = b.work;
    const bool two = lap2();
    const int f = b.phaseFrame;
    if (f >= 120) {
        if (f % perLap(two, 10, 6) == 0) {
            soundManager.playSe<"SHOT">();
            const double side = w[0] * perLap(two, 30.0, 22.5) + 90.0;
            const double open = w[3] * perLap(two, 2.5, 2.125);
            const int count = perLap(two, 6, 8);
            const int step = perLap(two, 60, 45);
            shotManager.addBulletFan(kunaiFan(b, "KUNAIDANR", 0, count, step, 1.5, side + open));
            shotManager.addBulletFan(kunaiFan(b, "KUNAIDANR", 0, count, step, 1.5, side - open));
            w[3] += toggled(w[0]) ? 1.0 : -1.0;
        }
        if (f % perLap(two, 100, 60) == 0) {
            w[0] = flip(w[0]);
            w[3] = toggled(w[0]) ? 0.0 : 9.0;
        }
        wanderRhythm(b);
    }
    b.phaseFrame = f + 1;
}

// Phase 1, the survival card: the boss throws poison stones (three, lap 2 five), leaves the field for good,
// and from frame 241 its clock (work 0) makes the stones emit harder and harder.
void poisonStones(BossManager& b) {
    const bool two = lap2();
    const int f = b.phaseFrame;
    if (f == 120) {
        soundManager.playSe<"DON">();
        const auto stones = [&b](int count, int step, double angle, int intParam) {
            BulletFanParams s = area4::fan("OODAMAW", 9, b.x, b.y, count, step);
            s.brightR = s.brightG = s.brightB = 128;
            s.uncancellable = true;
            s.spinSprite = true;
            s.spinSpeed = 150;
            s.intParam = intParam;
            s.speed = 4.0;
            s.acceleration = -0.075;
            s.speedLimit = 0.0;
            s.angle = angle;
            s.fadeFrames = 30.0;
            s.hitRadius = 15.0;
            s.grazeRadius = 22.5;
            s.kind = "STONE";
            shotManager.addBulletFan(s);
        };
        stones(1, 0, 270.0, 1);
        if (two)
            stones(4, 72, 342.0, 0);
        else
            stones(2, 120, 390.0, 0);
        effectManager.addEffect(0, 8, 0, 0.0, 0.0, "POISONS", 0.0);
        b.y = -9999.0;
    }
    if (f == 240) soundManager.playSe<"BVUN">();
    if (f > 240) b.work[kStoneClockWork] += 1.0;
    b.phaseFrame = f + 1;
}

// The overdrive card: six quick passes at set heights while Tavi spirals beside; the boss takes no shots
// before frame 120 (Tavi's hand-over reaches its hit points all the same).
void swiftRaid(BossManager& b) {
    double* w = b.work;
    const int f = b.phaseFrame;
    if (f == 120 || f == 360) {
        if (f == 120) {
            b.invulnerable = false;
        } else {
            b.x = 224.0;
            b.y = 136.0;
            b.spriteMode = 0;
        }
        soundManager.playSe<"BELL">();
        w[1] = randomInt(360);
        orbFans(b, "OODAMAPU", 7, w[1], true);
        if (f == 120) raidStart(b, kSwiftRaid, 0.0);
    }
    raidPasses(b, f, kSwiftRaid);
    nextRaid(b);
}

}  // namespace stage08
