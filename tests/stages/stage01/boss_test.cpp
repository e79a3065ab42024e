// Stage type 1's boss battle: the phase table of both laps and the fortress card, the first volley of every
// attack (counts, kinds, images, angles, speeds), and the timing rules of the phases.
#include <array>
#include <cmath>
#include <cstring>

#include "core/talk.h"
#include "frame/picture_manager.h"
#include "kit/headless.h"
#include "stages/common/stage_common.h"
#include "stages/stage01/fixture.h"

namespace {

using namespace savefile;

// Bullets hold their angles in radians, while the boss's work slots and the expected values here
// are in degrees; each expected angle is worked out in degrees and multiplied by this once at the
// end.
constexpr double kD = kDegToRad;

// ---------------------------------------------------------------------------------------------------------
// Phase table.

struct PhaseCase {
    bool lap2;
    const char* kind;
    // Picks the phase together with lap2 and kind. The value 99 is the fortress card, and the test
    // also uses it to choose the second argument of startWithoutTimeline.
    int phasesLeft;
    bool spell;
    int hp, seconds;
    // A 0 is a real expectation: the declaration must wipe the bonus. The rows with -1 are the
    // non-spells that come straight after a card, where the bonus of that card has to survive. The
    // type is 64 bits wide because the fortress row holds 9999999999.
    std::int64_t bonus;  // -1: the boss's running spell bonus stays
    const char* card;
    // Record r owns two neighbouring ints of the file, attempts at 2r and captures at 2r + 1.
    // Record 146, for example, uses ints 292 and 293.
    int record;    // attempts at 2k of "SAVEDATA\Spells.svd"; -1 for non-spells
    double barX1;  // life bar set by the declaration in a story play; 0: none
    int barColour, barMode;
};

// Each row has to agree with the stage's own phase table, so a changed hp, time, bonus or record
// must be changed in both places. The same card name in both laps has separate records, 0 and 3,
// so the laps are counted apart.
constexpr PhaseCase kTable[] = {
    {false, "MIDDLE", 2, false, 700, 40, 0, nullptr, -1, 40, 0, 2},
    {false, "MIDDLE", 1, false, 625, 40, 0, nullptr, -1, 0, 0, 2},
    {false, "BOSS", 4, false, 750, 40, 0, nullptr, -1, 106, 1, 1},
    {false, "BOSS", 3, true, 900, 70, 1000000, "蛍符「オポジット・トラップライト」", 0, 0, 0, 2},
    {false, "BOSS", 2, false, 750, 40, -1, nullptr, -1, 106, 1, 1},
    {false, "BOSS", 1, true, 1000, 70, 1200000, "光符「飛んで火に入る夏の虫」", 1, 0, 0, 2},
    {true, "MIDDLE", 3, false, 700, 40, 0, nullptr, -1, 106, 1, 1},
    {true, "MIDDLE", 2, true, 700, 70, 1500000, "落星「異郷土蛍」", 2, 0, 0, 2},
    {true, "MIDDLE", 1, false, 625, 40, -1, nullptr, -1, 0, 0, 2},
    {true, "BOSS", 4, false, 750, 40, 0, nullptr, -1, 106, 1, 1},
    {true, "BOSS", 3, true, 900, 70, 2000000, "蛍符「オポジット・トラップライト」", 3, 0, 0, 2},
    {true, "BOSS", 2, false, 750, 40, -1, nullptr, -1, 106, 1, 1},
    {true, "BOSS", 1, true, 1000, 70, 2200000, "蟲符「蚊柱包囲網」", 4, 0, 0, 2},
    {true, "BOSS", 99, true, 750, 99, 9999999999LL, "「ルミネフォートレス」", 146, 40, 1, 2},
};

class Stage01Phases : public Stage01Test, public ::testing::WithParamInterface<PhaseCase> {};

// One call of bossBattle on a freshly spawned boss is enough to declare the phase. The test plants
// marker values first, so a field that the declaration leaves alone can be told from one that it
// sets.
TEST_P(Stage01Phases, DeclarationFollowsTheTable) {
    const PhaseCase& c = GetParam();
    startWithoutTimeline(c.lap2, c.phasesLeft == 99);
    spawnBoss(c.kind, c.phasesLeft);
    bossManager.spellBonus = 4321;  // what a non-spell passes on unchanged
    bossManager.lifeBarX1 = -1;     // a card in a story play keeps the bar of the phase before it
    stage01::bossBattle(bossManager);
    ASSERT_TRUE(bossManager.phaseDeclared);
    EXPECT_EQ(bossManager.hp, c.hp);
    EXPECT_EQ(bossManager.maxHp, c.hp);
    EXPECT_EQ(bossManager.secondsLeft, c.seconds);
    EXPECT_EQ(bossManager.isSpell, c.spell);
    EXPECT_EQ(bossManager.bodyRadius, 18.5);
    EXPECT_EQ(bossManager.shotRadius, 25.0);
    EXPECT_EQ(bossManager.lifeBarMode, c.barMode);
    // The negative marker is caught before the cast, so -1 is never turned into a huge unsigned
    // number; those rows expect the planted 4321 instead.
    EXPECT_EQ(bossManager.spellBonus, c.bonus < 0 ? 4321u : static_cast<std::uint64_t>(c.bonus));
    // A row with 0 expects the planted -1 to be still there. The bar colour is then not compared
    // at all, because such a declaration sets no new bar.
    EXPECT_EQ(bossManager.lifeBarX1, c.barX1 == 0 ? -1.0 : c.barX1);
    if (c.barX1 != 0) {
        EXPECT_EQ(bossManager.lifeBarColour2, c.barColour);
    }
    if (c.spell) {
        EXPECT_STREQ(bossManager.spellName, c.card);
        // The expected 1 relies on the count starting at 0 for each row, so the set-up must not
        // carry attempts over from an earlier test.
        EXPECT_EQ(h->saveInt(kSpells, 2 * c.record), 1);  // one attempt counted
        EXPECT_EQ(bossManager.spellAttempts, 1);          // and shown on the history line
        EXPECT_EQ(effectParams("SPELLNAME").size(), 1u);
    }
    // The lookup also covers the non-spell rows, whose record of -1 the block above never reaches.
    // The ASSERT ends the test on a null result, before p is dereferenced.
    const stage::PhaseDef* p = stage::findPhase(stage01::phaseTable(), c.lap2, c.kind, c.phasesLeft);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->record, c.record);
}

// Every row of the table becomes a test of its own with a fresh fixture object, so one failing
// phase does not hide the others.
INSTANTIATE_TEST_SUITE_P(BothLaps, Stage01Phases, ::testing::ValuesIn(kTable));

// Lap 2's third-last boss phase is record 3, so its attempts sit at int 6. The count must rise in
// the practice file and stay 0 in the story file. Practice also gives the card a bar of its own,
// because there is no earlier phase whose bar it could keep.
TEST_F(Stage01Test, ThePracticeBarAndRecordsGoToThePracticeFile) {
    startWithoutTimeline(true);
    statusManager.practice = true;
    spawnBoss("BOSS", 3);
    stage01::bossBattle(bossManager);
    EXPECT_EQ(bossManager.lifeBarX1, 40.0);
    EXPECT_EQ(bossManager.lifeBarLength2, 317.0);
    EXPECT_EQ(h->saveInt("SAVEDATA\\SpellsSP.svd", 6), 1);
    EXPECT_EQ(h->saveInt(kSpells, 6), 0);
    statusManager.practice = false;
}

TEST_F(Stage01Test, APlaybackReadsTheAttemptsButNeitherCountsNorWritesThem) {
    for (bool replaying : {false, true}) {
        SCOPED_TRACE(replaying ? "playback" : "recorded play");
        startWithoutTimeline(false);
        // The 7 is stored before the replay flag is set, so the starting value goes in as in
        // ordinary play. A recorded play then shows and stores 8, while a playback shows and
        // stores 7.
        saveDataManager.writeInt(kSpells, 0, 7);
        statusManager.replaying = replaying;
        spawnBoss("BOSS", 3);
        stage01::bossBattle(bossManager);
        EXPECT_EQ(bossManager.spellAttempts, replaying ? 7 : 8);
        EXPECT_EQ(h->saveInt(kSpells, 0), replaying ? 7 : 8);
        statusManager.replaying = false;
    }
    // A count at its largest value stays there, on the history line as in the file.
    startWithoutTimeline(false);
    // This is the largest value of a signed 32-bit int. Adding one more attempt would overflow, so
    // the count has to be held before the addition.
    saveDataManager.writeInt(kSpells, 0, 2147483647);
    spawnBoss("BOSS", 3);
    stage01::bossBattle(bossManager);
    EXPECT_EQ(bossManager.spellAttempts, 2147483647);
    EXPECT_EQ(h->saveInt(kSpells, 0), 2147483647);
}

// A phase that the table of the current lap does not contain must leave the boss undeclared. The
// mid-boss has three phases only in lap 2, so asking for its third in lap 1 is the second such
// case.
TEST_F(Stage01Test, UnknownPhasesDoNothing) {
    startWithoutTimeline(false);
    spawnBoss("BOSS", 99);  // the fortress exists only in lap 2
    stage01::bossBattle(bossManager);
    EXPECT_FALSE(bossManager.phaseDeclared);
    spawnBoss("MIDDLE", 3);
    stage01::bossBattle(bossManager);
    EXPECT_FALSE(bossManager.phaseDeclared);
}

// ---------------------------------------------------------------------------------------------------------
// Timing of the phase procedure.

TEST_F(Stage01Test, NonSpellIntroTakes90FramesAndDrawsTheStartAngle) {
    startWithoutTimeline(false);
    spawnBoss("MIDDLE", 2);
    stage01::bossBattle(bossManager);
    EXPECT_EQ(bossManager.x, -100 + (224 - -100) * 0.0);  // placed at (-100, 0), first move step at 0
    // The call above was the first and this loop makes 88 more, so 89 frames have run and the
    // intro is still going. The 90th call, below, ends it.
    for (int i = 1; i < 89; ++i) stage01::bossBattle(bossManager);
    EXPECT_EQ(bossManager.phaseStep, 0);
    EXPECT_TRUE(bossManager.invulnerable);
    // Seeding directly before the call that ends the intro makes its angle the first draw from
    // seed 77. The same seed and one draw afterwards then give the expected angle without a fixed
    // number in the test.
    seedRandom(77);
    stage01::bossBattle(bossManager);
    EXPECT_EQ(bossManager.phaseStep, 3);
    EXPECT_EQ(bossManager.phaseFrame, 0);
    EXPECT_FALSE(bossManager.invulnerable);
    seedRandom(77);
    EXPECT_EQ(bossManager.work[0], randomInt(360));
}

TEST_F(Stage01Test, SpellAttackStartsAtFrameOneAfter180IntroFrames) {
    startWithoutTimeline(false);
    spawnBoss("BOSS", 3);
    bossManager.x = 224;
    bossManager.y = 100;
    int steps = 0;
    // The limit of 400 turns an intro that never ends into a failed check instead of an endless
    // loop. The loops below are bounded for the same reason.
    while (bossManager.phaseStep == 0 && steps < 400) {
        stage01::bossBattle(bossManager);
        ++steps;
    }
    // The count includes the declaring call. phaseStep is still 0 after 180 calls and changes in
    // the 181st, which leaves phaseFrame at 1, where the non-spell intro leaves it at 0.
    EXPECT_EQ(steps, 181);
    EXPECT_EQ(bossManager.phaseFrame, 1);
    // The pair of 999s means that no spot is lit. The slots take the player's position when the
    // light comes at frame 390 and go back to 999 at 570.
    EXPECT_EQ(bossManager.work[0], 999.0);
    EXPECT_EQ(bossManager.work[1], 999.0);
    EXPECT_FALSE(bossManager.invulnerable);
    // The turrets come at T 180: 179 frames after the intro ended.
    int more = 0;
    while (shotManager.liveBullets == 0 && more < 400) {
        stage01::bossBattle(bossManager);
        ++more;
    }
    // The attack begins with phaseFrame at 1, so the n-th call handles frame n and the turrets of
    // frame 180 appear in the 180th call.
    EXPECT_EQ(more, 180);
    EXPECT_EQ(shotManager.liveBullets, 2);
}

// While the talk runs, bossBattle may be called every frame, but it must neither declare the phase
// nor let the boss be hit. The first call after the talk declares it.
TEST_F(Stage01Test, TheFirstBossPhaseWaitsForTheTalk) {
    startWithoutTimeline(false);
    spawnBoss("BOSS", 4);
    talkManager.talking = true;
    stage01::bossBattle(bossManager);
    EXPECT_FALSE(bossManager.phaseDeclared);
    EXPECT_TRUE(bossManager.invulnerable);
    talkManager.talking = false;
    stage01::bossBattle(bossManager);
    EXPECT_TRUE(bossManager.phaseDeclared);
}

TEST_F(Stage01Test, MidBossItemsComeWithItsLastAttackingPhase) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        startWithoutTimeline(lap2);
        spawnBoss("MIDDLE", lap2 ? 3 : 2);
        stage01::bossBattle(bossManager);
        // Cleared after the declaration and before the phase is ended, so that the count below
        // holds only what the end of the phase drops.
        itemManager.clear();
        // Emptying hp ends the phase on the next call even though its intro is still running, so
        // the test need not play the attack through.
        bossManager.hp = 0;
        stage01::bossBattle(bossManager);
        EXPECT_EQ(bossManager.phasesLeft, lap2 ? 2 : 1);
        // Lap 1: 20 score items and a bomb; lap 2's non-spell leaves none (its card brings them).
        EXPECT_EQ(itemManager.liveItems, lap2 ? 0 : 21);
        if (lap2) {
            // The card has to be declared before its hp is emptied: a declaration fills hp from
            // the table (700 here) and would undo a 0 written earlier.
            stage01::bossBattle(bossManager);  // declares the card
            itemManager.clear();
            bossManager.hp = 0;
            stage01::bossBattle(bossManager);
            EXPECT_EQ(bossManager.phasesLeft, 1);
            EXPECT_EQ(itemManager.liveItems, 21);
        }
        // The retreat: gone and beaten 180 frames after its declaration.
        int steps = 0;
        while (!bossManager.defeated && steps < 400) {
            stage01::bossBattle(bossManager);
            ++steps;
        }
        EXPECT_EQ(steps, 180);
        EXPECT_FALSE(bossManager.present);
    }
}

// The retreating mid-boss is leaving: its phase timer stands still and it is not faded out or made
// untouchable by shots (it is only invulnerable).
TEST_F(Stage01Test, RetreatingMidBossIsLeavingNotIntangible) {
    startWithoutTimeline(false);
    spawnBoss("MIDDLE", 1);
    // Frames are run through the harness here instead of by direct calls of bossBattle. At 60
    // frames a second, 150 frames are two and a half seconds, so a running phase timer would
    // already show less than 40. The 30 frames that follow complete the 180 of the retreat.
    h->frames(150);
    EXPECT_TRUE(bossManager.present);
    EXPECT_TRUE(bossManager.leaving);
    EXPECT_FALSE(bossManager.intangible);
    EXPECT_TRUE(bossManager.invulnerable);
    EXPECT_EQ(bossManager.secondsLeft, 40);
    h->frames(30);
    EXPECT_TRUE(bossManager.defeated);
}

TEST_F(Stage01Test, LastCardDefeatsTheBossAndLeavesScoreItems) {
    startWithoutTimeline(false);
    spawnBoss("BOSS", 1);
    atAttack(5);
    itemManager.clear();
    bossManager.hp = 0;
    stage01::bossBattle(bossManager);
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_FALSE(bossManager.present);
    EXPECT_EQ(itemManager.liveItems, 16);
    // This card is record 1, so its captures are at int 2 * 1 + 1 = 3.
    EXPECT_EQ(h->saveInt(kSpells, 3), 1);  // captured
}

// ---------------------------------------------------------------------------------------------------------
// First volleys.

class Stage01Volleys : public Stage01Test {
  protected:
    void SetUp() override {
        // The base set-up has to come first, because h is used right after it. Each name passed to
        // img() in these tests is in this list; a test that checks a new picture must add its name
        // here.
        Stage01Test::SetUp();
        h->registerImages({"SYOUDANY", "SYOUDANLB", "SYOUDANDB", "KOMEDANG", "KOMEDANY", "KOMEDANO",
                           "TYUUDANG", "TYUUDANLB", "TYUUDANPU", "TYOUDANDB", "TYOUDANLB", "TYOUDANR",
                           "TYOUDANPI", "SLASERY", "HLASERG"});
    }
    static int img(const char* key) { return pictureManager.getHandle(key); }
};

TEST_F(Stage01Volleys, BossNonSpellRingsOfBelledBullets) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        startWithoutTimeline(lap2);
        spawnBoss("BOSS", 4);
        atAttack(120);
        // Overwrites the randomly drawn start angle after the jump to the attack, so that every
        // position and direction below can be worked out. The other volley tests plant their work
        // slots after atAttack for the same reason.
        bossManager.work[0] = 10;
        stage01::bossBattle(bossManager);
        const auto b = bulletsOf();
        ASSERT_EQ(b.size(), 12u);
        EXPECT_EQ(bossManager.spriteMode, 3);
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(b[i].kind, "BOSSSHOT");
            EXPECT_EQ(b[i].image, img("SYOUDANY"));
            EXPECT_EQ(b[i].colour, 2);
            EXPECT_TRUE(b[i].additive);
            // The ring has a radius of 150 around (224, 136). A bullet flies 135 degrees back from
            // the direction in which it sits: number 3 sits at 30 * 3 + 10 = 100 degrees and is
            // aimed at -35.
            EXPECT_DOUBLE_EQ(b[i].x, 224 + 150 * std::cos((30 * i + 10.0) * kD));
            EXPECT_DOUBLE_EQ(b[i].y, 136 + 150 * std::sin((30 * i + 10.0) * kD));
            EXPECT_DOUBLE_EQ(b[i].angle, (30 * i + (10.0 - 135)) * kD);
            EXPECT_EQ(b[i].speed, 0.0);
            EXPECT_EQ(b[i].speedLimit, lap2 ? 6.0 : 3.0);
            EXPECT_EQ(b[i].fadeFrames, 15.0);
        }
        // Phase 2: six near the boss, then six further out and turned the other way, 30 frames later.
        spawnBoss("BOSS", 2);
        atAttack(120);
        bossManager.work[0] = 40;
        bossManager.work[2] = 1;
        stage01::bossBattle(bossManager);
        // Jumps straight to the second volley. Only bossBattle is called in between, so the first
        // six bullets have not moved and both volleys can be checked against their starting
        // places, six and six in one list.
        bossManager.phaseFrame = 150;
        stage01::bossBattle(bossManager);
        const auto r = bulletsOf();
        ASSERT_EQ(r.size(), 12u);
        for (int i = 0; i < 6; ++i) {
            EXPECT_DOUBLE_EQ(r[i].x, 224 + 87.5 * std::cos((60 * i + 40.0) * kD));
            EXPECT_DOUBLE_EQ(r[i].angle, (60 * i + (40.0 + 135)) * kD);
            EXPECT_EQ(r[i].image, img("SYOUDANY"));
            // The outer ring is shifted by 30 degrees and aimed the other way. Its first bullet
            // sits at 40 + 30 = 70 degrees and is aimed at 70 - 135 = -65, while the first inner
            // one sits at 40 and is aimed at 175.
            EXPECT_DOUBLE_EQ(r[6 + i].x, 224 + 175 * std::cos((60 * i + 70.0) * kD));
            EXPECT_DOUBLE_EQ(r[6 + i].angle, (60 * i + ((40.0 - 135) + 30)) * kD);
            EXPECT_EQ(r[6 + i].image, img("SYOUDANLB"));
            EXPECT_EQ(r[6 + i].colour, 4);
            EXPECT_EQ(r[6 + i].speedLimit, lap2 ? 6.0 : 3.0);
        }
    }
}

TEST_F(Stage01Volleys, MidBossFansTurnOneWayThenTheOther) {
    struct Case {
        bool lap2;
        int greenAt, yellowAt;
        double turn;
    };
    for (const Case c : {Case{false, 180, 360, 0.5}, Case{true, 120, 300, 0.75}}) {
        SCOPED_TRACE(c.lap2 ? "lap 2" : "lap 1");
        startWithoutTimeline(c.lap2);
        spawnBoss("MIDDLE", c.lap2 ? 3 : 2);
        atAttack(c.greenAt);
        bossManager.work[0] = 20;
        bossManager.work[1] = 5;
        stage01::bossBattle(bossManager);
        auto b = bulletsOf();
        ASSERT_EQ(b.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(b[i].kind, "MIDDLESHOT");
            EXPECT_EQ(b[i].image, img("KOMEDANG"));
            EXPECT_EQ(b[i].colour, 3);
            EXPECT_FALSE(b[i].killOffscreen);
            EXPECT_DOUBLE_EQ(b[i].angle, (72 * i + 25.0) * kD);
            EXPECT_DOUBLE_EQ(b[i].angularVelocity, c.turn * kD);
            EXPECT_DOUBLE_EQ(b[i].turnLimit, 90 * kD);
            EXPECT_EQ(b[i].speed, 2.0);
        }
        // The swing grows by 27.5 with the volley. The green fan starts at 20 + 5 = 25 degrees;
        // the yellow one subtracts the grown swing and starts at 20 - 32.5 = -12.5, with its turn
        // and turn limit negated as well.
        EXPECT_EQ(bossManager.work[1], 32.5);
        // Empties the list so that index 0 below is the first bullet of the yellow volley and not
        // a green one.
        shotManager.clear();
        bossManager.phaseFrame = c.yellowAt;
        stage01::bossBattle(bossManager);
        b = bulletsOf();
        ASSERT_EQ(b.size(), 5u);
        EXPECT_EQ(b[0].image, img("KOMEDANY"));
        EXPECT_EQ(b[0].colour, 2);
        EXPECT_DOUBLE_EQ(b[0].angle, (20.0 - 32.5) * kD);
        EXPECT_DOUBLE_EQ(b[0].angularVelocity, -c.turn * kD);
        EXPECT_DOUBLE_EQ(b[0].turnLimit, -90 * kD);
    }
}

TEST_F(Stage01Volleys, MidBossPatternRepeats) {
    // Lap 1 wraps from 525 to 76 (450 frames), lap 2 from 432 to 124.
    for (bool lap2 : {false, true}) {
        startWithoutTimeline(lap2);
        spawnBoss("MIDDLE", lap2 ? 3 : 2);
        atAttack(lap2 ? 432 : 525);
        stage01::bossBattle(bossManager);
        // The last frame is still handled before the jump back, so both ends count towards the
        // cycle: 525 - 76 + 1 = 450 frames in lap 1 and 432 - 124 + 1 = 309 in lap 2.
        EXPECT_EQ(bossManager.phaseFrame, lap2 ? 124 : 76);
    }
}

TEST_F(Stage01Volleys, MidBossCardHangsSensorsThenSendsHomingBeamsAndRings) {
    startWithoutTimeline(true);
    spawnBoss("MIDDLE", 2);
    atAttack(120, 224, 196);
    stage01::bossBattle(bossManager);
    ASSERT_EQ(shotManager.liveLasers, 10);
    for (int i = 0; i < 10; ++i) {
        // Reads the slots directly, which works because the lasers fill them from 0 upwards. After
        // the clear below, the homing beam is again found in slot 0.
        Laser& l = shotManager.lasers[i];
        EXPECT_EQ(l.kind, "SENSOR");
        EXPECT_TRUE(l.uncancellable);
        EXPECT_FALSE(l.grazeable);  // armed by its behaviour
        ASSERT_EQ(l.segments.size(), 64u);
        EXPECT_EQ(l.segments[0].x, 44.0 * i);
        EXPECT_EQ(l.segments[0].y, 0.0);
        EXPECT_EQ(l.segments[0].speed, 14.0);
        EXPECT_DOUBLE_EQ(l.segments[0].angle, 90 * kD);
        EXPECT_EQ(l.segments[0].halfWidth, 2.0);
    }
    shotManager.clear();
    // work[0] counts the homing beams and sets their direction: 225 + 18 * 2 = 261 degrees, after
    // which it goes up to 3. work[1] is the angle of the rings that come at 300.
    bossManager.work[0] = 2;
    bossManager.work[1] = 100;
    bossManager.phaseFrame = 240;  // not yet: the volleys start after 240
    stage01::bossBattle(bossManager);
    EXPECT_EQ(shotManager.liveBullets + shotManager.liveLasers, 0);
    bossManager.phaseFrame = 288;  // a homing beam
    stage01::bossBattle(bossManager);
    ASSERT_EQ(shotManager.liveLasers, 1);
    EXPECT_EQ(shotManager.lasers[0].kind, "HOMING");
    EXPECT_DOUBLE_EQ(shotManager.lasers[0].segments[0].angle, (225 + 18 * 2.0) * kD);
    EXPECT_EQ(shotManager.lasers[0].segments[0].x, 224.0);
    EXPECT_EQ(shotManager.lasers[0].segments[0].hitRadius, 5.0);
    EXPECT_EQ(bossManager.work[0], 3.0);
    seedRandom(5);
    bossManager.phaseFrame = 300;  // the two rings
    stage01::bossBattle(bossManager);
    const auto b = bulletsOf();
    ASSERT_EQ(b.size(), 12u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(b[i].image, img("SYOUDANLB"));
        EXPECT_EQ(b[i].speed, 6.0);
        EXPECT_EQ(b[i].acceleration, -0.1);
        // With a negative acceleration the limit is the speed at which the slowing stops: (6 - 1)
        // / 0.1 = 50 steps from start to limit.
        EXPECT_EQ(b[i].speedLimit, 1.0);
        EXPECT_DOUBLE_EQ(b[i].angle, (60 * i + 100.0) * kD);
        EXPECT_FALSE(b[i].killOffscreen);
        EXPECT_EQ(b[6 + i].image, img("SYOUDANDB"));
        EXPECT_EQ(b[6 + i].speed, 2.0);
        EXPECT_EQ(b[6 + i].acceleration, 0.0);
        EXPECT_DOUBLE_EQ(b[6 + i].angle, (60 * i + 130.0) * kD);
    }
    // The rings use the planted angle of 100 and only then is the next one drawn. It must be the
    // first draw after the seed, so an extra random call inside the volley would break this check.
    seedRandom(5);
    EXPECT_EQ(bossManager.work[1], randomInt(360));
}

TEST_F(Stage01Volleys, TrapLightTurretsAndButterflies) {
    for (bool lap2 : {false, true}) {
        SCOPED_TRACE(lap2 ? "lap 2" : "lap 1");
        startWithoutTimeline(lap2);
        spawnBoss("BOSS", 3);
        atAttack(180);
        bossManager.work[0] = bossManager.work[1] = 999;
        stage01::bossBattle(bossManager);
        EXPECT_EQ(bossManager.spriteMode, 4);
        const auto t = bulletsOf();
        // The order matters, since bullets are compared by index: lap 1 uses the first two spots
        // and lap 2 all four.
        const double spots[4][2] = {{96, 48}, {352, 48}, {96, 432}, {352, 432}};
        ASSERT_EQ(t.size(), lap2 ? 4u : 2u);
        for (std::size_t i = 0; i < t.size(); ++i) {
            EXPECT_EQ(t[i].kind, "SHOOTER");
            EXPECT_EQ(t[i].image, img("TYUUDANG"));
            EXPECT_TRUE(t[i].uncancellable);
            EXPECT_TRUE(t[i].additive);
            EXPECT_EQ(t[i].x, spots[i][0]);
            EXPECT_EQ(t[i].y, spots[i][1]);
        }
        shotManager.clear();
        seedRandom(9);
        bossManager.phaseFrame = 240;
        stage01::bossBattle(bossManager);
        const auto f = bulletsOf();
        ASSERT_EQ(f.size(), lap2 ? 16u : 8u);
        seedRandom(9);
        // Repeats the volley's first draw. Lap 2's second ring takes the next draw from the same
        // sequence, so both have to be read here in the order in which the volley makes them.
        const int first = randomInt(360);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(f[i].image, img("TYOUDANDB"));
            EXPECT_DOUBLE_EQ(f[i].angle, (45 * i + static_cast<double>(first)) * kD);
            EXPECT_DOUBLE_EQ(f[i].angularVelocity, 0.5 * kD);
            EXPECT_EQ(f[i].speed, 0.0);
            EXPECT_EQ(f[i].speedLimit, 5.0);
            EXPECT_EQ(f[i].acceleration, 0.025);
        }
        if (lap2) {
            const int second = randomInt(360);
            EXPECT_EQ(f[8].image, img("TYOUDANLB"));
            EXPECT_DOUBLE_EQ(f[8].angle, static_cast<double>(second) * kD);
            EXPECT_DOUBLE_EQ(f[8].angularVelocity, -0.5 * kD);
            EXPECT_DOUBLE_EQ(f[8].turnLimit, -9999 * kD);
        }
        // The mark at 300 on the player, the light at 390 on the same spot, which arms the turrets.
        playerManager.x = 150;
        playerManager.y = 400;
        bossManager.phaseFrame = 300;
        stage01::bossBattle(bossManager);
        EXPECT_EQ(effectParams("LIGHT2").size(), 1u);
        EXPECT_EQ(bossManager.work[0], 999.0);
        bossManager.phaseFrame = 390;
        stage01::bossBattle(bossManager);
        EXPECT_EQ(bossManager.work[0], 150.0);
        EXPECT_EQ(bossManager.work[1], 400.0);
        // The light is given a life of 180, the span from its start at 390 to 570, when the target
        // slots are cleared.
        EXPECT_EQ(effectParams("LIGHT1"), std::vector<double>{180.0});
        bossManager.phaseFrame = 570;
        stage01::bossBattle(bossManager);
        EXPECT_EQ(bossManager.work[0], 999.0);
    }
}

TEST_F(Stage01Volleys, LapOneCardAlternatesItsButterflies) {
    startWithoutTimeline(false);
    spawnBoss("BOSS", 3);
    atAttack(600);
    bossManager.work[5] = 0;
    int steps = 0;
    // Steps frame by frame until the cycle has jumped back to 241, because the change of work[5]
    // belongs to that wrap and would be missed by setting phaseFrame. The volley at 300 then uses
    // the other butterfly picture.
    while (bossManager.phaseFrame != 241 && steps < 200) {
        stage01::bossBattle(bossManager);
        ++steps;
    }
    EXPECT_EQ(bossManager.work[5], 1.0);
    shotManager.clear();
    bossManager.phaseFrame = 300;
    stage01::bossBattle(bossManager);
    ASSERT_EQ(shotManager.liveBullets, 8);
    EXPECT_EQ(shotManager.bullets[0].image, img("TYOUDANLB"));
}

TEST_F(Stage01Volleys, InsectSwarmsOfBothLaps) {
    struct Case {
        bool lap2;
        // The fan always closes a full circle: 5 * 72 = 360 in lap 1 and 15 * 24 = 360 in lap 2.
        int triesAt, tries, fanAt, fanCount, fanStep;
    };
    for (const Case c : {Case{false, 240, 3, 270, 5, 72}, Case{true, 270, 25, 300, 15, 24}}) {
        SCOPED_TRACE(c.lap2 ? "lap 2" : "lap 1");
        startWithoutTimeline(c.lap2);
        spawnBoss("BOSS", 1);
        atAttack(c.triesAt);
        playerManager.x = 224;
        playerManager.y = 240;
        seedRandom(21);
        stage01::bossBattle(bossManager);
        // Replay the draws: a point, and for each far enough from the player a bullet (lap 2: angle, then a
        // fresh point, y before x).
        seedRandom(21);
        std::vector<std::array<double, 3>> expected;
        for (int i = 0; i < c.tries; ++i) {
            const int x = 32 + randomInt(384);
            const int y = 16 + randomInt(448);
            const double dx = x - 224.0, dy = y - 240.0;
            // The square of 64. A point exactly 64 away from the player, such as (288, 240), is
            // still refused, because the comparison includes equality.
            if (dx * dx + dy * dy <= 4096) continue;
            // The angle is drawn only for an accepted point, so a refused one costs two draws, and
            // an accepted one three in lap 1 or five in lap 2. Drawing it any earlier would shift
            // every later value of the sequence.
            const int angle = randomInt(360);
            if (!c.lap2) {
                expected.push_back({double(x), double(y), double(angle)});
            } else {
                const int y2 = 16 + randomInt(448);
                const int x2 = 32 + randomInt(384);
                expected.push_back({double(x2), double(y2), double(angle)});
            }
        }
        const auto b = bulletsOf();
        ASSERT_EQ(b.size(), expected.size());
        for (std::size_t i = 0; i < b.size(); ++i) {
            EXPECT_EQ(b[i].kind, "BUGS");
            EXPECT_EQ(b[i].image, img("KOMEDANG"));
            EXPECT_EQ(b[i].x, expected[i][0]);
            EXPECT_EQ(b[i].y, expected[i][1]);
            EXPECT_DOUBLE_EQ(b[i].angle, expected[i][2] * kD);
            EXPECT_EQ(b[i].speed, 1.0);
            EXPECT_EQ(b[i].fadeFrames, 60.0);
        }
        shotManager.clear();
        bossManager.phaseFrame = c.fanAt;
        stage01::bossBattle(bossManager);
        const auto fan = bulletsOf();
        ASSERT_EQ(fan.size(), static_cast<std::size_t>(c.fanCount));
        EXPECT_EQ(fan[0].image, img("KOMEDANO"));
        EXPECT_EQ(fan[0].colour, 1);
        EXPECT_EQ(fan[0].speed, 1.5);
        // Only the gap between two neighbours is compared, so the check holds whatever direction
        // the fan starts in.
        EXPECT_DOUBLE_EQ(fan[1].angle - fan[0].angle, c.fanStep * kD);
    }
}

TEST_F(Stage01Volleys, InsectCardMarksThePlayerThenCallsTheSwarm) {
    startWithoutTimeline(false);
    spawnBoss("BOSS", 1);
    atAttack(210);
    playerManager.x = 100;
    playerManager.y = 300;
    stage01::bossBattle(bossManager);
    EXPECT_TRUE(bossManager.chargeShort);
    EXPECT_EQ(bossManager.work[4], 100.0);
    EXPECT_EQ(effectParams("LIGHT2").size(), 1u);
    bossManager.phaseFrame = 300;
    stage01::bossBattle(bossManager);
    EXPECT_EQ(bossManager.work[0], 1.0);  // the insects home in on (w1, w2)
    EXPECT_EQ(bossManager.work[1], 100.0);
    EXPECT_EQ(bossManager.work[2], 300.0);
    // The light lasts 90 frames, from 300 to 390, the same span in which work[0] keeps the insects
    // on the target.
    EXPECT_EQ(effectParams("LIGHT1"), std::vector<double>{90.0});
    bossManager.phaseFrame = 390;
    stage01::bossBattle(bossManager);
    EXPECT_EQ(bossManager.work[0], 0.0);  // released after 390
    bossManager.phaseFrame = 509;
    stage01::bossBattle(bossManager);
    EXPECT_EQ(bossManager.phaseFrame, 0);
    EXPECT_FALSE(bossManager.attackCuePlayed);  // the next cycle charges again
}

TEST_F(Stage01Volleys, FortressTurretsLightsAndTurningFans) {
    startWithoutTimeline(true, true);
    spawnBoss("BOSS", 99);
    atAttack(180);
    // atAttack jumps past the intro, so the state that the fortress brings from it is set by hand.
    // The checks at 240 and 300 then show that the attack itself lifts it, and not too early.
    bossManager.invulnerable = true;
    bossManager.work[5] = 12;
    stage01::bossBattle(bossManager);
    const auto t = bulletsOf();
    ASSERT_EQ(t.size(), 8u);
    // The corners come first and the middles of the edges after them; the checks below split
    // picture and colour at index 4 accordingly.
    const double spots[8][2] = {{48, 32},  {400, 32},  {48, 448}, {400, 448},
                                {224, 32}, {224, 448}, {48, 240}, {400, 240}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(t[i].kind, "SHOOTER");
        EXPECT_EQ(t[i].image, img(i < 4 ? "TYUUDANLB" : "TYUUDANPU"));
        EXPECT_EQ(t[i].colour, i < 4 ? 4 : 7);
        EXPECT_TRUE(t[i].uncancellable);
        EXPECT_EQ(t[i].x, spots[i][0]);
        EXPECT_EQ(t[i].y, spots[i][1]);
    }
    EXPECT_EQ(effectParams("LIGHT3"), (std::vector<double>{0.0, 1.0}));
    shotManager.clear();
    bossManager.phaseFrame = 240;
    stage01::bossBattle(bossManager);
    const auto f = bulletsOf();
    ASSERT_EQ(f.size(), 20u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(f[i].image, img("TYOUDANR"));
        EXPECT_TRUE(f[i].additive);
        EXPECT_DOUBLE_EQ(f[i].angle, (36 * i + 12.0) * kD);
        EXPECT_DOUBLE_EQ(f[i].angularVelocity, 0.5 * kD);
        EXPECT_EQ(f[i].acceleration, 0.01);
        EXPECT_EQ(f[10 + i].image, img("TYOUDANPI"));
        EXPECT_DOUBLE_EQ(f[10 + i].angularVelocity, -0.5 * kD);
    }
    EXPECT_EQ(bossManager.work[5], 19.5);
    EXPECT_TRUE(bossManager.invulnerable);  // untouchable until T 300
    bossManager.phaseFrame = 300;
    stage01::bossBattle(bossManager);
    EXPECT_FALSE(bossManager.invulnerable);
    // At 600 the rotation turns round and the cycle runs again from 241, no wander.
    EXPECT_FALSE(stage01::overdriveTurnsBack());
    bossManager.phaseFrame = 600;
    stage01::bossBattle(bossManager);
    EXPECT_TRUE(stage01::overdriveTurnsBack());
    EXPECT_EQ(bossManager.phaseFrame, 241);
    EXPECT_FALSE(bossManager.moving);
    shotManager.clear();
    // The fan angle moves 7.5 per volley: 12 to 19.5 at frame 240, then 27 at 300. After the
    // reversal the next volley, at 250, takes 7.5 off again.
    bossManager.phaseFrame = 250;
    stage01::bossBattle(bossManager);
    EXPECT_EQ(bossManager.work[5], 19.5);  // 27 after the volley at 300, one step back now
}

TEST_F(Stage01Test, FortressStaysUntouchableFromItsIntroUntilT300AndEndsItsRecord) {
    startWithoutTimeline(true, true);
    statusManager.practice = true;
    spawnBoss("BOSS", 99);
    bossManager.x = 224;
    bossManager.y = 100;
    int steps = 0;
    bool touchable = false;
    while (bossManager.phaseFrame < 300 && steps < 1000) {
        stage01::bossBattle(bossManager);
        // Remembers a single vulnerable frame for good, so a gap between the intro and the attack
        // is caught even if the boss is invulnerable again by the end of the loop.
        touchable = touchable || !bossManager.invulnerable;
        ++steps;
    }
    EXPECT_FALSE(touchable);
    EXPECT_EQ(h->saveInt("SAVEDATA\\SpellsSP.svd", 292), 1);
    stage01::bossBattle(bossManager);
    EXPECT_FALSE(bossManager.invulnerable);
    // Set by hand so that the check below proves that the end of the card clears it.
    playerManager.invertSlow = true;
    shotManager.clear();
    itemManager.clear();
    bossManager.hp = 0;
    stage01::bossBattle(bossManager);
    EXPECT_FALSE(playerManager.invertSlow);
    EXPECT_EQ(h->saveInt("SAVEDATA\\SpellsSP.svd", 293), 1);  // captured
    EXPECT_TRUE(bossManager.defeated);                        // practice ends with the card
    EXPECT_EQ(itemManager.liveItems, 0);                      // no ring of score items
    statusManager.practice = false;
}

}  // namespace

namespace {

TEST_F(Stage01Test, ACardTimesItselfFromItsDeclaration) {
    startWithoutTimeline(false);
    h->kit().setClock(100000);
    spawnBoss("BOSS", 3);
    stage01::bossBattle(bossManager);
    // The field has two uses: it holds the clock value of the declaration while the card runs and
    // is replaced by the elapsed seconds when the card ends.
    EXPECT_EQ(bossManager.defeatSeconds, 100000);  // the start time while the card runs
    atAttack(5);
    // Stored again after the jump to the attack, so the elapsed time is measured from 100000
    // whatever atAttack did to the field.
    bossManager.defeatSeconds = 100000;
    h->kit().setClock(100000 + 12500);
    bossManager.hp = 0;
    stage01::bossBattle(bossManager);
    EXPECT_EQ(bossManager.defeatSeconds, 12);  // then the seconds it took
    // The clock counts milliseconds. Of the 12500 that passed, 12 whole seconds go into
    // defeatSeconds and the remaining 500 become 500 * 60 / 1000 = 30 frames.
    EXPECT_EQ(bossManager.defeatFrames, 30);
}

}  // namespace
