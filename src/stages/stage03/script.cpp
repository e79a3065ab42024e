// Stage type 3's timeline: seven waves and six pairs of enemies, no mid-boss, the Harrowe sisters between two
// talks, the clear bonus and the end of the play. Everything it keeps lives in stageManager.
#include <string_view>

#include "core/stage.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "frame/random.h"
#include "stages/common/themes.h"
#include "stages/stage03/stage03.h"

namespace stage03 {

namespace {

using stage::wave;

// Holds the picture by name, not by handle, which lets the tables below be constexpr; spawn()
// looks the handle up each time.
struct Spawn {
    int x, y;
    const char* image;
    int drawMode, breakEffect, variant;
    const char* kind;
};

void spawn(const Spawn& s) {
    zakoManager.addZako(s.x, s.y, pictureManager.getHandle(s.image), s.drawMode, s.breakEffect, s.variant, 0,
                        0, s.kind);
}

// The pairs of sunflower fairies: (first, second) by stage frame.
struct Pair {
    // Must differ from the case labels in stageScript: pairs are looked up only in its default
    // branch, so a pair on a case's frame would not appear.
    int frame;
    Spawn first, second;
};
constexpr const char* kSunflower = "HitemManagerAWARI";
// The pairs at 260, 1100 and 1750 come one frame before a waitForEmptyField case; moving one means
// moving its case too.
constexpr Pair kPairs[] = {
    {260, {-6, 76, kSunflower, 1, 3, 0, "CURTAIN"}, {461, 136, kSunflower, 1, 3, 1, "CURTAIN"}},
    {700, {0, 116, kSunflower, 1, 3, 0, "SHOTMIDDLE"}, {448, 116, kSunflower, 1, 3, 1, "SHOTMIDDLE"}},
    {850, {0, 166, kSunflower, 1, 3, 0, "SHOTMIDDLE"}, {448, 166, kSunflower, 1, 3, 1, "SHOTMIDDLE"}},
    {1100, {-6, 344, kSunflower, 1, 3, 0, "CURTAIN"}, {461, 404, kSunflower, 1, 3, 1, "CURTAIN"}},
    {1750, {-6, 46, kSunflower, 1, 3, 0, "CURTAIN"}, {461, 434, kSunflower, 1, 3, 1, "CURTAIN"}},
};

// The two fairies start 160 to either side of x = 224, at 64 and 384.
constexpr Spawn kRedFairy{64, 0, "ZAKORED", 0, 0, 0, "SHOTLITTLE"};
constexpr Spawn kBlueFairy{384, 0, "ZAKOBLUE", 0, 1, 1, "SHOTLITTLE"};
constexpr Spawn kFurBall{224, 0, "KEDAMAR", 2, 0, 0, "KEDAMA"};
constexpr Spawn kCrow{224, 0, "KARASU", 3, 3, 0, "KARASU"};

// Works on its own copy, so the shared constants keep their variant.
Spawn withVariant(Spawn s, int variant) {
    s.variant = variant;
    return s;
}

// Waves F and G alternate their two forms through work[0], beginning with variant 0.
int alternate() {
    // Each call returns the current form and flips the flag. Nothing here resets it between the
    // waves, so after an odd number of calls in F, G would begin with the blue fairy.
    double& w = stageManager.work[0];
    const int variant = w == 0.0 ? 0 : 1;
    w = variant == 0 ? 1.0 : 0.0;
    return variant;
}

// Wave G's sunflower fairy, chosen by the switches work[1] to [3].
void waveGMiddle() {
    // From all zeros, successive calls give left 106, left 166, right 166, right 106, after which
    // the switches are zero again and the cycle repeats. work[1] picks the branch, while work[2]
    // and work[3] remember the side each branch uses next.
    double* w = stageManager.work;
    Spawn s{0, 106, kSunflower, 1, 3, 0, "SHOTMIDDLE"};
    if (w[1] == 0.0) {
        if (w[2] == 0.0) {
            s.x = 0, s.y = 106, s.variant = 0;
            w[2] = 1.0;
        } else {
            s.x = 448, s.y = 166, s.variant = 1;
            w[2] = 0.0;
        }
        w[1] = 1.0;
    } else {
        if (w[3] == 0.0) {
            s.x = 0, s.y = 166, s.variant = 0;
            w[3] = 1.0;
        } else {
            s.x = 448, s.y = 106, s.variant = 1;
            w[3] = 0.0;
        }
        w[1] = 0.0;
    }
    spawn(s);
}

void waveA(int c) {
    if (c % 15 == 0) spawn(kRedFairy);
}
void waveB(int c) {
    if (c % 15 == 0) spawn(kFurBall);
}
void waveC(int c) {
    if (c % 15 == 0) spawn(kBlueFairy);
}
// When c is a multiple of 35 both lines fire, putting two crows of different variants on the same
// point.
void waveD(int c) {
    if (c % 5 == 0) spawn(kCrow);
    if (c % 7 == 0) spawn(withVariant(kCrow, 1));
}
// The steps are the reverse of wave D's: variant 0 comes every 7 counts, variant 1 every 5.
void waveE(int c) {
    // One draw per crow, the variant-0 crow first; each goes into its own statement.
    if (c % 7 == 0) {
        const int r = randomInt(60);
        Spawn s = kCrow;
        s.x = 194 + r;
        spawn(s);
    }
    // At c = 35 both blocks draw, so swapping them would hand each crow the other's random number.
    if (c % 5 == 0) {
        const int r = randomInt(60);
        Spawn s = withVariant(kCrow, 1);
        s.x = 194 + r;
        spawn(s);
    }
}
void waveF(int c) {
    if (c % 15 == 0) spawn(withVariant(kFurBall, alternate()));
}
void waveG(int c) {
    if (c % 30 == 0) spawn(alternate() == 0 ? kRedFairy : kBlueFairy);
    // Every sixth fairy is joined by a sunflower fairy, spawned after it. The two choices use
    // separate work slots and don't disturb each other.
    if (c % 180 == 0) waveGMiddle();
}

}  // namespace

void stageScript() {
    // Read once, so a change to stageFrame during the step can't alter which case or pair is
    // chosen.
    const int f = stageManager.stageFrame;
    switch (f) {
        case 0:
            stage::stageStart(stage::themesOf(3));
            break;
        case 60:
            stage::stageBanners(stage::themesOf(3));
            break;
        case 110:
            wave(90, 1, waveA);
            break;
        case 261:
        case 1101:
        case 1751:
            stage::waitForEmptyField();
            break;
        case 400:
            wave(150, 1, waveB);
            break;
        case 550:
            wave(90, 1, waveC);
            break;
        case 1300:
            wave(100, 1, waveD);
            break;
        case 1307:
            wave(100, 1, waveE);
            break;
        case 1450:
            wave(150, 4, waveF);
            break;
        case 1600:
            wave(1000, 2, waveG);
            break;
        case 2060:
            stage::spawnBossWithTalk(5, 3, "QUILLETDOT", "Harrowe sisters");
            break;
        case 2061:
            stage::continueTalk();
            break;
        case 2100:
            stage::waitForBossDefeat();
            break;
        case 2160:
            stage::runTalk();
            break;
        case 2290:
            stage::payClearBonus();
            break;
        case 2380:
            stage::endOfPlay();
            break;
        default:
            // The scan doesn't stop at a match, so entries sharing a frame would all spawn, in
            // table order.
            for (const Pair& p : kPairs) {
                if (p.frame != f) continue;
                spawn(p.first);
                spawn(p.second);
            }
            break;
    }
    // Runs after every branch; leave a case with break, since a return would skip it.
    stage::endStep();
}

}  // namespace stage03
