// The Harrowe sisters' battle: the phase table of both laps and the overdrive, the sister swaps (sprite,
// name, slow rules, the player put back), and the first volleys and rhythms of every attack.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/playershot.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "stages/stage03/fixture.h"

namespace {

using namespace savefile;
using Stage03Boss = Stage03Test;

// Runs until the phase is declared (or the limit), then one look at the record.
TEST_F(Stage03Boss, EveryPhaseDeclaresItsRow) {
    // One row for each phase: the values the record must hold once the phase is declared. The name
    // and the record are compared only for spells, so the other rows carry an empty name and -1.
    struct Case {
        bool lap2;
        int phasesLeft, hp, seconds;
        bool spell;
        std::uint64_t bonus;
        const char* name;
        int record;  // attempts at 2k
    };
    const Case cases[] = {
        {false, 5, 450, 40, false, 0, "", -1},
        {false, 4, 450, 70, true, 1500000, "穣符「忘れられたCorvenna」", 10},
        {false, 3, 1100, 40, false, 4321, "", -1},
        {false, 2, 1000, 70, true, 1500000, "落葉「紅時雨」", 11},
        {false, 1, 900, 70, true, 2000000, "「Pallidorの祭り」", 12},
        {true, 5, 450, 40, false, 0, "", -1},
        {true, 4, 450, 70, true, 2500000, "豊穣「Corvenna降臨」", 13},
        {true, 3, 900, 40, false, 4321, "", -1},
        {true, 2, 900, 70, true, 2500000, "紅符「フォーリンスコール」", 14},
        {true, 1, 900, 70, true, 3000000, "「Pallidorの聖寵」", 15},
        {true, 99, 1000, 99, true, 9999999999ULL, "「オータムナルフューリー」", 148},
    };
    // Each row enters its phase directly in a new harness. The attempt count must be exactly 1, so
    // no earlier row may have added to the same save data.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lap2 " << c.lap2 << " phase " << c.phasesLeft);
        restartHarness();
        h->registerImages({"HESKDOT", "QUILLETDOT"});
        bossAt(c.phasesLeft, c.lap2);
        // Set after bossAt and before the first update, so that a change can only come from the
        // declaration: phase 5 overwrites it with 0, the spells with their own bonus, and phase 3
        // leaves 4321 standing.
        bossManager.spellBonus = 4321;  // what the second non-spell carries on
        // The result is the number of updates run, 1 when the first update already declares. The
        // limit of 400 leaves room for the longest hold of 301.
        const int frames = h->runUntil([] { return bossManager.phaseDeclared; }, 400);
        ASSERT_TRUE(bossManager.phaseDeclared);
        // The joint cards hold a bar of 750 for 301 (overdrive 121) frames before they declare.
        const int expectedFrames = c.phasesLeft == 1 ? 301 : (c.phasesLeft == 99 ? 121 : 1);
        EXPECT_EQ(frames, expectedFrames);
        EXPECT_EQ(bossManager.hp, c.hp);
        EXPECT_EQ(bossManager.maxHp, c.hp);
        EXPECT_EQ(bossManager.secondsLeft, c.seconds);
        EXPECT_EQ(bossManager.isSpell, c.spell);
        EXPECT_EQ(bossManager.spellBonus, c.bonus);
        if (c.spell) {
            EXPECT_STREQ(bossManager.spellName, c.name);
            // Record k keeps its attempts in slot 2k, so the overdrive's 148 is slot 296.
            EXPECT_EQ(h->saveInt(kSpells, 2 * c.record), 1);  // the attempt is counted
            EXPECT_EQ(bossManager.lifeBarMode, 2);
        } else {
            EXPECT_EQ(bossManager.lifeBarMode, 1);
            EXPECT_EQ(bossManager.lifeBarLength1, 250.0);
        }
    }
}

TEST_F(Stage03Boss, TheOverdriveRunsOnlyInLapTwoAndOnlyBossesFight) {
    bossAt(99, false);
    h->frames(30);
    EXPECT_FALSE(bossManager.phaseDeclared);
    EXPECT_EQ(bossManager.phaseFrame, 0);
    bossAt(5, false);
    // The kind is changed before the first update, so the phase never gets to run as a boss phase.
    bossManager.kind = "MIDDLE";
    h->frames(30);
    EXPECT_FALSE(bossManager.phaseDeclared);
}

// One fight is played from phase 5 to its end instead of entering each phase afresh, because each
// swap is checked against the sprite and slow rules that the phase before it left behind.
TEST_F(Stage03Boss, TheSistersSwapSpriteNameAndSlowRules) {
    bossAt(5);
    const int hesk = pictureManager.getHandle("HESKDOT");
    const int quillet = pictureManager.getHandle("QUILLETDOT");
    // With equal handles the sprite checks below could not tell the sisters apart.
    ASSERT_NE(hesk, quillet);
    // While a talk runs the first phase only keeps the boss untouchable.
    talkManager.talking = true;
    h->frame();
    EXPECT_FALSE(bossManager.phaseDeclared);
    EXPECT_TRUE(bossManager.invulnerable);
    talkManager.talking = false;

    // The ship is moved off its start position, so that the swap putting it back can be seen.
    playerManager.setX(50.0);
    // Stops with frame 119 reached and the swap still to come, which pins the change of sprite to
    // the single update that follows.
    ASSERT_TRUE(runToPhaseFrame(0, 119));
    EXPECT_EQ(bossManager.image, quillet);
    EXPECT_EQ(bossManager.secondsLeft, 40);  // the timer is held
    h->frame();                              // Hesk's 120th intro frame
    EXPECT_EQ(bossManager.image, hesk);
    EXPECT_STREQ(bossManager.displayName, "Harrowe Hesk");
    EXPECT_TRUE(playerManager.noSlow);
    EXPECT_EQ(playerManager.x, stage03::kPlayerStartX);
    EXPECT_EQ(playerManager.y, stage03::kPlayerStartY);
    EXPECT_EQ(bossManager.x, 224.0);
    EXPECT_EQ(bossManager.y, 136.0);
    ASSERT_TRUE(runToPhaseFrame(3, 0, 200));
    EXPECT_FALSE(bossManager.invulnerable);

    // Hesk's card keeps her; then Quillet steps in behind a fade.
    bossManager.hp = 0;
    // The update that finds hp at 0 only moves on to the next phase. The new phase runs its own
    // first frame in the update after that, so the sprite is looked at only then.
    h->frame();
    ASSERT_EQ(bossManager.phasesLeft, 4);
    h->frame();
    EXPECT_EQ(bossManager.image, hesk);
    bossManager.hp = 0;
    h->frame();
    ASSERT_EQ(bossManager.phasesLeft, 3);
    // At frame 150 Hesk is still shown; the next update makes the swap, so both sides of the
    // boundary are checked.
    ASSERT_TRUE(runToPhaseFrame(0, 150, 200));
    const auto hasEffect = [](const char* key) {
        return effectManager.findFirst([&](const Effect& e) { return e.key == key; }) != nullptr;
    };
    EXPECT_EQ(bossManager.image, hesk);
    h->frame();
    EXPECT_EQ(bossManager.image, quillet);
    EXPECT_STREQ(bossManager.displayName, "Harrowe Quillet");
    EXPECT_FALSE(playerManager.noSlow);
    EXPECT_TRUE(playerManager.forceSlow);
    EXPECT_TRUE(hasEffect("FADEIN"));
    EXPECT_EQ(bossManager.y, 166.0);

    // Both sisters: the forced slow movement ends, the player's shots go, the second sister joins.
    bossManager.hp = 0;
    h->frame();
    // This extra update lets phase 2 begin, so the zero set next ends phase 2 itself and leads on
    // to phase 1.
    h->frame();
    bossManager.hp = 0;
    h->frame();
    ASSERT_EQ(bossManager.phasesLeft, 1);
    // The joint card is still holding its bar of 750 here, as it declares only after 301 updates.
    ASSERT_TRUE(runToPhaseFrame(0, 151, 400));
    EXPECT_EQ(bossManager.hp, 750);
    EXPECT_EQ(bossManager.secondsLeft, 70);
    playerManager.setX(100.0);
    h->frame();
    EXPECT_FALSE(playerManager.forceSlow);
    EXPECT_FALSE(playerManager.noSlow);
    EXPECT_STREQ(bossManager.displayName, "Harrowe sisters");
    EXPECT_EQ(bossManager.image, quillet);  // the boss keeps Quillet's sprite
    EXPECT_EQ(playerManager.x, stage03::kPlayerStartX);
    EXPECT_EQ(playerShotManager.liveShots, 0);
    EXPECT_TRUE(hasEffect("HARROWE2"));
    EXPECT_EQ(bossManager.y, 196.0);

    // The last card's end defeats the boss, and the second sister bursts with it.
    ASSERT_TRUE(runToPhaseFrame(3, 1, 400));
    // The card has been declared by now and no phase is left after it, so an empty bar defeats the
    // boss instead of starting another phase.
    bossManager.hp = 0;
    h->frame();
    EXPECT_TRUE(bossManager.defeated);
    EXPECT_FALSE(hasEffect("HARROWE2"));
    EXPECT_TRUE(hasEffect("BOSSBREAKB"));
}

TEST_F(Stage03Boss, HeskRingsThenAimedPairs) {
    struct Case {
        bool lap2;
        int perRing, rings, pairs;
        double ringSpeed;
    };
    // Rings fill phase frames 180 to 299 and the aimed pairs follow from 300, until the phase
    // frame goes back to 180 for the next cycle.
    for (const Case c : {Case{false, 8, 6, 60, 1.0}, Case{true, 20, 24, 120, 1.25}}) {
        SCOPED_TRACE(c.lap2);
        restartHarness();
        bossAt(5, c.lap2);
        ASSERT_TRUE(runToPhaseFrame(3, 180, 600));
        const std::vector<Bullet> ring = bulletsOfNextFrame();
        ASSERT_EQ(static_cast<int>(ring.size()), c.perRing);
        EXPECT_EQ(ring[0].speed, c.ringSpeed);
        EXPECT_EQ(ring[0].hitRadius, 3.5);
        // The difference of two ids gives the bullets added in between, even those already gone,
        // which a count of live bullets would miss. The first ring was fired before this reading,
        // so lap one expects 5 * 8 = 40 more and lap two 23 * 20 = 460.
        int first = shotManager.nextBulletId;
        ASSERT_TRUE(runToPhaseFrame(3, 300, 200));
        EXPECT_EQ(shotManager.nextBulletId - first, (c.rings - 1) * c.perRing);
        const std::vector<Bullet> pair = bulletsOfNextFrame();
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_EQ(pair[1].brightR, 192);
        EXPECT_EQ(pair[0].acceleration, -0.25);
        // The first pair leaves from 10 pixels either side of the boss, each aimed at the player.
        EXPECT_NEAR(pair[0].x, bossManager.x + 10.0, 1e-9);
        EXPECT_NEAR(pair[1].x, bossManager.x - 10.0, 1e-9);
        const double aim = std::atan2(playerManager.y - pair[0].y, playerManager.x - pair[0].x);
        EXPECT_NEAR(pair[0].angle, aim, 1e-6);
        // Read again after the first pair, hence pairs - 1: 2 * 59 = 118 bullets in lap one and 2
        // * 119 = 238 in lap two.
        first = shotManager.nextBulletId;
        // The phase frame is already past 300, so it can be 180 again only once the cycle has
        // turned over.
        h->runUntil([] { return bossManager.phaseFrame == 180; }, 400);
        EXPECT_EQ(shotManager.nextBulletId - first, 2 * (c.pairs - 1));
        EXPECT_EQ(bossManager.work[2], 1.0);  // the next cycle turns the other way
    }
}

TEST_F(Stage03Boss, HeskCardCurtainOfBeamsThenAFanOfRays) {
    struct Case {
        bool lap2;
        int columns, gap, rays, raySegments;
    };
    for (const Case c : {Case{false, 10, 48, 12, 40}, Case{true, 21, 25, 40, 20}}) {
        SCOPED_TRACE(c.lap2);
        restartHarness();
        h->registerImages({"BLASERR"});
        bossAt(4, c.lap2);
        ASSERT_TRUE(runToPhaseFrame(3, 180, 400));
        // The offset of the curtain, read before the update that fires it. With an offset of 12 in
        // lap one the third beam stands at 12 + 32 + 2 * 48 = 140.
        const double w2 = bossManager.work[2];
        EXPECT_GE(w2, 0.0);
        EXPECT_LE(w2, 30.0);
        h->frame();
        ASSERT_EQ(shotManager.liveLasers, c.columns);
        for (int k = 0; k < c.columns; ++k) {
            const Laser& l = shotManager.lasers[k];
            EXPECT_EQ(l.kind, "TATE");
            EXPECT_DOUBLE_EQ(l.segments[0].x, w2 + 32 + c.gap * k);
        }
        ASSERT_TRUE(runToPhaseFrame(3, 240, 100));
        h->frame();
        // The curtain is still alive when the fan comes, so the totals add up to 10 + 12 = 22 and
        // 21 + 40 = 61, and the first ray sits right behind the columns in the list.
        ASSERT_EQ(shotManager.liveLasers, c.columns + c.rays);
        const Laser& ray = shotManager.lasers[c.columns];
        EXPECT_EQ(ray.kind, "STRAIGHT");
        EXPECT_EQ(static_cast<int>(ray.segments.size()), c.raySegments);
    }
}

TEST_F(Stage03Boss, QuilletVolleysQuickenThenSheMovesAway) {
    struct Case {
        bool lap2;
        std::vector<int> at;
        int perVolley;
    };
    // The frames fit a volley on each multiple of a shrinking interval. In lap one it starts at
    // 120 and drops by 6: 228 is 2 * 114, 324 is 3 * 108 and the last, 720, is 12 * 60. In lap two
    // it starts at 60 and drops by 10/3, cut to a whole number: 168 is 3 * 56, 212 is 4 * 53 and
    // 400 is 40 * 10.
    const Case cases[] = {
        {false, {120, 228, 324, 408, 480, 540, 588, 624, 648, 660, 720}, 28},
        {true, {120, 168, 212, 250, 276, 301, 320, 324, 330, 360, 364, 368, 380, 384, 390, 400}, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lap2);
        restartHarness();
        bossAt(3, c.lap2);
        ASSERT_TRUE(runToPhaseFrame(3, 120, 400));
        std::vector<int> at;
        int perVolley = -1;
        int guard = 0;
        // work[1] shrinks as the volleys go on, and falling below its lap's lower bound marks the
        // last one.
        while (bossManager.work[1] >= (c.lap2 ? 10.0 : 60.0) && guard++ < 2000) {
            // Read before the update, so a volley is noted under the phase frame that fired it and
            // not the one after.
            const int t = bossManager.phaseFrame;
            const int before = shotManager.nextBulletId;
            h->frame();
            if (shotManager.nextBulletId == before) continue;
            at.push_back(t);
            if (perVolley < 0) perVolley = shotManager.nextBulletId - before;
        }
        EXPECT_EQ(perVolley, c.perVolley);
        EXPECT_EQ(at, c.at);
        EXPECT_TRUE(bossManager.moving);  // the last volley's frame starts the move away
        h->runUntil([] { return !bossManager.moving; }, 100);
        // Frame 120 is where the first volley was fired, and work[1] is back at its opening value,
        // so the whole rhythm starts over after the move.
        EXPECT_EQ(bossManager.phaseFrame, 120);
        EXPECT_EQ(bossManager.work[1], c.lap2 ? 60.0 : 120.0);
    }
}

TEST_F(Stage03Boss, QuilletCardLeavesFallInTheirWindows) {
    bossAt(2);
    ASSERT_TRUE(runToPhaseFrame(3, 181, 400));
    // Frame 181 has not run yet at this reading, and the run below stops before frame 210 does, so
    // frames 181 to 209 are counted.
    const int first = shotManager.nextBulletId;
    ASSERT_TRUE(runToPhaseFrame(3, 210, 100));
    EXPECT_EQ(shotManager.nextBulletId - first, 87);  // 29 frames of three leaves
    const Bullet& leaf = shotManager.bullets[shotManager.liveBullets - 1];
    EXPECT_EQ(leaf.kind, "FALL");
    EXPECT_EQ(leaf.speedLimit, 4.0);
    ASSERT_TRUE(runToPhaseFrame(3, 330, 200));
    h->frame();
    EXPECT_EQ(bossManager.phaseFrame, 0);  // a new cycle, with the charge again
    EXPECT_FALSE(bossManager.attackCuePlayed);
    h->frame();
    EXPECT_TRUE(bossManager.chargeLong);
    EXPECT_EQ(bossManager.spriteMode, 4);
}

TEST_F(Stage03Boss, TheSistersCardThrowsBallsAndFansWarningLines) {
    struct Case {
        bool lap2;
        int balls;
        const char* lineKind;
    };
    // The laps differ in the number of balls and in the kind of line; the timing is the same,
    // balls at frame 180 and lines at 240.
    for (const Case c : {Case{false, 1, "SET"}, Case{true, 3, "SETR"}}) {
        SCOPED_TRACE(c.lap2);
        restartHarness();
        bossAt(1, c.lap2);
        ASSERT_TRUE(runToPhaseFrame(1, 2, 400));  // declared on step 1's first frame
        EXPECT_TRUE(bossManager.invulnerable);
        ASSERT_TRUE(runToPhaseFrame(3, 1, 200));
        EXPECT_FALSE(bossManager.invulnerable);
        ASSERT_TRUE(runToPhaseFrame(3, 180, 200));
        const std::vector<Bullet> v = bulletsOfNextFrame();
        ASSERT_EQ(static_cast<int>(v.size()), c.balls);
        const double aim = std::atan2(playerManager.y - bossManager.y, playerManager.x - bossManager.x);
        // Integer division picks the middle ball, index 0 of one and index 1 of three, so the same
        // check holds for both laps.
        EXPECT_NEAR(v[c.balls / 2].angle, aim, 1e-6);
        if (c.lap2) {
            // The outer two of the three balls lie 120 degrees apart; lap one has no v[2] to
            // compare.
            EXPECT_NEAR(degrees(v[2].angle - v[0].angle), 120.0, 1e-6);
        }
        EXPECT_EQ(v[0].kind, "BRAST");
        EXPECT_TRUE(v[0].uncancellable);
        EXPECT_EQ(shotManager.liveLasers, 0);
        ASSERT_TRUE(runToPhaseFrame(3, 240, 100));
        h->frame();
        ASSERT_EQ(shotManager.liveLasers, 8);
        const Laser& l = shotManager.lasers[0];
        EXPECT_EQ(l.kind, c.lineKind);
        EXPECT_FALSE(l.grazeable);
        EXPECT_TRUE(l.uncancellable);
        EXPECT_NEAR(l.segments[0].y, bossManager.y - 80.0, 1.0);
        EXPECT_EQ(shotManager.lasers[2].intParam, c.lap2 ? 1 : 0);
    }
}

// The joint cards declare with the cut-in of both sisters; their time taken counts from that frame too.
TEST_F(Stage03Boss, TheJointCardsTimeThemselvesFromTheirDeclaration) {
    for (const int phase : {1, 99}) {
        SCOPED_TRACE(phase);
        restartHarness();
        bossAt(phase, true, phase == 99);
        // Set after bossAt to a known start. The bar is held for many updates before the
        // declaration, so a time taken when the phase began would be behind the clock read below.
        h->kit().setClock(500000);
        h->runUntil([] { return bossManager.phaseDeclared; }, 400);
        ASSERT_TRUE(bossManager.phaseDeclared);
        EXPECT_EQ(bossManager.defeatSeconds, ReadMillisecondClock());  // the declaring frame's clock
        EXPECT_GT(bossManager.defeatSeconds, 500000);
    }
}

TEST_F(Stage03Boss, TheOverdriveHoldsItsBarThenSweepsBallsAcrossTheAim) {
    bossAt(99, true, true);
    h->frame();
    EXPECT_EQ(bossManager.hp, 750);
    EXPECT_EQ(bossManager.secondsLeft, 99);
    EXPECT_TRUE(effectManager.findFirst([](const Effect& e) { return e.key == "FADEOUT"; }) != nullptr);
    // By step 3 the card has been declared, and the held bar of 750 has given way to the real one
    // of 1000.
    ASSERT_TRUE(runToPhaseFrame(3, 1, 300));
    EXPECT_EQ(bossManager.maxHp, 1000);
    EXPECT_TRUE(bossManager.invulnerable);
    EXPECT_EQ(h->saveInt(kSpells, 296), 1);
    ASSERT_TRUE(runToPhaseFrame(3, 219, 300));
    // This update handles frame 219 and still leaves the boss invulnerable; the next one handles
    // 220 and lifts it.
    h->frame();
    EXPECT_TRUE(bossManager.invulnerable);
    h->frame();
    EXPECT_FALSE(bossManager.invulnerable);     // from t = 220
    ASSERT_TRUE(runToPhaseFrame(3, 250, 100));  // u = 30
    std::vector<double> angles;
    // Taken once before the sweep, so that the first and the last ball are measured against the
    // same line.
    const double aim = degrees(std::atan2(playerManager.y - bossManager.y, playerManager.x - bossManager.x));
    // Runs the updates of frames 250 to 290. Nine balls fit one every 5 frames, and the sweep from
    // +45 to -171 degrees is 216 degrees in 8 steps, 27 degrees a ball.
    while (bossManager.phaseFrame <= 290) {
        for (const Bullet& b : bulletsOfNextFrame())
            if (b.kind == "BRAST") angles.push_back(degrees(b.angle));
    }
    ASSERT_EQ(angles.size(), 9u);
    EXPECT_NEAR(angles.front(), aim + 45.0, 1e-4);
    EXPECT_NEAR(angles.back(), aim - 171.0, 1e-4);
    // Its end clears the inverted slow movement.
    playerManager.setInvertSlow(true);
    bossManager.hp = 0;
    h->frame();
    EXPECT_FALSE(playerManager.invertSlow);
    EXPECT_EQ(bossManager.phasesLeft, 98);
}

}  // namespace
