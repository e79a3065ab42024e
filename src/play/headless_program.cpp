#include "play/headless_program.h"

#include <cstdint>
#include <cstdio>

#include "core/boss.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/transition.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/program.h"
#include "frame/save_data.h"
#include "frame/sound_manager.h"
#include "frontend/scenes.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "play/game.h"
#include "play/program_globals.h"
#include "stages/common/ending.h"

HeadlessProgram* HeadlessProgram::active_ = nullptr;

HeadlessProgram::HeadlessProgram(const std::string& gameFolder) : folder_(gameFolder) {
    previousFolder_ = GameFolder();
    kit_ = &UseHeadlessBackend();
    // The record of every draw call is for tests that read it; a play does not need it.
    kit_->setRecording(false);
    SetGameFolder(folder_);
    resetProgramGlobals();  // a play in a process that ran others starts from what the program starts from
    joinGame();
    update_ = programHooks.updateGameplay;
    draw_ = programHooks.drawGameplay;
    programHooks.updateGameplay = hookedUpdate;
    programHooks.drawGameplay = hookedDraw;
    active_ = this;
    int status = 0;
    started_ = startProgram(false, status);
    // The boot frame: save files, options, the whole asset manifest; then the front end.
    if (started_) frame();
}

HeadlessProgram::~HeadlessProgram() {
    if (started_) shutDownProgram();
    if (active_ == this) active_ = nullptr;
    programHooks.updateGameplay = update_;
    programHooks.drawGameplay = draw_;
    SetGameFolder(previousFolder_);
}

bool HeadlessProgram::frame(Rows rows) {
    if (!started_) return false;
    for (int r = 0; r < kInputRows; ++r) kit_->setKey(kRowKeys[r], rows.has(r));
    return runLoopPass(pacer_);
}

bool HeadlessProgram::inGameplay() const {
    return gameManager.programState == StateGameplay;
}

void HeadlessProgram::resetCounts() {
    hashes_.clear();
    last_ = PlayStateHash{};
    lastPending_ = missed_ = false;
    updates_ = advanced_ = 0;
    beforeCut_ = -1;
}

const PlayStateHash& HeadlessProgram::lastHash() {
    if (lastPending_) {
        last_ = hashPlayState(hashVersion_);
        lastPending_ = false;
    }
    return last_;
}

namespace {
// Whether the playback's next replay-input step ends it on a triple cut short after this frame's triples.
// Looks ahead without reading. (The end marker only ends the input; after a damaged body the step reads
// nothing more.)
bool playbackEndsNext() {
    if (!inputManager.playback() || !inputManager.replayFile) return false;
    for (std::size_t at = 0;; at += 3) {
        std::int32_t frame = 0, row = 0, hold = 0;
        if (!inputManager.peekReplayInt(at, frame) || frame != inputManager.replayFrame) return false;
        if (!inputManager.peekReplayInt(at + 1, row) || !inputManager.peekReplayInt(at + 2, hold) ||
            row == -1 || hold == -1)
            return true;
    }
}
}  // namespace

// Whether the coming update may leave the play or stop it, so that the state it starts from would be the
// play's last: the stage's end leaves at its 120th frame, a death with the last life may end in the game-over
// menu, a play stopped in the draw (by a stage's object) shows its menu or ends its playback, the pause row
// pauses a play or ends a playback, and a damaged replay body ends it; a final area hands the play over at
// the last frame of its ending. A death with a life to spare plays on (a tough pilot is hit by bodies every
// few seconds), so it takes no hash. An end this misses is still caught: the playback is played again,
// hashing every update.
bool HeadlessProgram::mayStopAdvancing() {
    const bool endingHandOver =
        currentTraits().endingCutFrame > 0 && stageManager.stageFrame == stage::kEndingLastFrame;
    const bool lastLifeAtStake = (playerManager.dying || playerManager.hit) && statusManager.lives <= 1;
    return (stageManager.hold && stageManager.waveCounter == 120) || endingHandOver || lastLifeAtStake ||
           pauseManager.stopped || inputManager.getLiveHeldFrames(RowPause) > 0 ||
           inputManager.getHeldFrames(RowPause) > 0 || playbackEndsNext();
}

bool HeadlessProgram::startPlay(const PlayChoice& c) {
    if (!started_) return false;
    if (stageTypeDesc(c.stageType).traits.isChallenge()) return startChallenge(c);
    resetCounts();
    kit_->setWallClock(c.wallClock);
    // What the team, area and lap selects leave for the play start.
    playerManager.setTeam(c.teamB, false);
    statusManager.practice = false;
    statusManager.replaying = false;
    stageManager.stageType = c.stageType;
    const int area = (c.stageType - 1) / 2;
    stageManager.level = area < 2 ? 0 : 1;
    stageManager.lap2 = c.lap2;
    if (c.lap2) stageManager.level = 5;
    saveDataManager.writeInt(savefile::kSystem, 0, saveDataManager.readInt(savefile::kSystem, 0) + 1);
    stageManager.overdrive = false;
    for (int ch = 0; ch < 3; ++ch) HaltSound(soundManager.bgmHandle[ch]);
    gameManager.programState = StateSessionInit;
    frame();
    return inGameplay();
}

bool HeadlessProgram::startChallenge(const PlayChoice& c) {
    if (!started_) return false;
    resetCounts();
    kit_->setWallClock(c.wallClock);
    const int target = c.stageType - 17;
    const int lap = c.lap2 ? 1 : 0;
    for (int k = 0; k < 10; ++k) menuManager.bcSet[k] = c.sets[static_cast<std::size_t>(k)];
    statusManager.practice = false;
    statusManager.replaying = false;
    stageManager.stageType = c.stageType;
    stageManager.lap2 = c.lap2;
    statusManager.challengeTotal = 100000000;
    saveDataManager.writeInt(savefile::kSystem, 0, saveDataManager.readInt(savefile::kSystem, 0) + 1);
    saveDataManager.writeBlock(savefile::kBcSet, savefile::bcSetOffset(target, lap), menuManager.bcSet, 10);
    for (int ch = 0; ch < 3; ++ch) HaltSound(soundManager.bgmHandle[ch]);
    stageManager.overdrive = false;
    gameManager.programState = StateSessionInit;
    playerManager.setTeam(menuManager.bcSet[0] == 2, false);
    statusManager.totalSets = stageTypeDesc(c.stageType).traits.challengeSets;
    frame();
    return inGameplay();
}

bool HeadlessProgram::startPractice(const PracticeChoice& c) {
    if (!started_) return false;
    resetCounts();
    kit_->setWallClock(c.wallClock);
    // The practice menu at its last step, its cursors on the card.
    menuManager.scene = SpellPractice;
    menuManager.page = 2;
    menuManager.cursor = c.row;
    menuManager.subCursor = c.team;
    menuManager.cardCursor = c.slot - 1;
    menuManager.modeCursor = c.mode;
    statusManager.replaying = false;
    menu::startPracticeRun(menuManager);
    frame();
    return inGameplay();
}

bool HeadlessProgram::startPlayback(const std::string& replayGamePath) {
    if (!started_) return false;
    resetCounts();
    // What the replay list leaves for the play start.
    menuManager.replayPath = replayGamePath;
    for (int ch = 0; ch < 3; ++ch) HaltSound(soundManager.bgmHandle[ch]);
    statusManager.replaying = true;
    gameManager.programState = StateSessionInit;
    frame();
    return inGameplay();
}

void HeadlessProgram::hookedUpdate() {
    HeadlessProgram* p = active_;
    if (!p) return;
    if (p->lastPending_ && mayStopAdvancing()) p->lastHash();
    if (p->update_) p->update_();
    ++p->updates_;
    p->advancedThisUpdate_ =
        gameManager.programState == StateGameplay && !pauseManager.paused && !pauseManager.stopped;
    if (p->advancedThisUpdate_) {
        const int cut = currentTraits().endingCutFrame;
        if (p->beforeCut_ < 0 && cut > 0 && stageManager.stageFrame > cut) p->beforeCut_ = p->advanced_;
        ++p->advanced_;
    } else if (p->lastPending_) {
        p->lastPending_ = false;
        p->missed_ = true;
    }
}

void HeadlessProgram::hookedDraw() {
    HeadlessProgram* p = active_;
    if (!p) return;
    if (p->draw_) p->draw_();
    if (!p->advancedThisUpdate_ || p->hashing_ == Hashing::Off) return;
    p->advancedThisUpdate_ = false;
    if (p->hashing_ == Hashing::Last) {
        p->lastPending_ = true;
        return;
    }
    p->last_ = hashPlayState(p->hashVersion_);
    p->hashes_.push_back(p->last_);
}
