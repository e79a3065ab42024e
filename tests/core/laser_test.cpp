// Lasers: the chain's layout and strips, the corner and follow operations, graze timing and the safe ends,
// cancels, the pool cap (also for lasers that boss scripts build themselves) and the quad drawing; the
// parameter presets and the copy between the parameter structs, field for field.
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>

#include "core_fixture.h"

namespace core_test {
namespace {

using LaserTest = CoreTest;

// A laser with the values the tests below count on. angle is in degrees. beamLength is the length
// of picture shared out among the segments, not the length on screen, which comes from 7 pixels
// per segment.
LaserParams beam(double x, double y, double angle, int segments) {
    LaserParams p;
    p.image = pictureManager.getHandle("BEAM");
    p.colour = 3;
    p.segmentCount = segments;
    p.stripWidth = 16;
    p.beamLength = 250;
    p.headX = x;
    p.headY = y;
    p.angle = angle;
    p.halfWidth = 5;
    p.hitRadius = 2;
    p.grazeRadius = 4;
    p.kind = "TEST";
    return p;
}

// Segments start at the head and step 7 pixels along the angle; a stacked laser has them all on
// the head. The checks are exact, so the expected values need the same degree constant and the
// same order of operations as the layout.
TEST_F(LaserTest, ChainIsLaidOutEverySevenPixelsWithOneCarvedBandPerSegment) {
    shotManager.addLaser(beam(100, 50, 90, 4));
    ASSERT_EQ(shotManager.liveLasers, 1);
    const Laser& l = shotManager.lasers[0];
    ASSERT_EQ(l.segments.size(), 4u);
    EXPECT_EQ(l.segWorkA.size(), 4u);
    EXPECT_EQ(l.segWorkB.size(), 4u);
    EXPECT_EQ(l.frame, 1);
    EXPECT_TRUE(l.safeEnds);
    EXPECT_EQ(l.alpha, 255);
    const double a = 90 * 0.01745329238474369;
    // h = 250 / 4 = 62.5: bands at y 0, 62, 125, 187, each 16 x 62.
    const char* bands[] = {"img:BEAM[0,0,16,62]", "img:BEAM[0,62,16,62]", "img:BEAM[0,125,16,62]",
                           "img:BEAM[0,187,16,62]"};
    for (int i = 0; i < 4; ++i) {
        const LaserSegment& s = l.segments[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.index, i);
        EXPECT_EQ(s.x, 100 + 7.0 * i * std::cos(a));
        EXPECT_EQ(s.y, 50 + 7.0 * i * std::sin(a));
        EXPECT_EQ(s.angle, a);
        EXPECT_EQ(s.colour, 3);
        EXPECT_EQ(kit::describeHandle(s.stripImage), bands[i]);
    }
    LaserParams stacked = beam(10, 20, 45, 3);
    stacked.stacked = true;
    shotManager.addLaser(stacked);
    for (const LaserSegment& s : shotManager.lasers[1].segments) {
        EXPECT_EQ(s.x, 10.0);
        EXPECT_EQ(s.y, 20.0);
    }
}

TEST_F(LaserTest, CornersJoinTheChainUnlessTheSpeedLimitMarksStandAloneQuads) {
    shotManager.addLaser(beam(100, 100, 0, 3));
    Laser& l = shotManager.lasers[0];
    l.updateSegmentCorners();
    const LaserSegment& s0 = l.segments[0];
    // Rounded constants, since the exact checks need the very values the corners are made with.
    // The rounding is also why length and width are compared with a tolerance.
    const double pi = 3.141592654, half = 1.570796327, threeHalf = 4.712388981;
    EXPECT_EQ(s0.corners[0], 100 + 3.5 * std::cos(0 + pi) + 5 * std::cos(0 + threeHalf));
    EXPECT_EQ(s0.corners[1], 100 + 3.5 * std::sin(0 + pi) + 5 * std::sin(0 + threeHalf));
    EXPECT_EQ(s0.corners[3], 100 + 3.5 * std::sin(0 + pi) + 5 * std::sin(0 + half));
    EXPECT_EQ(s0.corners[4], 100 + 3.5 * std::cos(0.0) + 5 * std::cos(0 + threeHalf));
    EXPECT_NEAR(s0.corners[4] - s0.corners[0], 7.0, 1e-6);   // 7 px long
    EXPECT_NEAR(s0.corners[3] - s0.corners[1], 10.0, 1e-6);  // 2w wide
    for (int k = 1; k < 3; ++k)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(l.segments[k].corners[c], l.segments[k - 1].corners[c + 4]);

    shotManager.clear();
    LaserParams alone = beam(100, 100, 0, 2);
    alone.speedLimit = -1.0;
    shotManager.addLaser(alone);
    Laser& m = shotManager.lasers[0];
    m.updateSegmentCorners();
    EXPECT_NEAR(m.segments[1].corners[0], 107 - 3.5, 1e-6);  // its own trailing edge
}

// Segment 2 gets 7, the place segment 1 had before the call, not the 50 it has just received; a
// copy running from the head down would spread 50 through the whole chain. index marks the
// position in the chain and isn't passed on.
TEST_F(LaserTest, FollowHeadPassesEachSegmentThePlaceOfTheOneAhead) {
    shotManager.addLaser(beam(0, 0, 0, 3));
    Laser& l = shotManager.lasers[0];
    l.segments[0].x = 50;
    l.segments[0].speed = 9;
    l.segments[0].halfWidth = 8;
    l.followHead();
    EXPECT_EQ(l.segments[1].x, 50.0);
    EXPECT_EQ(l.segments[1].speed, 9.0);
    EXPECT_EQ(l.segments[1].halfWidth, 8.0);
    EXPECT_EQ(l.segments[2].x, 7.0);  // took segment 1's old place
    EXPECT_EQ(l.segments[2].index, 2);
}

// The corners' sines and cosines are kept with their angle and move along the chain with it: whatever
// changes the angles between updates (the head turning, followHead, a behaviour writing a middle segment,
// the sign of zero, free-standing quads), the corners are the fresh formula's, bit for bit.
TEST_F(LaserTest, CornersMatchTheFreshFormulaWhateverChangesTheAngles) {
    const double pi = 3.141592654, half = 1.570796327, threeHalf = 4.712388981;
    // The corner formula written out for segment k. Even c is an x, odd c a y; c below 4 is the
    // trailing edge, and the first pair of each edge lies on the threeHalf side. A joined
    // segment's trailing edge is read from the stored corners of the segment before it.
    auto fresh = [&](const Laser& l, std::size_t k, int c) {
        const LaserSegment& s = l.segments[k];
        const double th = s.angle, w = s.halfWidth;
        const bool joined = k > 0 && s.speedLimit != -1.0;
        if (c < 4 && joined) return l.segments[k - 1].corners[c + 4];
        const double along = c < 4 ? th + pi : th;
        const double side = c % 4 < 2 ? th + threeHalf : th + half;
        return c % 2 == 0 ? s.x + 3.5 * std::cos(along) + w * std::cos(side)
                          : s.y + 3.5 * std::sin(along) + w * std::sin(side);
    };
    for (double speedLimit : {0.0, -1.0}) {
        SCOPED_TRACE(speedLimit);
        shotManager.clear();
        LaserParams p = beam(200, 200, 30, 6);
        p.speedLimit = speedLimit;
        shotManager.addLaser(p);
        Laser& l = shotManager.lasers[0];
        for (int frame = 0; frame < 12; ++frame) {
            l.updateSegmentCorners();
            // Rising order matters: the stored corners that fresh() reads for a joined segment
            // have then been checked themselves. Bits are compared because == takes 0.0 and -0.0
            // as equal.
            for (std::size_t k = 0; k < l.segments.size(); ++k)
                for (int c = 0; c < 8; ++c)
                    EXPECT_EQ(std::bit_cast<std::uint64_t>(l.segments[k].corners[c]),
                              std::bit_cast<std::uint64_t>(fresh(l, k, c)))
                        << "frame " << frame << " segment " << k << " corner " << c;
            // The chain follows before the head changes, so segment 1 gets the angle the head was
            // just tested with. What is written from here on is seen by the next frame's
            // updateSegmentCorners().
            l.followHead();
            LaserSegment& head = l.segments[0];
            if (frame % 3 != 2) head.angle += 0.05;  // turns, then holds a frame
            head.x += 2.0;
            if (frame == 4) l.segments[3].angle = 1.0;  // a behaviour's own write
            // 0.0 now and -0.0 a frame later: they compare equal while their bits differ, and the
            // corners must come out right after both.
            if (frame == 6) head.angle = 0.0;
            if (frame == 7) head.angle = -0.0;
            if (frame == 8) l.segments[2].halfWidth = 9.0;
        }
    }
}

// A graze counts when the timer stands at a multiple of three, while a hit is reported in each of
// the seven updates. Three grazes raise the point value by 15 each, from 10000 to 10045. At angle
// 270 the chain runs upward, so segment 10 lies on the player: 470 - 70 = 400.
TEST_F(LaserTest, GrazesOnEveryThirdTestAndHitsEveryFrame) {
    // 20 segments laid out upward from below the player: q = 2, segments 3..17 are tested.
    shotManager.addLaser(beam(224, 400 + 7 * 10, 270, 20));
    int hits = 0;
    for (int i = 0; i < 7; ++i) {
        shotManager.updateLasers();
        hits += playerManager.hit ? 1 : 0;
        playerManager.hit = false;  // a hit player is not tested: let each frame test afresh
    }
    EXPECT_EQ(statusManager.graze, 3);  // timer 0, 3 and 6
    EXPECT_EQ(statusManager.maxPointValue, 10045);
    EXPECT_EQ(shotManager.lasers[0].grazeTimer, 7);
    EXPECT_EQ(hits, 7);
    playerManager.hittable = false;  // the laser's miss ignores it
    shotManager.updateLasers();
    EXPECT_TRUE(playerManager.hit);
}

// The tenth is a whole-number division: for ten segments it is 1, and segments 1 and 9 go untested
// while 2 and 8 are tested. For nine segments it is 0, and then not even the middle segment 4 is
// tested unless safeEnds is off.
TEST_F(LaserTest, SafeEndsLeaveTheFirstAndLastTenthUntested) {
    struct Case {
        int segments, onPlayer;
        bool safe, tested;
    } cases[] = {
        {10, 1, true, false}, {10, 2, true, true}, {10, 8, true, true},
        {10, 9, true, false}, {9, 4, true, false}, {9, 4, false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        // Puts segment onPlayer at y 400, on the player: for segment 2 the head starts at 386, and
        // the places are 386, 393, 400.
        LaserParams p = beam(224, 400 - 7.0 * c.onPlayer, 90, c.segments);
        shotManager.addLaser(p);
        Laser& l = shotManager.lasers[0];
        l.safeEnds = c.safe;
        // Hidden segments aren't tested, so a neighbour 7 pixels away can't report the hit in
        // place of the segment under test.
        for (LaserSegment& s : l.segments)
            if (s.index != c.onPlayer) s.hidden = true;
        l.checkPlayerCollision();
        EXPECT_EQ(playerManager.hit, c.tested) << c.segments << " segments, segment " << c.onPlayer;
    }
}

// The first call comes at timer 0, a graze turn, so a graze count of 0 shows that the test was
// skipped. Both skipped calls still advance the timer, which is why the third one finds it at 2
// and hits without grazing.
TEST_F(LaserTest, NotTestedWhileHarmlessOrThePlayerIsSafeButTheTimerRuns) {
    shotManager.addLaser(beam(224, 400 - 7 * 5, 90, 10));
    Laser& l = shotManager.lasers[0];
    l.grazeable = false;
    l.checkPlayerCollision();
    l.grazeable = true;
    playerManager.invincible = true;
    l.checkPlayerCollision();
    EXPECT_EQ(l.grazeTimer, 2);
    EXPECT_EQ(statusManager.graze, 0);
    playerManager.invincible = false;
    l.checkPlayerCollision();  // timer 2: hit but no graze
    EXPECT_EQ(statusManager.graze, 0);
    EXPECT_TRUE(playerManager.hit);
}

// Segments 0, 3, 6 and so on to 24 answer, which makes nine, at x 100, 121 up to 268. The effect
// carries the laser's colour 3 in doubleParam. While the player is dying the effects still come,
// but no items.
TEST_F(LaserTest, CancelGivesAnEffectAndAnItemForEveryThirdSegment) {
    shotManager.addLaser(beam(100, 100, 0, 25));
    shotManager.cancelAll();
    EXPECT_EQ(shotManager.liveLasers, 0);
    const auto fx = effects();
    ASSERT_EQ(fx.size(), 9u);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(fx[k]->key, "BULLETEFFECT");
        EXPECT_EQ(fx[k]->x, std::trunc(100 + 7.0 * 3 * k));
        EXPECT_EQ(fx[k]->doubleParam, 3.0);
    }
    EXPECT_EQ(itemManager.liveItems, 9);

    SetUp();
    shotManager.addLaser(beam(100, 100, 0, 25));
    playerManager.dying = true;
    shotManager.cancelAll();
    EXPECT_EQ(effects().size(), 9u);
    EXPECT_EQ(itemManager.liveItems, 0);
}

// clear() cancels the laser marked uncancellable too. Six and four segments give two effects each
// and 6 + 4 = 10 strip releases; higher counts would mean a laser cancelled or a strip released
// twice.
TEST_F(LaserTest, ClearCancelsEveryLaserOnceAndReleasesEachStripOnce) {
    LaserParams keep = beam(100, 100, 0, 6);
    keep.uncancellable = true;
    shotManager.addLaser(keep);
    shotManager.addLaser(beam(200, 100, 0, 4));
    bossManager.cancelBullets = true;
    shotManager.clear();
    bossManager.cancelBullets = false;
    EXPECT_EQ(shotManager.liveLasers, 0);
    EXPECT_EQ(effects().size(), 4u);  // segments 0 and 3 of each, once
    EXPECT_EQ(itemManager.liveItems, 4);
    EXPECT_EQ(hb->recordOf({"ReleaseImageHandle"}).size(), 10u);
}

TEST_F(LaserTest, DeadLaserLeavesTheUpdateWithItsStripsReleasedOnce) {
    StageRoles row;
    // The stage's own update only marks the laser dead; updateLasers() then takes it out and
    // releases its strips. The other laser moves up to index 0, known there by its 3 segments.
    row.laserUpdate = [](Laser& l) { l.dead = l.intParam == 1; };
    setStageRoles(1, row);
    LaserParams a = beam(100, 100, 0, 5);
    a.intParam = 1;
    shotManager.addLaser(a);
    shotManager.addLaser(beam(100, 150, 0, 3));
    shotManager.updateLasers();
    ASSERT_EQ(shotManager.liveLasers, 1);
    EXPECT_EQ(shotManager.lasers[0].segments.size(), 3u);
    EXPECT_EQ(hb->recordOf({"ReleaseImageHandle"}).size(), 5u);
}

// The head moves by its speed first and accelerates afterwards: 100 + 2 = 102, then 2 + 0.5 = 2.5,
// which speedLimit 1 doesn't hold back here. The laser of the other kind stays at frame 1 and
// outlives the straight one.
TEST_F(LaserTest, StraightLasersOfTypeFourteenDieInTheirHundredTwentiethUpdate) {
    stageManager.stageType = 14;
    LaserParams p = beam(100, 100, 0, 5);
    p.kind = "STRAIGHT";
    p.speed = 2;
    p.speedLimit = 1;
    p.acceleration = 0.5;
    p.grazeable = false;
    shotManager.addLaser(p);
    shotManager.addLaser(beam(100, 200, 0, 5));  // another kind: left alone
    shotManager.updateLasers();
    EXPECT_EQ(shotManager.lasers[0].segments[0].x, 102.0);
    EXPECT_EQ(shotManager.lasers[0].segments[0].speed, 2.5);
    EXPECT_EQ(shotManager.lasers[0].segments[1].x, 100.0);  // followed the head's old place
    EXPECT_EQ(shotManager.lasers[1].frame, 1);
    for (int i = 2; i <= 119; ++i) shotManager.updateLasers();
    EXPECT_EQ(shotManager.liveLasers, 2);
    shotManager.updateLasers();
    EXPECT_EQ(shotManager.liveLasers, 1);
    EXPECT_EQ(shotManager.lasers[0].kind, "TEST");
}

// The brightness given to the fan is ignored: the sum is 3 * 255 = 765. Angles count up from the
// fan's own angle, 0.5, 15.5 and 30.5 degrees, and are stored in radians.
TEST_F(LaserTest, FanLasersAreWhiteAndStepWholeDegrees) {
    LaserFanParams f;
    f.brightR = 10;
    f.brightG = 20;
    f.brightB = 30;
    f.image = handle("BEAM");
    f.segmentCount = 2;
    f.count = 3;
    f.angleStep = 15;
    f.angle = 0.5;
    shotManager.addLaserFan(f);
    ASSERT_EQ(shotManager.liveLasers, 3);
    for (int i = 0; i < 3; ++i) {
        const Laser& l = shotManager.lasers[i];
        EXPECT_EQ(l.brightR + l.brightG + l.brightB, 765);
        EXPECT_EQ(l.angle, (15 * i + 0.5) * 0.01745329238474369);
    }
}

// With 4999 lasers in the pool only one of the fan's three fits. appendLaser() returns the index
// of the added laser, or -1 when the pool is full.
TEST_F(LaserTest, LaserPoolCapHoldsForAddsAndForLasersBuiltByBossScripts) {
    for (int i = 0; i < 4999; ++i) shotManager.addLaser(beam(0, 0, 0, 1));
    LaserFanParams f;
    f.count = 3;
    f.segmentCount = 1;
    f.image = handle("BEAM");
    shotManager.addLaserFan(f);
    EXPECT_EQ(shotManager.liveLasers, 5000);
    hb->clearRecord();
    Laser extra(beam(0, 0, 0, 4));
    EXPECT_EQ(shotManager.appendLaser(std::move(extra)), -1);
    EXPECT_EQ(shotManager.liveLasers, 5000);
    EXPECT_EQ(hb->recordOf({"ReleaseImageHandle"}).size(), 4u);  // the refused laser gave its strips back
    shotManager.clear();
    EXPECT_EQ(shotManager.appendLaser(Laser(beam(0, 0, 0, 2))), 0);
    EXPECT_EQ(shotManager.liveLasers, 1);
}

// Drawing uses the stored corners, so they have to be updated first. Segment 3 took its trailing
// edge in that update, before corners[4] of segment 2 is pulled away, so it keeps its shape and is
// drawn along with segment 0.
TEST_F(LaserTest, DrawMapsEachBandOnItsQuadAndSkipsStretchedOrHiddenSegments) {
    LaserParams p = beam(100, 100, 0, 4);
    p.additive = false;
    shotManager.addLaser(p);
    Laser& l = shotManager.lasers[0];
    l.updateSegmentCorners();
    l.segments[1].hidden = true;
    l.segments[2].corners[4] = l.segments[2].corners[0] + 400;  // stretched across the screen
    shotManager.drawLasers();
    const auto quads = drawsOf("DrawImageOnQuad");
    ASSERT_EQ(quads.size(), 2u);
    const LaserSegment& s = l.segments[0];
    // The quad goes round its outline: both trailing corners, then the leading ones in the
    // opposite order. Passed as stored, 0 to 7, the outline would cross itself.
    const std::vector<std::string> expect = {
        std::to_string(KitTruncate(s.corners[2])), std::to_string(KitTruncate(s.corners[3])),
        std::to_string(KitTruncate(s.corners[0])), std::to_string(KitTruncate(s.corners[1])),
        std::to_string(KitTruncate(s.corners[4])), std::to_string(KitTruncate(s.corners[5])),
        std::to_string(KitTruncate(s.corners[6])), std::to_string(KitTruncate(s.corners[7]))};
    EXPECT_EQ(std::vector<std::string>(quads[0].args.begin(), quads[0].args.begin() + 8), expect);
    EXPECT_EQ(quads[0].args[8], "img:BEAM[0,0,16,62]");
    EXPECT_EQ(quads[1].args[8], "img:BEAM[0,187,16,62]");
    const auto blends = hb->recordOf({"ChooseBlendMode"});
    ASSERT_FALSE(blends.empty());
    EXPECT_EQ(blends.front(), "ChooseBlendMode(1, 64)");
}

// Every field of the plain structs, in their order (a fan's count and step after beamLength).
auto fieldsOf(const LaserParams& p) {
    // Holds references, not copies, so the result must not outlive p; the checks compare within
    // one expression. A field missing from this list would go uncompared without a failure.
    return std::tie(p.brightR, p.brightG, p.brightB, p.uncancellable, p.image, p.colour, p.additive,
                    p.intParam, p.grazeable, p.segmentCount, p.stacked, p.stripWidth, p.beamLength, p.headX,
                    p.headY, p.speed, p.speedLimit, p.angle, p.turnRateLimit, p.turnRateStep, p.acceleration,
                    p.halfWidth, p.hitRadius, p.grazeRadius, p.kind);
}
auto fieldsOf(const LaserFanParams& p) {
    return std::tie(p.brightR, p.brightG, p.brightB, p.uncancellable, p.image, p.colour, p.additive,
                    p.intParam, p.grazeable, p.segmentCount, p.stacked, p.stripWidth, p.beamLength, p.count,
                    p.angleStep, p.headX, p.headY, p.speed, p.speedLimit, p.angle, p.turnRateLimit,
                    p.turnRateStep, p.acceleration, p.halfWidth, p.hitRadius, p.grazeRadius, p.kind);
}

// A look names only what differs. The rest is inherited from LaserDefaults, whose members of the
// same name are hidden by these.
struct TestLook : LaserDefaults {
    static constexpr bool stacked = true;
    static constexpr double halfWidth = 7.5;
    static inline const std::string kind = "LOOK";
};

TEST(LaserPresets, ConvertFieldForFieldOverTheirLooksDefaults) {
    EXPECT_EQ(fieldsOf(LaserParams(LaserPreset<LaserDefaults>{})), fieldsOf(LaserParams{}));
    EXPECT_EQ(fieldsOf(LaserFanParams(LaserFanPreset<LaserDefaults>{})), fieldsOf(LaserFanParams{}));
    // What a spawn names wins over the look; what it leaves out keeps the look's default, or the struct's.
    EXPECT_EQ(fieldsOf(LaserParams(LaserPreset<TestLook>{.colour = 3, .headX = 10, .angle = 30})),
              fieldsOf(LaserParams{
                  .colour = 3, .stacked = true, .headX = 10, .angle = 30, .halfWidth = 7.5, .kind = "LOOK"}));
    // The look says stacked and the spawn says false, so a false that was named has to be told
    // apart from a field left out.
    EXPECT_EQ(fieldsOf(LaserParams(LaserPreset<TestLook>{.stacked = false, .halfWidth = 2, .kind = "OWN"})),
              fieldsOf(LaserParams{.halfWidth = 2, .kind = "OWN"}));
    EXPECT_EQ(fieldsOf(LaserFanParams(
                  LaserFanPreset<TestLook>{.brightG = 9, .count = 3, .angleStep = 10, .speed = 2})),
              fieldsOf(LaserFanParams{.brightG = 9,
                                      .stacked = true,
                                      .count = 3,
                                      .angleStep = 10,
                                      .speed = 2,
                                      .halfWidth = 7.5,
                                      .kind = "LOOK"}));
}

TEST(LaserPresets, SharedFieldsCopyBetweenTheStructsAndAFanKeepsItsCountAndStep) {
    const LaserFanParams fan{.brightR = 1,
                             .image = 2,
                             .segmentCount = 3,
                             .count = 4,
                             .angleStep = 5,
                             .headX = 6,
                             .grazeRadius = 7,
                             .kind = "FAN"};
    LaserParams one;
    copyLaserFields(one, fan);
    EXPECT_EQ(fieldsOf(one),
              fieldsOf(LaserParams{
                  .brightR = 1, .image = 2, .segmentCount = 3, .headX = 6, .grazeRadius = 7, .kind = "FAN"}));
    // LaserParams has no count or angleStep, so the first fan's 4 and 5 are lost on the way
    // through one, and the 8 and 9 set here must outlast the copy.
    LaserFanParams back{.count = 8, .angleStep = 9};
    copyLaserFields(back, one);
    EXPECT_EQ(fieldsOf(back), fieldsOf(LaserFanParams{.brightR = 1,
                                                      .image = 2,
                                                      .segmentCount = 3,
                                                      .count = 8,
                                                      .angleStep = 9,
                                                      .headX = 6,
                                                      .grazeRadius = 7,
                                                      .kind = "FAN"}));
}

}  // namespace
}  // namespace core_test
