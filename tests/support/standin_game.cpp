/*
 * Boots the whole game inside a test and then drives it frame by frame. startGame writes the data,
 * resets the globals, joins the layers, starts the kit on an offscreen GL backend and runs the
 * boot frame. After that, frame feeds held rows straight into the pad slots while loopPass uses
 * the real poll; both move the test clock on after each program frame they run.
 */
#include "support/standin_game.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/draw.h"
#include "core/gameplay.h"
#include "effects/register.h"
#include "frame/asset_manifest.h"
#include "frame/game_manager.h"
#include "frame/program.h"
#include "frame/startup.h"
#include "frontend/frontend.h"
#include "kit/gl/gl_backend.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "kitdata/archive_writer.h"
#include "kitdata/file_layer.h"
#include "play/program_globals.h"
#include "stages/stages.h"
#include "support/offscreen_gl.h"

namespace {

const std::string kGenerator = std::string(VELMORA_BINARY_DIR) + "/tools/standin/velmora-standin";

// The clocks of a test: a fixed calendar time (the play start seeds the random numbers with it) and a
// millisecond clock that moves one sixtieth of a second a frame (the stage movies play by it).
class TestClockGl : public GlBackend {
  public:
    std::int64_t wallClockSeconds() override { return 1767225600; }
    // Worked out from the total frame count, so rounding does not add up: frames 1, 2 and 3 give
    // 1016, 1033 and 1050.
    int millisecondClock() override { return 1000 + static_cast<int>(frames * 1000 / 60); }
    std::int64_t frames = 0;
};

// Does not own the backend; TearDown clears it before the kit shuts down.
TestClockGl* testClock = nullptr;

}  // namespace

void StandInGameTest::startGame(bool packed, const std::function<void()>& prepare) {
    struct stat st {};
    ASSERT_EQ(::stat(kGenerator.c_str(), &st), 0) << "velmora-standin is not built";
    ASSERT_EQ(std::system((kGenerator + " '" + game.root() + "' > /dev/null 2>&1").c_str()), 0);
    if (packed) {
        kitdata::ArchiveNode root;
        std::vector<std::uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(kitdata::ReadFolderTree(game.path("GAMEDATA"), root, &error)) << error;
        ASSERT_TRUE(kitdata::BuildArchive(root, kitdata::ArchiveWriteOptions{}, bytes, &error)) << error;
        game.writeFile("GAMEDATA.dat", bytes);
    }
    // Reset before prepare runs, so that what prepare sets is still there for the boot frame.
    resetProgramGlobals();
    if (prepare) prepare();

    installFrontEnd();
    joinGameplayHooks();
    joinDrawHooks();
    registerGenericEffects();
    registerStageTypes();
    auto backend = std::make_unique<TestClockGl>();
    // The plain pointer is taken first, because the move below leaves backend empty.
    testClock = backend.get();
    gl = installOffscreenGl(std::move(backend));
    packGameColours();
    for (const char* font : kPrivateFontFiles) AddPrivateFontFile(font);
    EnableArchiveAccess(1);
    ChooseArchiveExtension("dat");
    kitdata::InstallPackedDataAccess();
    if (StartKit() != 0) {
        // Cleared so that TearDown skips removing the fonts and shutting down a kit that did not
        // start.
        gl = nullptr;
        FAIL() << "no GL context on the offscreen driver";
    }
    SelectDrawTarget(KitBackBuffer);
    gameManager.programState = StateBoot;
    frame();  // boot: save files, options, every asset of the manifest
    ASSERT_EQ(gameManager.programState, StateFrontEnd);
}

void StandInGameTest::TearDown() {
    testClock = nullptr;
    if (gl) {
        for (const char* font : kPrivateFontFiles) RemovePrivateFontFile(font);
        ShutDownKit();
    }
    EnableArchiveAccess(0);
    UseHeadlessBackend();
    resetProgramGlobals();
}

void StandInGameTest::frame(std::initializer_list<int> rows) {
    const std::set<int> down(rows);
    // Counts the frames in a row that a row has been held: 1 on the press, 2 on the next frame, 0
    // once released.
    for (int r = 0; r < kInputRows; ++r) held_[r] = down.count(r) ? held_[r] + 1 : 0;
    EraseDrawTarget();
    // The slots are rebuilt from zero each frame. Rows may share a slot, and then the longest hold
    // wins: holds of 3 and 1 give 3. Rows whose slot is out of range are passed over.
    for (int s = 0; s < kPadSlots; ++s) inputManager.padHold[s] = 0;
    for (int r = 0; r < kInputRows; ++r) {
        const int slot = inputManager.rowSlot[r];
        if (slot >= 0 && slot < kPadSlots && held_[r] > inputManager.padHold[slot])
            inputManager.padHold[slot] = held_[r];
    }
    runFrame();
    if (testClock) ++testClock->frames;
}

bool StandInGameTest::loopPass() {
    if (inputManager.update() != 0) return false;
    runFrame();
    if (testClock) ++testClock->frames;
    if (gameManager.quit) return false;
    // The state is read after the program frame, so a frame that ends in StateSessionInit is not
    // presented, yet the loop goes on.
    if (gameManager.programState != StateSessionInit) PresentFrame();
    return true;
}

void StandInGameTest::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void StandInGameTest::press(int row) {
    // One frame with the row held, so its count reaches 1, then 16 with it released: 17 frames in
    // all.
    frame({row});
    frames(16);
}
