// Stage type 5's laser kinds: the trip wires (layout, the shared trip flag, the flare's harmful window and
// widths, the re-arming), the turrets' straight beams and the mid-boss's cross beams with their timings.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "stage05_fixture.h"

namespace {

class Stage05Lasers : public Stage05Test {
  protected:
    static void wire(int orientation, double x, double y) {
        shotManager.addLaser({.uncancellable = true,
                              .additive = true,
                              .intParam = orientation,
                              .grazeable = false,
                              .segmentCount = orientation == 0 ? 170 : 142,
                              .stacked = false,
                              .stripWidth = 26,
                              .beamLength = 256,
                              .headX = x,
                              .headY = y,
                              .angle = orientation == 0 ? 270.0 : 180.0,
                              .halfWidth = 2,
                              .hitRadius = 0,
                              .grazeRadius = 0,
                              .kind = "SENSOR"});
    }
    static void cross(const char* kind, int intParam, double x, double y, double angle, int segments) {
        shotManager.addLaser({.uncancellable = true,
                              .additive = true,
                              .intParam = intParam,
                              .grazeable = false,
                              .segmentCount = segments,
                              .stacked = false,
                              .stripWidth = 26,
                              .beamLength = 256,
                              .headX = x,
                              .headY = y,
                              .angle = angle,
                              .halfWidth = 2,
                              .hitRadius = 0,
                              .grazeRadius = 0,
                              .kind = kind});
    }
    static Laser& laser(int i) { return shotManager.laser(i); }
};

TEST_F(Stage05Lasers, TripWiresFlareTogetherAfterACrossing) {
    startQuiet();
    playerManager.setHittable(false);
    playerManager.x = 100;
    wire(0, 160, -2);  // A, before the tripping wire in the pool
    wire(0, 288, -2);  // B
    wire(1, 32, 165);  // a horizontal wire, which the vertical trip leaves alone
    for (int n = 0; n < 120; ++n) shotManager.updateLasers();
    EXPECT_NEAR(laser(1).segments[0].y, -2 + 120 * 3.87, 1e-9);
    EXPECT_NEAR(laser(1).segments[0].x, 288.0, 1e-6);
    EXPECT_NEAR(laser(2).segments[0].x, 32 + 120 * 3.2, 1e-9);
    EXPECT_FALSE(laser(1).safeEnds);
    playerManager.x = 290;  // within 5 pixels of B's line
    playerManager.y = 400;
    std::vector<int> harmfulA, harmfulB;
    double widest = 0;
    for (int n = 121; n <= 260; ++n) {
        if (n == 125) playerManager.x = 100;  // the flag stays set once tripped
        shotManager.updateLasers();
        if (laser(0).grazeable) harmfulA.push_back(n);
        if (laser(1).grazeable) harmfulB.push_back(n);
        widest = std::max(widest, laser(1).segments[5].halfWidth);
        if (n == 210) {
            // Thirteen frames of widening, thirteen of narrowing so far; B's last narrowing step comes with
            // its reset on the next frame.
            EXPECT_NEAR(laser(1).segments[5].halfWidth, 2.0, 1e-9);
            EXPECT_EQ(laser(1).work[7], 90.0);
        }
        if (n == 211) {
            EXPECT_EQ(laser(1).work[7], 0.0);   // B reset the shared flag
            EXPECT_EQ(laser(0).work[7], 90.0);  // A, one frame behind, still flares
        }
        EXPECT_EQ(stageManager.work[stage05::kHorizontalTripFlag], 0.0);
        EXPECT_FALSE(laser(2).grazeable);
    }
    // Harmful from flare frame 11 to 85 of each wire: B counts from the crossing, A a frame later.
    ASSERT_EQ(harmfulB.size(), 75u);
    EXPECT_EQ(harmfulB.front(), 132);
    EXPECT_EQ(harmfulB.back(), 206);
    ASSERT_EQ(harmfulA.size(), 75u);
    EXPECT_EQ(harmfulA.front(), 133);
    EXPECT_NEAR(widest, 2 + 13 * 0.94, 1e-9);
    // Re-armed: thin, harmless lines, the flag clear.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(laser(i).segments[5].halfWidth, 2.0);
        EXPECT_EQ(laser(i).segments[5].hitRadius, 0.0);
        EXPECT_EQ(laser(i).work[7], 0.0);
    }
    EXPECT_EQ(stageManager.work[stage05::kVerticalTripFlag], 0.0);
    // A horizontal crossing sets the other flag.
    playerManager.y = 166;
    shotManager.updateLasers();
    EXPECT_EQ(stageManager.work[stage05::kHorizontalTripFlag], 1.0);
    EXPECT_EQ(stageManager.work[stage05::kVerticalTripFlag], 0.0);
}

TEST_F(Stage05Lasers, StraightBeamsFlyAndGoAfter180Frames) {
    startQuiet();
    playerManager.setHittable(false);
    shotManager.addLaser({.segmentCount = 20,
                          .stacked = true,
                          .headX = 100,
                          .headY = 100,
                          .speed = 6,
                          .speedLimit = 0,
                          .angle = 0,
                          .acceleration = 0.5,
                          .halfWidth = 6,
                          .kind = "STRAIGHT"});
    shotManager.addLaser({.segmentCount = 20,
                          .stacked = true,
                          .headX = 100,
                          .headY = 300,
                          .speed = 6,
                          .speedLimit = 9,
                          .angle = 0,
                          .acceleration = 0.5,
                          .halfWidth = 6,
                          .kind = "STRAIGHT"});
    shotManager.updateLasers();
    EXPECT_EQ(laser(0).segments[0].x, 106.0);
    EXPECT_EQ(laser(0).segments[0].speed, 6.5);  // speeds up from its limit on
    EXPECT_EQ(laser(1).segments[0].speed, 6.0);  // a limit above the speed holds it
    EXPECT_EQ(laser(0).segments[1].x, 100.0);    // the tail lags a frame per segment
    int frames = 1;
    while (shotManager.liveLasers > 0 && frames < 400) {
        shotManager.updateLasers();
        ++frames;
    }
    EXPECT_EQ(frames, 180);
}

TEST_F(Stage05Lasers, CrossBeamsKeepTheirBeat) {
    struct Case {
        const char* kind;
        bool lap2;
        int sound, arm, disarm, reset, wrap, wrapTo;
        double amplitude;
    };
    const Case cases[] = {
        {"CROSSRED", false, 121, 165, 345, 360, 480, 120, 96},
        {"CROSSRED", true, 121, 143, 203, 210, 240, 120, 152},
        {"CROSSBLUE", false, 300, 345, 525, 540, 540, 180, 112},
        {"CROSSBLUE", true, 181, 203, 263, 270, 270, 150, 184},
    };
    for (const Case& c : cases) {
        startQuiet(c.lap2);
        h->registerSounds({"LVUN"});
        playerManager.x = 600;  // out of the beams' way
        playerManager.y = 600;
        const bool red = std::string(c.kind) == "CROSSRED";
        if (red) {
            cross(c.kind, 0, 224, -2, 90, 71);
        } else {
            cross(c.kind, 0, -26, 240, 0, 85);
        }
        const std::string what = std::string(c.kind) + (c.lap2 ? " lap 2" : " lap 1");
        int armedAt = -1, disarmedAt = -1, soundAt = -1, wrappedAt = -1;
        double widest = 0;
        for (int n = 0; n < c.wrap + 5; ++n) {
            const int f = laser(0).frame;
            const bool was = laser(0).grazeable;
            stageManager.work[stage05::kHorizontalTripFlag] = 1;
            h->kit().clearRecord();
            shotManager.updateLasers();
            const auto sounds = h->soundsPlayed();
            if (std::find(sounds.begin(), sounds.end(), "LVUN") != sounds.end()) soundAt = f;
            if (!was && laser(0).grazeable) armedAt = f;
            if (was && !laser(0).grazeable) disarmedAt = f;
            if (f == c.reset) {
                EXPECT_EQ(stageManager.work[stage05::kHorizontalTripFlag], 0.0) << what;
            }
            if (f == c.wrap) wrappedAt = laser(0).frame;
            widest = std::max(widest, laser(0).segments[3].halfWidth);
            if (f == 120) {
                // The first sway frame: the red beam from the centre, the blue one a few degrees off (its
                // start angle is kept in radians and read as degrees).
                const double s = std::sin((red ? 0.0 : std::atan2(0.0, -250.0)) * kDegToRad);
                if (red) {
                    EXPECT_EQ(laser(0).segments[10].x, 224 + s * c.amplitude) << what;
                } else
                    EXPECT_EQ(laser(0).segments[10].y, 240 + s * c.amplitude) << what;
            }
        }
        EXPECT_EQ(soundAt, c.sound) << what;
        EXPECT_EQ(armedAt, c.arm) << what;
        EXPECT_EQ(disarmedAt, c.disarm) << what;
        EXPECT_EQ(wrappedAt, c.wrapTo + 1) << what;
        // 60 widening steps of 0.34 in lap 1, 30 frames of two steps in lap 2.
        EXPECT_NEAR(widest, 2 + 60 * 0.34, 1e-9) << what;
    }
}

TEST_F(Stage05Lasers, CrossBeamsOfTheOtherOrientationSwayAcross) {
    startQuiet(true);
    playerManager.setHittable(false);
    cross("CROSSRED", 1, -26, 240, 0, 85);
    cross("CROSSBLUE", 1, 224, -2, 90, 71);
    for (int n = 0; n < 150; ++n) shotManager.updateLasers();
    // Frame 150: 31 sway steps so far (work 5 from 0 for red; blue from its radian start).
    const double sRed = std::sin(30.0 * kDegToRad);
    EXPECT_EQ(laser(0).segments[40].y, 240 - sRed * 184);
    const double blueStart = std::atan2(-2 - 240.0, 224 - 224.0);
    EXPECT_EQ(laser(1).segments[40].x, 224 - std::sin((blueStart + 30) * kDegToRad) * 152);
}

}  // namespace
