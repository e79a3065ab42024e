#include "frame/input_manager.h"

#include <cstring>

#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "frame/program.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"

InputManager inputManager;

namespace {

bool validSlot(int slot) {
    return slot >= 0 && slot < kPadSlots;
}

// Little-endian, as the replay file keeps its values.
void packInt32(unsigned char* out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(u >> (8 * i));
}

bool writeInt32(std::FILE* f, std::int32_t v) {
    unsigned char b[4];
    packInt32(b, v);
    return std::fwrite(b, 1, 4, f) == 4;
}

bool playRunningNow() {
    const bool paused = programHooks.isPaused && programHooks.isPaused();
    const bool stopped = programHooks.isStopped && programHooks.isStopped();
    return !paused && !stopped;
}

}  // namespace

void InputManager::pollDevices() {
    std::uint8_t keys[256] = {};
    ReadKeyboardState(keys);
    for (int k = 0; k < 256; ++k) keyHold[k] = keys[k] == 1 ? keyHold[k] + 1 : 0;
    const int pad = ReadPadState(1);
    for (int b = 0; b < kPadSlots; ++b) padHold[b] = (pad >> b) & 1 ? padHold[b] + 1 : 0;
    // Keyboard merge: each row's key raises its pad slot to the larger hold count, so a key and a button held
    // together count as one hold, and rows sharing a slot share it.
    for (int r = 0; r < kInputRows; ++r) {
        const int slot = rowSlot[r];
        if (!validSlot(slot)) continue;
        if (keyHold[kRowKeys[r]] > padHold[slot]) padHold[slot] = keyHold[kRowKeys[r]];
    }
}

int InputManager::update() {
    if (PumpWindowMessages() != 0) return -1;
    if (EraseDrawTarget() != 0) return -1;
    pollDevices();
    pendingValid_ = false;
    if (recording_ && replayFile && gameManager.programState == StateGameplay) captureFrameRows();
    return 0;
}

int InputManager::getLiveHeldFrames(int row) {
    if (row < 0 || row >= kInputRows) return 0;
    const int slot = rowSlot[row];
    // A row without a pad bit (a setting no part of the game writes) still has its key: the keyboard never
    // depends on the pad setting of its row.
    if (!validSlot(slot)) return keyHold[kRowKeys[row]];
    return padHold[slot];
}

int InputManager::getHeldFrames(int row) {
    if (row < 0 || row >= kInputRows) return 0;
    // Playback feeds the gameplay the rows recorded for this frame, row by row, whatever the buttons are now.
    if (playback_ && gameManager.programState == StateGameplay) return playbackRows_[row];
    return getLiveHeldFrames(row);
}

// The rows as this frame's gameplay will read them, kept until the frame is known to have advanced the play.
void InputManager::captureFrameRows() {
    for (int r = 0; r < kInputRows; ++r) pendingRows_[r] = getLiveHeldFrames(r);
    pendingValid_ = true;
    pendingRunning_ = playRunningNow();
}

void InputManager::flushPending() {
    if (!pendingValid_) return;
    pendingValid_ = false;
    if (!replayFile) return;
    // The frame's triples go out in one write: the file sees the same bytes as from one write per value.
    unsigned char bytes[kInputRows * 12];
    std::size_t used = 0;
    auto put = [&](std::int32_t v) {
        packInt32(bytes + used, v);
        used += 4;
    };
    for (int r = 0; r < kInputRows; ++r) {
        const int h = pendingRows_[r];
        if (h > 0) {
            put(replayFrame);
            put(r);
            put(h);
        }
    }
    if (used > 0) std::fwrite(bytes, 1, used, replayFile);
    replayFrame += 1;
}

void InputManager::recordReplayFrame() {
    if (!pendingValid_) captureFrameRows();
    flushPending();
}

void InputManager::afterGameplayUpdate(bool pausedBefore, bool stoppedBefore, bool pausedAfter,
                                       bool stoppedAfter) {
    if (!pendingValid_) return;
    // The play advanced when it was running and the update did not stop at the pause entry, or when the pause
    // menu resumed it and the rest of the update ran.
    const bool advanced =
        (!pausedBefore && !stoppedBefore && !pausedAfter) || (!pausedAfter && !stoppedAfter);
    if (advanced)
        flushPending();
    else
        pendingValid_ = false;
}

void InputManager::writeReplayEndMarker() {
    if (!replayFile) return;
    if (pendingValid_ && (pendingRunning_ || playRunningNow())) flushPending();
    // The frame at which the play ended, as a pause-row triple that every reader drops: idle frames write
    // nothing, so without it the marker would only tell where the last input was. Written before the first
    // marker only; what follows that marker is never read.
    if (!endWritten_) {
        writeInt32(replayFile, replayFrame);
        writeInt32(replayFile, RowPause);
        writeInt32(replayFile, 1);
        endWritten_ = true;
    }
    writeInt32(replayFile, -1);
}

void InputManager::closeReplayFile() {
    if (pendingValid_ && (pendingRunning_ || playRunningNow())) flushPending();
    pendingValid_ = false;
    if (replayFile) std::fclose(replayFile);
    replayFile = nullptr;
    recording_ = false;
    playback_ = false;
}

void InputManager::stopReplay() {
    pendingValid_ = false;
    if (replayFile) std::fclose(replayFile);
    replayFile = nullptr;
    recording_ = false;
    playback_ = false;
    exhausted_ = false;
    std::memset(playbackRows_, 0, sizeof playbackRows_);
    replayBuffer_.clear();
    replayAt_ = 0;
}

void InputManager::beginRecording(std::FILE* file) {
    stopReplay();
    // Header entry 20 is never written, so a fresh file ends at byte 80; a play that then records no row
    // (nothing held, a clear or a quit with no marker) would leave a replay shorter than its header, which
    // playback refuses. Fill the header out with zeros, as a longer recording would.
    if (file) {
        const long body = std::ftell(file);
        if (body > 0 && std::fseek(file, 0, SEEK_END) == 0) {
            const long size = std::ftell(file);
            for (long i = size; i >= 0 && i < body; ++i) std::fputc(0, file);
        }
        std::fseek(file, body, SEEK_SET);
    }
    replayFile = file;
    recording_ = file != nullptr;
    replayFrame = 0;
    endWritten_ = false;
}

void InputManager::beginPlayback(std::FILE* file) {
    stopReplay();
    replayFile = file;
    playback_ = file != nullptr;
    replayFrame = 0;
}

// Makes `bytes` unread bytes of the playback file available from replayAt_ when the file still has them. The
// word before replayAt_ stays in the buffer, so a word just read can always be given back.
bool InputManager::fillReplayBuffer(std::size_t bytes) {
    if (replayBuffer_.size() - replayAt_ >= bytes) return true;
    if (!replayFile) return false;
    constexpr std::size_t kBlock = 16384;
    const std::size_t keep = replayAt_ >= 4 ? replayAt_ - 4 : 0;
    replayBuffer_.erase(replayBuffer_.begin(), replayBuffer_.begin() + static_cast<std::ptrdiff_t>(keep));
    replayAt_ -= keep;
    while (replayBuffer_.size() - replayAt_ < bytes) {
        const std::size_t had = replayBuffer_.size();
        replayBuffer_.resize(had + kBlock);
        const std::size_t got = std::fread(replayBuffer_.data() + had, 1, kBlock, replayFile);
        replayBuffer_.resize(had + got);
        if (got == 0) return false;
    }
    return true;
}

bool InputManager::peekReplayInt(std::size_t ahead, std::int32_t& out) {
    if (!fillReplayBuffer(4 * (ahead + 1))) return false;
    const unsigned char* b = replayBuffer_.data() + replayAt_ + 4 * ahead;
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                    static_cast<std::uint32_t>(b[2]) << 16 |
                                    static_cast<std::uint32_t>(b[3]) << 24);
    return true;
}

bool InputManager::readInt32(std::int32_t& out) {
    if (!peekReplayInt(0, out)) return false;
    replayAt_ += 4;
    return true;
}

void InputManager::unreadInt32() {
    replayAt_ -= 4;
}

void InputManager::endPlaybackToTitle() {
    menuManager.reset();
    if (programHooks.clearPlayPools) programHooks.clearPlayPools();
    menuManager.scene = TitleMenu;
    gameManager.programState = StateFrontEnd;
    soundManager.haltAllBgm();
    if (programHooks.setReplaying) programHooks.setReplaying(false);
    stopReplay();
}

int InputManager::readReplayInt() {
    std::int32_t value = 0;  // a read past the end gives 0
    readInt32(value);
    if (value != -1) return value;
    endPlaybackToTitle();
    return -1;
}

bool InputManager::rebuildFromReplay() {
    if (!playback_) return true;
    // A playback ends where its play stopped (a game over, or a stage's scripted stop), in the update after
    // the one that stopped it, as the recording ended there. Rows the file holds past that (a replay whose
    // play dies earlier than when it was recorded) never drive the game-over menu: they could restart the
    // playback for ever or leave it for the save-the-replay question, which follows only a player's own play.
    if (programHooks.isStopped && programHooks.isStopped()) {
        endPlaybackToTitle();
        return false;
    }
    std::memset(padHold, 0, sizeof padHold);
    std::memset(playbackRows_, 0, sizeof playbackRows_);
    const int pauseSlot = rowSlot[RowPause];
    while (!exhausted_) {
        std::int32_t f = 0;
        if (!readInt32(f)) {
            // The body ends at a frame number: the recording had nothing more; the play goes on without
            // input.
            exhausted_ = true;
            break;
        }
        if (f == -1) {
            // The marker ends the input: the play goes on without it until it stops (a file without the end
            // frame is idle up to its game over), and the stop ends the playback.
            unreadInt32();
            break;
        }
        if (f != replayFrame) {
            if (f < replayFrame) {
                // Frame numbers only grow: the rest of the body is damaged and gives no more input.
                exhausted_ = true;
                break;
            }
            unreadInt32();  // left for its own frame
            break;
        }
        std::int32_t r = 0, h = 0;
        if (!readInt32(r) || !readInt32(h) || r == -1 || h == -1) {
            // A triple cut short (or a marker inside one): the file is damaged; the playback ends there.
            endPlaybackToTitle();
            return false;
        }
        // Recorded pause presses never pause a playback; rows and holds the recording never writes give
        // nothing.
        if (r < 0 || r >= kInputRows || r == RowPause || h < 1) continue;
        playbackRows_[r] = h;
        const int slot = rowSlot[r];
        if (validSlot(slot) && slot != pauseSlot) padHold[slot] = h;
    }
    replayFrame += 1;
    return true;
}
