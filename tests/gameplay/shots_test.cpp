// Player shots: firing patterns and cadence per team, steering, hits on the boss and small enemies.
#include <cmath>

#include "core/zako.h"
#include "gameplay/fixture.h"

namespace {
// Removes waves and the boss from the stage, so the only targets are those a test adds itself.
class ShotsTest : public GameplayTest {
  protected:
    void SetUp() override {
        // Comes before the overrides because it restores the default testStageOptions.
        GameplayTest::SetUp();
        testStageOptions.waves = false;
        testStageOptions.bossFrame = 100000;
    }
    // Shots added by one frame holding `rows` (the pool is emptied first).
    std::vector<PlayerShot> fireOnce(Rows rows) {
        // Emptying the pool first means that whatever it holds after the frame was fired in that
        // frame. The result is a copy, so later clears do not touch it.
        playerShotManager.clear();
        playerManager.x = 224.0;
        playerManager.y = 400.0;
        h->frame(rows);
        return playerShotManager.shots;
    }
};

// Counts the frames in which something was fired, not the shots. The pool is emptied before each
// frame, so a volley counts once and shots in flight never count.
int firingFrames(PlayHarness& h, Rows rows, int frames) {
    int fired = 0;
    for (int i = 0; i < frames; ++i) {
        const int before = playerShotManager.liveShots;
        playerShotManager.clear();
        h.frame(rows);
        fired += playerShotManager.liveShots > 0 ? 1 : 0;
        (void)before;
    }
    return fired;
}
}  // namespace

TEST_F(ShotsTest, TeamAFiresElevenOrFourShotsEveryFourthFrame) {
    start(false);
    h->frames(12);  // shots only from stage frame 10
    auto shots = fireOnce(Rows{RowShot});
    ASSERT_EQ(shots.size(), 11u);
    for (const PlayerShot& s : shots) {
        EXPECT_EQ(s.damage, 1);
        EXPECT_EQ(s.speed, 20.0);
        EXPECT_EQ(s.kind, "NORMAL");
    }
    // The volley above came on the first held frame. These are held frames 2 to 13, and with one
    // volley every fourth frame, frames 5, 9 and 13 fire.
    EXPECT_EQ(firingFrames(*h, Rows{RowShot}, 12), 3);
    h->frame();  // release: the cadence restarts
    shots = fireOnce(Rows{RowShot, RowSlow});
    // Holding slow trades the fan of eleven for four shots, with the homing ones first in the
    // pool.
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(shots[0].kind, "HOMING");
    EXPECT_EQ(shots[1].kind, "HOMING");
    EXPECT_EQ(shots[2].kind, "NORMAL");
}

TEST_F(ShotsTest, TeamBLightShotCyclesItsDamageAndValkaShotsCarryTheirOwn) {
    start(true);
    h->frames(12);
    std::vector<int> damage;
    for (int i = 0; i < 40; ++i) {
        // Cleared each frame so that shots[0] is the shot just fired and its damage is noted once.
        playerShotManager.clear();
        h->frame(Rows{RowShot});
        if (playerShotManager.liveShots > 0) {
            ASSERT_EQ(playerShotManager.liveShots, 1);
            EXPECT_EQ(playerShotManager.shots[0].kind, "LIGHT");
            EXPECT_TRUE(playerShotManager.shots[0].additive);
            EXPECT_EQ(playerShotManager.shots[0].speed, 5.0);
            damage.push_back(playerShotManager.shots[0].damage);
        }
    }
    // Five shots in 40 held frames is one in eight. The damage climbs from 11 to 14 and then steps
    // back down to 13 instead of starting over.
    EXPECT_EQ(damage, (std::vector<int>{11, 12, 13, 14, 13}));
    // Lets go of the row so that the slow volley fires on its first held frame, which fireOnce
    // depends on.
    h->frame();
    auto shots = fireOnce(Rows{RowShot, RowSlow});
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(shots[0].damage, 2);
    EXPECT_EQ(shots[1].damage, 3);
    EXPECT_EQ(shots[2].damage, 3);
    EXPECT_EQ(shots[3].damage, 2);
    EXPECT_EQ(shots[0].hitRadius, 7.5);
    // Two further volleys in 12 held frames, against three for team A over the same stretch.
    EXPECT_EQ(firingFrames(*h, Rows{RowShot, RowSlow}, 12), 2);
}

TEST_F(ShotsTest, NoShotsBeforeStageFrameTenOrWithoutShotEnabled) {
    start(false);
    h->frame(Rows{RowShot});
    EXPECT_EQ(playerShotManager.liveShots, 0);
    // Passes stage frame 10 with nothing held, so that shotEnabled is the only thing left to stop
    // the next shot.
    h->frames(12);
    playerManager.shotEnabled = false;
    h->frame(Rows{RowShot});
    EXPECT_EQ(playerShotManager.liveShots, 0);
}

TEST_F(ShotsTest, HitsOnTheBossTakeHitPointsScoreAndSound) {
    // The sound lists below are compared whole, so they also check that BFBREAK does not play
    // while phases remain.
    h->registerSounds({"DAMAGEA", "DAMAGEB", "BBREAK", "BFBREAK"});
    start(false);
    h->frames(20);
    bossManager.spawn(2, 0, 0, "BOSS", "x");
    bossManager.present = true;
    bossManager.phaseDeclared = true;
    bossManager.hp = 100;
    bossManager.maxHp = 100;
    bossManager.shotRadius = 25.0;
    bossManager.x = 224.0;
    bossManager.y = 300.0;
    playerShotManager.clear();
    // With y growing downward, an angle of 3π/2 points straight up. One step of 20 takes the shot
    // from 340 to 320, which is 20 pixels from the boss and inside its shotRadius of 25.
    playerShotManager.addShot(false, 7, 0, 224.0, 340.0, 20.0, 3.0 * M_PI / 2.0, 5.0, "NORMAL");
    const auto score = statusManager.score;
    h->kit().clearRecord();
    playerShotManager.update();
    EXPECT_EQ(bossManager.hp, 93);
    // A hit scores 10 whatever its damage: this one did 7. The second hit below is measured from
    // the same starting score and so gives 20.
    EXPECT_EQ(statusManager.score - score, 10u);
    EXPECT_EQ(playerShotManager.liveShots, 0);
    EXPECT_EQ(h->soundsPlayed(), (std::vector<std::string>{"DAMAGEB"}));
    // Invulnerable: the shot still sounds, scores and vanishes, but takes nothing.
    bossManager.invulnerable = true;
    playerShotManager.addShot(true, 7, 0, 224.0, 340.0, 20.0, 3.0 * M_PI / 2.0, 5.0, "LIGHT");
    // Taken after the shot is added and before the update, so the difference holds only the
    // effects of this hit.
    const int effects = effectManager.count();
    playerShotManager.update();
    EXPECT_EQ(bossManager.hp, 93);
    EXPECT_EQ(statusManager.score - score, 20u);
    EXPECT_EQ(effectManager.count() - effects, 20);  // a light shot bursts into 20 sparks
    // Below a fifth of the maximum: DAMAGEA; the killing hit adds BBREAK while phases remain.
    bossManager.invulnerable = false;
    // 5 of 100 is under the fifth, which is 20, and a shot of 7 is enough to kill.
    bossManager.hp = 5;
    h->kit().clearRecord();
    playerShotManager.addShot(false, 7, 0, 224.0, 340.0, 20.0, 3.0 * M_PI / 2.0, 5.0, "NORMAL");
    playerShotManager.update();
    EXPECT_EQ(h->soundsPlayed(), (std::vector<std::string>{"DAMAGEA", "BBREAK"}));
}

TEST_F(ShotsTest, ShotsOffTheFieldEdgeAreRemovedAtTheStrictBound) {
    start(false);
    playerShotManager.clear();
    playerShotManager.addShot(false, 1, 0, 428.0, 200.0, 20.0, 0.0, 5.0, "NORMAL");  // lands on 448
    playerShotManager.addShot(false, 1, 0, 429.0, 200.0, 20.0, 0.0, 5.0, "NORMAL");  // lands past 448
    playerShotManager.update();
    ASSERT_EQ(playerShotManager.liveShots, 1);
    // The position tells which shot was kept: 428 + 20 lands exactly on 448 and stays, while 429 +
    // 20 = 449 is removed.
    EXPECT_DOUBLE_EQ(playerShotManager.shots[0].x, 448.0);
}

TEST_F(ShotsTest, HomingShotsSteerToTheBossAndFlyStraightWithoutTargets) {
    start(false);
    playerShotManager.clear();
    // No boss is present yet, so the homing shot keeps its heading and one step of 20 takes it
    // from 400 to 380.
    playerShotManager.addShot(false, 1, 0, 224.0, 400.0, 20.0, 3.0 * M_PI / 2.0, 5.0, "HOMING");
    playerShotManager.update();
    EXPECT_DOUBLE_EQ(playerShotManager.shots[0].x, 224.0);
    EXPECT_DOUBLE_EQ(playerShotManager.shots[0].y, 380.0);
    bossManager.spawn(1, 0, 0, "BOSS", "x");
    bossManager.present = true;
    bossManager.x = 324.0;
    bossManager.y = 280.0;
    playerShotManager.update();
    // The new angle is taken from where the shot stood before this step, (224, 380), to the boss
    // at (324, 280). That is atan2(-100, 100), or -π/4, up and to the right.
    EXPECT_DOUBLE_EQ(playerShotManager.shots[0].angle, std::atan2(280.0 - 380.0, 324.0 - 224.0));
}

TEST_F(ShotsTest, FullPoolRefusesShotsAndAFanIsCutShort) {
    start(false);
    playerShotManager.clear();
    // Leaves room for two in a pool of 200, so the fan of five adds two shots and loses three.
    for (int i = 0; i < 198; ++i) playerShotManager.addShot(false, 1, 0, 100, 100, 0, 0, 5, "NORMAL");
    playerShotManager.addShotFan(1, 0, 5, 100, 100, 0, 0, 5, "NORMAL", 0.1);
    EXPECT_EQ(playerShotManager.liveShots, 200);
    EXPECT_EQ(playerShotManager.shots.size(), 200u);
}

TEST_F(ShotsTest, ShotKillsOfSmallEnemiesScoreAndMultiplyTheChain) {
    h->registerSounds({"ZBREAK", "SEXPLODE", "DAMAGEA", "DAMAGEB"});
    start(false);
    zakoManager.addZako(224, 300, 0, 0, BreakExplode, 0, 0, 0, "DUMMY");
    Zako& z = zakoManager.zakos[0];
    // The shot does 5 damage, which takes 3 to -2; hit points are not held at zero, hence the
    // check for 0 or less.
    z.hp = 3;
    z.maxHp = 10;
    z.shotRadius = 10.0;
    statusManager.connecting = true;
    statusManager.connectScore = 1000;
    playerShotManager.clear();
    // One step of 10 upward brings the shot from 320 to 310, 10 pixels from the enemy, which
    // equals its shotRadius.
    playerShotManager.addShot(false, 5, 0, 224.0, 320.0, 10.0, 3.0 * M_PI / 2.0, 5.0, "NORMAL");
    h->kit().clearRecord();
    playerShotManager.update();
    EXPECT_LE(zakoManager.zakos[0].hp, 0);
    // With the chain running, the kill raises its score by 2 percent, from 1000 to 1020.
    EXPECT_EQ(statusManager.connectScore, 1020u);
    // The hit sounds before the kill, and an enemy added with BreakExplode plays SEXPLODE and not
    // ZBREAK.
    EXPECT_EQ(h->soundsPlayed(), (std::vector<std::string>{"DAMAGEB", "SEXPLODE"}));
}
