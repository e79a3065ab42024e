// Stage type 4's small enemies: hit points, firing frames and volleys by lap, movement, drops and their
// random draws.
#include <cmath>
#include <vector>

#include "stages/stage04/fixture.h"

namespace {

// Steps single enemy records of stage type 4 through stage04::enemyUpdate and checks what each
// call leaves in the shared bullet, item and enemy managers. A test starts a quiet play, adds an
// enemy at a known place and runs it; run() turns the live bullet count into a count per call, and
// volleys() pairs firing calls with their bullets. Calls are numbered from 0, and the frame
// counter inside an enemy can lag behind that number by its entry. Where a random value matters,
// the test seeds the generator, makes the same draws itself in the same order, then seeds again
// before the enemy runs.
class Stage04Enemies : public Stage04Test {
  protected:
    // Runs one enemy for `calls` calls; returns the bullets added by each call.
    static std::vector<int> run(int index, int calls) {
        std::vector<int> added;
        for (int i = 0; i < calls; ++i) {
            // Counted afresh on every call, so an entry is the net change of that call alone: 4
            // when four bullets appear, negative if the call removes more than it adds.
            const int before = shotManager.liveBullets;
            stage04::enemyUpdate(enemy(index));
            added.push_back(shotManager.liveBullets - before);
        }
        return added;
    }
};

TEST_F(Stage04Enemies, FirstFrameSetsHitPointsAndRadii) {
    startQuiet();
    struct Case {
        const char* kind;
        int hp;
        double body, shot;
    };
    const Case cases[] = {{"TREE", 240, 16.0, 48.0},
                          {"UFAIRY", 10, 8.0, 24.0},
                          {"KEDAMA", 6, 8.0, 24.0},
                          {"RFAIRY", 10, 8.0, 24.0},
                          {"SPRASH", 100, 16.0, 48.0}};
    for (const Case& c : cases) {
        // The previous kind must be gone, so that each case looks at a fresh record on its first
        // frame.
        zakoManager.clear();
        const int i = addEnemy(c.kind, 200, 100, 0);
        stage04::enemyUpdate(enemy(i));
        EXPECT_EQ(enemy(i).hp, c.hp) << c.kind;
        EXPECT_EQ(enemy(i).maxHp, c.hp) << c.kind;
        EXPECT_EQ(enemy(i).bodyRadius, c.body) << c.kind;
        EXPECT_EQ(enemy(i).shotRadius, c.shot) << c.kind;
        EXPECT_TRUE(enemy(i).started);
    }
    // Another kind is never touched and never ends by itself.
    zakoManager.clear();
    // The name differs from the sunflower's by one letter, so matching by prefix would fail here.
    // The 1000 calls are more than the 600 in which a real sunflower comes and goes.
    const int i = addEnemy("TREES", 200, 100, 0);
    for (int n = 0; n < 1000; ++n) stage04::enemyUpdate(enemy(i));
    EXPECT_FALSE(enemy(i).started);
    EXPECT_FALSE(enemy(i).dead);
    EXPECT_EQ(enemy(i).y, 100.0);
}

// The volley size is fans times bullets per fan: 4 x 8 = 32 in lap 1 and 8 x 12 = 96 in lap 2. The
// interval halves from 120 to 60 calls. Call 421 is the last volley in both laps; the next steps,
// 541 and 481, must stay silent although the sunflower still lives then.
TEST_F(Stage04Enemies, SunflowerBurstsByLap) {
    struct Case {
        bool lap2;
        std::vector<std::pair<int, int>> volleys;  // call, bullets
        int turnPatterns;
    };
    // Entry takes calls 0..60; the main phase starts on call 61 with stateFrame 0.
    const Case cases[] = {
        {false, {{61, 32}, {181, 32}, {301, 32}, {421, 32}}, 4},
        {true, {{61, 96}, {121, 96}, {181, 96}, {241, 96}, {301, 96}, {361, 96}, {421, 96}}, 8},
    };
    for (const Case& c : cases) {
        startQuiet(c.lap2);
        const int i = addEnemy("TREE", 224, 0, 0);
        const auto added = run(i, 600);
        EXPECT_EQ(volleys(added), c.volleys) << c.lap2;
        EXPECT_TRUE(enemy(i).dead);  // sank away after stateFrame 500
        // Leaving by itself drops nothing; only being shot down does, as the next test shows.
        EXPECT_EQ(itemManager.liveItems, 0);
        // The first burst: every fan starts at the angle drawn when the main phase began.
        const Bullet& first = shotManager.bullet(0);
        EXPECT_EQ(first.kind, "TREE");
        EXPECT_EQ(first.speed, 0.0);
        // Bullets start at rest and gain speed: steps of 0.05 reach 2.5 after 50 of them and 3.5
        // after 70.
        EXPECT_EQ(first.speedLimit, c.lap2 ? 3.5 : 2.5);
        EXPECT_EQ(first.acceleration, 0.05);
        EXPECT_TRUE(first.sheetSprite);
        const int perFan = c.lap2 ? 12 : 8;
        // Bullets are stored fan by fan, so this index is the first bullet of the last fan: 8 x 3
        // = 24 with pattern 3 in lap 1, 12 x 7 = 84 with pattern 7 in lap 2.
        EXPECT_EQ(shotManager.bullet(perFan * (c.turnPatterns - 1)).intParam, c.turnPatterns - 1);
        // Neighbours within one fan, which covers the full circle: 360 / 8 = 45 degrees, 360 / 12
        // = 30.
        EXPECT_NEAR(shotManager.bullet(1).angle - first.angle, (c.lap2 ? 30 : 45) * kDegToRad, 1e-12);
    }
}

TEST_F(Stage04Enemies, SunflowerShotDownOnEntryStillDrops) {
    startQuiet();
    const int i = addEnemy("TREE", 224, 0, 0);
    // The first call sets the hit points, so the zero has to be written after it or it would be
    // overwritten.
    stage04::enemyUpdate(enemy(i));
    enemy(i).hp = 0;
    stage04::enemyUpdate(enemy(i));
    EXPECT_TRUE(enemy(i).dead);
    ASSERT_EQ(itemManager.liveItems, 11);
    // Read after the fatal call, because the items are placed around where the sunflower stands at
    // that moment.
    const double x = enemy(i).x, y = enemy(i).y;
    // The ten score items form a circle of radius 50 whose first item lies at angle 0, directly to
    // the right. Item positions are cut to whole pixels.
    EXPECT_EQ(itemManager.items[0].x, std::trunc(x + 50.0));
    EXPECT_EQ(itemManager.items[0].y, std::trunc(y));
    for (int k = 0; k < 10; ++k) EXPECT_EQ(itemManager.items[k].kind, ItemScore);
    EXPECT_EQ(itemManager.items[10].kind, ItemConnect);
    EXPECT_EQ(itemManager.items[10].x, std::trunc(x));
}

TEST_F(Stage04Enemies, RedFairyRisesAndTurnsAwayToItsSide) {
    startQuiet();
    struct Case {
        int variant;
        int turnedAtCall;  // stateFrame at which the heading stops turning
        double heading;
        int facing;
    };
    // Headings are in degrees with y growing downwards: 318 leads up and to the right (facing 1),
    // 224 up and to the left (facing 2).
    for (const Case& c : {Case{0, 80, 318.0, 1}, Case{1, 120, 224.0, 2}}) {
        zakoManager.clear();
        const int i = addEnemy("UFAIRY", 64, 496, c.variant);
        // The loop includes its bound, so variant 0 gets 81 calls, stateFrame 0 to 80. The extra
        // call afterwards shows that the heading has stopped and does not run past its end value.
        for (int n = 0; n <= c.turnedAtCall; ++n) stage04::enemyUpdate(enemy(i));
        EXPECT_EQ(enemy(i).work[1], c.heading) << c.variant;
        stage04::enemyUpdate(enemy(i));
        EXPECT_EQ(enemy(i).work[1], c.heading) << c.variant;
        EXPECT_EQ(enemy(i).facing, c.facing);
    }
}

TEST_F(Stage04Enemies, RedFairyFiresAimedLinesByLap) {
    struct Case {
        bool lap2;
        std::vector<int> calls;  // calls that fire (stateFrame = call)
        int perVolley;
    };
    for (const Case& c : {Case{false, {1, 91, 181}, 6}, Case{true, {1, 31, 61, 91, 121, 151, 181}, 10}}) {
        startQuiet(c.lap2);
        const int i = addEnemy("UFAIRY", 224, 300, 0);
        // Calls 0 to 201 cover the volley on call 181 and the fairy's departure.
        const auto added = run(i, 202);
        std::vector<int> firing;
        // The firing calls are gathered and compared as one list, so a missing volley fails as
        // surely as an extra one.
        for (auto [call, n] : volleys(added)) {
            firing.push_back(call);
            EXPECT_EQ(n, c.perVolley);
        }
        EXPECT_EQ(firing, c.calls);
        EXPECT_TRUE(enemy(i).dead);
        // The first line points at the player (straight down from (224, 300 - 3)), the later bullets faster.
        for (int k = 0; k < c.perVolley; ++k) {
            const Bullet& b = shotManager.bullet(k);
            // Speeds climb along the line, from 0.75 to 1.375 with six bullets and to 1.875 with
            // ten.
            EXPECT_EQ(b.speed, 0.75 + 0.125 * k);
            EXPECT_NEAR(b.angle, 90.0 * kDegToRad, 1e-6);
            EXPECT_EQ(b.kind, "NORMAL");
            EXPECT_EQ(b.colour, 0);
        }
    }
}

TEST_F(Stage04Enemies, FurBallFiresOnceInLapOneAndEveryMinuteInLapTwo) {
    struct Case {
        bool lap2;
        std::vector<std::pair<int, int>> volleys;
        int pattern3Speed100;  // speed x 100 of the fourth bullet
    };
    // The entry takes call 0; stateFrame s runs on call s + 1.
    for (const Case& c :
         {Case{false, {{121, 4}}, 225}, Case{true, {{61, 8}, {121, 8}, {181, 8}, {241, 8}}, 300}}) {
        startQuiet(c.lap2);
        // Seeded after startQuiet, so nothing the setup draws can shift the sequence. The target
        // is the first draw and the angle the second, with a range of 180 in lap 1 and 90 in lap
        // 2; swapping the two would change both values.
        seedRandom(99);
        const int target = randomInt(240);
        const int angle = randomInt(c.lap2 ? 90 : 180);
        seedRandom(99);
        const int i = addEnemy("KEDAMA", 0, 0, 0);
        // 243 calls reach just past lap 2's last volley on call 241, by which time the ball must
        // have ended.
        const auto added = run(i, 243);
        EXPECT_EQ(volleys(added), c.volleys) << c.lap2;
        EXPECT_EQ(enemy(i).work[0], target);
        const Bullet& b = shotManager.bullet(3);
        EXPECT_EQ(b.kind, "SLIDE");
        EXPECT_EQ(b.intParam, 3);
        EXPECT_EQ(static_cast<int>(std::lround(b.speed * 100)), c.pattern3Speed100);
        // The fourth bullet is offset from the drawn angle by a quarter turn in lap 1 and an
        // eighth in lap 2: a draw of 50 gives 140 or 95 degrees.
        EXPECT_NEAR(b.angle, (angle + (c.lap2 ? 45.0 : 90.0)) * kDegToRad, 1e-12);
        EXPECT_TRUE(enemy(i).dead);
    }
}

TEST_F(Stage04Enemies, BlueFairyDivesFasterAndThrowsRandomShots) {
    struct Case {
        bool lap2;
        std::vector<std::pair<int, int>> volleys;
    };
    for (const Case& c :
         {Case{false, {{59, 2}, {119, 2}}}, Case{true, {{29, 4}, {59, 4}, {89, 4}, {119, 4}, {149, 4}}}}) {
        startQuiet(c.lap2);
        const int i = addEnemy("RFAIRY", 64, 0, 0);
        // The first volley is on the 60th call in lap 1 and the 30th in lap 2, which are calls 59
        // and 29 counted from 0.
        const auto added = run(i, 152);
        EXPECT_EQ(volleys(added), c.volleys);
        EXPECT_TRUE(enemy(i).dead);
    }
    // Steps of 3.0 for 40 frames, then work[2] growing by 0.025 per frame: 3.0, 3.025, ...
    startQuiet();
    const int i = addEnemy("RFAIRY", 64, 0, 1);
    for (int n = 0; n < 40; ++n) stage04::enemyUpdate(enemy(i));
    // Taken after the 40 even steps. The 41st call still moves 3.0 and the 42nd 3.025, so x
    // changes by 6.025 x cos 135 degrees, about -4.26.
    const double x40 = enemy(i).x;
    stage04::enemyUpdate(enemy(i));
    stage04::enemyUpdate(enemy(i));
    const double c135 = std::cos(135.0 * kDegToRad);
    EXPECT_NEAR(enemy(i).x - x40, (3.0 + 3.025) * c135, 1e-9);
    EXPECT_EQ(enemy(i).facing, 2);
}

TEST_F(Stage04Enemies, BigFairyThrowsWaterBallsByLapAndVariant) {
    struct Case {
        bool lap2;
        int variant;
        std::vector<double> angles;
    };
    // Lap 2 adds a sideways ball, to the right for variant 1 and to the left for the others.
    // Variant 0 also changes its first ball, from down (90) in lap 1 to up (270) in lap 2.
    const Case cases[] = {
        {false, 0, {90}},    {false, 3, {90}},     {false, 1, {270}},    {true, 0, {270, 180}},
        {true, 1, {270, 0}}, {true, 3, {90, 180}}, {true, 2, {90, 180}},
    };
    for (const Case& c : cases) {
        startQuiet(c.lap2);
        const int i = addEnemy("SPRASH", 320, 0, c.variant);
        const auto added = run(i, 62);  // entry, then stateFrame 0
        ASSERT_EQ(volleys(added),
                  (std::vector<std::pair<int, int>>{{61, static_cast<int>(c.angles.size())}}));
        for (size_t k = 0; k < c.angles.size(); ++k) {
            const Bullet& b = shotManager.bullet(static_cast<int>(k));
            EXPECT_EQ(b.kind, "SPRASH");
            EXPECT_NEAR(b.angle, c.angles[k] * kDegToRad, 1e-12) << c.lap2 << " " << c.variant;
            EXPECT_FALSE(b.killOffscreen);
            EXPECT_EQ(b.hitRadius, 15.0);
            EXPECT_EQ(b.scale, 1.5);
        }
        // The next call runs stateFrame 1: the second throw comes at stateFrame 240, the end after 540.
        const auto later = run(i, 540);
        // run() numbers its calls from 0 again, so index 239 is stateFrame 240. A third throw at
        // stateFrame 480 would show up as index 479 and fail.
        EXPECT_EQ(volleys(later),
                  (std::vector<std::pair<int, int>>{{239, static_cast<int>(c.angles.size())}}));
        EXPECT_TRUE(enemy(i).dead);
    }
}

TEST_F(Stage04Enemies, BigFairyShotDownClearsEveryBulletIntoItems) {
    startQuiet();
    const int i = addEnemy("SPRASH", 320, 0, 1);
    run(i, 62);
    // A bullet the fairy did not throw, added beside its single ball, shows that the clearing
    // reaches the whole field.
    BulletParams p;
    p.x = 100.0;
    p.y = 100.0;
    shotManager.addBullet(p);
    const int bullets = shotManager.liveBullets;
    ASSERT_EQ(bullets, 2);
    enemy(i).hp = 0;
    stage04::enemyUpdate(enemy(i));
    EXPECT_EQ(shotManager.liveBullets, 0);
    // The cancel request must be down again once the call returns.
    EXPECT_FALSE(statusManager.cancelBullets);
    EXPECT_EQ(itemManager.liveItems, bullets + 10);  // one item per bullet, then the circle of ten
}

TEST_F(Stage04Enemies, ScatteredDropsDrawTheYOffsetFirst) {
    startQuiet();
    const int i = addEnemy("RFAIRY", 200, 100, 0);
    stage04::enemyUpdate(enemy(i));
    const int x = static_cast<int>(enemy(i).x), y = static_cast<int>(enemy(i).y);
    seedRandom(77);
    std::vector<std::pair<int, int>> expected;
    for (int k = 0; k < 4; ++k) {
        // The first draw is the y offset and the second the x offset. Both span 30 pixels around
        // the enemy: x = 200 and r2 = 10 give 195.
        const int r1 = randomInt(30);
        const int r2 = randomInt(30);
        expected.push_back({x - 15 + r2, y - 15 + r1});
    }
    seedRandom(77);
    // Moves first (3 px along 45 degrees), then drops where it stands.
    enemy(i).hp = -3;
    // Hit points below zero count as shot down just like zero.
    stage04::enemyUpdate(enemy(i));
    const int x2 = static_cast<int>(enemy(i).x), y2 = static_cast<int>(enemy(i).y);
    ASSERT_EQ(itemManager.liveItems, 4);
    for (int k = 0; k < 4; ++k) {
        // The expected places were worked out before the last step, so they are shifted by the
        // whole pixels moved, which leaves x2 - 15 + r2.
        EXPECT_EQ(itemManager.items[k].x, expected[k].first + (x2 - x));
        EXPECT_EQ(itemManager.items[k].y, expected[k].second + (y2 - y));
    }
}

}  // namespace
