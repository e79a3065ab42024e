#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "kit/kit.h"
#include "support/tempgame.h"

namespace {

TEST(KitTruncate, TruncatesTowardZeroAndSaturates) {
    struct Case {
        double in;
        int out;
    };
    for (Case c : {Case{2.7, 2}, Case{-2.7, -2}, Case{0.0, 0}, Case{std::nan(""), 0}, Case{1e10, INT_MAX},
                   Case{-1e10, INT_MIN}, Case{std::numeric_limits<double>::infinity(), INT_MAX},
                   Case{-std::numeric_limits<double>::infinity(), INT_MIN}, Case{2147483646.9, 2147483646},
                   // Around the processor's out-of-range answer, which is also INT_MIN itself.
                   Case{2147483647.0, INT_MAX}, Case{-2147483648.0, INT_MIN}, Case{-2147483648.9, INT_MIN},
                   Case{-2147483647.9, -2147483647}, Case{-0.5, 0}, Case{-std::nan(""), 0}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(KitTruncate(c.in), c.out);
    }
}

TEST(Colours, PackedComponentsAreClamped) {
    EXPECT_EQ(PackScreenColour(254, 254, 254), 0xFEFEFEu);
    EXPECT_EQ(PackScreenColour(-20, 300, 128), 0x00FF80u);
    EXPECT_EQ(PackByteColour(255, 255, 255, 255), 0xFFFFFFFFu);
    EXPECT_EQ(PackByteColour(0, 0, 0, 0), 0u);
}

TEST(VectorMaths, RotationsAndTransformForRowVectors) {
    const float quarter = 1.5707963f;
    KitVector x = MakeKitVector(1, 0, 0);
    KitVector r = transformVector(x, BuildRotationMatrixZ(quarter));
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, 1.0f, 1e-6f);
    r = transformVector(MakeKitVector(0, 1, 0), BuildRotationMatrixX(quarter));
    EXPECT_NEAR(r.z, 1.0f, 1e-6f);
    r = transformVector(MakeKitVector(0, 0, 1), BuildRotationMatrixY(quarter));
    EXPECT_NEAR(r.x, 1.0f, 1e-6f);
    // Translation sits in the fourth row.
    KitMatrix t = BuildRotationMatrixZ(0.0f);
    t.m[3][0] = 5, t.m[3][1] = -3, t.m[3][2] = 2;
    r = transformVector(MakeKitVector(1, 2, 3), t);
    EXPECT_EQ(r.x, 6.0f);
    EXPECT_EQ(r.y, -1.0f);
    EXPECT_EQ(r.z, 5.0f);
}

TEST(Camera, ProjectsTheFieldSceneAroundItsCentre) {
    TempGame game;
    // The boss challenge's camera: 60 degrees, centred on the field, 500 units in front of it, +Y up.
    UsePerspectiveProjection(1.0471975f);
    SetProjectionCentre(224, 240);
    SetCameraClipRange(0.01f, 2000);
    PlaceCameraLookingAt(MakeKitVector(224, 240, 500), MakeKitVector(224, 240, 0));
    KitVector c = ProjectWorldToScreen(MakeKitVector(224, 240, 0));
    EXPECT_NEAR(c.x, 224.0f, 1e-3f);
    EXPECT_NEAR(c.y, 240.0f, 1e-3f);
    // Higher in the world is higher on the screen; the view looks down -Z, so world +X lands left.
    KitVector up = ProjectWorldToScreen(MakeKitVector(224, 340, 0));
    KitVector right = ProjectWorldToScreen(MakeKitVector(324, 240, 0));
    EXPECT_LT(up.y, 240.0f);
    EXPECT_LT(right.x, 224.0f);
    EXPECT_NEAR(240.0f - up.y, 224.0f - right.x, 1e-3f);  // square pixels
    // Farther away is closer to the centre.
    KitVector far = ProjectWorldToScreen(MakeKitVector(224, 340, -800));
    EXPECT_GT(far.y, up.y);
    SetProjectionCentre(320, 240);
    EXPECT_NEAR(ProjectWorldToScreen(MakeKitVector(224, 240, 0)).x, 320.0f, 1e-3f);
}

TEST(Crc32, IsTheStandardOne) {
    EXPECT_EQ(ComputeCrc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(ComputeCrc32("", 0), 0u);
}

TEST(CharCodes, Cp932DecodesAndUpperCasingSkipsTrailBytes) {
    // "最高点" and "ソ" (whose trail byte is a backslash) in the Japanese code page.
    const std::string cp932 = "\x8D\xC5\x8D\x82\x93\x5F\x83\x5C";
    EXPECT_EQ(Cp932ToUtf8(cp932), "最高点ソ");
    std::string back;
    ASSERT_TRUE(ConvertCharCode("最高点ソ", KitCodeUtf8, KitCodeCp932, back));
    EXPECT_EQ(back, cp932);
    // A cut-off double-byte character does not stop the rest.
    EXPECT_EQ(Cp932ToUtf8("ab\x83"), "ab\xEF\xBF\xBD");

    // 0x82 0x61 is a full-width letter: its trail byte must not be taken for "a".
    std::string s = "img\\\x82\x61x.png";
    UpperCaseStringCoded(s, KitCodeCp932);
    EXPECT_EQ(s, "IMG\\\x82\x61X.PNG");
    int n = 0;
    EXPECT_EQ(ReadOneCharCode("\x82\x61", KitCodeCp932, &n), 0x8261u);
    EXPECT_EQ(n, 2);
    char out[4];
    EXPECT_EQ(WriteOneCharCode(out, 0x8261u, KitCodeCp932), 2);
    EXPECT_EQ(std::string(out, 2), "\x82\x61");
    std::string unused;
    EXPECT_FALSE(ConvertCharCode("x", 12345, KitCodeUtf8, unused));
}

TEST(FileTimes, WindowsFileTimeToDate) {
    KitDateFields d;
    FileTimeToDateFields(116444736000000000ULL, d);  // 1970-01-01 00:00:00
    EXPECT_EQ(d.year, 1970);
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.day, 1);
    FileTimeToDateFields(116444736000000000ULL + 10000ULL * (86400000ULL * 365 + 3723004), d);
    EXPECT_EQ(d.year, 1971);
    EXPECT_EQ(d.hour, 1);
    EXPECT_EQ(d.minute, 2);
    EXPECT_EQ(d.second, 3);
    EXPECT_EQ(d.milliseconds, 4);
}

// Runs this test program again as a second instance in the given game folder; its exit code is what
// AcquireSingleInstanceLock returned there (2 for -1). With a descriptor to wait on, the second instance
// leaves a child behind that has the lock file open, as SDL's message box process on X11 does, until that
// descriptor reads its end.
int lockInSecondProcess(const std::string& folder, int leaveChildUntil = -1) {
    const std::string until = std::to_string(leaveChildUntil);
    pid_t child = fork();
    if (child == 0) {
        setenv("VELMORA_LOCK_FOLDER", folder.c_str(), 1);
        if (leaveChildUntil >= 0) setenv("VELMORA_LOCK_LEAVE_CHILD", until.c_str(), 1);
        execl("/proc/self/exe", "test_kit", "--gtest_filter=SingleInstanceChild.TakeTheLock", nullptr);
        _exit(99);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The second instance: only does something when started by the tests below.
TEST(SingleInstanceChild, TakeTheLock) {
    const char* folder = std::getenv("VELMORA_LOCK_FOLDER");
    if (!folder) GTEST_SKIP() << "started by the SingleInstance tests";
    SetGameFolder(folder);
    int r = AcquireSingleInstanceLock("Velmora");
    if (const char* until = std::getenv("VELMORA_LOCK_LEAVE_CHILD"); until && r == 1 && fork() == 0) {
        char c;
        while (read(std::atoi(until), &c, 1) > 0) {
        }
        _exit(0);
    }
    _exit(r < 0 ? 2 : r);
}

TEST(SingleInstance, ASecondProcessIsRefused) {
    TempGame game;
    ASSERT_EQ(AcquireSingleInstanceLock("Velmora"), 1);
    EXPECT_EQ(AcquireSingleInstanceLock("Velmora"), 1);  // this process already holds it
    EXPECT_EQ(lockInSecondProcess(game.root()), 0);
    ReleaseSingleInstanceLock();
    EXPECT_EQ(lockInSecondProcess(game.root()), 1);
}

TEST(SingleInstance, AChildLeftBehindByAnEndedInstanceDoesNotKeepTheNextOneOut) {
    TempGame game;
    int leftChild[2];
    ASSERT_EQ(pipe(leftChild), 0);
    fcntl(leftChild[1], F_SETFD, FD_CLOEXEC);  // only the end the child waits on goes to the other instance
    // The other instance takes the lock and ends; its child waits on, the lock file open.
    ASSERT_EQ(lockInSecondProcess(game.root(), leftChild[0]), 1);
    close(leftChild[0]);
    EXPECT_EQ(AcquireSingleInstanceLock("Velmora"), 1);
    ReleaseSingleInstanceLock();
    close(leftChild[1]);  // the child left behind ends
}

// The lock file is made as a save file is: a link to nothing in its place makes no file where it points (the
// game then runs without the lock, as where the lock file cannot be made), and a named pipe is not waited on.
TEST(SingleInstance, TheLockFileIsNeverMadeThroughALink) {
    namespace fs = std::filesystem;
    TempGame elsewhere(false);  // made first: the game folder is the last one made
    TempGame game;
    fs::create_symlink(elsewhere.path("made-by-the-lock"), game.path("Velmora.lock"));
    EXPECT_EQ(AcquireSingleInstanceLock("Velmora"), -1);
    EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere.path("made-by-the-lock"))));
    fs::remove(game.path("Velmora.lock"));
    ASSERT_EQ(::mkfifo(game.path("Velmora.lock").c_str(), 0600), 0);
    EXPECT_EQ(AcquireSingleInstanceLock("Velmora"), -1);
    ReleaseSingleInstanceLock();
}

TEST(LocalTime, YearsSince1900AndMonthsFromOne) {
    setenv("TZ", "UTC", 1);
    tzset();
    KitLocalTime t = ReadLocalTime(1700000000);  // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(t.year, 123);
    EXPECT_EQ(t.month, 11);
    EXPECT_EQ(t.day, 14);
    EXPECT_EQ(t.hour, 22);
    EXPECT_EQ(t.minute, 13);
}

}  // namespace
