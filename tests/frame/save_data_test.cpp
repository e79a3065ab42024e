#include "frame/save_data.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

#include "frame_fixture.h"

namespace {

std::string doubleBytes(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    std::string s;
    for (int i = 0; i < 8; ++i) s += static_cast<char>(bits >> (8 * i));
    return s;
}

class SaveData : public FrameTest {};

}  // namespace

TEST_F(SaveData, FirstBootCreatesEveryFileWithItsDefaults) {
    bootSetup();
    // Config.svd: 153.0 twice; PadConfig.svd: 600, 5, 4, 11, 7, 13.
    EXPECT_EQ(bytes("SAVEDATA/Config.svd"), std::string("\x00\x00\x00\x00\x00\x20\x63\x40", 8) +
                                                std::string("\x00\x00\x00\x00\x00\x20\x63\x40", 8));
    EXPECT_EQ(bytes("SAVEDATA/PadConfig.svd"), le32({600, 5, 4, 11, 7, 13}));
    for (const char* f : {"Score", "Flags", "System", "Spells", "SpellsSP", "Music"}) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(game.exists(std::string("SAVEDATA/") + f + ".svd"));
        EXPECT_EQ(bytes(std::string("SAVEDATA/") + f + ".svd"), "");
    }
    EXPECT_FALSE(game.exists("SAVEDATA/BCSet.svd"));   // made by the boss-challenge scene
    EXPECT_FALSE(game.exists("SAVEDATA/Replay.svd"));  // made at play start
    EXPECT_TRUE(game.exists("Replay"));
    EXPECT_EQ(soundManager.bgmVolume, 153.0);
    EXPECT_EQ(soundManager.seVolume, 153.0);
    EXPECT_EQ(inputManager.padDeadZone, 600);
    const int slots[9] = {1, 3, 2, 0, 5, 4, 11, 7, 13};
    for (int r = 0; r < 9; ++r) EXPECT_EQ(inputManager.rowSlot[r], slots[r]);
    EXPECT_DOUBLE_EQ(hb().padDeadZone(1), 0.6);
}

TEST_F(SaveData, BootKeepsStoredSettingsAndMendsShortOrDamagedOnes) {
    struct Case {
        const char* name;
        std::string pad;
        std::string config;
        int deadZone;
        int slots[5];
        double music, se;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"stored",
         le32({250, 15, 12, 4, 8, 9}),
         doubleBytes(40.0) + doubleBytes(200.5),
         250,
         {15, 12, 4, 8, 9},
         40.0,
         200.5},
        // Entries past the end of a short file take their defaults, so the buttons never all land on bit 0.
        {"empty", "", "", 600, {5, 4, 11, 7, 13}, 153.0, 153.0},
        {"short", le32({100, 6}), doubleBytes(80.0), 100, {6, 4, 11, 7, 13}, 80.0, 153.0},
        // A direction bit takes the row's default; the default it brings back meets the pause row on bit 4,
        // which then takes its own.
        {"out of range",
         le32({5000, 1, 2, 3, 4, 6}),
         doubleBytes(-3.0) + doubleBytes(nan),
         1000,
         {5, 4, 11, 7, 6},
         0.0,
         153.0},
        // Pad bits outside 0..15 take their row's default; the bit that is good stays, and the slow row that
        // shared it takes its own.
        {"bad pad bits",
         le32({-7, 16, -1, 5, 40, 2147483647}),
         doubleBytes(1e300) + doubleBytes(-HUGE_VAL),
         0,
         {5, 4, 11, 7, 13},
         255.0,
         0.0},
        // Files the option screen never writes: every row on bit 0 (a file of zeros), the skip row on the
        // pause row's button, two rows away from their defaults on one button.
        {"zeros", std::string(24, '\0'), "", 0, {5, 4, 11, 7, 13}, 153.0, 153.0},
        {"skip on pause", le32({600, 5, 4, 11, 7, 7}), "", 600, {5, 4, 11, 7, 13}, 153.0, 153.0},
        {"shared away from defaults", le32({600, 9, 4, 9, 7, 13}), "", 600, {5, 4, 11, 7, 13}, 153.0, 153.0},
        {"swapped", le32({600, 4, 5, 11, 13, 7}), "", 600, {4, 5, 11, 13, 7}, 153.0, 153.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetFrameGlobals();
        game.writeFile("SAVEDATA/PadConfig.svd", c.pad);
        game.writeFile("SAVEDATA/Config.svd", c.config);
        bootSetup();
        EXPECT_EQ(inputManager.padDeadZone, c.deadZone);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(inputManager.rowSlot[4 + i], c.slots[i]);
        EXPECT_EQ(soundManager.bgmVolume, c.music);
        EXPECT_EQ(soundManager.seVolume, c.se);
        // Stored files are never rewritten by boot.
        EXPECT_EQ(bytes("SAVEDATA/PadConfig.svd"), c.pad);
        EXPECT_EQ(bytes("SAVEDATA/Config.svd"), c.config);
    }
}

// PadConfig.svd files whose button entries the option screen could never write (out of range, all on a
// direction bit, the skip row on the pause row's button): boot gives each row its default button, every key
// holds its own row alone (skipping never pauses), nothing is logged, and the file stays as the player left
// it.
TEST_F(SaveData, ADamagedPadConfigLeavesEveryKeyWorking) {
    const std::string files[] = {
        le32({600, 99, -1, 1 << 20, 16, -2147483647 - 1}),
        std::string(24, '\0'),
        le32({600, 5, 4, 11, 7, 7}),
    };
    for (const std::string& damaged : files) {
        SCOPED_TRACE(::testing::PrintToString(damaged));
        resetFrameGlobals();
        game.writeFile("SAVEDATA/PadConfig.svd", damaged);
        bootSetup();
        for (int r = RowShot; r <= RowSkip; ++r)
            EXPECT_EQ(inputManager.rowSlot[r], savefile::kPadDefaults[r - 3]) << r;
        for (int r = RowShot; r <= RowSkip; ++r) {
            SCOPED_TRACE(r);
            hb().releaseAllKeys();
            ASSERT_EQ(inputManager.update(), 0);
            hb().setKey(kRowKeys[r], true);
            ASSERT_EQ(inputManager.update(), 0);
            for (int other = 0; other < kInputRows; ++other)
                EXPECT_EQ(inputManager.getHeldFrames(other), other == r ? 1 : 0) << other;
        }
        EXPECT_EQ(countLog("ハンドルエラー\n"), 0);
        EXPECT_EQ(bytes("SAVEDATA/PadConfig.svd"), damaged);
    }
}

TEST_F(SaveData, CountersReadNegativeValuesAsZeroAndStopAtTheirLimit) {
    constexpr std::int32_t kMax = 2147483647;
    game.writeFile("SAVEDATA/System.svd", le32({-5, kMax}));
    EXPECT_EQ(saveDataManager.readCounter(savefile::kSystem, 0), 0);
    EXPECT_EQ(saveDataManager.readCounter(savefile::kSystem, 1), kMax);
    EXPECT_EQ(saveDataManager.readCounter(savefile::kSystem, 2), 0);   // past the end
    EXPECT_EQ(saveDataManager.readCounter(savefile::kSpells, 0), -1);  // a missing file, as readInt
    EXPECT_EQ(countLog("R3 file not found: SAVEDATA\\Spells.svd\n"), 1);
    EXPECT_EQ(savefile::countUp(kMax), kMax);
    EXPECT_EQ(savefile::countUp(kMax - 1), kMax);
    EXPECT_EQ(savefile::countUp(-1), 0);
}

TEST_F(SaveData, BossChallengeRecordsReadOnlyTeamsTheGameWrites) {
    // Target 1, lap 0 is the record at byte 40; it is cut after five entries.
    game.writeFile("SAVEDATA/BCSet.svd", le32({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}) + le32({2, 3, -1, 1, 0}));
    std::int32_t sets[10] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(saveDataManager.readBcSetRecord(1, 0, sets), 5);
    const std::int32_t expected[10] = {2, 0, 0, 1, 0, 9, 9, 9, 9, 9};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(sets[k], expected[k]) << k;
    std::remove(game.path("SAVEDATA/BCSet.svd").c_str());
    EXPECT_EQ(saveDataManager.readBcSetRecord(1, 0, sets), -1);
    EXPECT_EQ(countLog("R2 file not found: SAVEDATA\\BCSet.svd\n"), 1);
}

TEST_F(SaveData, IntegerEntriesAndTheirFailures) {
    game.makeFolder("SAVEDATA");
    game.writeFile("SAVEDATA/Flags.svd", "");
    // Writing past the end extends the file with zeros.
    EXPECT_EQ(saveDataManager.writeInt("SAVEDATA\\Flags.svd", 100, 7), 0);
    const std::string flags = bytes("SAVEDATA/Flags.svd");
    ASSERT_EQ(flags.size(), 404u);
    EXPECT_EQ(flags, std::string(400, '\0') + le32({7}));
    EXPECT_EQ(saveDataManager.readInt("SAVEDATA\\Flags.svd", 100), 7);
    EXPECT_EQ(saveDataManager.readInt("SAVEDATA\\Flags.svd", 3), 0);
    EXPECT_EQ(saveDataManager.readInt("SAVEDATA\\Flags.svd", 5000), 0);  // past the end
    EXPECT_EQ(saveDataManager.writeInt("SAVEDATA\\Flags.svd", 22, -1), 0);
    EXPECT_EQ(saveDataManager.readInt("savedata/flags.SVD", 22),
              -1);  // a stored -1 reads like a missing file

    // A missing file is reported and never created by a write.
    EXPECT_EQ(saveDataManager.readInt("SAVEDATA\\Music.svd", 0), -1);
    EXPECT_EQ(saveDataManager.writeInt("SAVEDATA\\Music.svd", 0, 1), -1);
    EXPECT_FALSE(game.exists("SAVEDATA/Music.svd"));
    // Each line names the file it means, as the game names it.
    EXPECT_EQ(countLog("R3 file not found: SAVEDATA\\Music.svd\n"), 1);
    EXPECT_EQ(countLog("W3 file not found: SAVEDATA\\Music.svd\n"), 1);
}

TEST_F(SaveData, ScoreSlotsAndEightByteEntries) {
    game.makeFolder("SAVEDATA");
    game.writeFile("SAVEDATA/Score.svd", "");
    // A type-5 lap-2 record lands at bytes 176..183; type 22 lap 2 at slot 45, bytes 360..367.
    EXPECT_EQ(savefile::scoreSlot(5, true), 22);
    EXPECT_EQ(savefile::scoreSlot(22, true), 45);
    saveDataManager.writeInt64(savefile::kScore, savefile::scoreSlot(5, true), 0x0102030405060708ull);
    std::string s = bytes("SAVEDATA/Score.svd");
    ASSERT_EQ(s.size(), 184u);
    EXPECT_EQ(s.substr(176), std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8));
    saveDataManager.writeInt64(savefile::kScore, 45, 123456789012ull);
    EXPECT_EQ(bytes("SAVEDATA/Score.svd").size(), 368u);
    EXPECT_EQ(saveDataManager.readInt64(savefile::kScore, 45), 123456789012ull);
    EXPECT_EQ(saveDataManager.readInt64(savefile::kScore, 49), 0u);

    std::remove(game.path("SAVEDATA/Score.svd").c_str());
    EXPECT_EQ(saveDataManager.readInt64(savefile::kScore, 0), 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(saveDataManager.writeInt64(savefile::kScore, 0, 5), -1);
    EXPECT_EQ(saveDataManager.readDouble(savefile::kConfig, 0), -1.0);
    EXPECT_EQ(countLog("R3 file not found: SAVEDATA\\Score.svd\n"), 1);
    EXPECT_EQ(countLog("R3 file not found: SAVEDATA\\Config.svd\n"), 1);
    EXPECT_EQ(countLog("W3 file not found: SAVEDATA\\Score.svd\n"), 1);
}

TEST_F(SaveData, SlotRuleCoversEveryStageTypeOnce) {
    struct Case {
        int type;
        bool lap2;
        int slot;
    };
    const Case cases[] = {{1, false, 0},   {16, false, 15}, {1, true, 18},  {16, true, 33},
                          {17, false, 34}, {22, false, 39}, {17, true, 40}, {22, true, 45}};
    for (const Case& c : cases) EXPECT_EQ(savefile::scoreSlot(c.type, c.lap2), c.slot) << c.type << c.lap2;
    bool used[50] = {};
    for (int t = 1; t <= 22; ++t)
        for (bool lap2 : {false, true}) {
            const int s = savefile::scoreSlot(t, lap2);
            ASSERT_FALSE(used[s]);
            used[s] = true;
        }
    for (int s : {16, 17, 46, 47, 48, 49}) EXPECT_FALSE(used[s]);

    // Spell-card numbers run without gaps from 0 to 238 with the overdrive cards 146..161 between.
    int next = 0;
    for (int t = 1; t <= 16; ++t) {
        EXPECT_EQ(savefile::cardRange(t).first, next);
        next = savefile::cardRange(t).last + 1;
    }
    EXPECT_EQ(savefile::overdriveCard(1), next);
    EXPECT_EQ(savefile::overdriveCard(16), 161);
    next = 162;
    for (int t = 17; t <= 22; ++t) {
        EXPECT_EQ(savefile::cardRange(t).first, next);
        next = savefile::cardRange(t).last + 1;
    }
    EXPECT_EQ(next, 239);
}

TEST_F(SaveData, BlocksOfIntegers) {
    game.makeFolder("SAVEDATA");
    game.writeFile("SAVEDATA/BCSet.svd", "");
    const std::int32_t rec[10] = {1, 2, 2, 1, 1, 2, 1, 2, 1, 1};
    EXPECT_EQ(saveDataManager.writeBlock(savefile::kBcSet, savefile::bcSetOffset(5, 1), rec, 10), 0);
    EXPECT_EQ(bytes("SAVEDATA/BCSet.svd").size(), 40u * 11 + 40);
    std::int32_t back[10] = {};
    EXPECT_EQ(saveDataManager.readBlock(savefile::kBcSet, savefile::bcSetOffset(5, 1), back, 10), 0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(back[i], rec[i]);
    std::int32_t untouched[10] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(saveDataManager.readBlock("SAVEDATA\\Nothing.svd", 0, untouched, 10), -1);
    EXPECT_EQ(untouched[0], 9);
    EXPECT_EQ(saveDataManager.writeBlock("SAVEDATA\\Nothing.svd", 0, rec, 10), -1);
    EXPECT_EQ(countLog("R2 file not found: SAVEDATA\\Nothing.svd\n"), 1);
    EXPECT_EQ(countLog("W2 file not found: SAVEDATA\\Nothing.svd\n"), 1);
}

TEST_F(SaveData, MenuResetReloadsTheHiScoreSlots) {
    game.makeFolder("SAVEDATA");
    std::string score(400, '\0');
    score[8 * 3] = 5;  // slot 3
    score[8 * 4] = 7;  // slot 4
    game.writeFile("SAVEDATA/Score.svd", score);
    menuManager.scene = 9;
    menuManager.doorFrames = 20;
    menuManager.cursor = 3;
    menuManager.reset();
    EXPECT_EQ(menuManager.scene, 0u);
    EXPECT_EQ(menuManager.doorFrames, 0);
    EXPECT_EQ(menuManager.cursor, 3);  // the cursors keep their place
    EXPECT_EQ(menuManager.scoreSlot[3], 5u);
    EXPECT_EQ(menuManager.scoreSlot[4], 7u);
    EXPECT_EQ(menuManager.teamTotal[0], 7u);
    EXPECT_EQ(menuManager.teamTotal[1], 5u);
    // Without the file the old slots stay.
    std::remove(game.path("SAVEDATA/Score.svd").c_str());
    menuManager.reset();
    EXPECT_EQ(menuManager.scoreSlot[3], 5u);
}

// A record the game cannot read (its permissions) is still the player's: start-up must not empty it. Root
// reads every file, so as root the check runs in a child that has become an unprivileged user.
TEST_F(SaveData, AnUnreadableRecordIsNeverEmptied) {
    game.makeFolder("SAVEDATA");
    const std::string stored = le32({11, 22, 33});
    game.writeFile("SAVEDATA/Score.svd", stored);
    const std::string file = game.path("SAVEDATA/Score.svd");
    ASSERT_EQ(::chmod(file.c_str(), 0200), 0);
    const auto check = [&]() -> int {
        if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
            std::fclose(f);
            return 11;  // still readable: the check would prove nothing
        }
        if (!saveDataManager.exists(savefile::kScore)) return 12;
        if (saveDataManager.createIfMissing(savefile::kScore)) return 13;
        return 0;
    };
    int result;
    if (::geteuid() != 0) {
        result = check();
    } else {
        constexpr uid_t kNobody = 65534;
        ASSERT_EQ(::chmod(game.root().c_str(), 0755), 0);  // mkdtemp's folder is its owner's alone
        ASSERT_EQ(::chown(game.path("SAVEDATA").c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(20);
            ::_exit(check());
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        result = WEXITSTATUS(status);
    }
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(bytes("SAVEDATA/Score.svd"), stored);
}
