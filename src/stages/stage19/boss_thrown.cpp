// Haverel Umbrette's sets 4 and 5. Set 4 throws wine glasses, tyres and lorries out of the distance on a
// timeline of 3200 frames (lap 2 adds one aimed at the player every 240 frames); set 5 and the practice-only
// card lay barriers of magic circles and ring bells on a timeline that stands still while the player
// recovers. Sounds and adds keep the game's order: replays depend on it.
#include <cmath>
#include <iterator>

#include "core/anglemath.h"
#include "core/boss.h"
#include "core/bullet.h"
#include "core/effect.h"
#include "core/player.h"
#include "frame/data_files.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "stages/stage19/boss_programs.h"
#include "stages/stage19/stage19.h"

namespace stage19 {

namespace {

using stage::lap2;

// ---------------------------------------------------------------------------------------------------------
// Set 4.

enum class Object : std::uint8_t { Glass, Tyre, Lorry };

struct ObjectFile {
    const char* key;
    const char* model;
};
// throwObject indexes this table with the enum's value, so the order must follow Object: glass,
// tyre, lorry.
constexpr ObjectFile kObjects[] = {
    {"WINEGLASS", kWineGlassModelPath}, {"TIRE", kTyreModelPath}, {"TRUCK", kLorryModelPath}};

// One object with a model of its own, falling from height y at x across the field. The record takes the
// model over; a full pool refuses the record, and the model goes back at once.
void throwObject(Object kind, double x, double y) {
    const ObjectFile& f = kObjects[static_cast<int>(kind)];
    const KitHandle model = OpenModelFile(f.model);
    if (!effectManager.addEffect(model, 3, 0, x, y, f.key, 0.0) && model > 0) ReleaseModel(model);
}
void glass(double x, double y) {
    throwObject(Object::Glass, x, y);
}
void tyre(double x, double y) {
    throwObject(Object::Tyre, x, y);
}
void lorry(double x, double y) {
    throwObject(Object::Lorry, x, y);
}

// One sound per step, not per object. In lap 2 an aimed throw can share its frame with a timeline
// step, as on 120, and then the sound is asked for twice.
void launch() {
    soundManager.playSe<"BVUN">();
}

// The diagonal pair of glasses, alternating by the flag w[flag].
void diagonalPair(BossManager& b, int flag) {
    launch();
    // The slot is a parameter because lap 2 already uses work[0] to count the kinds of its aimed
    // throws; it keeps this flag in work[6].
    if (b.work[flag] == 0.0) {
        glass(368, 1389);
        glass(80, 939);
    } else {
        glass(80, 1389);
        glass(368, 939);
    }
    b.work[flag] = stage::flipped(b.work[flag]);
}

// A step of the spiral: the object at 2 w2 degrees, w1 from the centre.
double spiralX(const BossManager& b) {
    // With the angle doubled, the 10 added to work[2] turns the figure by 20 degrees. At work[1] =
    // work[2] = 10 the object is at x 224 + 9.4 and y 1139 + 3.4.
    return 224 + std::cos(2 * b.work[2] * kDegToRad) * b.work[1];
}
double spiralY(const BossManager& b) {
    return 1139 + std::sin(2 * b.work[2] * kDegToRad) * b.work[1];
}

// The walking pair of glasses of the last figure, 90 lower every time (then higher again).
void walkingPair(BossManager& b) {
    launch();
    // work[3] from 0 to 5 gives heights 1389 to 939. It is moved on after the throw, so the
    // callers must flip work[4] only after this call.
    const double y = 1389 - 90 * b.work[3];
    glass(96, y);
    glass(352, y);
    b.work[3] += b.work[4] == 0.0 ? 1 : -1;
}

// The branches exclude each other, so a frame takes at most one step of the timeline. The work
// slots carry a figure's state between frames: work[0] the diagonal flag, work[1] and work[2] the
// spiral, work[3], work[4] and work[7] the walking pairs.
void thrownLap1(BossManager& b, int c) {
    double* w = b.work;
    if (c == 120) {
        launch();
        glass(224, 1139);
    } else if (c >= 400 && c <= 800 && c % 30 == 0) {
        diagonalPair(b, 0);
    } else if (c >= 980 && c <= 1340 && c % 15 == 0) {
        launch();
        glass(spiralX(b), spiralY(b));
        // The 24 steps fall on frames 990 to 1335, so from 0 the radius slot ends at 240. The next
        // branch also has 24 steps, from 1350 to 1695, and brings it back to 0 while turning the
        // other way at twice the rate.
        w[1] += 10;
        w[2] += 10;
    } else if (c > 1340 && c <= 1700 && c % 15 == 0) {
        launch();
        glass(spiralX(b), spiralY(b));
        w[1] -= 10;
        w[2] -= 20;
    } else if (c == 1820) {
        launch();
        glass(224, 1139);
    } else if (c >= 2000 && c <= 3200 && c % 60 == 0) {
        walkingPair(b);
        if (static_cast<int>(w[7]) % 5 == 4) {
            if (w[4] == 0.0) {
                tyre(64, 1389);
                tyre(64, 939);
                tyre(384, 1389);
                tyre(384, 939);
            } else {
                tyre(224, 1289);
                tyre(64, 1139);
                tyre(384, 1139);
            }
            tyre(224, 1139);
            // Flipped after walkingPair has counted, so work[3] goes 0 to 4, then 5 down to 1, and
            // starts over at 0. The same slot picks the tyre figure.
            w[4] = stage::flipped(w[4]);
        }
        w[7] += 1;
    }
}

void thrownLap2(BossManager& b, int c) {
    double* w = b.work;
    // Frames 120, 360, 600 and so on; there is no upper bound, so these throws go on after the
    // timeline's last step.
    if (c >= 120 && c % 240 == 120) {
        launch();
        const int d = static_cast<int>(playerManager.getY() - 240);
        // Both axes are reversed. A player at (100, 400) gives d = 160 and a throw at x 316, y
        // 979.
        const double x = 416 - playerManager.getX(), y = 1139 - d;
        const int n = static_cast<int>(w[0]);
        if (n == 0 || n == 2)
            glass(x, y);
        else if (n == 1 || n == 3)
            tyre(x, y);
        else
            lorry(x, y);
        // Five throws make a round: glass, tyre, glass, tyre, lorry.
        w[0] += 1;
        if (w[0] == 5.0) w[0] = 0.0;
    }
    if (c == 120) {
        launch();
        tyre(64, 1389);
        tyre(64, 939);
        tyre(384, 1389);
        tyre(384, 939);
    } else if (c >= 400 && c <= 800 && c % 30 == 0) {
        diagonalPair(b, 6);
    } else if (c >= 980 && c <= 1340 && c % 15 == 0) {
        launch();
        // The radius grows by 10 a step, so glasses and tyres take turns: 0 glass, 10 tyre, 20
        // glass.
        if (static_cast<int>(w[1]) % 20 == 0)
            glass(spiralX(b), spiralY(b));
        else
            tyre(spiralX(b), spiralY(b));
        w[1] += 10;
        w[2] += 10;
    } else if (c > 1340 && c <= 1700 && c % 15 == 0) {
        launch();
        glass(spiralX(b), spiralY(b));
        w[1] -= 10;
        w[2] -= 20;
    } else if (c == 1820) {
        launch();
        lorry(224, 1289);
        lorry(64, 1139);
        lorry(384, 1139);
        lorry(224, 989);
    } else if (c >= 2000 && c <= 3200 && c % 60 == 0) {
        walkingPair(b);
        if (static_cast<int>(w[7]) % 5 == 4) {
            if (w[4] == 0.0) {
                tyre(64, 1389);
                tyre(64, 939);
                tyre(384, 1389);
                tyre(384, 939);
                lorry(224, 1139);
            } else {
                glass(224, 1289);
                tyre(64, 1139);
                tyre(384, 1139);
                glass(224, 989);
            }
            w[4] = stage::flipped(w[4]);
        }
        w[6] = 0.0;
        w[7] += 1;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Set 5 and the practice-only card.

constexpr double kQuarter = 0.7853981852531433;
// A sixth of a full turn, pi / 3, while kQuarter is a quarter of pi. The constants hold
// single-precision values, so they are not equal to fractions of pi computed in double.
constexpr double kSixth = 1.0471975803375244;
constexpr double kHalfPi = 1.5707963705062866;
constexpr double kTwoThirds = 2.094395160675049;
constexpr double kThreeQuarters = 2.356194496154785;
constexpr double kPiF = 3.1415927410125732;
constexpr double kFiveQuarters = 3.9269907474517822;
constexpr double kFourThirds = 4.188790321350098;
constexpr double kThreeHalves = 4.71238899230957;
constexpr double kFiveThirds = 5.235987663269043;
constexpr double kSevenQuarters = 5.497786998748779;

struct Barrier {
    int pattern, colour;
    double angle;
};
// First leaves the bell flag as it is, Barrier lowers it, and ClearedBarrier also cancels the
// field first.
enum class Event : std::uint8_t { First, Barrier, Bell, ClearedBarrier };
struct Row {
    int c;
    Event event;
    int count = 0;
    Barrier barriers[8]{};
};

// Each c appears once, as barriers() runs one row a frame. A bell follows the last barrier row
// before it by 780 frames, for example 300 and 1080 or 4440 and 5220.
constexpr Row kTimeline[] = {
    {60, Event::First, 2, {{0, 0, 0.0}, {0, 0, kPiF}}},
    {300, Event::First, 2, {{0, 2, kHalfPi}, {0, 6, kThreeHalves}}},
    {1080, Event::Bell},
    {1260, Event::Barrier, 2, {{1, 8, kHalfPi}, {1, 4, kThreeHalves}}},
    {2040, Event::Bell},
    {2220, Event::Barrier, 4, {{2, 0, kPiF}, {2, 5, kPiF}, {2, 0, 0.0}, {2, 5, 0.0}}},
    {3000, Event::Bell},
    {3180, Event::Barrier, 4, {{3, 1, kHalfPi}, {3, 3, kHalfPi}, {3, 1, kThreeHalves}, {3, 3, kThreeHalves}}},
    {3960, Event::Bell},
    {4440, Event::Barrier, 4, {{4, 9, 0.0}, {4, 9, kHalfPi}, {4, 9, kPiF}, {4, 9, kThreeHalves}}},
    {5220, Event::Bell},
    // The practice-only card goes on.
    {6120, Event::ClearedBarrier, 4, {{5, 7, 0.0}, {5, 7, kHalfPi}, {5, 7, kPiF}, {5, 7, kThreeHalves}}},
    {6900, Event::Bell},
    {7500,
     Event::Barrier,
     6,
     {{6, 1, 0.0},
      {6, 4, kSixth},
      {6, 1, kTwoThirds},
      {6, 4, kPiF},
      {6, 1, kFourThirds},
      {6, 4, kFiveThirds}}},
    {8280, Event::Bell},
    {8880,
     Event::Barrier,
     6,
     {{7, 2, 0.0},
      {7, 8, kSixth},
      {7, 2, kTwoThirds},
      {7, 8, kPiF},
      {7, 2, kFourThirds},
      {7, 8, kFiveThirds}}},
    {9660, Event::Bell},
    {10260,
     Event::ClearedBarrier,
     8,
     {{8, 6, 0.0},
      {8, 0, kQuarter},
      {8, 6, kHalfPi},
      {8, 0, kThreeQuarters},
      {8, 6, kPiF},
      {8, 0, kFiveQuarters},
      {8, 6, kThreeHalves},
      {8, 0, kSevenQuarters}}},
    {11040, Event::Bell},
    {11640, Event::Barrier, 4, {{9, 9, 0.0}, {9, 9, kHalfPi}, {9, 9, kPiF}, {9, 9, kThreeHalves}}},
    {12420, Event::Bell},
};
// An index, not a count: a row added above the bell of 5220 must raise it, or phase 1 loses its
// last row.
constexpr int kLastPhase1Row = 10;  // the bell of 5220

const char* barrierKey(const BossManager& b) {
    // Tested before the lap, because the practice-only card's row is marked as lap 2 and would get
    // that lap's key.
    if (b.phasesLeft == 99) return "UMBRETTEMAGICOD";
    return stage::perLap("UMBRETTEMAGIC2", "UMBRETTEMAGIC3");
}

void runRow(BossManager& b, const Row& r) {
    double& bell = b.work[kBellFlag];
    switch (r.event) {
        case Event::Bell:
            soundManager.playSe<"BELL">();
            bell = 1.0;
            return;
        case Event::ClearedBarrier:
            b.cancelField();
            bell = 0.0;
            break;
        case Event::Barrier:
            bell = 0.0;
            break;
        case Event::First:
            break;
    }
    soundManager.playSe<"BVUN">();
    const int image = pictureManager.handle<"YMAGIC">();
    // The key hangs on the frame of the first row, so moving that row means changing this test
    // too.
    const char* key = r.c == 60 ? "UMBRETTEMAGIC1" : barrierKey(b);
    for (int i = 0; i < r.count; ++i) {
        const Barrier& m = r.barriers[i];
        effectManager.addEffect(image, 3, 0, m.pattern, m.colour, key, m.angle);
    }
}

}  // namespace

void cameraStart(BossManager&, const PhaseDef&) {
    effectManager.addEffect(0, 2, 0, 0.0, 0.0, "3DCAMERASET", 0.0);
}

void thrownObjects(BossManager& b, const PhaseDef&) {
    if (lap2())
        thrownLap2(b, b.phaseFrame);
    else
        thrownLap1(b, b.phaseFrame);
    b.phaseFrame += 1;
}

void barriers(BossManager& b, const PhaseDef&) {
    // Leaving before the count holds the timeline on the same frame, so a row due now is not lost
    // but runs on the first frame after the recovery.
    if (playerRecovering()) return;
    const int c = b.phaseFrame;
    const int rows = b.phasesLeft == 99 ? static_cast<int>(std::size(kTimeline)) : kLastPhase1Row + 1;
    for (int i = 0; i < rows; ++i) {
        if (kTimeline[i].c != c) continue;
        runRow(b, kTimeline[i]);
        break;
    }
    b.phaseFrame += 1;
}

}  // namespace stage19
