// Vexley's battle: the lookup of both laps, the phase table (declarations, records 434 to 477, intros), the
// talk holds, the damage gate, the timed cards' end, the team handed over after each of nine sets, the first
// volley of every phase, and the last card's run.
#include <cmath>
#include <vector>

#include "fixture.h"
#include "stages/stage22/boss_programs.h"

namespace {

// Plays Vexley's battle one call at a time. A test sets up a lap and phase with fresh, lets intro
// carry the battle to its attack, then steps by single calls or up to an attack frame and reads
// the managers. phaseStep 3 marks the attack; runToAttackFrame(f) stops with frame f still to be
// run, so the next runBoss is the one that plays it.
class Stage22Boss : public Stage22Test {
  protected:
    void SetUp() override {
        Stage22Test::SetUp();
        startQuietPlay();
    }
    // Runs the battle until the attack begins, ending every talk the battle starts at once; the calls made.
    int intro() {
        int n = 0;
        // The limit ends the loop for a phase that does not reach its attack; the count of 1000
        // then shows up as a wrong number of calls.
        while (bossManager.phaseStep != 3 && n < 1000) {
            runBoss();
            // Ending the talk after each call lets a talk hold the battle for no extra call. Phase
            // 9 starts its talk on call 89 and so begins its attack on call 90, as its row says.
            talkManager.talking = false;
            ++n;
        }
        return n;
    }
};

// Both laps share the phase numbers 2 to 18, so the test also reads the lap flag of the row found:
// a lookup by number alone would hand one lap the other's phase.
TEST_F(Stage22Boss, Lap2FindsPhases2To18And99And100WhileLap1FindsOnly2To18) {
    for (int phase = 2; phase <= 18; ++phase) {
        ASSERT_NE(stage22::phaseOf(false, phase), nullptr) << phase;
        ASSERT_NE(stage22::phaseOf(true, phase), nullptr) << phase;
        EXPECT_EQ(stage22::phaseOf(true, phase)->phasesLeft, phase);
        EXPECT_FALSE(stage22::phaseOf(false, phase)->lap2);
        EXPECT_TRUE(stage22::phaseOf(true, phase)->lap2);
    }
    // A card's place in Spells.svd is twice its record: 237 gives 474 for the attempts and 475 for
    // the captures, as in the row of phase 99.
    EXPECT_EQ(stage22::phaseOf(true, 99)->record, 237);
    EXPECT_EQ(stage22::phaseOf(true, 100)->record, 238);
    // Numbers just outside both ranges, in the gap between them, and far off, including zero and a
    // negative one, must give null rather than a neighbouring row.
    for (int phase : {-5, 0, 1, 19, 50, 98, 101, 1000}) {
        EXPECT_EQ(stage22::phaseOf(true, phase), nullptr) << phase;
        EXPECT_EQ(stage22::phaseOf(false, phase), nullptr) << phase;
    }
    EXPECT_EQ(stage22::phaseOf(false, 99), nullptr);
    EXPECT_EQ(stage22::phaseOf(false, 100), nullptr);
}

TEST_F(Stage22Boss, APhaseCountWithoutAProgramOrAnotherKindDoesNothing) {
    for (bool lap2 : {false, true}) {
        for (int phase : {1, 19, 99, 100}) {
            // Lap 2 has programs for 99 and 100, so these two count as unknown in lap 1 only.
            if (lap2 && phase >= 99) continue;
            fresh(lap2, phase);
            runBoss();
            EXPECT_FALSE(bossManager.phaseDeclared) << phase;
            EXPECT_EQ(bossManager.phaseFrame, 0);
        }
    }
    // Phase 18 does have a program, so here it is the kind alone that keeps the battle from
    // starting.
    fresh(true, 18);
    bossManager.kind = "MIDDLE";
    runBoss();
    EXPECT_FALSE(bossManager.phaseDeclared);
}

// One phase as it must stand when its attack begins. The radii are those of the boss's body and of
// the area its shots are tested against, and they follow its form: 18.5 and 25 for the small one,
// 250 and 188 for the large one, turned round to 188 and 250 on the last card.
struct Row {
    bool lap2;
    int phase;
    bool spell;
    int hp, seconds;
    const char* name;
    int attempts;  // Spells.svd index (captures at + 1); -1 for a non-spell
    double body, shot;
    int introCalls;  // battle calls up to and including the one that begins the attack
};

// The timed cards declare a provisional non-spell first; the last card declares nothing while it comes in.
const Row kRows[] = {
    {false, 18, false, 800, 40, "", -1, 18.5, 25, 180},
    {false, 17, true, 850, 60, "解析「ディスプレイマイニング」", 434, 18.5, 25, 181},
    {false, 16, false, 800, 40, "", -1, 18.5, 25, 90},
    {false, 15, true, 900, 70, "同次「パラレルインデクサー」", 436, 18.5, 25, 181},
    {false, 14, false, 800, 40, "", -1, 18.5, 25, 90},
    {false, 13, true, 900, 70, "制御「ラウンドロビンスケジューラ」", 438, 18.5, 25, 181},
    {false, 12, false, 800, 40, "", -1, 18.5, 25, 90},
    {false, 11, true, 900, 70, "拘束「哲学者の円卓」", 440, 18.5, 25, 181},
    {false, 10, true, 1000, 30, "「妖体反応マトリクススイッチ」", 442, 18.5, 25, 300},
    {false, 9, false, 900, 40, "", -1, 0, 0, 90},
    {false, 8, true, 1200, 70, "破滅「超収束環体群」", 444, 250, 188, 180},
    {false, 7, false, 700, 40, "", -1, 250, 188, 90},
    {false, 6, true, 1000, 70, "死滅「ディストリビューテッドアタック」", 446, 250, 188, 180},
    {false, 5, false, 1000, 40, "", -1, 250, 188, 90},
    {false, 4, true, 1200, 70, "掃滅「スピニングデヴァステイター」", 448, 250, 188, 180},
    {false, 3, true, 1000, 57, "「ホーミング・ジャミング」", 450, 0, 0, 300},
    {false, 2, true, 1750, 150, "「ダイバージェンス・オブ・フォース」", 452, 188, 250, 421},
    {true, 18, false, 800, 40, "", -1, 18.5, 25, 180},
    {true, 17, true, 850, 60, "深掘「プレイヤードリルダウン」", 454, 18.5, 25, 181},
    {true, 16, false, 800, 40, "", -1, 18.5, 25, 90},
    {true, 15, true, 1000, 70, "照合「鏡映羅列のスニペット」", 456, 18.5, 25, 181},
    {true, 14, false, 800, 40, "", -1, 18.5, 25, 90},
    {true, 13, true, 900, 70, "制御「ビジーアンドアイドリング」", 458, 18.5, 25, 181},
    {true, 12, false, 800, 40, "", -1, 18.5, 25, 90},
    {true, 11, true, 900, 70, "虚軸「低自由度ジンバル」", 460, 18.5, 25, 181},
    {true, 10, true, 1000, 30, "「妖体反応マトリクススイッチ」", 462, 18.5, 25, 300},
    {true, 9, false, 900, 40, "", -1, 0, 0, 90},
    {true, 8, true, 1200, 70, "破滅「コラプスアニュレーション」", 464, 250, 188, 180},
    {true, 7, false, 700, 40, "", -1, 250, 188, 90},
    {true, 6, true, 1000, 70, "死滅「ディストリビューテッドリフレクション」", 466, 250, 188, 180},
    {true, 5, false, 1000, 40, "", -1, 250, 188, 90},
    {true, 4, true, 800, 70, "掃滅「スピニングデヴァステイター」", 468, 250, 188, 180},
    {true, 3, true, 1000, 57, "「ホーミング・ジャミング」", 470, 0, 0, 300},
    {true, 2, true, 1750, 150, "「赤き大狂飆」", 472, 188, 250, 421},
    {true, 99, true, 4000, 99, "「プロミスキャスアナライザ」", 474, 18.5, 25, 181},
    {true, 100, true, 1500, 99, "「デッドスマーフリフレクター」", 476, 250, 188, 180},
};

TEST_F(Stage22Boss, EveryRowDeclaresAndBeginsItsAttackAsTheTableGivesIt) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(testing::Message() << (r.lap2 ? "lap 2 phase " : "lap 1 phase ") << r.phase);
        fresh(r.lap2, r.phase);
        // The score and the carried bonus are given different values, so that the check below can
        // tell which of them the declaration left in spellBonus.
        bossManager.challengeScore = 123456789;
        bossManager.spellBonus = kCarriedBonus;
        const int calls = intro();
        EXPECT_EQ(calls, r.introCalls);
        EXPECT_TRUE(bossManager.phaseDeclared);
        EXPECT_EQ(bossManager.isSpell, r.spell);
        EXPECT_EQ(bossManager.maxHp, r.hp);
        // Declaring a card takes the challenge score as its bonus; a non-spell leaves the bonus it
        // found.
        EXPECT_EQ(bossManager.spellBonus, r.spell ? 123456789u : kCarriedBonus);
        EXPECT_STREQ(bossManager.spellName, r.spell ? r.name : "");
        // Phase 9 gets its radii as its talk ends; the test of that talk checks them.
        if (r.phase != 9) {
            EXPECT_EQ(bossManager.bodyRadius, r.body);
            EXPECT_EQ(bossManager.shotRadius, r.shot);
        }
        if (r.attempts >= 0) {
            // One attempt exactly: the timed cards pass through a provisional non-spell first, and
            // this must not count the card twice. The capture beside it stays 0 until the card is
            // won.
            EXPECT_EQ(h->saveInt(savefile::kSpells, r.attempts), 1);
            EXPECT_EQ(h->saveInt(savefile::kSpells, r.attempts + 1), 0);
        }
        // Every intro leaves the boss untouchable: each program makes it touchable at a point of its own.
        EXPECT_TRUE(bossManager.invulnerable);
    }
}

TEST_F(Stage22Boss, TheSmallFormWarpsInAndTheLargeFormMovesIn) {
    struct Entry {
        bool lap2;
        int phase;
        double x, y;
        int warps;  // "WARPBOSS" flashes of the opening
    };
    for (const Entry& e :
         {Entry{false, 17, 224, 166, 2}, Entry{false, 16, 224, 136, 2}, Entry{false, 13, 224, 240, 2},
          Entry{true, 10, 256, 272, 2}, Entry{true, 99, 224, 166, 2}, Entry{false, 8, 224, 136, 0},
          Entry{true, 6, 224, 240, 0}, Entry{true, 2, 224, 240, 0}}) {
        SCOPED_TRACE(testing::Message() << (e.lap2 ? "lap 2 phase " : "lap 1 phase ") << e.phase);
        fresh(e.lap2, e.phase);
        // A start away from every expected place, so that a boss left standing where it was cannot
        // pass.
        bossManager.x = 100;
        bossManager.y = 50;
        intro();
        EXPECT_EQ(countEffects("WARPBOSS"), e.warps);
        EXPECT_NEAR(bossManager.x, e.x, 1e-6);
        EXPECT_NEAR(bossManager.y, e.y, 1e-6);
    }
}

TEST_F(Stage22Boss, Phase18WaitsForTheOpeningTalkAndShowsTheTitle) {
    fresh(false, 18);
    talkManager.talking = true;
    // Lowered by hand to show that the waiting call itself raises it again, before anything is
    // declared.
    bossManager.invulnerable = false;
    runBoss();
    EXPECT_FALSE(bossManager.phaseDeclared);
    EXPECT_TRUE(bossManager.invulnerable);
    talkManager.talking = false;
    runBoss();
    EXPECT_EQ(effectParams("BCCUTIN"), std::vector<double>{5.0});
    EXPECT_EQ(bossManager.spriteMode, 8);
}

TEST_F(Stage22Boss, Phase9StartsTheTalkAtItsIntroFrame89AndHoldsItsTimerAt40WhileItRuns) {
    for (bool lap2 : {false, true}) {
        fresh(lap2, 9);
        // 88 calls bring the intro to frame 88 with no talk yet; the next call reaches 89 and
        // starts it.
        for (int i = 0; i < 88; ++i) runBoss();
        EXPECT_FALSE(talkManager.talking);
        runBoss();
        EXPECT_EQ(bossManager.phaseFrame, 89);
        EXPECT_TRUE(talkManager.talking);
        // Both values are set wrong on purpose: the calls during the talk must put the timer back
        // to 40 and the boss back out of reach, while the intro frame stands still at 89.
        bossManager.secondsLeft = 12;
        bossManager.invulnerable = false;
        for (int i = 0; i < 30; ++i) runBoss();
        EXPECT_EQ(bossManager.phaseFrame, 89);
        EXPECT_EQ(bossManager.secondsLeft, 40);
        EXPECT_TRUE(bossManager.invulnerable);
        talkManager.talking = false;
        // The first call after the talk goes straight into the attack, with the large form's radii
        // in place.
        runBoss();
        EXPECT_EQ(bossManager.phaseStep, 3);
        EXPECT_EQ(bossManager.bodyRadius, 250);
        EXPECT_EQ(bossManager.shotRadius, 188);
    }
}

// From the gate frame on, the boss's flag follows the player's state on every call tried here: up
// while the player is bombing, hit, invincible or dying, down otherwise. Before that frame the
// call leaves the flag up even for a player in the normal state.
TEST_F(Stage22Boss, Lap2sLargeFormIsHurtOnlyWhileThePlayerIsInItsNormalStateFromTheGateFrame) {
    struct Gate {
        int phase, from;
    };
    for (const Gate& g :
         {Gate{9, 240}, Gate{8, 120}, Gate{7, 180}, Gate{6, 120}, Gate{5, 210}, Gate{4, 180}, Gate{2, 211}}) {
        SCOPED_TRACE(testing::Message() << "phase " << g.phase);
        fresh(true, g.phase);
        intro();
        // Stops at the last frame before the gate, so the call below plays that frame. For phase 9
        // it is 239, with the gate at 240.
        runToAttackFrame(g.from - 1);
        bossManager.invulnerable = true;
        runBoss();
        EXPECT_TRUE(bossManager.invulnerable);
        for (bool* state :
             {&playerManager.bombing, &playerManager.hit, &playerManager.invincible, &playerManager.dying}) {
            *state = true;
            // Lowered before each call so that a flag found up afterwards was raised by this call
            // and not left from the state before.
            bossManager.invulnerable = false;
            bossManager.phaseFrame = g.from + 3;  // a frame on which no program step makes it touchable
            runBoss();
            EXPECT_TRUE(bossManager.invulnerable);
            *state = false;
        }
        // The last state left the flag up, so finding it down after this call shows that the gate
        // lowers it too, not merely that it stops raising it.
        bossManager.phaseFrame = g.from + 3;
        runBoss();
        EXPECT_FALSE(bossManager.invulnerable);
    }
}

TEST_F(Stage22Boss, TheTimedCardsEndByTheirTimeAloneAndGiveThePlayerBackItsShotAndSight) {
    struct Timed {
        bool lap2;
        int phase, set, captures;
        bool extraLife;
    };
    // A different team in every slot, so the parameter of PLAYERCHANGE tells which slot was read:
    // slot 5 gives 15 and slot 9 gives 19.
    for (int k = 0; k < 10; ++k) menuManager.bcSet[k] = 10 + k;
    for (const Timed& t : {Timed{false, 10, 5, 443, true}, Timed{true, 10, 5, 463, true},
                           Timed{false, 3, 9, 451, false}, Timed{true, 3, 9, 471, false}}) {
        SCOPED_TRACE(testing::Message() << (t.lap2 ? "lap 2 phase " : "lap 1 phase ") << t.phase);
        fresh(t.lap2, t.phase);
        itemManager.clear();
        statusManager.setsLeft = 6;
        intro();
        EXPECT_TRUE(bossManager.bonusFrozen);
        // Empty hit points must not end a timed card; the phase count stays as it was after the
        // call.
        bossManager.hp = 0;
        runBoss();
        EXPECT_EQ(bossManager.phasesLeft, t.phase);
        // A card may end while it has the player's shot and sight taken away. Both are switched
        // off here so that their return can only come from the end of the card.
        playerManager.shotEnabled = false;
        playerManager.visible = false;
        bossManager.secondsLeft = 0;
        // With no seconds left and the current second used up, the next call is the one that runs
        // out of time.
        bossManager.frameInSecond = 1.0;
        runBoss();
        EXPECT_EQ(bossManager.phasesLeft, t.phase - 1);
        EXPECT_EQ(statusManager.setsLeft, 5);
        EXPECT_TRUE(playerManager.shotEnabled);
        EXPECT_TRUE(playerManager.visible);
        EXPECT_EQ(effectParams("PLAYERCHANGE"), std::vector<double>{10.0 + t.set});
        // Lasting out the time counts as a capture, at the place after the attempts: 442 + 1 = 443
        // for phase 10 of lap 1.
        EXPECT_EQ(h->saveInt(savefile::kSpells, t.captures), 1);
        // The life comes from phase 10 and not from phase 3; the items are cleared for each case,
        // so the count is this card's own.
        EXPECT_EQ(itemManager.liveItems, t.extraLife ? 1 : 0);
        if (t.extraLife) {
            EXPECT_EQ(itemManager.items[0].kind, ItemLife);
        }
    }
}

TEST_F(Stage22Boss, EachCardEndHandsTheShipToTheNextSetsTeamOnceAndTheLastCardEndsTheBattle) {
    for (int k = 0; k < 10; ++k) menuManager.bcSet[k] = 10 + k;
    for (const Row& r : kRows) {
        // The timed cards do not end by hit points, which is how this test ends a phase; the test
        // before covers them.
        if (r.phase == 10 || r.phase == 3) continue;
        SCOPED_TRACE(testing::Message() << (r.lap2 ? "lap 2 phase " : "lap 1 phase ") << r.phase);
        fresh(r.lap2, r.phase);
        statusManager.setsLeft = 7;
        intro();
        bossManager.hp = 0;
        runBoss();
        const stage::PhaseDef* p = stage22::phaseOf(r.lap2, r.phase);
        // The end of a non-spell uses up no set and changes no team: the same ship goes on into
        // the card that follows.
        if (!r.spell) {
            EXPECT_EQ(statusManager.setsLeft, 7);
            EXPECT_FALSE(hasEffect("PLAYERCHANGE"));
            EXPECT_EQ(bossManager.phasesLeft, r.phase - 1);
        } else if (r.phase == 2) {
            EXPECT_TRUE(bossManager.defeated);
            EXPECT_FALSE(bossManager.present);
            EXPECT_FALSE(hasEffect("PLAYERCHANGE"));
            EXPECT_EQ(statusManager.setsLeft, 6);
        } else {
            EXPECT_EQ(statusManager.setsLeft, 6);
            // Phase 100 uses up its set as the other cards do, yet no team follows it.
            if (r.phase == 100)
                EXPECT_FALSE(hasEffect("PLAYERCHANGE"));
            else
                EXPECT_EQ(effectParams("PLAYERCHANGE"), std::vector<double>{10.0 + p->set});
            EXPECT_EQ(h->saveInt(savefile::kSpells, r.attempts + 1), 1);  // captured
        }
    }
}

// The phases whose program opens with a charge: phase 7 releases the short one ("CONS") on its first attack
// frame as the cards 17 and 8 release the long one ("CONB"), and the latch keeps it to one per attack.
TEST_F(Stage22Boss, TheChargedPhasesReleaseTheirChargeOnTheirFirstAttackFrameOnce) {
    struct Charge {
        bool lap2;
        int phase;
        const char* sound;
        bool longCharge;
    };
    const Charge kCharges[] = {
        {false, 17, "CONB", true}, {false, 8, "CONB", true}, {false, 7, "CONS", false},
        {true, 17, "CONB", true},  {true, 8, "CONB", true},  {true, 7, "CONS", false},
    };
    for (const Charge& c : kCharges) {
        SCOPED_TRACE(testing::Message() << (c.lap2 ? "lap 2 phase " : "lap 1 phase ") << c.phase);
        fresh(c.lap2, c.phase);
        intro();
        // Clears whatever the intro left, so that the flags read below come from the first attack
        // frame.
        bossManager.chargeLong = bossManager.chargeShort = false;
        EXPECT_FALSE(bossManager.attackCuePlayed);
        // Sounds add up over the whole play, so each case compares with its own count taken just
        // before.
        const int before = sounds(c.sound);
        runBoss();
        EXPECT_EQ(sounds(c.sound), before + 1);
        EXPECT_TRUE(bossManager.attackCuePlayed);
        EXPECT_EQ(bossManager.chargeLong, c.longCharge);
        EXPECT_EQ(bossManager.chargeShort, !c.longCharge);
        // The second call finds attackCuePlayed already up and so releases nothing more.
        runBoss();
        EXPECT_EQ(sounds(c.sound), before + 1);
    }
}

TEST_F(Stage22Boss, EveryPhaseFiresItsFirstVolleyOnItsAttackFrame) {
    struct First {
        bool lap2;
        int phase, frame;  // -1: the phase's bullets come only from its objects
    };
    const First kFirst[] = {
        {false, 18, 45},  {false, 17, 135}, {false, 16, 30},  {false, 15, 270}, {false, 14, 0},
        {false, 13, 114}, {false, 12, 45},  {false, 11, 240}, {false, 10, 120}, {false, 9, 240},
        {false, 8, 120},  {false, 7, 180},  {false, 6, 90},   {false, 5, 360},  {false, 4, -1},
        {false, 3, 180},  {false, 2, 211},  {true, 18, 30},   {true, 17, 128},  {true, 16, 45},
        {true, 15, 240},  {true, 14, 60},   {true, 13, 100},  {true, 12, 45},   {true, 11, 360},
        {true, 10, 120},  {true, 9, 240},   {true, 8, 120},   {true, 7, 180},   {true, 6, 90},
        {true, 5, 360},   {true, 4, -1},    {true, 3, 180},   {true, 2, 211},   {true, 99, 120},
        {true, 100, 90},
    };
    for (const First& f : kFirst) {
        SCOPED_TRACE(testing::Message() << (f.lap2 ? "lap 2 phase " : "lap 1 phase ") << f.phase);
        fresh(f.lap2, f.phase);
        intro();
        // Phase 4 has to give -1, so its search runs out its whole limit and gets the shorter one;
        // the latest volley expected of the others is at frame 360.
        EXPECT_EQ(runToFirstVolley(f.phase == 4 ? 600 : 2000), f.frame);
    }
}

TEST_F(Stage22Boss, TheDrumCurtainsAlternateTheirColoursAndPhase18IsUntouchableUntilTheFirst) {
    fresh(false, 18);
    intro();
    // Frame 45 is still to come at this point, so the boss is out of reach; the call after it
    // fires the first curtain and makes the boss touchable.
    runToAttackFrame(45);
    EXPECT_TRUE(bossManager.invulnerable);
    runBoss();
    EXPECT_FALSE(bossManager.invulnerable);
    EXPECT_EQ(countKind("DRUM"), 60);
    // Everything up to frame 135 has been played, which takes in the second curtain and its other
    // colour.
    runToAttackFrame(136);
    EXPECT_EQ(countKind("DRUMR"), 60);
    fresh(false, 16);
    intro();
    runToAttackFrame(31);
    EXPECT_EQ(countKind("DRUMR"), 120);  // phase 16 opens with the other colour
    fresh(true, 16);
    intro();
    runToAttackFrame(46);
    EXPECT_EQ(countKind("DRUMR"), 240);
}

TEST_F(Stage22Boss, TheDashWindowsCoverTheRunAndLeaveItsRestsEmpty) {
    // Counts the frames that lie in a dash, so that a window that is too long, too short or lost
    // shows up in the sum.
    int covered = 0;
    for (int f = 1; f <= 1702; ++f) {
        const stage22::Dash* d = stage22::dashAt(f);
        if (!d) continue;
        ++covered;
        // Frames 570 to 990 belong to the spiral, so no dash may reach into them.
        EXPECT_TRUE((f < 570 || f > 990)) << f;
        EXPECT_EQ(d->to - d->from, d->from == 211 ? 29 : 30);
    }
    // Both ends of a window count: a span of 30 covers 31 frames, and the one that starts at 211
    // covers 30. Thirteen of the first and one of the second make 403 + 30 = 433.
    EXPECT_EQ(covered, 14 * 31 - 1);
    for (int f : {1, 119, 151, 241, 299, 570, 990, 991, 1109, 1172, 1239, 1333, 1399, 1524, 1702})
        EXPECT_EQ(stage22::dashAt(f), nullptr) << f;
    EXPECT_EQ(stage22::dashAt(1110)->x, 224);
    EXPECT_EQ(stage22::dashAt(1110)->y, 196);
    EXPECT_EQ(stage22::dashAt(1431)->formB, -0.4);
    EXPECT_EQ(stage22::dashAt(1493)->formB, -0.2);
}

TEST_F(Stage22Boss, TheLastCardRepeatsItsRunFrom211After1702WithOneMorePass) {
    for (bool lap2 : {false, true}) {
        fresh(lap2, 2);
        intro();
        runToAttackFrame(1702);
        EXPECT_EQ(bossManager.work[5], 0);
        // This call plays frame 1702 and sets the counter back in the same step, so what was
        // played before 211 is not repeated. work[5] counts the passes done.
        runBoss();
        EXPECT_EQ(bossManager.phaseFrame, 211);
        EXPECT_EQ(bossManager.work[5], 1);
    }
}

TEST_F(Stage22Boss, TheSpiralRunsFromTheTopLeftCornerIntoTheCentre) {
    fresh(false, 2);
    intro();
    runToAttackFrame(570);
    runBoss();
    // The corner as the half turn in single precision reaches it.
    EXPECT_NEAR(bossManager.x, 32, 1e-4);
    EXPECT_NEAR(bossManager.y, 16, 1e-4);
    runToAttackFrame(990);
    runBoss();
    // The end of the spiral is held to within one pixel of the centre, much looser than its start.
    EXPECT_NEAR(bossManager.x, 224, 1.0);
    EXPECT_NEAR(bossManager.y, 240, 1.0);
}

TEST_F(Stage22Boss, TheNarrowingRingsOfALaserDashShrinkBy3AndTheirRingsBy15) {
    fresh(true, 2);
    intro();
    runToAttackFrame(300);
    std::vector<double> widths;
    std::vector<int> rings;
    for (int f = 300; f <= 330; ++f) {
        // A rise in the number of live lasers marks a new one, and the newest is read at the end
        // of the pool. This holds as long as a call adds no more than one laser and none goes in
        // the same call.
        const int before = shotManager.liveLasers;
        runBoss();
        if (shotManager.liveLasers > before) {
            const Laser& l = laser(shotManager.liveLasers - 1);
            widths.push_back(l.segments.front().halfWidth);
            rings.push_back(l.intParam);
        }
    }
    EXPECT_EQ(widths, (std::vector<double>{24, 21, 18, 15, 12, 9, 6, 3}));
    // Eight lasers in the 31 frames of the dash: the half width ends at 24 - 7 * 3 = 3, and the
    // ring value at 100 - 7 * 15 = -5, which is kept below zero and not cut off at 0.
    EXPECT_EQ(rings, (std::vector<int>{100, 85, 70, 55, 40, 25, 10, -5}));
}

}  // namespace
