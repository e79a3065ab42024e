// Every talk of every stage type played through on the headless backend, once with the skip row held and once
// with the decide row tapped: the rows it shows, the boss's entry, the music switch and its step, the
// music-room unlock, the name plates and music title, and the stage's hold released when it ends.
#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "core/boss.h"
#include "core/effect.h"
#include "core/stage.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/picture_manager.h"
#include "talk_world.h"

namespace {

using talktest::Advance;
using talktest::runTalk;
using talktest::TalkWorld;

// Both ends are included: range(1, 3) gives 1, 2, 3. The last must not be less than first - 1, or
// the size would go negative.
std::vector<int> range(int first, int last) {
    std::vector<int> v(last - first + 1);
    std::iota(v.begin(), v.end(), first);
    return v;
}
// Takes its first list by value and extends that copy. It serves rows with a gap, as in t8_boss,
// where 7 is followed by 9 to 20.
std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Entry {
    int x, y;
};

// One talk: type, lap2, frame and phases set up the stage so that the script picks this talk, and
// the fields from rows on are what playing it must produce. The table fills them by position, so a
// new field or a change of order means going through every row.
struct TalkCase {
    const char* name;
    int type;
    bool lap2;
    int frame;
    int phases;  // boss phases left while the talk runs
    std::vector<int> rows;
    // Left empty where the talk moves no boss in, and the position and shield are then not
    // checked.
    std::optional<Entry> entry;  // boss position, invulnerable, after the first frame
    int themeMs;                 // loop-back of the boss theme on channel 1, 0 = none
    int themeStep;  // talk step when the frame that started it began (an "after" switch: the step before)
    int unlock;     // Music.svd entry written, -1 = none
    std::vector<double> plates;  // "TALKNAME" rows, in order
    int title;                   // "BGMNAME" number, 0 = none
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure
// instead of a dump of its bytes.
void PrintTo(const TalkCase& c, std::ostream* os) {
    *os << c.name;
}

// Cases of one type differ in what selects the talk. For type 14 at frame 11500, 4 phases left
// must play rows 24 to 36 and 5 phases rows 38 to 52. For type 22 at frame 121 with 20 phases,
// lap2 alone moves the talk from rows 1 to 29 to rows 56 to 58, and no music entry is expected
// there.
const std::vector<TalkCase> kCases = {
    {"t1_boss", 1, false, 2000, 5, range(1, 10), Entry{112, -150}, 7171, 10, 2, {0}, 2},
    {"t1_midfight", 1, false, 2500, 5, range(12, 17), {}, 0, 0, -1, {}, 0},
    {"t2_boss", 2, false, 1961, 5, range(1, 9), Entry{500, 352}, 22153, 10, 4, {1}, 4},
    {"t2_midfight", 2, false, 2500, 5, range(11, 18), {}, 0, 0, -1, {}, 0},
    {"t3_boss", 3, false, 2061, 5, range(1, 15), Entry{128, -150}, 12001, 14, 6, {3, 2}, 6},
    {"t3_midfight", 3, false, 2500, 5, range(17, 24), {}, 0, 0, -1, {}, 0},
    {"t4_boss", 4, false, 2231, 5, range(1, 14), Entry{224, -150}, 13091, 13, 8, {4}, 8},
    {"t4_midfight", 4, false, 2500, 5, range(16, 21), {}, 0, 0, -1, {}, 0},
    {"t5_boss", 5, false, 6801, 5, range(1, 22), Entry{224, -30}, 20571, 17, 10, {5}, 10},
    {"t5_midfight", 5, false, 7000, 5, range(24, 27), {}, 0, 0, -1, {}, 0},
    {"t6_mid_arrives", 6, false, 1702, 5, range(1, 6), Entry{450, 270}, 0, 0, -1, {}, 0},
    {"t6_mid_leaves", 6, false, 1703, 5, range(8, 11), {}, 0, 0, -1, {}, 0},
    {"t6_boss", 6, false, 3001, 5, range(13, 35), Entry{224, -150}, 22516, 20, 12, {6}, 12},
    {"t6_midfight", 6, false, 3500, 5, range(37, 43), {}, 0, 0, -1, {}, 0},
    {"t7_mid", 7, false, 602, 5, range(1, 5), Entry{616, 0}, 0, 0, -1, {7}, 0},
    {"t7_boss", 7, false, 3001, 5, range(7, 22), Entry{-168, 240}, 3037, 15, 14, {8, 9}, 14},
    {"t7_midfight", 7, false, 3500, 5, range(24, 32), {}, 0, 0, -1, {}, 0},
    {"t8_mid", 8, false, 602, 5, range(1, 5), Entry{-168, 0}, 0, 0, -1, {10}, 0},
    {"t8_boss", 8, false, 3001, 5, join({7}, range(9, 20)), Entry{616, 16}, 25263, 9, 15, {11}, 15},
    {"t8_midfight", 8, false, 3500, 5, range(22, 27), {}, 0, 0, -1, {}, 0},
    {"t9_revival", 9, false, 3001, 7, range(1, 14), {}, 14815, 15, 16, {12}, 16},
    {"t9_midfight", 9, false, 3160, 5, range(16, 24), {}, 0, 0, -1, {}, 0},
    {"t10_boss", 10, false, 3001, 5, range(1, 19), Entry{566, 614}, 38899, 17, 17, {13}, 17},
    {"t10_midfight", 10, false, 3500, 5, range(21, 29), {}, 0, 0, -1, {}, 0},
    {"t11_mid", 11, false, 921, 5, range(1, 8), Entry{-200, 270}, 0, 0, -1, {4}, 0},
    {"t11_boss", 11, false, 3001, 5, range(10, 32), Entry{224, -150}, 17528, 24, 18, {6, 14}, 18},
    {"t11_midfight", 11, false, 3500, 5, range(34, 45), {}, 0, 0, -1, {}, 0},
    {"t12_boss", 12, false, 3601, 5, range(1, 24), Entry{-118, -134}, 19200, 19, 19, {15}, 19},
    {"t12_midfight", 12, false, 4000, 5, range(26, 33), {}, 0, 0, -1, {}, 0},
    {"t13_boss", 13, false, 3001, 5, range(1, 18), Entry{320, -184}, 12080, 18, 20, {16}, 20},
    {"t13_midfight", 13, false, 3500, 5, range(20, 30), {}, 0, 0, -1, {}, 0},
    {"t14_mid", 14, false, 121, 5, range(1, 9), Entry{616, 240}, 0, 0, -1, {17}, 0},
    {"t14_boss", 14, false, 11001, 5, range(11, 22), Entry{128, -184}, 21333, 7, 21, {18}, 21},
    {"t14_midfight_partner", 14, false, 11500, 4, range(24, 36), {}, 0, 0, -1, {}, 0},
    {"t14_midfight", 14, false, 11500, 5, range(38, 52), {}, 0, 0, -1, {}, 0},
    {"t15_mid", 15, false, 1501, 5, range(1, 3), {}, 0, 0, -1, {}, 0},
    {"t15_boss", 15, false, 3001, 5, range(5, 32), Entry{9999, 9999}, 29080, 28, 23, {20}, 23},
    {"t16_boss", 16, false, 3001, 5, range(1, 26), Entry{9999, 9999}, 7058, 20, 24, {14, 19}, 24},
    {"t22_lap1_entrance", 22, false, 121, 20, range(1, 29), Entry{416, -134}, 4837, 29, 32, {21}, 30},
    {"t22_lap1_transformation", 22, false, 5000, 9, range(31, 43), {}, 21944, 999, 33, {}, 31},
    {"t22_lap1_midfight", 22, false, 5000, 5, range(45, 54), {}, 0, 0, -1, {}, 0},
    {"t22_lap2_entrance", 22, true, 121, 20, range(56, 58), Entry{416, -134}, 4837, 3, -1, {}, 30},
    {"t22_lap2_transformation", 22, true, 5000, 9, range(60, 70), {}, 21944, 10, -1, {}, 31},
    {"t22_lap2_midfight", 22, true, 5000, 5, range(72, 78), {}, 0, 0, -1, {}, 0},
};

class TalkScripts : public ::testing::TestWithParam<std::tuple<TalkCase, Advance>> {};

// Returns the parameters of the effects with this key that are still in effectManager when the
// talk has ended, in the order forEach visits them. The expected plates depend on that order:
// t3_boss wants 3 before 2.
std::vector<double> effectParams(const char* key) {
    std::vector<double> v;
    effectManager.forEach([&](Effect& e) {
        if (e.key == key) v.push_back(e.doubleParam);
    });
    return v;
}

TEST_P(TalkScripts, PlaysThrough) {
    const auto& [c, how] = GetParam();
    TalkWorld world;
    stageManager.stageType = c.type;
    stageManager.lap2 = c.lap2;
    stageManager.stageFrame = c.frame;
    bossManager.phasesLeft = c.phases;
    bossManager.hp = 1000;

    // The first frame: the entrance puts the boss in place, shielded, before anything moves.
    talkManager.talking = true;
    // This frame is run by hand rather than by runTalk, so that the boss can be looked at before
    // later frames move it.
    talkManager.runScript();
    if (c.entry) {
        EXPECT_EQ(bossManager.getX(), c.entry->x);
        EXPECT_EQ(bossManager.getY(), c.entry->y);
        EXPECT_TRUE(bossManager.invulnerable);
    }
    // Kept now because the row shown on this first frame comes before runTalk starts to collect,
    // and the next rows overwrite the line.
    const std::string firstSpeaker = talkManager.line[0];

    talktest::TalkRun run = runTalk(how);
    // Fatal, since the checks below mean nothing for a talk that is still running.
    ASSERT_TRUE(run.ended) << "the talk did not end; steps seen up to " << run.stepsSeen.back();
    EXPECT_TRUE(run.holdReleased);
    EXPECT_FALSE(talkManager.isTalking());
    EXPECT_EQ(talkManager.getTalkStep(), 0);

    std::vector<int> rows = run.rows;
    // The number is read from the second character on, so a line such as "A7" counts as row 7. A
    // first frame that shows no text adds no row.
    if (!firstSpeaker.empty()) rows.insert(rows.begin(), std::atoi(firstSpeaker.c_str() + 1));
    EXPECT_EQ(rows, c.rows);

    if (c.themeMs != 0) {
        // The presence check has to come first: indexing a map with a missing key would insert a
        // zero step and hide that the theme was not started at all.
        ASSERT_TRUE(run.themeStep.count(c.themeMs)) << "no theme from " << c.themeMs;
        EXPECT_EQ(run.themeStep[c.themeMs], c.themeStep);
    }
    if (c.unlock >= 0) {
        EXPECT_EQ(TalkWorld::musicEntry(c.unlock), 1);
    }
    // Nothing else is unlocked.
    for (int k = 0; k < 40; ++k)
        if (k != c.unlock) {
            // With unlock at -1 no k is passed over, so entries 0 to 39 must all stay unset. With
            // unlock at 2, entry 2 is left to the check above.
            EXPECT_NE(TalkWorld::musicEntry(k), 1) << "entry " << k;
        }

    EXPECT_EQ(effectParams("TALKNAME"), c.plates);
    // The whole list is compared, so a title shown twice fails just as a missing or wrong one
    // does.
    const std::vector<double> titles = effectParams("BGMNAME");
    if (c.title != 0)
        EXPECT_EQ(titles, std::vector<double>{double(c.title)});
    else
        EXPECT_TRUE(titles.empty());
}

// The suffix keeps the two runs of a case apart, as GoogleTest needs unique names made of letters,
// digits and underscores: t1_boss becomes t1_boss_skip and t1_boss_decide.
std::string caseName(const ::testing::TestParamInfo<std::tuple<TalkCase, Advance>>& info) {
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) == Advance::Skip ? "_skip" : "_decide");
}

// Combine pairs each row of the table with both ways of advancing, so a row added to kCases gets
// its two runs with nothing to change here.
INSTANTIATE_TEST_SUITE_P(EveryTalk, TalkScripts,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Advance::Skip, Advance::Decide)),
                         caseName);

}  // namespace
