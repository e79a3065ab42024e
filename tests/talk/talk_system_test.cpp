// The talk record and its building blocks: when a confirmation counts, what a row sets, the end of a talk,
// the once-guard, the portraits and music handles a talk replaces, the endings and the extra boss's
// transformation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/effect.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/talk.h"
#include "frame/input_manager.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"
#include "talk_world.h"

namespace {

using talktest::TalkWorld;

// The tests write this table with forward slashes and read it through this backslash path, so both
// spellings must reach the same file in the temporary folder.
constexpr const char* kTable = "GAMEDATA\\texts\\Talks\\Talk1-1.csv";

class TalkSystem : public ::testing::Test {
  protected:
    // Matches `arg` exactly against each argument, whatever its position. An entry counts once
    // even if several of its arguments match.
    int count(const std::string& op, const std::string& arg) {
        int n = 0;
        for (const KitRecordEntry& e : world_.kit().record())
            if (e.op == op && std::find(e.args.begin(), e.args.end(), arg) != e.args.end()) ++n;
        return n;
    }
    // Sounds given back to the kit.
    int soundReleases() {
        // Pictures and sounds are released under the same op, so the "snd:" prefix of the first
        // argument tells them apart.
        int n = 0;
        for (const KitRecordEntry& e : world_.kit().record())
            if (e.op == "ReleaseImageHandle" && e.args[0].rfind("snd:", 0) == 0) ++n;
        return n;
    }
    int effects(const char* key) const {
        int n = 0;
        // The comparison yields 0 or 1, so adding it counts the effects with this key.
        effectManager.forEach([&](Effect& e) { n += e.key == key; });
        return n;
    }
    void checkEnding(int type);
    // One frame of a talk as the stage script runs it.
    void frame() {
        // `talking` is set before every call, so isTalking() afterwards tells whether this very
        // frame ended the talk. A further frame() would switch it on again.
        talkManager.talking = true;
        talkManager.runScript();
    }

    TalkWorld world_;
};

// Pins both edges of the rule. A decide press counts only at hold 1 and only once the row has been
// up for more than 30 frames, so 30 fails and 31 passes. The skip row ignores the row's age and
// counts at holds 1, 4 and 7, where the hold leaves remainder 1 when divided by 3.
TEST_F(TalkSystem, ConfirmationsCountOnFreshDecideAfterThirtyFramesOrEveryThirdSkipFrame) {
    struct Case {
        int decide, skip, rowFrames;
        bool advances;
    };
    const Case cases[] = {
        {1, 0, 30, false}, {1, 0, 31, true}, {2, 0, 100, false}, {0, 1, 0, true},    {0, 2, 0, false},
        {0, 3, 0, false},  {0, 4, 0, true},  {0, 7, 0, true},    {0, 0, 100, false}, {-1, -1, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("decide " + std::to_string(c.decide) + " skip " + std::to_string(c.skip));
        talkManager.reset();
        // Cleared so that "S2" can only come from the row this case reads, not from an earlier
        // case.
        talkManager.line[0].clear();
        talkManager.talkStep = 4;
        talkManager.rowFrames = c.rowFrames;
        TalkWorld::hold(RowShot, c.decide);
        TalkWorld::hold(RowSkip, c.skip);
        // Asks for row 2 with no jump target: a counted confirmation moves step 4 to 5, shows "S2"
        // and restarts rowFrames, while a refused one must leave all three alone.
        talkManager.advance(kTable, 2, 0);
        EXPECT_EQ(talkManager.talkStep, c.advances ? 5 : 4);
        EXPECT_EQ(talkManager.line[0], c.advances ? "S2" : "");
        EXPECT_EQ(talkManager.rowFrames, c.advances ? 0 : c.rowFrames);
    }
    // A jump to the end reads no row.
    talkManager.reset();
    talkManager.line[0].clear();
    TalkWorld::hold(RowSkip, 1);
    // With a jump target of 999 the step is set to it instead of going up by one, and the speaker
    // line stays as cleared.
    talkManager.advance("NOTHING", 0, 999);
    EXPECT_EQ(talkManager.talkStep, 999);
    EXPECT_EQ(talkManager.line[0], "");
}

TEST_F(TalkSystem, RowsSetSpeakerTextSideAndPortraitOfTheirSide) {
    // Replaces the generated table with rows that each test one rule: a "NOTHING" text becomes a
    // single space, "SAME" before any portrait leaves the handle at -1, and both "RIGHTSIDE" and
    // "RIGHT" select the right side. The last row ends in a bare line feed and must still be read.
    world_.game().writeFile("GAMEDATA/texts/Talks/Talk1-1.csv",
                            "\"name\",\"text\",\"picture\",\"side\"\r\n"
                            "\"A\",\"NOTHING\",\"SAME\",\"LEFT\"\r\n"
                            "\"B\",\"hello\",\"talk/right.png\",\"RIGHTSIDE\"\r\n"
                            "\"C\",\"x\",\"talk/left.png\",\"LEFT\"\r\n"
                            "\"D\",\"y\",\"SAME\",\"RIGHT\"\n");
    EXPECT_EQ(talkManager.readRow(kTable, 1), 1);
    EXPECT_EQ(talkManager.line[0], "A");
    EXPECT_EQ(talkManager.line[1], " ");
    EXPECT_FALSE(talkManager.rightSpeaks);
    EXPECT_EQ(talkManager.leftPortrait, -1);
    EXPECT_EQ(talkManager.rightPortrait, -1);

    talkManager.readRow(kTable, 2);
    EXPECT_EQ(talkManager.line[1], "hello");
    EXPECT_TRUE(talkManager.rightSpeaks);
    EXPECT_GT(talkManager.rightPortrait, 0);
    // Kept to show that a new left portrait, and later a "SAME" row, leave the right handle
    // untouched.
    const int right = talkManager.rightPortrait;

    talkManager.readRow(kTable, 3);
    EXPECT_GT(talkManager.leftPortrait, 0);
    EXPECT_EQ(talkManager.rightPortrait, right);

    talkManager.readRow(kTable, 4);  // "SAME" on the right keeps the right portrait
    EXPECT_EQ(talkManager.line[0], "D");
    EXPECT_TRUE(talkManager.rightSpeaks);
    EXPECT_EQ(talkManager.rightPortrait, right);

    // A missing table changes nothing and says so.
    EXPECT_EQ(talkManager.readRow("GAMEDATA\\texts\\Talks\\Missing.csv", 1), 0);
    EXPECT_EQ(talkManager.line[0], "D");
}

// The bytes are spelled as hex escapes, which run on through any hex digits that follow. Each one
// here is followed by a backslash, which ends it; a plain letter such as "a" put straight after
// one would become part of the escape.
TEST_F(TalkSystem, TextIsDecodedFromTheDataCodePage) {
    // "会話" in the Japanese Windows code page.
    world_.game().writeFile("GAMEDATA/texts/Talks/Talk1-1.csv",
                            "\"name\",\"text\",\"picture\",\"side\"\r\n"
                            "\"\x89\xef\x98\x62\",\"\x89\xef\x98\x62\",\"SAME\",\"LEFT\"\r\n");
    talkManager.readRow(kTable, 1);
    EXPECT_EQ(talkManager.line[0], "会話");
    EXPECT_EQ(talkManager.line[1], "会話");
}

// Loads and releases of each portrait must balance. By the table's pattern rows 13 and 17 name the
// left picture and rows 14 and 16 the right, while 12 and 15 say "SAME", so each side is loaded
// more than once and the replacing is really exercised.
TEST_F(TalkSystem, ReplacedPortraitsAreReleasedOnceAndNoneOutliveTheTalk) {
    stageManager.stageType = 1;
    stageManager.stageFrame = 2500;  // the mid-fight talk: rows 12 to 17
    talktest::TalkRun run = talktest::runTalk(talktest::Advance::Skip);
    ASSERT_TRUE(run.ended);
    for (const char* p : {"img:talk/left.png", "img:talk/right.png"}) {
        SCOPED_TRACE(p);
        const int loads = count("LoadImageFile", p);
        EXPECT_GT(loads, 1);
        EXPECT_EQ(count("ReleaseImageHandle", p), loads);
    }
    EXPECT_EQ(talkManager.leftPortrait, -1);
    EXPECT_EQ(talkManager.rightPortrait, -1);
}

TEST_F(TalkSystem, CloseJumpsToTheEndAndTheTalkEndsOnTheNextFrameWithItsTitle) {
    stageManager.stageType = 1;
    stageManager.stageFrame = 2000;
    talkManager.talkStep = 11;
    // Past the 30-frame limit, so the decide press below is accepted.
    talkManager.rowFrames = 40;
    TalkWorld::hold(RowShot, 1);
    frame();
    EXPECT_EQ(talkManager.talkStep, 999);
    EXPECT_TRUE(talkManager.isTalking());
    EXPECT_EQ(effects("BGMNAME"), 0);
    // The button is let go to show that step 999 ends the talk without another confirmation.
    TalkWorld::hold(RowShot, 0);
    frame();
    EXPECT_FALSE(talkManager.isTalking());
    EXPECT_EQ(talkManager.rowFrames, 0);  // the ending frame does not count
    EXPECT_EQ(effects("BGMNAME"), 1);
}

TEST_F(TalkSystem, ThemeAndPlateHappenOncePerTalkHoweverLongTheStepLasts) {
    stageManager.stageType = 1;
    stageManager.stageFrame = 2000;
    talkManager.talkStep = 5;
    for (int i = 0; i < 50; ++i) frame();
    EXPECT_EQ(effects("TALKNAME"), 1);
    talkManager.talkStep = 10;
    // The step is set by hand here, so whatever step 5 left in stepWork is cleared by hand too;
    // otherwise step 10 would start with it.
    talkManager.stepWork = 0;
    world_.kit().clearRecord();
    for (int i = 0; i < 50; ++i) frame();
    // A music start shows up in the record as a loop-back call, so one entry after 50 frames means
    // the theme was started once.
    EXPECT_EQ(world_.kit().recordOf({"SetSoundLoopBackTime"}).size(), 1u);
    EXPECT_EQ(TalkWorld::musicEntry(2), 1);
}

TEST_F(TalkSystem, NoConfirmationIsReadWhileTheBossMoves) {
    stageManager.stageType = 1;
    stageManager.stageFrame = 2000;
    bossManager.hp = 100;
    talkManager.talkStep = 3;  // await moveAtAngle(8.0, 67.75, 50)
    talkManager.rowFrames = 100;
    world_.kit().clearRecord();
    int frames = 0;
    // Both inputs would otherwise confirm: decide stays at hold 1 with the row 100 frames old, and
    // the skip hold climbs through 1, 4, 7 and so on. `frames` equals the number of script calls
    // made, and the limit of 200 stops the loop if the step never changes.
    for (int hold = 1; talkManager.talkStep == 3 && frames < 200; ++hold, ++frames) {
        TalkWorld::hold(RowSkip, hold);
        TalkWorld::hold(RowShot, 1);
        frame();
    }
    EXPECT_EQ(frames, 50);
    EXPECT_EQ(count("StartSound", "1"), 0);  // no "SELECT"
    EXPECT_EQ(talkManager.talkStep, 4);
}

TEST_F(TalkSystem, MusicRoomIsNotWrittenWhileAReplayPlaysBack) {
    // The TalkWorld constructor sets this flag back to false, so it does not leak into the next
    // test.
    statusManager.replaying = true;
    stageManager.stageType = 1;
    stageManager.stageFrame = 2000;
    talkManager.talkStep = 10;
    frame();
    // The theme still starts during a replay; only the unlock entry is withheld.
    EXPECT_EQ(world_.kit().recordOf({"SetSoundLoopBackTime"}).size(), 1u);
    EXPECT_NE(TalkWorld::musicEntry(2), 1);
}

// An ending: its table's first row without a confirmation, the ending music replacing the stage theme (which
// is released), its unlock, then the rows to the end and a 120-frame fade of screen and music.
void TalkSystem::checkEnding(int type) {
    stageManager.stageType = type;
    stageManager.stageFrame = 3402;
    // Taken before the talk begins, because the ending replaces the handle on channel 0.
    const int stageTheme = soundManager.bgmHandle[0];
    talkManager.begin(1, true);
    // Calls the script directly instead of frame(), so `talking` comes from begin() and not from
    // the test.
    talkManager.runScript();
    EXPECT_EQ(talkManager.line[0], "S1");
    EXPECT_EQ(TalkWorld::musicEntry(25), 1);
    EXPECT_NE(soundManager.bgmHandle[0], stageTheme);
    EXPECT_GT(soundManager.bgmHandle[0], 0);
    EXPECT_EQ(soundReleases(), 1);
    const std::vector<std::string> loops = world_.kit().recordOf({"SetSoundLoopBackTime"});
    ASSERT_FALSE(loops.empty());
    EXPECT_EQ(loops.back().rfind("SetSoundLoopBackTime(14400,", 0), 0u);

    talktest::TalkRun run = talktest::runTalk(talktest::Advance::Skip);
    ASSERT_TRUE(run.ended);
    // The last row shown must be the last row of the team's ending table, 14 or 11 as listed in
    // kTalkTables.
    EXPECT_EQ(run.rows.back(), type == 15 ? 14 : 11);
    EXPECT_EQ(run.stepsSeen.back(), 999);
    double fadeLength = 0;
    effectManager.forEach([&](Effect& e) {
        if (e.key == "FADEOUT") fadeLength = e.doubleParam;
    });
    EXPECT_EQ(effects("FADEOUT"), 1);
    EXPECT_EQ(fadeLength, 120);
}

TEST_F(TalkSystem, EndingOfTheFirstTeam) {
    checkEnding(15);
}
TEST_F(TalkSystem, EndingOfTheSecondTeam) {
    checkEnding(16);
}

// Counts script calls after the one that took the confirmation: the 120 frames of the fade and one
// more on which the talk ends. rowFrames must stand still for as long as the ending runs.
TEST_F(TalkSystem, EndingLastsExactly121FramesFromItsConfirmedClose) {
    stageManager.stageType = 15;
    stageManager.stageFrame = 3402;
    talkManager.begin(1, true);
    talkManager.talkStep = 14;
    talkManager.rowFrames = 40;
    TalkWorld::hold(RowShot, 1);
    talkManager.runScript();
    ASSERT_EQ(talkManager.talkStep, 999);
    TalkWorld::hold(RowShot, 0);
    const int rowFrames = talkManager.rowFrames;
    int frames = 0;
    while (talkManager.isTalking() && frames < 500) {
        talkManager.runScript();
        ++frames;
        if (talkManager.isTalking()) {
            EXPECT_EQ(talkManager.rowFrames, rowFrames);
        }
    }
    EXPECT_EQ(frames, 121);
}

TEST_F(TalkSystem, ExtraBossTransformsAndTheReplacedChannelsAreReleasedOnce) {
    world_.game().writePng("img/vexley2.png", 2, 2);
    world_.game().writePng("img/white.png", 2, 2);
    // Starts from an empty registry so that the names below resolve to the handles loaded here.
    pictureManager.pictures = NameRegistry{};
    pictureManager.addHandle(LoadImageFile("img/vexley2.png"), "VEXLEY2");
    pictureManager.addHandle(LoadImageFile("img/white.png"), "WHITE");
    stageManager.stageType = 22;
    stageManager.stageFrame = 5000;
    bossManager.phasesLeft = 9;
    bossManager.hp = 100;
    bossManager.x = 224;
    bossManager.y = 136;
    talkManager.talkStep = 7;
    talkManager.showDialogue = false;
    const int stageTheme = soundManager.bgmHandle[0];
    // Compared at the end of the test to show that channel 1 holds a different handle by then.
    const int bossTheme = soundManager.bgmHandle[1];
    world_.kit().clearRecord();
    // Sixty frames leave the old picture in place; the 61st swaps it and puts the boss at y -200.
    // Another 298 make 359, still at step 7, and the 360th moves on to step 8.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_NE(bossManager.image, pictureManager.getHandle("VEXLEY2"));
    frame();
    EXPECT_EQ(bossManager.image, pictureManager.getHandle("VEXLEY2"));
    EXPECT_EQ(bossManager.getY(), -200);
    EXPECT_EQ(effects("WARPBOSS"), 1);
    for (int i = 0; i < 298; ++i) frame();
    EXPECT_EQ(talkManager.talkStep, 7);
    frame();  // the 360th frame
    EXPECT_EQ(talkManager.talkStep, 8);
    EXPECT_TRUE(talkManager.showDialogue);
    EXPECT_EQ(bossManager.getX(), 224);
    // The boss comes back to about its starting height, so y is allowed a difference of 2, while x
    // must match exactly.
    EXPECT_NEAR(bossManager.getY(), 136, 2);
    // One release for each of the two replaced themes, counted from the clearRecord() above.
    EXPECT_EQ(soundReleases(), 2);

    // To the end: the second theme opens on channel 1 without a second release of anything.
    talktest::TalkRun run = talktest::runTalk(talktest::Advance::Skip);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(soundReleases(), 2);
    EXPECT_NE(soundManager.bgmHandle[1], bossTheme);
    EXPECT_GT(soundManager.bgmHandle[1], 0);
    EXPECT_EQ(TalkWorld::musicEntry(33), 1);
    EXPECT_EQ(effects("BCCUTIN"), 1);
    (void)stageTheme;
}

}  // namespace
