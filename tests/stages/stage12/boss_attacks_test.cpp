// The attack programs of Redazoderev and Drumlin Dunmara: the first volley of every attack in both laps, the
// shell fans' base angles, the drum card's tempo, the machine's balls, the survival card's drums and its own
// end, the rhythm card's alternations, the per-frame draw of phase 2, the lightning around the rod and the
// overdrive's balls.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

using namespace savefile;

// The tests drive one attack at a time. attackOf puts the boss at the chosen phase and plays the
// intro, then step makes single battle calls while the test reads bossManager and shotManager.
// Both are global, so an attack begun later in the same test depends on attackOf for its clean
// start.
class Stage12Attacks : public Stage12Test {
  protected:
    void SetUp() override {
        Stage12Test::SetUp();
        h->registerImages({"DANGANPU",  "TYUUDANPU", "DANGANW",  "SYOUDANR", "KOMEDANPI", "DRUM",
                           "KOMEDANPU", "KOMEDANLB", "KOMEDANR", "KYUY",     "KYUR",      "KYUB",
                           "ONPB",      "ONPR",      "ONPG",     "ONPW",     "OODAMAO",   "OODAMADB",
                           "SLASERW",   "HLASERY",   "SCOREITEM"});
        h->registerSounds({"SHOT", "DON", "BELL2", "CONB", "CONS", "SPELLGET", "BBREAK", "BFBREAK"});
    }
    // The phase's intro run, the attack about to begin.
    void attackOf(bool lap2, int phases, const char* kind = "BOSS") {
        // Several tests call this again for every lap or table row and then compare exact pool
        // totals, so they count on the new start leaving no bullets or lasers of the previous
        // round.
        startQuiet(lap2);
        bossAt(phases, 224.0, 136.0, kind);
        runIntro();
    }
    static double aimFrom(double x, double y) {
        // Degrees grow from the right towards the bottom of the screen, so a player straight below
        // gives 90. The factor is 180/pi rounded to single precision. At 180 degrees it differs
        // from the exact factor by about 2.1e-6, more than the 1e-6 within which the aims are
        // compared.
        return std::atan2(playerManager.y - y, playerManager.x - x) * 57.295780181884766;
    }
    // One battle call; the bullets it added, in pool order.
    static std::vector<Bullet> step() {
        // Whatever lies past the old count is taken as new, which holds as long as the battle call
        // removes no bullet itself. The bullets are copied, so a caller may empty the pool and
        // still read them. Lasers are not reported here.
        const int before = shotManager.liveBullets;
        stage12::bossBattle(bossManager);
        std::vector<Bullet> added;
        for (int i = before; i < shotManager.liveBullets; ++i) added.push_back(shotManager.bullet(i));
        return added;
    }
};

TEST_F(Stage12Attacks, FirstVolleyOfEveryAttack) {
    // Marks a column that does not apply to a row. NaN is unequal even to itself, hence the
    // std::isnan tests below instead of a comparison.
    const double n = NAN;
    struct Case {
        bool lap2;
        const char* kind;
        int phases;
        int frame;  // the attack frame of the first volley
        int bullets, lasers;
        const char* image;  // the first bullet's (or laser's) picture
        int colour;
        double speed;
        double fromAim;   // first bullet's angle minus the aim from where it starts; NAN: not aimed
        double absolute;  // or its angle; NAN: not fixed
        const char* bulletKind;
    };
    // Read the first row as: lap 1, mid-boss with three phases left, four bullets on attack frame
    // 60, the first of them 15 degrees below the aim in angle. Rows with n in both angle columns
    // draw no conclusion about the angle, only about count, picture, colour, speed and kind.
    const Case cases[] = {
        {false, "MIDDLE", 3, 60, 4, 0, "DANGANPU", 7, 3.0, -15.0, n, "NORMAL"},
        {true, "MIDDLE", 3, 62, 8, 0, "TYUUDANPU", 7, 4.0, -70.0, n, "NORMAL"},
        {false, "MIDDLE", 2, 60, 64, 0, "DANGANW", 9, 2.0, -189.0, n, "NORMAL"},
        {true, "MIDDLE", 2, 60, 50, 0, "DANGANW", 9, 0.5, -2.0, n, "NORMAL"},
        {false, "MIDDLE", 1, 135, 9, 0, "SYOUDANR", 0, 2.0, n, 270.0, "NORMAL"},
        {true, "MIDDLE", 1, 150, 9, 0, "SYOUDANR", 0, 2.0, n, 270.0, "NORMAL"},
        {false, "BOSS", 8, 66, 40, 0, "KOMEDANPI", 8, 2.0, n, 0.0, "NORMAL"},
        {true, "BOSS", 8, 66, 40, 0, "KOMEDANPI", 8, 2.0, n, 0.0, "NORMAL"},
        {false, "BOSS", 7, 120, 2, 0, "DRUM", 1, 0.0, n, 270.0, "NORMAL"},
        {true, "BOSS", 7, 120, 2, 0, "DRUM", 1, 0.0, n, 270.0, "NORMAL"},
        {false, "BOSS", 6, 66, 30, 0, "KOMEDANPU", 7, 2.0, n, 0.0, "NORMAL"},
        {true, "BOSS", 6, 66, 30, 0, "KOMEDANPU", 7, 2.0, n, 0.0, "NORMAL"},
        {false, "BOSS", 5, 120, 0, 4, "SLASERW", 9, 0.0, n, 90.0, "SET"},
        {true, "BOSS", 5, 60, 4, 0, "DRUM", 1, 0.0, n, 45.0, "DRUM"},
        {false, "BOSS", 4, 96, 90, 0, "KOMEDANLB", 4, 2.0, n, n, "NORMAL"},
        {true, "BOSS", 4, 48, 90, 0, "KOMEDANLB", 4, 2.0, n, n, "NORMAL"},
        {false, "BOSS", 3, 120, 0, 10, "HLASERY", 2, 5.5, n, n, "RHYTHM"},
        {true, "BOSS", 3, 120, 24, 10, "ONPG", 3, 4.0, 0.0, n, "NORMAL"},
        {false, "BOSS", 2, 61, 60, 0, "KOMEDANR", 0, 2.5, n, n, "NORMAL"},
        {true, "BOSS", 2, 61, 90, 0, "KOMEDANR", 0, 3.5, n, n, "NORMAL"},
        {false, "BOSS", 1, 135, 40, 0, "KYUY", 2, 2.0, n, n, "NORMAL"},
        {true, "BOSS", 1, 135, 80, 0, "KYUY", 2, 2.0, n, n, "NORMAL"},
        {true, "BOSS", 99, 120, 0, 4, "SLASERW", 9, 0.0, n, 90.0, "SET"},
    };
    for (const Case& c : cases) {
        attackOf(c.lap2, c.phases, c.kind);
        const std::string what =
            std::string(c.kind) + (c.lap2 ? " lap 2 " : " lap 1 ") + std::to_string(c.phases);
        const int frame = runToFirstVolley();
        EXPECT_EQ(frame, c.frame) << what;
        // These two stop the test on a mismatch, because the lines below read bullet 0 or laser 0
        // and need it to exist.
        ASSERT_EQ(shotManager.liveBullets, c.bullets) << what;
        ASSERT_EQ(shotManager.liveLasers, c.lasers) << what;
        // Rows with lasers alone take their colour and speed from the first segment and skip the
        // bullet part, as there is no bullet 0. Lap 2's phase 3 fires both, so it is described by
        // its first bullet and only its laser count is compared.
        if (c.bullets == 0) {
            const Laser& l = shotManager.laser(0);
            EXPECT_EQ(l.image, pictureManager.getHandle(c.image)) << what;
            EXPECT_EQ(l.kind, c.bulletKind) << what;
            EXPECT_EQ(l.segments[0].colour, c.colour) << what;
            EXPECT_EQ(l.segments[0].speed, c.speed) << what;
            if (!std::isnan(c.absolute)) {
                EXPECT_NEAR(degrees(l.angle), c.absolute, 1e-6) << what;
            }
            continue;
        }
        const Bullet& b = shotManager.bullet(0);
        EXPECT_EQ(b.image, pictureManager.getHandle(c.image)) << what;
        EXPECT_EQ(b.colour, c.colour) << what;
        EXPECT_EQ(b.speed, c.speed) << what;
        EXPECT_EQ(b.kind, c.bulletKind) << what;
        // The aim is taken from the bullet's own starting point, not from the boss. The difference
        // is not wrapped: with an aim of 90, the -189 of the mid-boss's phase 2 expects an angle
        // of -99 and not the equivalent 261.
        if (!std::isnan(c.fromAim)) {
            EXPECT_NEAR(degrees(b.angle) - aimFrom(b.x, b.y), c.fromAim, 1e-6) << what;
        }
        if (!std::isnan(c.absolute)) {
            EXPECT_NEAR(degrees(b.angle), c.absolute, 1e-6) << what;
        }
    }
}

TEST_F(Stage12Attacks, ShellFansStartAtBaseZeroUntilTheirOneDraw) {
    for (bool lap2 : {false, true}) {
        attackOf(lap2, 8);
        std::vector<int> frames;
        std::vector<std::vector<Bullet>> volleys;
        // One volley more than comes before the draw: four in lap 1 and seven in lap 2. The frame
        // limit ends the loop if the volleys fail to come.
        while (volleys.size() < (lap2 ? 7u : 4u) && bossManager.phaseFrame < 400) {
            // Read before the call, since the call itself moves the frame on.
            const int f = bossManager.phaseFrame;
            std::vector<Bullet> added = step();
            if (!added.empty()) {
                frames.push_back(f);
                volleys.push_back(added);
            }
        }
        // Frames from one group of three volleys to the next. Inside a group they are 5 apart, so
        // lap 1 gives 66, 71, 76, 114 and lap 2 gives 66, 71, 76, 90.
        const int m = lap2 ? 24 : 48;
        EXPECT_EQ(frames[0], 66);
        EXPECT_EQ(frames[1], 71);
        EXPECT_EQ(frames[2], 76);
        EXPECT_EQ(frames[3], 66 + m);
        // Five fans of eight at base A, A - 2, A + 2, A - 4, A + 4 with speeds 2, 1.85, 1.85, 1.7, 1.7.
        const std::vector<Bullet>& v = volleys[0];
        ASSERT_EQ(v.size(), 40u);
        const double speeds[5] = {2.0, 1.85, 1.85, 1.7, 1.7};
        const double offsets[5] = {0, -2, 2, -4, 4};
        // The fans lie one after another in the pool, eight bullets each and 45 degrees apart for
        // a full circle. Fan 3, for example, starts at bullet 24 with an angle of -4 and speed
        // 1.7.
        for (int fan = 0; fan < 5; ++fan) {
            EXPECT_EQ(v[8 * fan].speed, speeds[fan]);
            EXPECT_NEAR(degrees(v[8 * fan].angle), offsets[fan], 1e-9);
            EXPECT_NEAR(degrees(v[8 * fan + 1].angle - v[8 * fan].angle), 45.0, 1e-9);
        }
        // Base angles 0, 10, 20 ... while the draw has not come (three volleys in lap 1, six in lap 2).
        const int before = lap2 ? 6 : 3;
        for (int k = 0; k < before; ++k) EXPECT_NEAR(degrees(volleys[k][0].angle), 10.0 * k, 1e-9) << k;
        const double drawn = bossManager.work[1];
        // The draw is added to the running 10 degree steps and does not restart them: lap 1's
        // fourth volley starts at the drawn angle plus 30, lap 2's seventh at the drawn angle plus
        // 60.
        EXPECT_NEAR(degrees(volleys[before][0].angle), drawn + 10.0 * before, 1e-9);
    }
}

TEST_F(Stage12Attacks, DrumCardTempoTables) {
    // The rows sit on both sides of each threshold, 801 against 800 and 401 against 400. Drum and
    // beat periods move in opposite directions with a constant product of 576: 48 by 12, 24 by 24,
    // 12 by 48.
    struct Lap1 {
        int hp;
        int d, n;
        double l;
    };
    // Above 800 the limit is left at its start value (0 here: not set).
    for (const Lap1& c : {Lap1{1200, 48, 12, 0}, Lap1{801, 48, 12, 0}, Lap1{800, 24, 24, 2},
                          Lap1{401, 24, 24, 2}, Lap1{400, 12, 48, 3}, Lap1{1, 12, 48, 3}}) {
        const stage12::Tempo t = stage12::drumTempoLap1(c.hp);
        EXPECT_EQ(t.drumPeriod, c.d) << c.hp;
        EXPECT_EQ(t.beatPeriod, c.n) << c.hp;
        EXPECT_EQ(t.speedLimit, c.l) << c.hp;
    }
    // Here the tempo follows the frame in a cycle of 720, split into quarters of 180. Frame 900 is
    // 180 into the second cycle and gives the same tempo as 181 in the first. The rows take the
    // first and last frame of each quarter of that second cycle.
    struct Lap2 {
        int f;
        int d, n;
        double l;
    };
    for (const Lap2& c :
         {Lap2{720, 24, 6, 1}, Lap2{899, 24, 6, 1}, Lap2{900, 12, 12, 2}, Lap2{1079, 12, 12, 2},
          Lap2{1080, 6, 24, 3}, Lap2{1259, 6, 24, 3}, Lap2{1260, 12, 12, 2}, Lap2{1439, 12, 12, 2},
          Lap2{181, 12, 12, 2}, Lap2{540, 12, 12, 2}}) {
        const stage12::Tempo t = stage12::drumTempoLap2(c.f);
        EXPECT_EQ(t.drumPeriod, c.d) << c.f;
        EXPECT_EQ(t.beatPeriod, c.n) << c.f;
        EXPECT_EQ(t.speedLimit, c.l) << c.f;
    }
}

TEST_F(Stage12Attacks, DrumCardTakesTurnsOnTheDrumsAndBeatsNotesAtTheTempo) {
    attackOf(false, 7);
    // Unhittable through frame 180, the drums at frame 120.
    runToAttackFrame(181);
    // runToAttackFrame stops before the call for the frame it names, so frame 181 is still to come
    // here and the step below is the one that makes the boss hittable.
    EXPECT_TRUE(bossManager.invulnerable);
    EXPECT_EQ(countKind("NORMAL"), 2);
    step();
    EXPECT_FALSE(bossManager.invulnerable);
    // Taken once for the whole run: the rings are expected 96 pixels to either side of this point
    // and 60 above it, so the boss has to stay in place during the card.
    const double bx = bossManager.x, by = bossManager.y;
    // One frame's volley, described by its size and its first bullet. Beats leave x and y at 0, as
    // their origin is not compared.
    struct Shot {
        int f;
        int count;
        int colour;
        double angle;
        double x, y;
    };
    std::vector<Shot> drums;
    std::vector<Shot> beats;
    int hpFrame = -1;
    while (bossManager.phaseFrame < 700) {
        const int f = bossManager.phaseFrame;
        if (f == 400) {
            // 500 lies in the band from 401 to 800, so the drum period should drop from 48 to 24
            // while the beat period rises from 12 to 24.
            bossManager.hp = 500;  // the tempo follows the hit points
            hpFrame = f;
        }
        const std::vector<Bullet> added = step();
        std::vector<Bullet> ring, notes;
        // A ring and a beat can fall on the same frame, as they do at 192, so one call's bullets
        // are sorted by kind before they are recorded.
        for (const Bullet& b : added) (b.kind == "BEAT" ? notes : ring).push_back(b);
        if (!ring.empty())
            drums.push_back({f, static_cast<int>(ring.size()), ring[0].colour, degrees(ring[0].angle),
                             ring[0].x, ring[0].y});
        if (!notes.empty())
            beats.push_back(
                {f, static_cast<int>(notes.size()), notes[0].colour, degrees(notes[0].angle), 0, 0});
    }
    ASSERT_GE(drums.size(), 6u);
    // 192 is the first multiple of 48 after the unhittable stretch, and 240 the next. It is also a
    // multiple of 12, which is why the first beat shares the frame.
    EXPECT_EQ(drums[0].f, 192);
    EXPECT_EQ(drums[1].f, 240);
    // The left drum first (red), then the right (blue), by turns, also across the change of tempo.
    for (size_t i = 0; i < drums.size(); ++i) {
        EXPECT_EQ(drums[i].colour, i % 2 == 0 ? 0 : 5) << i;
        EXPECT_EQ(drums[i].count, 20);
        EXPECT_EQ(drums[i].x, i % 2 == 0 ? bx - 96.0 : bx + 96.0);
        EXPECT_EQ(drums[i].y, by - 60.0);
        // Away from the player, as seen from the player to the drum (the right one 6 degrees less).
        const double away =
            std::atan2(drums[i].y - playerManager.y, drums[i].x - playerManager.x) * 57.295780181884766;
        // The player's position is read only after the run, so the comparison relies on the player
        // having stood still through all the volleys.
        EXPECT_NEAR(drums[i].angle, away - (i % 2 == 0 ? 0.0 : 6.0), 1e-9) << i;
        if (drums[i].f > hpFrame) {
            EXPECT_EQ(drums[i].f % 24, 0) << i;
        }
    }
    // Beats every 12 frames above 800 hit points, every 24 at 500, each 17.5 degrees back from the last.
    EXPECT_EQ(beats[0].f, 192);
    EXPECT_EQ(beats[1].f, 204);
    EXPECT_NEAR(beats[1].angle - beats[0].angle, -17.5, 1e-9);
    EXPECT_EQ(beats[0].count, 12);
    EXPECT_EQ(beats[0].colour, 5);
    for (const Shot& s : beats)
        if (s.f > hpFrame) {
            // A beat still on the old period of 12 would show up here, for instance at 420, which
            // is 17 times 24 plus 12.
            EXPECT_EQ(s.f % 24, 0) << s.f;
        }
    // work[3] holds the speed limit and work[2] the notes' current start speed. The tempo table
    // gives a limit of 2 for 500 hit points.
    EXPECT_EQ(bossManager.work[3], 2.0);
    // The notes' start speed climbs to the limit and no further.
    EXPECT_NEAR(bossManager.work[2], 2.0, 0.0125 + 1e-9);
    // 900 belongs to the band above 800, which sets no limit of its own, so the 2 from the lower
    // band has to survive the call.
    bossManager.hp = 900;  // the limit never falls again
    step();
    EXPECT_EQ(bossManager.work[3], 2.0);
}

TEST_F(Stage12Attacks, DrumCardLap2FollowsItsTwelveSecondCycle) {
    attackOf(true, 7);
    runToAttackFrame(181);
    std::vector<int> drumFrames, beatFrames;
    // Exactly one cycle, frames 181 to 900, so every quarter is seen once apart from frame 180
    // itself.
    while (bossManager.phaseFrame < 181 + 720) {
        const int f = bossManager.phaseFrame;
        for (const Bullet& b : step()) {
            if (b.kind == "BEAT") {
                // A volley adds many bullets in one call but must count as one frame. Frames only
                // rise in this loop, so comparing with the last entry is enough to drop the
                // repeats.
                if (beatFrames.empty() || beatFrames.back() != f) beatFrames.push_back(f);
            } else if (drumFrames.empty() || drumFrames.back() != f) {
                drumFrames.push_back(f);
            }
        }
        // The note start speed: down to 1 in the first quarter, up to 3 in the third.
        if (f == 359) {
            // Frame 359 is the last of the quarter whose limit is 2, and 539 the last of the one
            // whose limit is 3. By then the start speed should have reached the limit.
            EXPECT_NEAR(bossManager.work[2], 2.0, 0.02);
        }
        if (f == 539) {
            EXPECT_NEAR(bossManager.work[2], 3.0, 0.02);
        }
    }
    // The range includes from but not to, so a frame on a border is counted once: 360 belongs to
    // the fast quarter and not to the one before it.
    auto count = [](const std::vector<int>& v, int from, int to) {
        int k = 0;
        for (int f : v) k += f >= from && f < to ? 1 : 0;
        return k;
    };
    EXPECT_EQ(count(drumFrames, 181, 360), 14);  // every 12 (192 ... 348), m 180 to 359
    EXPECT_EQ(count(drumFrames, 360, 540), 30);  // every 6
    EXPECT_EQ(count(drumFrames, 540, 720), 15);  // every 12
    EXPECT_EQ(count(drumFrames, 720, 900), 8);   // every 24 (720 ... 888)
    EXPECT_EQ(count(beatFrames, 360, 540), 8);   // every 24 (360 ... 528)
    EXPECT_EQ(count(beatFrames, 720, 900), 30);  // every 6
    const std::vector<Bullet> notes = bulletsOf("BEAT");
    ASSERT_FALSE(notes.empty());
    // The pool is never emptied in this test, so the first two notes are neighbours in the first
    // beat.
    EXPECT_EQ(notes[0].colour, 0);
    EXPECT_NEAR(degrees(notes[1].angle - notes[0].angle), 24.0, 1e-9);
}

TEST_F(Stage12Attacks, MachineSendsOneBallAlongEachDiagonalInARandomOrder) {
    attackOf(false, 5);
    // Stopping at 121 lets the call for frame 120, which sets up the four lasers, run first.
    runToAttackFrame(121);
    ASSERT_EQ(shotManager.liveLasers, 4);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(shotManager.laser(i).grazeable) << i;
    std::vector<int> frames;
    std::set<int> angles;
    while (bossManager.phaseFrame < 500) {
        const int f = bossManager.phaseFrame;
        for (const Bullet& b : step()) {
            frames.push_back(f);
            // The angles are rounded to whole degrees so that conversion errors do not split one
            // direction into two entries of the set.
            angles.insert(static_cast<int>(std::round(degrees(b.angle))));
            EXPECT_EQ(b.kind, "BALL");
            EXPECT_TRUE(b.uncancellable);
            EXPECT_EQ(b.hitRadius, 15.0);
        }
    }
    // Four frames 24 apart, with the loop running on to 500 to show that no fifth ball follows.
    // Together with the four different angles this means one ball for each diagonal. The set
    // leaves their order open, as it is drawn.
    EXPECT_EQ(frames, (std::vector<int>{181, 205, 229, 253}));
    EXPECT_EQ(angles, (std::set<int>{45, 135, 225, 315}));
    // The flags mark the directions already taken, and after the fourth ball none is left free.
    for (bool used : stage12::cardState.thunderBallUsed) EXPECT_TRUE(used);
}

TEST_F(Stage12Attacks, SurvivalCardRunsItsDrumsAndJumpsItsQuietStretch) {
    attackOf(true, 5);
    EXPECT_TRUE(bossManager.bonusFrozen);
    // One entry per volley, placed at its first bullet.
    struct Event {
        int f;
        std::string what;  // "ring", "star", "burst"
        double x, y;
    };
    std::vector<Event> events;
    std::vector<int> seen;
    int calls = 0;
    // The frame decides when the run is over. The limit on calls ends the loop if the frame stops
    // advancing or is set back.
    while (bossManager.phaseFrame < 6800 && calls < 7000) {
        const int f = bossManager.phaseFrame;
        seen.push_back(f);
        const std::vector<Bullet> added = step();
        ++calls;
        if (!added.empty()) {
            const Bullet& b = added[0];
            const std::string what = b.kind == "DRUM" ? "ring" : (b.kind == "CHILD" ? "burst" : "star");
            events.push_back({f, what, b.x, b.y});
            // A ring sets four drums, a star has 45 bullets and a burst 120. With two rings the
            // card has four drums before the jump and eight after it, which is where the source
            // counts below come from.
            const size_t expected = what == "star" ? 45u : (what == "burst" ? 120u : 4u);
            EXPECT_EQ(added.size(), expected) << f;
        }
        // Keeps thousands of frames of volleys from piling up in the pool. The drums go with it,
        // yet the later volleys still have to start from the drums' places.
        shotManager.clear();
        bossManager.secondsLeft = 50;  // the time never runs out here
    }
    // Frame 1080 is followed by 2041: the frames between never come.
    for (int f : seen) EXPECT_FALSE(f > 1080 && f < 2040) << f;
    auto framesOf = [&](const std::string& what, int from, int to) {
        std::vector<int> out;
        for (const Event& e : events)
            if (e.what == what && e.f >= from && e.f < to) out.push_back(e.f);
        return out;
    };
    // The second ring comes in the call that sees 1080 and jumps to 2040.
    EXPECT_EQ(framesOf("ring", 0, 7000), (std::vector<int>{60, 1080}));
    EXPECT_EQ(framesOf("star", 0, 1080), (std::vector<int>{120, 240, 360, 480}));
    EXPECT_EQ(framesOf("burst", 0, 2040), (std::vector<int>{600, 720, 840, 960}));
    EXPECT_EQ(framesOf("star", 2040, 2868).front(), 2112);
    // The four windows from 2100 to 5172 last 768 frames each and hold eight volleys, one in 96 on
    // average. The later windows of 384 frames hold eight as well, which doubles the pace.
    EXPECT_EQ(framesOf("star", 2040, 2868).size(), 8u);
    EXPECT_EQ(framesOf("burst", 2868, 3636).size(), 8u);
    EXPECT_EQ(framesOf("star", 3636, 4404).size(), 8u);
    EXPECT_EQ(framesOf("burst", 4404, 5172).size(), 8u);
    EXPECT_EQ(framesOf("star", 5232, 5616).size(), 8u);
    EXPECT_EQ(framesOf("burst", 6384, 6768).size(), 8u);
    // Each window fires every drum once: the sources of a window are all different drums on the ring.
    auto sourcesOf = [&](const std::string& what, int from, int to) {
        std::set<std::pair<int, int>> out;
        for (const Event& e : events)
            if (e.what == what && e.f >= from && e.f < to) {
                EXPECT_NEAR(std::hypot(e.x - 224.0, e.y - 240.0), 150.0, 1e-3) << e.f;
                out.insert({static_cast<int>(std::lround(e.x)), static_cast<int>(std::lround(e.y))});
            }
        return out.size();
    };
    EXPECT_EQ(sourcesOf("star", 120, 600), 4u);
    EXPECT_EQ(sourcesOf("burst", 600, 1080), 4u);
    EXPECT_EQ(sourcesOf("star", 2100, 2868), 8u);
    EXPECT_EQ(sourcesOf("burst", 4404, 5172), 8u);
    // From 5172 the ring turns a quarter degree a frame, and the sources with it.
    EXPECT_EQ(bossManager.work[3], 1.0);
    // After the call for frame 5172 the frame reads 5173 and the angle is 0; one call later it is
    // 0.25. The angle is not wrapped at 360: at frame 6800 it stands at 406.75.
    EXPECT_NEAR(bossManager.work[4], 0.25 * (bossManager.phaseFrame - 5173), 1e-9);
    EXPECT_EQ(sourcesOf("star", 5232, 5616), 8u);
    // Hit points do not end the card.
    EXPECT_EQ(bossManager.phasesLeft, 5);
}

TEST_F(Stage12Attacks, SurvivalCardEndsByItsTimeWithItsOwnCaptureAndItems) {
    struct Case {
        bool practice, failed, replaying;
        int stored;          // captures read at the card's start
        int captureWritten;  // at slot 175 afterwards
    };
    // The largest 32-bit signed integer. One more would overflow, so a capture has to leave the
    // stored count as it is.
    constexpr int kMax = 2147483647;  // a damaged file's count: the counter stops at its limit
    // Only a capture that is neither failed nor replayed raises the count, from 2 to 3. Practice
    // does the same in its own file, and the full counter stays put.
    for (const Case& c :
         {Case{false, false, false, 2, 3}, Case{false, true, false, 2, 2}, Case{false, false, true, 2, 2},
          Case{true, false, false, 2, 3}, Case{false, false, false, kMax, kMax}}) {
        attackOf(true, 5);
        const char* file = c.practice ? kSpellsPractice : kSpells;
        saveDataManager.writeInt(file, 175, c.stored);
        statusManager.practice = c.practice;
        statusManager.replaying = c.replaying;
        // The card has already started inside attackOf, so the count it would have read from the
        // file is set here by hand to match.
        bossManager.spellCaptures = c.stored;
        bossManager.bonusFailed = c.failed;
        // With the score at 0 and no connect bonus, the score after the call is the spell bonus
        // alone.
        bossManager.spellBonus = 11000000;
        bossManager.connectBonus = 0;
        statusManager.score = 0;
        bossManager.hp = 0;
        // Puts the card's clock at its very end, so that the single battle call below finishes it.
        bossManager.secondsLeft = 0;
        bossManager.frameInSecond = 1.0;
        // The effects counted below should come from the ending call alone, not from the attack's
        // start.
        h->kit().clearRecord();
        stage12::bossBattle(bossManager);
        const std::string what =
            std::to_string(c.practice) + std::to_string(c.failed) + std::to_string(c.replaying);
        EXPECT_EQ(h->saveInt(file, 175), c.captureWritten) << what;
        // A replay writes no capture but still scores the bonus; only the failed case gets
        // nothing.
        EXPECT_EQ(statusManager.score, c.failed ? 0u : 11000000u) << what;
        EXPECT_EQ(bossManager.phasesLeft, 4) << what;
        EXPECT_EQ(bossManager.spellsLeft, 3) << what;
        EXPECT_FALSE(bossManager.isSpell) << what;
        // Expected in every case, the failed one included.
        EXPECT_EQ(countEffects("SPELLGET"), 1) << what;
        int around = 0;
        for (int i = 0; i < itemManager.liveItems; ++i) {
            const Item& it = itemManager.items[i];
            // Other items may be on the field as well, so only those with the score item's picture
            // are counted as part of the circle.
            if (it.image != pictureManager.getHandle("SCOREITEM")) continue;
            ++around;
            EXPECT_NEAR(std::hypot(it.x - 224.0, it.y - 240.0), 50.0, 1.5) << what;
        }
        EXPECT_EQ(around, 16) << what;
        // In practice the card is the whole fight, so its end defeats the boss. Otherwise the
        // fight goes on with the next phase.
        if (c.practice) {
            EXPECT_TRUE(bossManager.defeated) << what;
            EXPECT_FALSE(bossManager.present) << what;
            EXPECT_EQ(countEffects("BOSSBREAKB"), 1) << what;
        } else {
            EXPECT_FALSE(bossManager.defeated) << what;
            EXPECT_EQ(bossManager.phaseStep, 0) << what;  // reset for phase 4
        }
        // These flags are global and would otherwise still be set when the next round calls
        // attackOf.
        statusManager.practice = statusManager.replaying = false;
    }
}

TEST_F(Stage12Attacks, RhythmCardAlternatesItsTurningSensesAndCycles) {
    for (bool lap2 : {false, true}) {
        attackOf(lap2, 3);
        std::vector<int> laserFrames;
        std::vector<int> senses;  // intParam of each set's first laser
        std::vector<double> noteTurns;
        int calls = 0;
        int lasersBefore = 0;
        while (laserFrames.size() < 3 && calls < 2000) {
            const int f = bossManager.phaseFrame;
            for (const Bullet& b : step()) {
                // Notes a turn rate only when it differs from the last one, so the list shows the
                // changes of direction and not every bullet.
                if (noteTurns.empty() || noteTurns.back() != b.angularVelocity)
                    noteTurns.push_back(b.angularVelocity);
            }
            ++calls;
            // A changed total means a new set of lasers, whose first one sits at the old total.
            if (shotManager.liveLasers != lasersBefore) {
                // The call number is stored and not the frame, because the frame starts over in
                // each cycle and reads 120 at every set.
                laserFrames.push_back(calls);
                senses.push_back(shotManager.laser(lasersBefore).intParam);
                if (lap2) {
                    // The second fan of five turns the other way from the first.
                    EXPECT_NE(shotManager.laser(lasersBefore).intParam,
                              shotManager.laser(lasersBefore + 5).intParam);
                }
                EXPECT_EQ(f, 120);
                lasersBefore = shotManager.liveLasers;
            }
            playerManager.x = 224.0;  // the wandering of lap 1 keeps drawing
        }
        ASSERT_EQ(laserFrames.size(), 3u);
        EXPECT_NE(senses[0], senses[1]);
        EXPECT_EQ(senses[0], senses[2]);
        if (lap2) {
            // Lap 2 has a cycle of fixed length, while lap 1 may wait longer, so there only the
            // lower bound is certain.
            EXPECT_EQ(laserFrames[1] - laserFrames[0], 181);
        } else {
            EXPECT_GE(laserFrames[1] - laserFrames[0], 181);  // after the wander has stopped
        }
        // The notes curl one way, then the other.
        ASSERT_GE(noteTurns.size(), 3u);
        EXPECT_NEAR(noteTurns[0], -0.6 * kDegToRad, 1e-12);
        EXPECT_NEAR(noteTurns[1], 0.6 * kDegToRad, 1e-12);
        EXPECT_NEAR(noteTurns[2], -0.6 * kDegToRad, 1e-12);
    }
}

TEST_F(Stage12Attacks, TripleShellsDrawOnceEveryFrameAfter60AndLeaveTheAimBetweenNotes) {
    attackOf(false, 2);
    runToAttackFrame(61);
    // Seeding after the run-up leaves only the fifty calls below to use up the sequence.
    seedRandom(5);
    // Fifty frames: volleys at counts 0, 36, 41 and 46 draw nothing more than the frame's one base angle.
    for (int i = 0; i < 50; ++i) step();
    // If the fifty calls drew once each, the generator now stands where fifty plain draws from the
    // same seed leave it, and both give the same next number. An extra draw in a volley would
    // shift the sequence.
    const int next = randomInt(1000);
    seedRandom(5);
    for (int i = 0; i < 50; ++i) randomInt(360);
    EXPECT_EQ(next, randomInt(1000));

    attackOf(false, 2);
    int volleys = 0;
    std::vector<Bullet> ring;
    while (bossManager.phaseFrame < 61 + 193) {
        const std::vector<Bullet> added = step();
        if (!added.empty() && added[0].image == pictureManager.getHandle("KOMEDANR")) ++volleys;
        if (!added.empty() && added[0].image == pictureManager.getHandle("ONPW")) ring = added;
        // Holding the player's x in the middle lets the aim be worked out after the loop as it was
        // when the ring was fired.
        playerManager.x = 224.0;
    }
    EXPECT_EQ(volleys, 10);
    ASSERT_EQ(ring.size(), 40u);
    const double aim = aimFrom(ring[0].x, ring[0].y);
    // Forty notes make a full circle 9 degrees apart. Starting half a step, 4.5 degrees, before
    // the aim leaves the player midway between the first two.
    EXPECT_NEAR(degrees(ring[0].angle), aim - 4.5, 1e-9);
    EXPECT_EQ(ring[0].speed, 1.0);
}

TEST_F(Stage12Attacks, LightningAvoidsTheRodsSquareAndItsDirection) {
    for (bool lap2 : {false, true}) {
        attackOf(lap2, 1);
        std::vector<int> volleys;
        double rodAngle = 0.0;
        // Runs one whole cycle, until the frame returns to 0. The second condition keeps the loop
        // from ending before the first volley.
        while (bossManager.phaseFrame != 0 || volleys.empty()) {
            const int f = bossManager.phaseFrame;
            const std::vector<Bullet> added = step();
            if (f == 121) rodAngle = bossManager.work[7];
            if (added.empty()) continue;
            volleys.push_back(f);
            ASSERT_EQ(added.size(), lap2 ? 80u : 40u);
            // work[1] and work[2] hold the rod's point and work[7] its angle. The point is read
            // again for each volley, since it moves in lap 2.
            const double rx = bossManager.work[1], ry = bossManager.work[2];
            for (const Bullet& b : added) {
                EXPECT_FALSE(rx - 96 < b.x && b.x < rx + 96 && ry - 96 < b.y && b.y < ry + 96) << f;
                const double toRod = std::atan2(ry - b.y, rx - b.x) * 57.295780181884766;
                // The 720 keeps the value positive before the remainder, so the result lies
                // between 0 and 360. An angle of 10 with the rod at 170 gives 200. Values below 15
                // or above 345 both mean less than 15 degrees off the rod, on one side or the
                // other.
                double off = std::fmod(degrees(b.angle) - toRod + 720.0, 360.0);
                EXPECT_GE(off, 15.0 - 1e-6) << f;
                EXPECT_LE(off, 345.0 + 1e-6) << f;
                EXPECT_TRUE(b.uncancellable);
                if (volleys.size() == 1) {
                    // The first volley from three 32-pixel corners only: the upper right stays empty.
                    const bool upperLeft = b.x <= 64 && b.y <= 48;
                    const bool lowerLeft = b.x <= 64 && b.y >= 432;
                    const bool lowerRight = b.x >= 384 && b.y >= 432;
                    EXPECT_TRUE(upperLeft || lowerLeft || lowerRight) << b.x << "," << b.y;
                }
            }
            shotManager.clear();
        }
        EXPECT_EQ(volleys.size(), 43u);
        // The first gaps are 41 and then 39 frames, so the volleys draw closer together from the
        // start.
        EXPECT_EQ(volleys[0], 135);
        EXPECT_EQ(volleys[1], 176);
        EXPECT_EQ(volleys[2], 215);
        // The rod point, 75 pixels from the centre: still in lap 1, turning 0.6 degrees a frame in lap 2.
        const double turned = lap2 ? bossManager.work[7] - rodAngle : 0.0;
        EXPECT_NEAR(std::hypot(bossManager.work[1] - 224.0, bossManager.work[2] - 240.0), 75.0, 1e-9);
        if (lap2) {
            EXPECT_GT(turned, 0.0);
        } else {
            EXPECT_EQ(bossManager.work[7], rodAngle);
        }
        EXPECT_EQ(bossManager.work[0], 45.0);
        EXPECT_EQ(bossManager.work[5], 32.0);
    }
}

TEST_F(Stage12Attacks, OverdriveSendsEightLargeBallsDownwards) {
    attackOf(true, 99);
    runToAttackFrame(181);
    EXPECT_TRUE(bossManager.invulnerable);
    std::vector<int> frames;
    std::set<double> angles;
    while (bossManager.phaseFrame < 400) {
        const int f = bossManager.phaseFrame;
        for (const Bullet& b : step()) {
            frames.push_back(f);
            // The set compares doubles exactly, so the angles are rounded to tenths to match the
            // literals below.
            angles.insert(std::round(degrees(b.angle) * 10.0) / 10.0);
            EXPECT_EQ(b.kind, "BALLO");
            EXPECT_EQ(b.colour, 6);
        }
    }
    EXPECT_FALSE(bossManager.invulnerable);
    // One ball every 12 frames from 181 to 265. The angles are 22.5 degrees apart and all between
    // 0 and 180, the lower half of the circle. Eight balls and eight different angles mean that
    // each direction is used once, in whatever order.
    EXPECT_EQ(frames, (std::vector<int>{181, 193, 205, 217, 229, 241, 253, 265}));
    EXPECT_EQ(angles, (std::set<double>{17.5, 40.0, 62.5, 85.0, 107.5, 130.0, 152.5, 175.0}));
}

}  // namespace
