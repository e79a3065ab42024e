// What a stage type's package registers, made by the shared declaration: the script and the boss battle,
// every kind table, and a per-record role exactly for the pools that have kinds (a type without lasers or
// scripted objects registers empty tables and no laser role).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "core/boss.h"
#include "core/playhash.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "frontend/spellcard_table.h"
#include "stages/common/phase_runner.h"
#include "stages/stage02/stage02.h"
#include "stages/stage05/stage05.h"
#include "stages/stage12/stage12.h"
#include "stages/stages.h"

namespace {

TEST(StagePackage, EveryTypeRegistersItsTablesAndARoleOnlyForThePoolsWithKinds) {
    registerStageTypes();
    const std::set<int> withoutLasers = {2, 8, 9, 13};
    const std::set<int> withoutObjects = {4, 6, 12};
    const std::set<int> withoutEnemies = {17, 19, 21, 22};
    // The backgrounds are the core's but for these.
    const std::set<int> ownStageBackground = {15, 16};
    const std::set<int> ownSpellBackground = {13, 14, 15, 19, 22};
    for (int type = 1; type <= kStageTypeCount; ++type) {
        SCOPED_TRACE("stage type " + std::to_string(type));
        const StagePackage& p = stageTypeDesc(type).package;
        EXPECT_NE(p.roles.stageScript, nullptr);
        EXPECT_NE(p.roles.bossBattle, nullptr);
        EXPECT_FALSE(p.bullets.empty());
        EXPECT_FALSE(p.phases.empty());
        EXPECT_EQ(p.enemies.empty(), withoutEnemies.count(type) == 1);
        EXPECT_EQ(p.lasers.empty(), withoutLasers.count(type) == 1);
        EXPECT_EQ(p.objects.empty(), withoutObjects.count(type) == 1);
        EXPECT_EQ(p.roles.bulletUpdate != nullptr, !p.bullets.empty());
        EXPECT_EQ(p.roles.enemyUpdate != nullptr, !p.enemies.empty());
        EXPECT_EQ(p.roles.laserUpdate != nullptr, !p.lasers.empty());
        EXPECT_EQ(p.roles.stageBackground != nullptr, ownStageBackground.count(type) == 1);
        EXPECT_EQ(p.roles.spellBackground != nullptr, ownSpellBackground.count(type) == 1);
    }
    // The roles are the stage type's own functions, which tests call on single records too.
    const StagePackage& five = stageTypeDesc(5).package;
    EXPECT_EQ(five.roles.bulletUpdate, &stage05::bulletUpdate);
    EXPECT_EQ(five.roles.laserUpdate, &stage05::laserUpdate);
    EXPECT_EQ(five.roles.enemyUpdate, &stage05::enemyUpdate);
    EXPECT_EQ(five.roles.bossBattle, &stage05::bossBattle);
    EXPECT_EQ(five.phases.data(), stage05::phaseTable().data());
    EXPECT_EQ(stageTypeDesc(2).package.roles.bulletUpdate, &stage02::bulletUpdate);
}

// Practice and play show one card under one record: the cards a stage type's phase tables declare are, record
// for record, the cards the spell-card table gives that type (none missing, none extra, none declared twice),
// each under the name the table gives its record.
TEST(StagePackage, EveryDeclaredCardNameIsTheSpellCardTablesForItsRecord) {
    registerStageTypes();
    std::map<int, std::set<int>> tableRecords;  // stage type -> the records of its cards in the table
    for (const SpellCardEntry& e : spellCardTable()) {
        if (e.record < 0) continue;  // the "Nothing ..." placeholders
        tableRecords[practiceStageType(e.row, e.team < 0 ? 0 : e.team)].insert(e.record);
    }
    for (int type = 1; type <= kStageTypeCount; ++type) {
        SCOPED_TRACE("stage type " + std::to_string(type));
        std::set<int> declared;
        for (const stage::PhaseDef& p : stageTypeDesc(type).package.phases) {
            if (!p.spell) continue;
            SCOPED_TRACE(std::string(p.lap2 ? "lap 2 " : "lap 1 ") + p.kind + " phase " +
                         std::to_string(p.phasesLeft) + ", record " + std::to_string(p.record));
            EXPECT_TRUE(declared.insert(p.record).second) << "declared twice";
            ASSERT_NE(spellCardByRecord(p.record), nullptr);
            ASSERT_NE(p.cardName, nullptr);
            EXPECT_STREQ(p.cardName, spellCardDeclaredName(p.record));
        }
        EXPECT_EQ(declared, tableRecords[type]);
    }
}

// The runner plays the first row of a lap, kind and phase count: a second one would never be played, and an
// edit to it would change nothing.
TEST(StagePackage, EveryPhaseTableHasOneRowPerLapKindAndPhase) {
    registerStageTypes();
    for (int type = 1; type <= kStageTypeCount; ++type) {
        SCOPED_TRACE("stage type " + std::to_string(type));
        std::set<std::tuple<bool, std::string, int>> seen;
        for (const stage::PhaseDef& p : stageTypeDesc(type).package.phases)
            EXPECT_TRUE(seen.insert({p.lap2, p.kind, p.phasesLeft}).second)
                << (p.lap2 ? "lap 2 " : "lap 1 ") << p.kind << " phase " << p.phasesLeft << " twice";
    }
}

// State a package keeps outside the pooled records counts in the stage part of the play hash while its type
// is played (stage type 12's card state while one of the cards that read it is the boss's phase), and the
// reset of every package brings it back to a play start's.
TEST(StagePackage, APackagesOwnStateCountsInThePlayHashWhileItIsLive) {
    registerStageTypes();
    resetStagePackageStates();
    stageManager = StageManager{};
    stageManager.stageType = 12;
    bossManager = BossManager{};
    bossManager.present = true;
    bossManager.kind = "BOSS";
    bossManager.phasesLeft = 5;  // the lap-1 card that hands out the four balls
    const std::uint64_t atStart = hashPlayState().part(PlayPart::Stage);
    stage12::cardState.thunderBallUsed[2] = true;
    const std::uint64_t handedOut = hashPlayState().part(PlayPart::Stage);
    EXPECT_NE(handedOut, atStart);
    stage12::cardState.drumOrder[3] = 5;
    EXPECT_NE(hashPlayState().part(PlayPart::Stage), handedOut);
    // Outside those cards, and in another type's play, nothing reads it.
    bossManager.phasesLeft = 4;
    const std::uint64_t otherPhase = hashPlayState().part(PlayPart::Stage);
    resetStagePackageStates();
    EXPECT_EQ(hashPlayState().part(PlayPart::Stage), otherPhase);
    bossManager.phasesLeft = 5;
    EXPECT_EQ(hashPlayState().part(PlayPart::Stage), atStart);
    stage12::cardState.drumUsed[1] = true;
    stageManager.stageType = 11;
    const std::uint64_t otherType = hashPlayState().part(PlayPart::Stage);
    resetStagePackageStates();
    EXPECT_EQ(hashPlayState().part(PlayPart::Stage), otherType);
    bossManager = BossManager{};
    stageManager = StageManager{};
}

}  // namespace
