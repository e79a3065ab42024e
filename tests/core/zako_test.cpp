// Small enemies: the pool pass with break effects, the body contact test, the movement routines with their
// random draws, and the draw counters.
#include <cmath>

#include "core_fixture.h"

namespace core_test {
namespace {

using ZakoTest = CoreTest;

// Reads the slot just below the live count, so at least one enemy must be live; with an empty pool
// the index would be -1. The reference names a slot, not an enemy: when an update removes an
// earlier enemy, later ones move down and the slot may hold another.
Zako& lastZako() {
    return zakoManager.zakos[zakoManager.liveZakos - 1];
}

// An enemy as its behaviour has started it (a new enemy has 0 hit points, which ends any move at once).
Zako& startedZako(int x, int y) {
    zakoManager.addZako(x, y, 0, 0, 0, 0, 0, 0, "K");
    // The 10 hit points let a move started by the test run its full length instead of ending on
    // its first call.
    lastZako().setHpAndRadii(10, 0.0, 0.0);
    return lastZako();
}

// Three enemies enter the pass and only the middle one is marked dead, which checks removal, the
// order of those left, and the choice of effect together. An unknown effect number (5) or a hit
// point still left (the last case) must give no effect at all.
TEST_F(ZakoTest, DeadEnemiesLeaveWithTheirBreakEffectOnlyWhenShotDown) {
    struct Case {
        int breakEffect, hp;
        const char* image;
        const char* key;
    } cases[] = {
        {BreakRed, 0, "ZAKOBREAKR", "ZAKOBREAK"},
        {BreakBlue, -3, "ZAKOBREAKB", "ZAKOBREAK"},
        {BreakGreen, 0, "ZAKOBREAKG", "ZAKOBREAK"},
        {BreakYellow, 0, "ZAKOBREAKY", "ZAKOBREAK"},
        {BreakExplode, 0, "EXPLODE", "SEXPLODE"},
        {5, 0, nullptr, nullptr},
        {BreakRed, 1, nullptr, nullptr},
    };
    StageRoles row;
    // The seventh argument of addZako arrives as param2, so the 1 given to "B" alone makes it the
    // one to leave.
    row.enemyUpdate = [](Zako& z) { z.dead = z.param2 == 1; };
    for (const Case& c : cases) {
        // Each round sets the fixture up again; otherwise the enemies and effects of the case
        // before would spoil the exact counts below.
        SetUp();
        setStageRoles(1, row);
        zakoManager.addZako(100, 50, 0, 0, c.breakEffect, 0, 0, 0, "A");
        zakoManager.addZako(101, 51, 0, 0, c.breakEffect, 0, 1, 0, "B");
        zakoManager.addZako(102, 52, 0, 0, c.breakEffect, 0, 0, 0, "C");
        // Slot 1 is still "B" here. "A" and "C" keep the 0 hit points of a new enemy and yet stay,
        // so it is the dead flag that removes an enemy; the hit points only decide about the
        // effect.
        zakoManager.zakos[1].hp = c.hp;
        zakoManager.update();
        ASSERT_EQ(zakoManager.liveZakos, 2);
        EXPECT_EQ(zakoManager.zakos[0].kind, "A");
        EXPECT_EQ(zakoManager.zakos[1].kind, "C");
        const auto fx = effects();
        ASSERT_EQ(fx.size(), c.key ? 1u : 0u) << c.breakEffect << " " << c.hp;
        if (c.key) {
            EXPECT_EQ(fx[0]->key, c.key);
            EXPECT_EQ(fx[0]->image, handle(c.image));
            EXPECT_EQ(fx[0]->layer, 8);
            // Each enemy stands one pixel further along, so 101 and 51 prove that the effect came
            // from "B" and not from the neighbour that took over its slot.
            EXPECT_EQ(fx[0]->x, 101.0);
            EXPECT_EQ(fx[0]->y, 51.0);
        }
    }
}

TEST_F(ZakoTest, PoolCapAndClear) {
    // One more than the pool holds: the 301st enemy must be dropped without disturbing the 300
    // already there.
    for (int i = 0; i < 301; ++i) zakoManager.addZako(i, 0, 0, 0, 0, 0, 0, 0, "K");
    EXPECT_EQ(zakoManager.liveZakos, 300);
    zakoManager.clear();
    EXPECT_EQ(zakoManager.liveZakos, 0);
    EXPECT_TRUE(effects().empty());
}

TEST_F(ZakoTest, BodyContactInsideTheStrictBoxAndRadius) {
    // The box limit is tested with a radius of 40, so that only the box can refuse: 31.9 hits and
    // 32 does not, on either axis. The radius is tested at (10, 10), about 14.14 away: a body of
    // 14 hits and one of 13.8 does not, so the reach is a little more than the body radius alone.
    struct Case {
        double dx, dy, body;
        bool noContact, hits;
    } cases[] = {
        {31.9, 0, 40, false, true}, {32, 0, 40, false, false},    {0, -32, 40, false, false},
        {10, 10, 14, false, true},  {10, 10, 13.8, false, false}, {0, 0, 5, true, false},
    };
    for (const Case& c : cases) {
        SetUp();
        zakoManager.addZako(0, 0, 0, 0, 0, 0, 0, 0, "K");
        Zako& z = lastZako();
        z.x = 224 + c.dx;
        z.y = 400 + c.dy;
        z.bodyRadius = c.body;
        z.noContact = c.noContact;
        zakoManager.update();  // stage row 1 has no enemy behaviour: only the contact test runs
        EXPECT_EQ(playerManager.hit, c.hits) << c.dx << ", " << c.dy << ", " << c.body;
    }
}

// The way of 40 pixels over 4 frames gives steps of 10. The first call only sets the move up and
// leaves x at 100, so three steps remain and the enemy ends at 130. The fourth call also ends the
// move, which turns the facing back to 0.
TEST_F(ZakoTest, MoveToStopsOneStepShortOfTheTarget) {
    Zako& z = startedZako(100, 100);
    std::vector<double> xs;
    for (int i = 0; i < 4; ++i) {
        z.moveTo(140, 100, 4);
        xs.push_back(z.x);
        EXPECT_EQ(z.facing, i < 3 ? 1 : 0);
    }
    EXPECT_EQ(xs, (std::vector<double>{100, 110, 120, 130}));
    EXPECT_FALSE(z.moving);
    EXPECT_EQ(z.y, 100.0);
    z.moveTo(130, 50, 2);  // straight up: front facing
    EXPECT_EQ(z.facing, 0);
    EXPECT_TRUE(z.moving);
}

TEST_F(ZakoTest, MoveAtAngleSlowsDownOverItsLastThird) {
    Zako& z = startedZako(100, 100);
    // Pi / 180 in single precision, widened to double. The more exact double constant would drift
    // past the 1e-9 tolerance within a step or two.
    const double f = 0.01745329238474369;
    double x = 100, y = 100, speed = 3;
    for (int step = 1; step <= 30; ++step) {
        ASSERT_TRUE(step == 1 || z.moving);
        z.moveAtAngle(3, 45, 30);
        x += std::cos(45 * f) * speed;
        y += std::sin(45 * f) * speed;
        // The speed drops after the step is taken, so step 20 still runs at 3, step 21 at 2.7, and
        // step 30 at about 0.
        if (step >= 20) speed -= 0.1 * 3;
        EXPECT_NEAR(z.x, x, 1e-9) << step;
        EXPECT_NEAR(z.y, y, 1e-9) << step;
    }
    EXPECT_FALSE(z.moving);
    EXPECT_EQ(z.facing, 0);
    EXPECT_EQ(z.work[13], 0.0);
}

TEST_F(ZakoTest, MoveAtAngleFacingAndAxisTests) {
    // Exactly 90 and 270 face front. From 0 up to 90 and from 270 to 360 the facing is 1, and
    // other values give 2. The angle is not folded into one turn first, so -10 and 400 also give
    // 2.
    struct Case {
        double angle;
        int facing;
    } cases[] = {{90, 0},  {270, 0}, {0, 1},   {45, 1},  {300, 1},
                 {360, 1}, {180, 2}, {-10, 2}, {400, 2}, {90.5, 2}};
    for (const Case& c : cases) {
        SetUp();
        startedZako(100, 100).moveAtAngle(2, c.angle, 10);
        EXPECT_EQ(lastZako().facing, c.facing) << c.angle;
    }
    SetUp();
    Zako& z = startedZako(100, 100);
    z.moveAtAngle(2, 90, 10);
    // The comparison is exact on purpose: the cosine of a rounded 90 degrees is not quite 0, so x
    // stays at 100 only if the sideways step is left out for this angle.
    EXPECT_EQ(z.x, 100.0);  // straight down, no sideways drift
    EXPECT_EQ(z.y, 102.0);
    z.moveAtAngle(2, 0, 10);  // a later call with 0 moves along x only, along the stored angle
    EXPECT_EQ(z.y, 102.0);
}

TEST_F(ZakoTest, MovesHoldWhilePausedAndEndWithTheEnemy) {
    zakoManager.addZako(100, 100, 0, 0, 0, 0, 0, 0, "K");
    Zako& z = lastZako();
    z.hp = 5;
    z.moveAtAngle(2, 0, 10);
    pauseManager.paused = true;
    // Twice as many calls as the move has frames. Had paused calls been counted, the move would be
    // over; x shows only the one step of 2 from before the pause.
    for (int i = 0; i < 20; ++i) z.moveAtAngle(2, 0, 10);
    EXPECT_EQ(z.x, 102.0);
    EXPECT_TRUE(z.moving);
    pauseManager.paused = false;
    z.hp = 0;
    talkManager.talking = true;  // not during a talk
    z.moveAtAngle(2, 0, 10);
    EXPECT_TRUE(z.moving);
    talkManager.talking = false;
    z.moveAtAngle(2, 0, 10);
    EXPECT_FALSE(z.moving);
}

TEST_F(ZakoTest, MovesOfNoFramesEndAtOnce) {
    zakoManager.addZako(100, 100, 0, 0, 0, 0, 0, 0, "K");
    Zako& z = lastZako();
    // Hit points above 0 make sure that the frame count ends the move, not the enemy's death.
    z.hp = 10;
    // A step worked out by dividing by 0 frames would put infinity or NaN into the position, hence
    // the checks that it stays finite.
    for (int frames : {0, -5}) {
        z.moveAtAngle(3, 30, frames);
        EXPECT_FALSE(z.moving);
        z.moveTo(200, 200, frames);
        EXPECT_FALSE(z.moving);
        EXPECT_TRUE(std::isfinite(z.x));
        EXPECT_TRUE(std::isfinite(z.y));
    }
}

TEST_F(ZakoTest, WanderDrawsOneAngleByPositionPerThirtyFrameMove) {
    // The position picks the range of angles, and 90 is straight down. At x = 100 the angle leads
    // right, at 300 left, and at 200 to either side over 180 degrees; y = 100 leads down and y =
    // 200 up. At (300, 200), for example, the angle is 180 plus a draw from 90.
    struct Case {
        double x, y;
        int range, offset;
    } cases[] = {
        {100, 100, 90, 0},   {100, 200, 90, 270}, {300, 100, 90, 90},
        {300, 200, 90, 180}, {200, 100, 180, 0},  {200, 200, 180, 180},
    };
    for (const Case& c : cases) {
        SetUp();
        seedRandom(1234);
        const int first = randomInt(c.range) + c.offset;
        const int second = randomInt(c.range) + c.offset;
        // Seeding again replays the two draws just noted. Any extra draw while adding the enemy or
        // during the 30 frames would shift the sequence and make the first or second angle differ.
        seedRandom(1234);
        zakoManager.addZako(0, 0, 0, 0, 0, 0, 0, 0, "K");
        Zako& z = lastZako();
        z.x = c.x;
        z.y = c.y;
        z.hp = 1;
        z.wander(2.0);
        EXPECT_EQ(z.work[14], first) << c.x << ", " << c.y;
        const double y1 = z.y;
        for (int i = 1; i < 30; ++i) {
            z.wander(2.0);
            EXPECT_EQ(z.y, y1);  // after its first frame a wander moves along x only
        }
        EXPECT_FALSE(z.moving);
        // The first wander carried the enemy away; putting it back gives the second one the same
        // range and offset.
        z.x = c.x;
        z.y = c.y;
        z.wander(2.0);
        EXPECT_EQ(z.work[14], second);
    }
}

TEST_F(ZakoTest, DrawCountersAndTurnCells) {
    // A row of fifteen cells, each 32 pixels wide; the third draw argument is the cell's left
    // edge.
    const int sheet = picture("ZAKOSHEET", 480, 32);
    zakoManager.addZako(100, 100, sheet, 0, 0, 0, 0, 0, "K");
    Zako& z = lastZako();
    z.facing = 1;
    for (int i = 0; i < 12; ++i) zakoManager.draw();
    const auto d = drawsOf("DrawImageRegion");
    ASSERT_EQ(d.size(), 12u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d[i].args[2], "320") << i;  // cell 10
    EXPECT_EQ(d[5].args[2], std::to_string(32 * (11 + 0)));           // animFrame 0 until the 7th draw
    EXPECT_EQ(d[7].args[2], std::to_string(32 * (11 + 1)));
    EXPECT_EQ(d[0].args[0], "84");
    z.facing = 0;
    zakoManager.draw();
    EXPECT_EQ(z.rightTicks, 0);
    z.drawTick = 19999;
    zakoManager.draw();
    EXPECT_EQ(z.drawTick, 20000);
    zakoManager.draw();
    EXPECT_EQ(z.drawTick, 0);
    pauseManager.paused = true;
    z.facing = 1;
    zakoManager.draw();
    EXPECT_EQ(z.drawTick, 0);
    EXPECT_EQ(z.rightTicks, 1);  // the turn counters of layouts 0 and 1 run even while paused
}

}  // namespace
}  // namespace core_test

namespace core_test {
namespace {

// An empty list of draws stands for a layout that must draw nothing.
struct LayoutCase {
    int drawMode, facing;
    std::vector<std::string> draws;  // op(args without the trailing transparent/flip flags)
};

std::string brief(const KitRecordEntry& e, std::size_t keep) {
    std::string s = e.op + "(";
    for (std::size_t i = 0; i < keep && i < e.args.size(); ++i) s += (i ? ", " : "") + e.args[i];
    return s + ")";
}

TEST_F(ZakoTest, DrawLayouts) {
    // All cases share tick 10, frame 3 and scale 1.5. Positions are cut to whole pixels, 100.7 to
    // 100. Layout 2 turns 5 degrees a tick: 50 degrees, or 0.8727 radians, taken before the tick
    // goes up to 11. Layout 3 takes its column from the frame (3 x 32 = 96) and its row from the
    // facing, and with facing 5 shows the first cell.
    const LayoutCase cases[] = {
        {2, 1, {"DrawImageAngled(100, 50, 1.5, 0.872664619, img:ZAKOSHEET)"}},
        {5,
         0,
         {"DrawImageRegionAngled(100, 50, 0, 0, 32, 32, 1.5, 0, img:ZAKOSHEET)",
          "DrawImageRegionAngled(100, 50, 32, 0, 32, 32, 1.5, 1.30899693, img:ZAKOSHEET)"}},
        {6, 1, {"DrawImageRegionAngled(100, 50, 96, 0, 32, 32, 1.5, -1.57079631, img:ZAKOSHEET)"}},
        {8, 2, {"DrawImageRegionAngled(100, 50, 192, 0, 64, 64, 1.5, 0.785398157, img:ZAKOSHEET)"}},
        {3, 1, {"DrawImageRegion(84, 34, 96, 32, 32, 32, img:ZAKOSHEET)"}},
        {3, 5, {"DrawImageRegion(84, 34, 0, 0, 32, 32, img:ZAKOSHEET)"}},
        {9, 1, {"DrawImageRegion(57, 7, 0, 86, 86, 86, img:ZAKOSHEET)"}},
        {10,
         0,
         {"DrawImageRegionAngled(100, 50, 384, 0, 128, 128, 0.5, -22, img:ENERGY)",
          "DrawImageRegionAngled(100, 50, 0, 0, 64, 64, 1, 22, img:ZAKOBREAKR)"}},
        {11, 0, {}},
    };
    for (const LayoutCase& c : cases) {
        SetUp();
        const int sheet = picture("ZAKOSHEET", 512, 512);
        zakoManager.addZako(0, 0, sheet, c.drawMode, 0, 1, 0, 0, "K");
        Zako& z = lastZako();
        z.x = 100.7;
        z.y = 50.2;
        z.drawTick = 10;
        z.animFrame = 3;
        z.scale = 1.5;
        z.facing = c.facing;
        hb->clearRecord();
        z.draw();
        std::vector<std::string> got;
        for (const KitRecordEntry& e : hb->record()) {
            if (e.op.rfind("DrawImage", 0) != 0) continue;
            // The number of leading arguments up to and including the image, which differs between
            // the three draw calls.
            const std::size_t keep = e.op == "DrawImageAngled" ? 5 : (e.op == "DrawImageRegion" ? 7 : 9);
            got.push_back(brief(e, keep));
        }
        EXPECT_EQ(got, c.draws) << "layout " << c.drawMode;
        EXPECT_EQ(z.drawTick, 11);
    }
}

TEST_F(ZakoTest, IceBlockDrawsItsFourQuartersTwiceAndRestoresTheState) {
    zakoManager.addZako(100, 50, 0, 7, 0, 0, 0, 0, "ICE");
    lastZako().brightR = 10;
    zakoManager.draw();
    const auto about = drawsOf("DrawImageAngledAbout");
    ASSERT_EQ(about.size(), 8u);
    EXPECT_EQ(about[0].args[2], "16");
    EXPECT_EQ(about[0].args[3], "48");
    EXPECT_EQ(about[3].args[6], "img:ICE4");
    // One pass over the quarters in each of two blends; the closing 0, 0 matters because whatever
    // is drawn next would otherwise inherit the blend.
    EXPECT_EQ(hb->recordOf({"ChooseBlendMode"}),
              (std::vector<std::string>{"ChooseBlendMode(1, 200)", "ChooseBlendMode(2, 200)",
                                        "ChooseBlendMode(0, 0)"}));
    EXPECT_EQ(hb->recordOf({"SetDrawTint"}),
              (std::vector<std::string>{"SetDrawTint(10, 255, 255)", "SetDrawTint(255, 255, 255)",
                                        "SetDrawTint(254, 254, 254)"}));
}

}  // namespace
}  // namespace core_test
