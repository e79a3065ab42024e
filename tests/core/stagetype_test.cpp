// The stage-type descriptor: kinds resolved once, when a record is added, from the current type's kind table
// (or its per-record role when it has none), unknown kinds inert; the traits every type carries from the
// table of stage types, which the core reads instead of stage-type numbers; the replay-exact angle constants.
#include <cmath>
#include <string>
#include <vector>

#include "core/anglemath.h"
#include "core/background.h"
#include "core/gameplay.h"
#include "core_fixture.h"

namespace {

using core_test::CoreTest;

std::vector<std::string> ran;
void runA(Bullet& b) {
    ran.push_back("A" + std::to_string(b.intParam));
}
void runRole(Bullet& b) {
    ran.push_back("role" + std::to_string(b.intParam));
}
void beamKind(Laser& l) {
    l.intParam += 100;
}
void enemyKind(Zako& z) {
    z.param3 += 1;
}

class StageKinds : public CoreTest {};

TEST_F(StageKinds, ARecordGetsTheBehaviourOfItsKindOnceWhenItIsAdded) {
    static constexpr BulletKind kBullets[] = {{"A", &runA}};
    static constexpr LaserKind kLasers[] = {{"BEAM", &beamKind}};
    static constexpr EnemyKind kEnemies[] = {{"WALKER", &enemyKind}};
    registerStagePackage(
        1,
        {.roles = {.bulletUpdate = &runRole}, .bullets = kBullets, .lasers = kLasers, .enemies = kEnemies});
    ran.clear();
    shotManager.addBullet({.intParam = 1, .grazeable = false, .kind = "A"});
    shotManager.addBullet({.intParam = 2, .grazeable = false, .kind = "a"});  // exact case: unknown, inert
    shotManager.addBulletFan({.intParam = 3, .grazeable = false, .count = 2, .kind = "A"});
    shotManager.addLaser({.image = handle("BEAM"), .segmentCount = 2, .kind = "BEAM"});
    shotManager.addLaserFan({.image = handle("BEAM"), .segmentCount = 2, .count = 2, .kind = "BEAM"});
    shotManager.appendLaser(Laser(LaserParams{.image = handle("BEAM"), .segmentCount = 2, .kind = "OTHER"}));
    zakoManager.addZako(100, 100, 0, 0, 0, 0, 0, 0, "WALKER");
    zakoManager.addZako(120, 100, 0, 0, 0, 0, 0, 0, "SITTER");
    shotManager.updateBullets();
    shotManager.updateLasers();
    zakoManager.update();
    // The table wins over the role, which then runs nothing: every record's kind was looked up at its add.
    EXPECT_EQ(ran, (std::vector<std::string>{"A1", "A3", "A3"}));
    ASSERT_EQ(shotManager.liveLasers, 4);
    EXPECT_EQ(shotManager.lasers[0].intParam, 100);
    EXPECT_EQ(shotManager.lasers[2].intParam, 100);
    EXPECT_EQ(shotManager.lasers[3].intParam, 0);
    EXPECT_EQ(zakoManager.zakos[0].param3, 1);
    EXPECT_EQ(zakoManager.zakos[1].param3, 0);
    // The kind string stays with the record.
    EXPECT_EQ(shotManager.bullets[1].kind, "a");
}

TEST_F(StageKinds, WithoutAKindTableEveryRecordRunsThePerRecordRole) {
    setStageRoles(1, {.bulletUpdate = &runRole});
    ran.clear();
    shotManager.addBullet({.intParam = 1, .grazeable = false, .kind = "ANY"});
    shotManager.addBullet({.intParam = 2, .grazeable = false});
    shotManager.updateBullets();
    EXPECT_EQ(ran, (std::vector<std::string>{"role1", "role2"}));
}

TEST_F(StageKinds, TheBeamsOfTheFinalAreaTypeAreTheCoresOwnAndComeBackWithTheTable) {
    // Stage type 14 lists the core's straight beam whatever its roles; clearing the packages keeps it.
    setStageRoles(14, {.laserUpdate = [](Laser& l) { l.intParam = -1; }});
    clearStageRoles();
    const std::span<const LaserKind> beams = stageTypeDesc(14).package.lasers;
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_EQ(beams[0].kind, "STRAIGHT");
    EXPECT_EQ(beams[0].run, &straightLaser);
    for (int t = 1; t <= kStageTypeCount; ++t)
        EXPECT_EQ(stageTypeDesc(t).package.lasers.empty(), t != 14) << t;
}

// The traits reproduce, type by type, the rules the core once wrote with stage-type numbers.
TEST(StageTraits, EveryTypeCarriesTheTraitsTheCoreAsksFor) {
    for (int t = 1; t <= kStageTypeCount; ++t) {
        SCOPED_TRACE("stage type " + std::to_string(t));
        const StageTraits& s = stageTypeDesc(t).traits;
        EXPECT_EQ(s.isStory(), t <= 16);
        EXPECT_EQ(s.isChallenge(), t >= 17);
        EXPECT_EQ(s.endingCutFrame, t >= 15 ? 3400 : 0);
        EXPECT_EQ(s.challengeEffects, t > 15);
        EXPECT_EQ(s.lastPhaseTimerHolds, t == 19);
        EXPECT_EQ(s.music.stageThemeFrom, t == 16 ? 581 : 0);
        const ThemeResume resume = t == 5    ? ThemeResume::FloodPair
                                   : t == 14 ? ThemeResume::PhasePair
                                   : t == 22 ? ThemeResume::ByForm
                                             : ThemeResume::BossTheme;
        EXPECT_EQ(s.music.boss, resume);
        EXPECT_EQ(s.talks.empty(), t >= 17 && t <= 21);
        EXPECT_EQ(s.ending.first != nullptr, t == 15 || t == 16);
        // The final area draws its own stage background; every other type one of the core's.
        EXPECT_EQ(s.backdrop == nullptr, t == 15 || t == 16);
        EXPECT_EQ(s.spellBackdropBossOnly, t == 16);
        EXPECT_EQ(s.practiceSlowRule, t == 3 || t == 4);
        for (const PracticeBoss& b : stageTypeDesc(t).practice) EXPECT_EQ(b.stageType, t);
        EXPECT_FALSE(stageTypeDesc(t).practice.empty());
    }
    // The core's card backgrounds by type (the others are the types' own).
    const std::pair<int, const SpellBackdrop*> cards[] = {
        {1, &kSpellBack1},   {2, &kSpellBack2},    {3, &kSpellBack3},   {4, &kSpellBack4},
        {5, &kSpellBack5},   {9, &kSpellBack9},    {10, &kSpellBack10}, {12, &kSpellBack12},
        {16, &kSpellBack16}, {17, &kSpellBackBKI}, {18, &kSpellBackBP}, {20, &kSpellBackBKU},
        {21, &kSpellBackBS},
    };
    int withCard = 0;
    for (int t = 1; t <= kStageTypeCount; ++t) withCard += stageTypeDesc(t).traits.spellBackdrop != nullptr;
    EXPECT_EQ(withCard, 13);
    for (const auto& [t, r] : cards) EXPECT_EQ(stageTypeDesc(t).traits.spellBackdrop, r) << t;
    // Outside 1 to 22: no traits at all.
    for (int t : {0, 23, -1}) EXPECT_EQ(stageTypeDesc(t).traits.mode, StageMode::None) << t;
}

TEST(AngleMath, ConstantsAreTheSinglePrecisionValuesTheGameComputesWith) {
    const double pi = 3.14159265358979323846;
    struct Case {
        const char* name;
        double value, expected;
    };
    const Case cases[] = {
        {"degrees to radians", kDegToRad, static_cast<double>(static_cast<float>(pi / 180))},
        {"radians to degrees", kRadToDeg, static_cast<double>(static_cast<float>(180 / pi))},
        {"pi", kPi, static_cast<double>(static_cast<float>(pi))},
        {"pi / 2", kHalfPi, static_cast<double>(static_cast<float>(pi / 2))},
        {"3 pi / 2", kThreeHalfPi, static_cast<double>(static_cast<float>(3 * pi / 2))},
        {"2 pi", kTwoPi, static_cast<double>(static_cast<float>(2 * pi))},
        {"float degree factor", static_cast<double>(kDegToRadF),
         static_cast<double>(static_cast<float>(pi / 180))},
        {"float pi", static_cast<double>(kPiF), static_cast<double>(static_cast<float>(pi))},
        {"pi to ten digits", kPi10, 3.141592654},
        {"pi in double", kPiDouble, pi},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
    // The forms: a whole degree count turned in float and widened; an aim in degrees.
    EXPECT_EQ(radiansOfFloat(90.0f), static_cast<double>(90.0f * 0.017453292f));
    EXPECT_EQ(angleToward(0, 0, 0, 10), std::atan2(10.0, 0.0) * 57.295780181884766);
}

}  // namespace
