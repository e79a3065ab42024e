// Lifetimes, motion and random draws of the generic effect keys, on a scripted play.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "fake_play.h"

namespace {

// Steps effects pass by pass on the fake play and compares pass counts, random requests, record
// fields and logged calls with fixed values. A new record runs its first pass at frame 0, and
// several keys do their set-up at frame 1, on the second pass, which explains many of the offsets
// by one. Paused passes leave the frame where it is. A walk handles one layer, so records added to
// other layers stay put unless a test walks those too. The helper only() needs at least one record
// in the pool and returns the first.
Effect& only() {
    Effect* e = effectManager.findFirst([](Effect&) { return true; });
    EXPECT_NE(e, nullptr);
    return *e;
}

// One row of the lifetime table: the set-up runs before the record is added, and both the pass
// count and the complete list of random requests must match.
struct LifetimeCase {
    const char* key;
    int layer;
    // Its meaning depends on the key: a duration for the fades, a colour for the auras, an amount
    // for the score pop-ups.
    double doubleParam;
    std::function<void(FakePlay&)> setUp;  // may be empty
    int passes;                            // passes of its layer (play running) until the record is gone
    std::vector<int> draws;                // randomInt maxima, in order
};

void noSetUp(FakePlay&) {}
// Marks bound to a card and the card's plate leave when it is off, so tests that want them to stay
// call this first.
void cardOn(FakePlay& p) {
    p.bossPresent = true;
    p.spellCard = true;
}

TEST(GenericEffects, LifetimesAndRandomDrawsMatchTheGame) {
    // A duration of 30 takes 31 passes, since frames 0 to 30 all run. With 30.5 the first frame
    // not below it is 31, hence 32 passes. A CLIGHTB with a scripted 7 lives 15 + 7 = 22 passes.
    const std::vector<LifetimeCase> cases = {
        // Connect sparks: lifetime 15 + randomInt(15), drawn on the pass where frame is 1.
        {"CLIGHTF", 4, 0, [](FakePlay& p) { p.scripted = {0}; }, 15, {15}},
        {"CLIGHTF", 4, 0, [](FakePlay& p) { p.scripted = {15}; }, 30, {15}},
        {"CLIGHTB", 7, 0, [](FakePlay& p) { p.scripted = {7}; }, 22, {15}},
        {"SHOTEFFECT", 0, 0, noSetUp, 11, {}},
        {"SHOTLIGHT", 0, 0, noSetUp, 15, {360, 40}},
        {"BOSSAURA", 5, 3, noSetUp, 30, {}},
        {"BOSSAURA2", 5, 24, noSetUp, 50, {360, 10, 20}},
        {"GRAZEFIRE", 0, 2, noSetUp, 10, {3, 360}},
        {"BULLETEFFECT", 0, 4, noSetUp, 24, {360}},
        {"ITEMSCORE", 8, 12340, noSetUp, 30, {}},
        {"ITEMSCOREH", 8, 12340, noSetUp, 30, {}},
        {"ZAKOBREAK", 8, 0, noSetUp, 23, {360}},
        {"SEXPLODE", 8, 0, noSetUp, 23, {1, 1}},
        {"BEXPLODE", 8, 0, noSetUp, 60, {1, 1}},
        {"POWERBAN", 3, 0, noSetUp, 20, {360}},  // its one draw is never used, but made
        {"PBREAK", 8, 0, noSetUp, 23, {}},
        {"CONNECTCIRCLE", 6, 0, noSetUp, 1, {}},  // the chain has already ended
        {"FADEIN", 0, 30, noSetUp, 31, {}},
        {"FADEOUT", 8, 120, noSetUp, 121, {}},
        {"FLUSH", 8, 40, noSetUp, 41, {}},
        {"FADEIN", 0, 0, noSetUp, 1, {}},       // no duration: ends at once
        {"FADEOUT", 0, 30.5, noSetUp, 32, {}},  // not a whole number: still ends
        {"BOSSBREAK", 8, 0, noSetUp, 30, {}},
        {"BOSSBREAKB", 8, 3, noSetUp, 60, {}},
        {"ITEMLINE", 8, 0, noSetUp, 151, {}},
        {"BGMNAME", 8, 5, noSetUp, 300, {}},
        {"BGMNAME", 8, 32, noSetUp, 300, {}},  // no such title: nothing shown, same life
        {"STAGECLEAR", 8, 2, noSetUp, 181, {}},
        {"TALKNAME", 9, 1, [](FakePlay& p) { p.talking = true; }, 360, {}},
        {"TALKNAME", 9, 1, noSetUp, 1, {}},     // no talk any more
        {"SPELLFRAME", 8, 0, noSetUp, 20, {}},  // no card: slides out at once, 12.8 a pass
        {"SPELLNAME", 8, 0, noSetUp, 20, {}},
        {"CUTINBARS", 13, 0, noSetUp, 156, {}},
        {"CUTIN", 5, 0, noSetUp, 161, {}},
        {"CUTINDB", 5, 0, noSetUp, 161, {}},
        {"SPELLBONUS", 8, 0, noSetUp, 1, {}},
        {"SPELLGET", 8, 0, noSetUp, 120, {}},
        {"TARGETTIME", 3, 56, cardOn, 57, {}},
        {"TARGETTIME3", 3, 100, cardOn, 101, {}},
        {"TARGETSNIPE", 3, 240, cardOn, 241, {}},
        {"TARGETTIME", 3, 56, noSetUp, 1, {}},  // no card: gone after one pass
        {"TARGETTIME2", 3, 60, noSetUp, 61, {}},
        {"TARGETTIME2", 3, 60, cardOn, 1, {}},  // a normal-attack mark goes when a card is on
        {"WARPBOSS", 3, 30, noSetUp, 31, {}},
        {"WARPBOSS", 3, 0, noSetUp, 1, {}},
        {"POWER", 2, 60, noSetUp, 60, {}},
        {"POWER", 2, 0, noSetUp, 1, {}},
    };
    for (const LifetimeCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.doubleParam));
        FakePlayScope scope;
        // Calling an empty std::function throws, so it is tested first.
        if (c.setUp) c.setUp(scope.play);
        effectManager.addEffect(0, c.layer, 0, 100, 200, c.key, c.doubleParam);
        int passes = 0;
        // The longest row takes 360 passes, so a record that never ends shows up as a wrong count
        // of 1000 instead of hanging the test.
        while (passes < 1000) {
            // Searches by key instead of waiting for an empty pool, because some keys add records
            // of others, as SPELLNAME does with CUTINBARS, and those may sit in a layer that is
            // not walked here.
            const bool alive = effectManager.findFirst([&](Effect& e) { return e.key == c.key; }) != nullptr;
            if (!alive) break;
            effectManager.updateLayer(c.layer);
            ++passes;
        }
        EXPECT_EQ(passes, c.passes);
        EXPECT_EQ(scope.play.draws, c.draws);
    }
}

TEST(GenericEffects, UnknownAuraColourIsInert) {
    FakePlayScope scope;
    // Values just outside the known colours: the table above still runs BOSSAURA2 with 24.
    effectManager.addEffect(0, 5, 0, 0, 0, "BOSSAURA", 25);
    effectManager.addEffect(0, 5, 0, 0, 0, "BOSSAURA2", -1);
    for (int i = 0; i < 100; ++i) effectManager.updateLayer(5);
    EXPECT_EQ(effectManager.count(), 2);
    // An inert record does not even count frames, so it neither ends nor reaches the pass on which
    // it would draw its numbers.
    effectManager.forEach([](Effect& e) { EXPECT_EQ(e.frame, 0); });
    EXPECT_TRUE(scope.play.draws.empty());
}

TEST(GenericEffects, ShotLightMovesInWholePixelsAndSpeedBelowTenStays) {
    struct Case {
        int speedDraw;
        double dxPerPass;
    };
    // The step fits the speed draw divided by ten with the remainder dropped: 9 gives 0, 39 gives
    // 3 and 40 gives 4.
    for (Case c : {Case{9, 0.0}, Case{10, 1.0}, Case{39, 3.0}, Case{40, 4.0}}) {
        SCOPED_TRACE(c.speedDraw);
        FakePlayScope scope;
        scope.play.scripted = {0, c.speedDraw};  // direction 0 (to the right), then speed
        effectManager.addEffect(0, 0, 0, 100, 50, "SHOTLIGHT", 0);
        effectManager.updateLayer(0);  // frame 0: no speed yet
        effectManager.updateLayer(0);  // frame 1: set-up, first move
        effectManager.updateLayer(0);
        // Three passes make two moves, because the first has no speed yet. A draw of 39 therefore
        // ends at 100 + 2 × 3 = 106.
        EXPECT_EQ(only().x, 100 + 2 * c.dxPerPass);
        EXPECT_EQ(only().y, 50);
    }
}

TEST(GenericEffects, GrazeFireFliesSixPixelsAPass) {
    FakePlayScope scope;
    // The order matches the requests, 3 for the column and then 360 for the angle. Angles are in
    // degrees and y grows downwards, so 90 points down.
    scope.play.scripted = {2, 90};  // column 2, straight down
    effectManager.addEffect(0, 0, 0, 100, 50, "GRAZEFIRE", 1);
    for (int i = 0; i < 5; ++i) effectManager.updateLayer(0);
    // Pass 1 flies at angle 0 (no set-up yet), passes 2..5 straight down.
    EXPECT_NEAR(only().x, 106, 1e-3);
    // Four passes of six pixels give 24, so y is 74. The tolerance takes up the rounding in the
    // sine and cosine.
    EXPECT_NEAR(only().y, 50 + 4 * 6, 1e-3);
    EXPECT_EQ(only().work[0], 2);
}

TEST(GenericEffects, BulletEffectShowsEachCellForThreeFrames) {
    FakePlayScope scope;
    effectManager.addEffect(0, 0, 0, 0, 0, "BULLETEFFECT", 0);
    std::vector<int> cells;
    for (int i = 0; i < 23; ++i) {
        cells.push_back(only().cell);
        effectManager.updateLayer(0);
    }
    // The 24th reading is taken outside the loop because a 24th pass would end the record and
    // leave nothing to read.
    cells.push_back(only().cell);
    const std::vector<int> expected = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3,
                                       4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7};
    EXPECT_EQ(cells, expected);
}

TEST(GenericEffects, ItemScoreRisesAPixelAFrameWithCommasOnlyWhenHighlighted) {
    FakePlayScope scope;
    effectManager.addEffect(0, 8, 0, 100, 300, "ITEMSCORE", 12340);
    effectManager.addEffect(0, 8, 0, 100, 300, "ITEMSCOREH", 12340);
    effectManager.updateLayer(8);
    effectManager.updateLayer(8);
    // Records of one layer run in the order they were added, so the two keys alternate. The number
    // is drawn before the record moves, which is why the first pass still shows y 300.
    EXPECT_EQ(scope.play.numbers, (std::vector<std::string>{"100,300,12340,plain", "100,300,12340,commas",
                                                            "100,299,12340,plain", "100,299,12340,commas"}));
}

TEST(GenericEffects, ConnectCircleOpensTurnsAndCloses) {
    FakePlayScope scope;
    scope.play.connecting = true;
    effectManager.addEffect(0, 6, 0, 224, 240, "CONNECTCIRCLE", 0);
    // Sixty steps of 0.0125 sum to just under 0.75 in double precision, so the ring takes one more step,
    // as the game does.
    for (int i = 0; i < 60; ++i) effectManager.updateLayer(6);
    EXPECT_LT(only().work[1], 0.75);
    effectManager.updateLayer(6);
    const double open = only().work[1];
    // Sixty-one steps of 0.0125 make 0.7625.
    EXPECT_NEAR(open, 0.7625, 1e-9);
    for (int i = 0; i < 39; ++i) effectManager.updateLayer(6);
    // Exact equality is intended: once open, the ring's size must not be touched again.
    EXPECT_EQ(only().work[1], open);
    // One hundred passes have run by now, 60 + 1 + 39, at 0.5 each.
    EXPECT_EQ(only().work[0], 50.0);  // half a degree a frame
    scope.play.connecting = false;
    // Closing takes the same 0.0125 steps back, so it needs as many passes as opening did.
    EXPECT_EQ(passesUntilGone(6), 61);
}

TEST(GenericEffects, FadeLocksThePauseRowFromItsSecondPassToItsLast) {
    FakePlayScope scope;
    effectManager.addEffect(0, 0, 0, 0, 0, "FADEIN", 30);
    std::vector<bool> locked;
    while (effectManager.count() > 0) {
        effectManager.updateLayer(0);
        // Read after the pass, so index i holds what frame i left behind: frame 0 does not lock
        // yet, 1 to 29 do, and frame 30 unlocks as the fade ends.
        locked.push_back(scope.play.pauseBlocked);
    }
    // Stops the test on a wrong length before the indexes below are used.
    ASSERT_EQ(locked.size(), 31u);
    EXPECT_FALSE(locked[0]);
    for (int i = 1; i < 30; ++i) EXPECT_TRUE(locked[i]) << i;
    EXPECT_FALSE(locked[30]);
}

TEST(GenericEffects, OverlappingFadesUnlockWhenTheFirstEnds) {
    FakePlayScope scope;
    effectManager.addEffect(0, 0, 0, 0, 0, "FADEOUT", 10);
    effectManager.updateLayer(0);
    effectManager.addEffect(0, 0, 0, 0, 0, "FADEOUT", 10);
    // A fade of 10 takes 11 passes. The first ends on the last pass of this loop, while the second
    // has run ten and needs one more.
    for (int i = 0; i < 10; ++i) effectManager.updateLayer(0);
    EXPECT_EQ(effectManager.count(), 1);  // the second still draws
    // The lock is a single flag and not a count, so the end of the first fade releases it for
    // both.
    EXPECT_FALSE(scope.play.pauseBlocked);
}

TEST(GenericEffects, BossBreakChainMakesRingsTwentyFramesApart) {
    struct Case {
        double start;
        int rings;
    };
    // The parameter is the ring's place in the chain, which stops at 3. Starting at 0 gives rings
    // 0, 1, 2 and 3, and starting at 2 gives two.
    for (Case c : {Case{0, 4}, Case{2, 2}, Case{3, 1}}) {
        SCOPED_TRACE(c.start);
        FakePlayScope scope;
        effectManager.addEffect(0, 8, 0, 50, 60, "BOSSBREAKB", c.start);
        int rings = 1;
        std::vector<int> bornAt;
        for (int pass = 1; pass <= 200; ++pass) {
            effectManager.updateLayer(8);
            // A new ring is appended on passes 20, 40, 60; it first runs in the next walk.
            effectManager.forEach([&](Effect& e) {
                // An added ring has frame 0 just after the pass that made it and moves on in the
                // next, so each is counted once. The first ring has already left frame 0 by the
                // first look, so the count starts at 1.
                if (e.frame == 0) {
                    ++rings;
                    bornAt.push_back(pass);
                }
            });
        }
        EXPECT_EQ(rings, c.rings);
        for (size_t i = 0; i < bornAt.size(); ++i) EXPECT_EQ(bornAt[i], 20 * static_cast<int>(i + 1));
        EXPECT_EQ(effectManager.count(), 0);
    }
}

TEST(GenericEffects, MusicTitleSlidesInAndSinks) {
    FakePlayScope scope;
    effectManager.addEffect(0, 8, 0, 0, 0, "BGMNAME", 1);
    for (int i = 0; i < 61; ++i) effectManager.updateLayer(8);
    // A count of 60 gives 416 - 60 × 2.9 = 242, the x where the slide stops.
    EXPECT_EQ(std::trunc(416 - only().work[0] * 2.9), 242);
    for (int i = 61; i < 299; ++i) effectManager.updateLayer(8);
    // A quarter pixel a step: 58 steps make 14.5. The record lives 300 passes, so this is its last
    // state that can be read.
    EXPECT_EQ(only().work[1] * 0.25, 14.5);  // one more step on the last pass
    effectManager.updateLayer(8);
    EXPECT_EQ(effectManager.count(), 0);
}

TEST(GenericEffects, SpellCardPlateClimbs358PixelsAndRests) {
    FakePlayScope scope;
    cardOn(scope.play);
    effectManager.addEffect(0, 8, 0, 0, 0, "SPELLFRAME", 0);
    for (int i = 0; i < 110; ++i) effectManager.updateLayer(8);
    EXPECT_NEAR(only().work[0], 358, 1e-9);
    // The plate has no lifetime of its own; losing the card is what sends it away.
    for (int i = 0; i < 500; ++i) effectManager.updateLayer(8);
    EXPECT_EQ(effectManager.count(), 1);  // rests while the card lasts
    scope.play.spellCard = false;
    // The same 20 passes as for a plate that never had a card.
    EXPECT_EQ(passesUntilGone(8), 20);
}

TEST(GenericEffects, SpellNameAddsItsBarsOnceAndTheBonusLineAfterItsIntro) {
    FakePlayScope scope;
    cardOn(scope.play);
    scope.play.spellName = "Test Sign「Card」";
    effectManager.addEffect(0, 8, 0, 0, 0, "SPELLNAME", 0);
    int bars = 0, bonus = 0;
    for (int pass = 0; pass < 200; ++pass) {
        effectManager.updateLayer(8);
        // The counts start again each pass, so they show how many records exist now and not how
        // many were ever added.
        bars = bonus = 0;
        effectManager.forEach([&](Effect& e) {
            bars += e.key == "CUTINBARS";
            bonus += e.key == "SPELLBONUS";
        });
        if (pass == 1) {
            EXPECT_EQ(bars, 1);
        }
        // The bonus line comes on the 111th pass, so index 109 is the last without it and 110 the
        // first with it.
        if (pass == 109) {
            EXPECT_EQ(bonus, 0);
        }
        if (pass == 110) {
            EXPECT_EQ(bonus, 1);
        }
    }
    // Since nothing removes the bars, a second addition would show up here as 2.
    EXPECT_EQ(bars, 1);  // layer 13 was never walked
    EXPECT_EQ(bonus, 1);
}

TEST(GenericEffects, SpellBonusSparksOnlyWhileTheConnectBonusCountsAndPlayRuns) {
    FakePlayScope scope;
    cardOn(scope.play);
    scope.play.connectIncluded = true;
    scope.play.connectBonus = 5000;
    effectManager.addEffect(0, 8, 0, 0, 0, "SPELLBONUS", 0);
    scope.play.scripted = {0, 115, 50, 7};
    effectManager.updateLayer(8);  // frame 0: four sparks
    effectManager.updateLayer(8);  // frame 1: none
    // The sparks go to layer 7, which is not walked, so their own lifetime draws do not mix into
    // this list.
    EXPECT_EQ(scope.play.draws, (std::vector<int>{115, 115, 115, 115}));
    std::vector<double> xs;
    effectManager.forEach([&](Effect& e) {
        if (e.key == "CLIGHTB") {
            xs.push_back(e.x);
            EXPECT_EQ(e.y, 70);
            EXPECT_EQ(e.layer, 7);
        }
    });
    // Each x is 175 plus its draw, so the two ends of the range, 0 and 115, give 175 and 290.
    EXPECT_EQ(xs, (std::vector<double>{175, 290, 225, 182}));
    scope.play.paused = true;
    for (int i = 0; i < 10; ++i) effectManager.updateLayer(8);
    EXPECT_EQ(scope.play.draws.size(), 4u);
}

TEST(GenericEffects, SpellResultClearsTheResultWhenItEnds) {
    FakePlayScope scope;
    effectManager.addEffect(0, 8, 0, 0, 0, "SPELLGET", 0);
    // The result must outlive its display: clearing it before the last of the 120 passes would
    // take it away while it is still shown.
    for (int i = 0; i < 119; ++i) effectManager.updateLayer(8);
    EXPECT_EQ(scope.play.clearSpellResultCalls, 0);
    effectManager.updateLayer(8);
    EXPECT_EQ(scope.play.clearSpellResultCalls, 1);
    EXPECT_EQ(effectManager.count(), 0);
}

TEST(GenericEffects, SnipeMarkFollowsThePlayerFor180FramesAndShrinksTo058) {
    FakePlayScope scope;
    cardOn(scope.play);
    effectManager.addEffect(0, 3, 0, 0, 0, "TARGETSNIPE", 240);
    for (int i = 0; i < 180; ++i) {
        scope.play.playerX = 100 + i;
        effectManager.updateLayer(3);
    }
    // The last of the 180 passes sets the player to 100 + 179.
    EXPECT_EQ(only().x, 279);
    scope.play.playerX = 400;
    effectManager.updateLayer(3);
    // From the next pass on the mark keeps its place, although the player has jumped to 400.
    EXPECT_EQ(only().x, 279);
    // The size comes from a step count: 14 steps of 0.03 take 0.42 off 1.
    EXPECT_NEAR(1.0 - 0.03 * only().work[0], 0.58, 1e-12);
}

TEST(GenericEffects, PruniaBlocksBulletsInItsBandAndLeavesAt300) {
    FakePlayScope scope;
    FakePlay& p = scope.play;
    p.playerX = 200;
    p.playerY = 400;  // the companion sits at (200, 340); its band is y 280..310, x 81..319
    // The second and third bullets sit exactly on the edges y 310 and x 81 and get through, while
    // the fourth, just inside at (318, 281), is blocked. The last is in the band but cannot be
    // cancelled.
    p.bullets = {{200, 295, 3}, {200, 310, 1}, {81, 295, 1}, {318, 281, 2}, {200, 295, 4, true}};
    effectManager.addEffect(0, 1, 0, 0, 0, "PRUNIA", 0);
    effectManager.updateLayer(1);
    std::vector<bool> dead;
    for (const FakeBullet& b : p.bullets) dead.push_back(b.dead);
    EXPECT_EQ(dead, (std::vector<bool>{true, false, false, true, false}));
    // One sound for each blocked bullet, even within the same pass.
    EXPECT_EQ(p.sounds, (std::vector<std::string>{"PROTECT", "PROTECT"}));
    EXPECT_EQ(effectManager.layerCount(0), 2);  // two cancel sparkles
    std::vector<std::string> sparkles;
    effectManager.forEach([&](Effect& e) {
        // A sparkle takes over the place and the colour of the bullet it replaces.
        if (e.key == "BULLETEFFECT")
            sparkles.push_back(std::to_string(int(e.x)) + "," + std::to_string(int(e.y)) + "," +
                               std::to_string(int(e.doubleParam)));
    });
    EXPECT_EQ(sparkles, (std::vector<std::string>{"200,295,3", "318,281,2"}));

    // Feed it 298 more blocks: it leaves on the pass that reaches 300.
    p.sounds.clear();
    // Two blocks were made above, so 298 more reach 300. The bullet is replaced each time because
    // the previous one is already dead.
    for (int i = 0; i < 298; ++i) {
        p.bullets = {{200, 295, 0}};
        effectManager.updateLayer(1);
    }
    // The fake play starts this at -1, so 0 proves that the companion reported its departure.
    EXPECT_EQ(p.summonState, 0);
    EXPECT_EQ(p.sounds.back(), "BFBREAK");
    EXPECT_EQ(effectManager.layerCount(1), 0);
    EXPECT_EQ(effectManager.layerCount(8), 1);  // its break ring
}

TEST(GenericEffects, PruniaLeavesOnBombAndSlowOnlyAfterFrame60AndNotWhilePaused) {
    FakePlayScope scope;
    FakePlay& p = scope.play;
    effectManager.addEffect(0, 1, 0, 0, 0, "PRUNIA", 0);
    // Rows 5 and 6 are the bomb and slow keys of the test's name, held from the start so that
    // nothing but the frame limit delays the exit.
    p.held[5] = p.held[6] = 1;
    // These passes run frames 0 to 60, so the companion is still there and the next running pass
    // is the first that may send it away.
    for (int i = 0; i < 61; ++i) effectManager.updateLayer(1);
    EXPECT_EQ(effectManager.layerCount(1), 1);
    // The keys are down and the frame limit is behind it, so the pause alone keeps the companion
    // here.
    p.paused = true;
    for (int i = 0; i < 10; ++i) effectManager.updateLayer(1);
    EXPECT_EQ(effectManager.layerCount(1), 1);
    p.paused = false;
    effectManager.updateLayer(1);
    EXPECT_EQ(effectManager.layerCount(1), 0);
    EXPECT_EQ(p.summonState, 0);
}

// Every generic key, paused for a long time right after its first pass: no random draw, no add, nothing
// moves or ends; the first running pass afterwards does what an unpaused play would have done.
TEST(GenericEffects, ALongPauseAddsNothingAndDrawsNothing) {
    FakePlayScope scope;
    FakePlay& p = scope.play;
    cardOn(p);
    // Talk, chain and card are switched on so that the keys which depend on them do not leave on
    // the first pass.
    p.talking = true;
    p.connecting = true;
    p.connectIncluded = true;
    p.connectBonus = 100;
    const char* keys[] = {
        "CLIGHTF",      "CLIGHTB",       "SHOTEFFECT", "SHOTLIGHT",  "BOSSAURA", "BOSSAURA2",  "GRAZEFIRE",
        "BULLETEFFECT", "ITEMSCORE",     "ITEMSCOREH", "ZAKOBREAK",  "SEXPLODE", "BEXPLODE",   "POWERBAN",
        "PBREAK",       "CONNECTCIRCLE", "PRUNIA",     "FADEIN",     "FADEOUT",  "FLUSH",      "BOSSBREAK",
        "BOSSBREAKB",   "ITEMLINE",      "BGMNAME",    "STAGECLEAR", "TALKNAME", "SPELLFRAME", "SPELLNAME",
        "CUTINBARS",    "CUTIN",         "CUTINDB",    "SPELLBONUS", "SPELLGET", "TARGETTIME", "TARGETTIME2",
        "TARGETTIME3",  "TARGETSNIPE",   "WARPBOSS",   "POWER"};
    for (const char* key : keys) {
        const bool aura = std::string(key).rfind("BOSSAURA", 0) == 0;
        // The layer is just an argument, so putting all keys in layer 8 lets a single walk run
        // them in list order.
        effectManager.addEffect(0, 8, 0, 100, 100, key, aura ? 3 : 100);
    }
    effectManager.updateLayer(8);  // every record at frame 1 now
    const size_t drawsBefore = p.draws.size();
    // Counted after the first pass because that pass already changes the pool: TARGETTIME2 leaves
    // while a card is on, and SPELLBONUS adds its sparks.
    const int countBefore = effectManager.count();
    std::vector<int> frames;
    effectManager.forEach([&](Effect& e) { frames.push_back(e.frame); });

    p.paused = true;
    // Keeps the kit's record from growing over thousands of passes; nothing below reads it.
    scope.kit->setRecording(false);
    for (int i = 0; i < 12000; ++i) effectManager.updateLayer(8);
    EXPECT_EQ(p.draws.size(), drawsBefore);
    EXPECT_EQ(effectManager.count(), countBefore);
    std::vector<int> framesAfter;
    effectManager.forEach([&](Effect& e) { framesAfter.push_back(e.frame); });
    // Compares the frames in pool order, so a record that moved on, vanished or was added would
    // show.
    EXPECT_EQ(framesAfter, frames);

    // Resuming: the set-ups keyed on frame 1 draw now, exactly once, and the name adds its bars once.
    p.paused = false;
    effectManager.updateLayer(8);
    const std::vector<int> setUps(p.draws.begin() + static_cast<long>(drawsBefore), p.draws.end());
    // In list order: a lifetime for each of the two connect sparks, direction and speed for
    // SHOTLIGHT, three draws for BOSSAURA2, then column and angle for GRAZEFIRE.
    EXPECT_EQ(setUps, (std::vector<int>{15, 15, 360, 40, 360, 10, 20, 3, 360}));
    int bars = 0;
    effectManager.forEach([&](Effect& e) { bars += e.key == "CUTINBARS"; });
    EXPECT_EQ(bars, 2);  // the one added at the start, and the name's
}

}  // namespace
