// Stage type 16's timeline: its waves, the late music start at 581 through the music gain, the blackout
// into the 3-D scene at 1800, the jumps from 1101 to 1501 and from 2100 to 3000, and the boss.
#include <map>

#include "fixture.h"
#include "frame/sound_manager.h"

namespace {

// Plays the stage timeline over chosen ranges of stage frames and checks what it leaves behind:
// how often each frame was called, what was spawned at which counter, and which effects were
// added. The music fade and the blackout are effects that the timeline only starts, so their tests
// run one timeline frame or add the record, and then advance it with counted passes.
class Stage16Script : public Stage16Test {};

TEST_F(Stage16Script, HeldWavesRunTheirCountsAndTheTwoJumpsSkipTheirFrames) {
    startQuiet();
    std::map<int, int> calls;
    runTimelineFrom(0, 3000, {3100}, &calls);
    EXPECT_EQ(calls[400], 301);
    // A held wave keeps the stage frame still while its own counter runs, so 1801 calls are
    // counters 0 to 1800.
    EXPECT_EQ(calls[580], 1801);
    EXPECT_EQ(calls[860], 1441);
    EXPECT_EQ(calls[861], 2801);
    EXPECT_EQ(calls[1101], 1);
    // Skipped frames are looked up with count, since indexing the map would insert them with a
    // zero.
    EXPECT_EQ(calls.count(1102), 0u);
    EXPECT_EQ(calls.count(1500), 0u);
    EXPECT_EQ(calls[1501], 1);
    EXPECT_EQ(calls[2100], 1);
    EXPECT_EQ(calls.count(2101), 0u);
    EXPECT_EQ(calls.count(2999), 0u);
    EXPECT_EQ(calls[3000], 1);
    expectSpawned("BOSS", 15, 9, "Glowmaw Ω");
}

TEST_F(Stage16Script, RobotsAndOrbsAreAddedOffTheFieldWithTheirTargets) {
    startQuiet();
    const std::vector<Spawned> all = runTimelineFrom(0, 1101, {});
    const std::vector<Spawned> robots = spawnsOf(all, 400, "LROBO");
    ASSERT_EQ(robots.size(), 21u);
    // The tables walked forwards: X[0] + 32, Y[0] + 16, then X[1] + 32, Y[1] + 16, ...; j wraps after 5.
    EXPECT_EQ(robots[0].z.x, 9999.0);
    // With the offset of 32 taken off, 64 and 80 are the table values 32 and 48. Robot 12 is back
    // at 64, so the X table repeats after twelve entries while Y repeats after five.
    EXPECT_EQ(robots[0].z.param1, 64);
    EXPECT_EQ(robots[0].z.param2, 224);
    EXPECT_EQ(robots[1].z.param1, 80);
    EXPECT_EQ(robots[5].z.param2, 224);
    EXPECT_EQ(robots[12].z.param1, 64);
    // The blue ghosts come only at counters 240 and 420 of the 580 wave; its last group at 1800.
    int blue = 0, last = 0;
    for (const Spawned& s : spawnsOf(all, 580, "ONRYOU")) {
        if (s.z.breakEffect == BreakBlue) {
            ++blue;
            EXPECT_TRUE(s.counter == 240 || s.counter == 420) << s.counter;
        }
        // Taken over ghosts of every colour, so it gives the wave's final group and not the last
        // blue one.
        last = std::max(last, s.counter);
    }
    EXPECT_EQ(blue, 4);
    EXPECT_EQ(last, 1800);
    // In the 861 wave the first green orb (counter 1079) goes to the first point: the indexes were reset.
    for (const Spawned& s : spawnsOf(all, 861, "ONMYOUR")) {
        EXPECT_EQ(s.counter, 1079);
        EXPECT_EQ(s.z.param1, 192);
        EXPECT_EQ(s.z.param2, 144);
        EXPECT_EQ(s.z.param3, -1);
        // Only the first orb shows that the indexes were reset, so the loop stops there.
        break;
    }
}

TEST_F(Stage16Script, TheMusicStaysSilentUntil581ThenFadesInThroughItsOwnGain) {
    startQuiet();
    h->registerSounds({"SHOT"});
    runTimelineFrom(0, 580, {});
    EXPECT_FALSE(hasEffect("BGMC"));
    EXPECT_EQ(h->saveInt(savefile::kMusic, 22), 0);
    runTimelineFrom(581, 581, {});
    ASSERT_TRUE(hasEffect("BGMC"));
    EXPECT_EQ(h->saveInt(savefile::kMusic, 22), 1);
    soundManager.bgmVolume = 180.0;
    passOf("BGMC");
    EXPECT_TRUE(soundManager.gainOn);
    // The first pass sets the gain to zero and the fade then takes 360 more. After 180 of them the
    // volume is 180 * 180 / 360 = 90, and after 359 it is 179.5. The last pass switches the gain
    // off, and the player's own setting stays at 180 throughout.
    EXPECT_EQ(soundManager.playingVolume(), 0.0);
    passOf("BGMC", 180);
    EXPECT_EQ(soundManager.playingVolume(), 90.0);
    EXPECT_EQ(soundManager.bgmVolume, 180.0);
    passOf("BGMC", 179);
    EXPECT_TRUE(liveEffect("BGMC"));
    EXPECT_EQ(soundManager.playingVolume(), 179.5);
    passOf("BGMC");
    EXPECT_FALSE(liveEffect("BGMC"));
    EXPECT_FALSE(soundManager.gainOn);
    EXPECT_EQ(soundManager.playingVolume(), 180.0);
    EXPECT_EQ(soundManager.bgmVolume, 180.0);
}

TEST_F(Stage16Script, LeavingThePlayDuringTheFadePutsTheMusicBackAtThePlayersVolume) {
    startQuiet();
    soundManager.bgmVolume = 180.0;
    effectManager.addEffect(0, 0, 0, 0.0, 0.0, "BGMC", 0.0);
    passOf("BGMC", 40);
    ASSERT_TRUE(soundManager.gainOn);
    // Clearing removes the record in mid-fade, before the pass that would end the gain, so the
    // removal itself has to release it.
    effectManager.clear();
    EXPECT_FALSE(soundManager.gainOn);
    EXPECT_EQ(soundManager.playingVolume(), 180.0);
    EXPECT_EQ(soundManager.bgmVolume, 180.0);
}

TEST_F(Stage16Script, TheBlackoutHoldsNinetyFramesBlocksThePauseAndFadesBackOverThirty) {
    startQuiet();
    runTimelineFrom(1800, 1800, {});
    EXPECT_TRUE(stageManager.backgroundSwitched);
    Effect* e = findEffect("BOUT");
    ASSERT_NE(e, nullptr);
    passOf("BOUT");
    EXPECT_FALSE(pauseManager.pauseBlocked);
    passOf("BOUT");
    EXPECT_TRUE(pauseManager.pauseBlocked);
    // This makes 90 passes, all fully black. Pass 91 is the first to move the fade counter, pass
    // 120 is still live, and pass 121 ends the record and gives the pause back.
    passOf("BOUT", 88);
    EXPECT_EQ(findEffect("BOUT")->work[0], 0.0);
    passOf("BOUT");
    EXPECT_EQ(findEffect("BOUT")->work[0], 1.0);
    passOf("BOUT", 29);
    ASSERT_TRUE(liveEffect("BOUT"));
    EXPECT_TRUE(pauseManager.pauseBlocked);
    passOf("BOUT");
    EXPECT_FALSE(liveEffect("BOUT"));
    EXPECT_FALSE(pauseManager.pauseBlocked);
}

}  // namespace
