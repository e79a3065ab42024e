/*
 * Drives the program's global managers one frame at a time with a scripted keyboard and clock, and
 * watches the play through the update and draw hooks. Each start method fills in the managers and
 * runs one frame, and the program state after it tells whether play began. The hooks are static
 * functions, so they reach the harness through active_, which the newest harness takes over. The
 * update hook notes whether the play advanced, and the draw hook reads that note to decide whether
 * to take a hash.
 */
#include "support/playharness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "core/boss.h"
#include "core/bullet.h"
#include "core/draw.h"
#include "core/effect.h"
#include "core/gameplay.h"
#include "core/gameplaytalk.h"
#include "core/item.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/playershot.h"
#include "core/playhash.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/zako.h"
#include "effects/register.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/program.h"
#include "frame/sound_manager.h"
#include "frontend/scenes.h"
#include "frontend/spellcard_table.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "play/program_globals.h"
#include "stages/practice.h"
#include "support/tempgame.h"

PlayHarness* PlayHarness::active_ = nullptr;

std::uint64_t playStateHash() {
    return hashPlayState().combined();
}

PlayHarness::PlayHarness(const std::string& folder) {
    if (folder.empty()) {
        game_ = new TempGame(true);
        folder_ = game_->root();
        kit_ = &game_->headless();
    } else {
        folder_ = folder;
        std::filesystem::create_directories(folder_);
        kit_ = &UseHeadlessBackend();
        SetGameFolder(folder_);
    }
    kit_->setRecording(false);
    SetGameFolder(folder_);
    // A harness made after other tests in the same process starts from what a fresh process holds.
    resetProgramGlobals();
    joinGameplayHooks();
    joinDrawHooks();
    registerGenericEffects();
    // Set after resetProgramGlobals(), which puts programHooks back to its defaults and would drop
    // them.
    programHooks.updateGameplay = hookedUpdate;
    programHooks.drawGameplay = hookedDraw;
    active_ = this;
    bootSetup();
    gameManager.programState = StateFrontEnd;
}

PlayHarness::~PlayHarness() {
    inputManager.stopReplay();
    gameManager.programState = StateFrontEnd;
    statusManager.replaying = false;
    statusManager.practice = false;
    // A newer harness may have taken active_ over; it then keeps it. The hooks stay joined after
    // this and cope with a null active_.
    if (active_ == this) active_ = nullptr;
    // Null when the caller named the folder, so that folder is left on disk.
    delete game_;
}

std::string PlayHarness::path(const std::string& gamePath) const {
    return ResolveGamePath(gamePath);
}

void PlayHarness::hookedUpdate() {
    PlayHarness* h = active_;
    updateGameplay();
    if (!h) return;
    ++h->updates_;
    // Read after the update has run, so an update that pauses the play or leaves gameplay does not
    // count as an advance.
    h->advancedThisUpdate_ =
        gameManager.programState == StateGameplay && !pauseManager.paused && !pauseManager.stopped;
    if (h->advancedThisUpdate_) ++h->advanced_;
}

void PlayHarness::hookedDraw() {
    drawGameplayFrame();
    PlayHarness* h = active_;
    // One hash for each advancing update, not for each program frame: a frame that runs four
    // update-and-draw passes can add four. Both lists grow together, so one index names the same
    // update in each.
    if (h && h->hashing_ && h->advancedThisUpdate_) {
        h->partHashes_.push_back(hashPlayState());
        h->hashes_.push_back(h->partHashes_.back().combined());
    }
}

bool PlayHarness::startPlay(const PlaySetup& s) {
    playerManager.setTeam(s.teamB, false);
    stageManager.stageType = s.stageType;
    stageManager.lap2 = s.lap2;
    stageManager.level = s.level;
    stageManager.overdrive = false;
    statusManager.practice = s.practice;
    statusManager.replaying = false;
    for (int i = 0; i < 10; ++i) menuManager.bcSet[i] = s.challengeSets[i];
    // Has to be set before the play-start frame below, as the recording's seed comes from this
    // clock.
    kit_->setWallClock(s.wallClock);
    gameManager.programState = StateSessionInit;
    frame();
    return inGameplay();
}

bool PlayHarness::startPlayback(const std::string& replayPath) {
    menuManager.replayPath = replayPath;
    statusManager.replaying = true;
    statusManager.practice = false;
    gameManager.programState = StateSessionInit;
    frame();
    return inGameplay();
}

bool PlayHarness::startPracticeCard(int stageType, bool teamB, int slot0, bool lap2, bool overdrive) {
    installPracticeStageScript();
    const int team = teamB ? 1 : 0;
    // The search stops at the first row whose stage type for this team matches; reaching
    // kSpellTargetRows means that no row does.
    int row = 0;
    while (row < kSpellTargetRows && practiceStageType(row, team) != stageType) ++row;
    if (row == kSpellTargetRows) return false;
    // The practice menu at its last step, its cursors on the card; its decide starts the run.
    menuManager.scene = SpellPractice;
    menuManager.page = 2;
    menuManager.cursor = row;
    menuManager.subCursor = team;
    menuManager.cardCursor = slot0;
    // Overdrive wins over lap 2: with both flags set the cursor is 2.
    menuManager.modeCursor = overdrive ? 2 : lap2 ? 1 : 0;
    statusManager.replaying = false;
    menu::startPracticeRun(menuManager);
    frame();
    return inGameplay();
}

// Keys and clock are set first, then polled, then the program runs, so the rows given here act in
// this very frame. Every row's key is written each time, which releases those held in the frame
// before but missing from `rows`.
void PlayHarness::frame(Rows rows, bool keyR) {
    for (int r = 0; r < kInputRows; ++r) kit_->setKey(kRowKeys[r], rows.has(r));
    kit_->setKey(kKeyR, keyR);
    kit_->advanceClock(16);
    inputManager.update();
    runFrame();
}

void PlayHarness::frames(int n, Rows rows) {
    for (int i = 0; i < n; ++i) frame(rows);
}

// The predicate is asked before each frame, so one that already holds returns 0 with no frame run.
// It is not asked again after the last frame: a result equal to `limit` does not tell whether it
// holds by then.
int PlayHarness::runUntil(const std::function<bool()>& pred, int limit, Rows rows) {
    int n = 0;
    while (n < limit && !pred()) {
        frame(rows);
        ++n;
    }
    return n;
}

bool PlayHarness::inGameplay() const {
    return gameManager.programState == StateGameplay;
}

// Reads the little-endian word at byte 4 x index: index 3 starts at byte 12, and the bytes 2C 01
// 00 00 give 300. A file that cannot be opened gives -1 and a word past its end gives 0, so a
// stored -1 or 0 looks the same as these.
std::int32_t PlayHarness::saveInt(const char* gamePath, int index) const {
    std::FILE* f = OpenGameFile(gamePath, "rb");
    if (!f) return -1;
    unsigned char b[4] = {};
    std::int32_t v = 0;
    if (std::fseek(f, 4L * index, SEEK_SET) == 0 && std::fread(b, 1, 4, f) == 4) {
        v = static_cast<std::int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24);
    }
    std::fclose(f);
    return v;
}

// Like saveInt with 8-byte slots, but a file that cannot be opened gives UINT64_MAX.
std::uint64_t PlayHarness::saveInt64(const char* gamePath, int slot) const {
    std::FILE* f = OpenGameFile(gamePath, "rb");
    if (!f) return UINT64_MAX;
    unsigned char b[8] = {};
    std::uint64_t v = 0;
    if (std::fseek(f, 8L * slot, SEEK_SET) == 0 && std::fread(b, 1, 8, f) == 8) {
        // The highest byte goes in first and is shifted up by those after it, which reads the slot
        // as little-endian.
        for (int i = 7; i >= 0; --i) v = v << 8 | b[i];
    }
    std::fclose(f);
    return v;
}

bool PlayHarness::fileExists(const char* gamePath) const {
    return PlainFileExists(gamePath);
}

std::vector<std::uint8_t> PlayHarness::readFile(const char* gamePath) const {
    std::vector<std::uint8_t> out;
    // Without the flush the bytes read below could lack the newest part of a running recording.
    if (inputManager.replayFile) std::fflush(inputManager.replayFile);  // the recording is buffered
    ReadWholePlainFile(gamePath, out);
    return out;
}

bool PlayHarness::copyFile(const char* from, const char* to) const {
    return CopyPlainFile(from, to, 0) != 0;
}

void PlayHarness::registerSounds(std::initializer_list<const char*> keys) {
    // A proper 16-bit mono PCM WAV of 100 silent samples.
    std::vector<std::uint8_t> wav;
    // Appends the low `bytes` bytes of v, lowest first: put(22050, 4) adds 22 56 00 00.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const std::uint32_t dataBytes = 200;
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 36 + 200 = 236 in a file of 244 bytes.
    put(36 + dataBytes, 4);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The fmt chunk: 16 bytes long, format 1 (PCM), 1 channel, 22050 samples a second, 44100 bytes
    // a second (22050 x 2), 2 bytes a sample frame, 16 bits a sample.
    put(16, 4), put(1, 2), put(1, 2), put(22050, 4), put(44100, 4), put(2, 2), put(16, 2);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    put(dataBytes, 4);
    wav.resize(wav.size() + dataBytes, 0);
    std::filesystem::create_directories(folder_ + "/GAMEDATA");
    WriteWholePlainFile("GAMEDATA/stand-in.wav", wav.data(), wav.size());
    for (const char* k : keys) soundManager.loadSound("GAMEDATA/stand-in.wav", k);
    // Turned on last, so that on a first call the loading above stays out of the record.
    kit_->setRecording(true);
}

std::vector<std::string> PlayHarness::soundsPlayed() const {
    std::vector<std::string> out;
    for (const KitRecordEntry& e : kit_->record()) {
        if (e.op != "StartSound" || e.args.empty()) continue;
        const std::string& a = e.args[0];
        // "snd:shot" becomes "shot"; a name without the prefix is passed on unchanged.
        out.push_back(a.rfind("snd:", 0) == 0 ? a.substr(4) : a);
    }
    return out;
}

void PlayHarness::registerImages(std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        const int h = CreateBlankImage(8, 8, 0);
        LabelKitHandle(h, k);
        pictureManager.addHandle(h, k);
    }
}
