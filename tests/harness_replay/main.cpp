// The tests' replay player: plays a replay that a test recorded through the play harness (support/
// playharness.h: no asset manifest, the tests' folders) on the headless backend to its end, and prints the
// frames played, the score and the play-state hash of the final update. A second process must play a test's
// replay to the same hashes as the test itself. The shipped tool, tools/replayrun, plays replays as the
// program plays them instead (a game folder, the whole asset manifest): a harness recording is not such a play.
//
//   harness-replay [--folder GAME_FOLDER] [--test-stage TYPE] [--tough-pilot] [--hashes FILE]
//                  [--pictures FILE] [--max-frames N] REPLAY
//
// The game folder (with its SAVEDATA) defaults to the folder above the replay's "Replay" folder, or the
// replay's own folder. A playback never writes save files. The game's stage types play as in the game;
// --test-stage puts the tests' stage type into the role table row TYPE instead, and --tough-pilot starts the
// playback with the ship unhittable and 99 lives and bombs, as the tests' scripted pilots play. --hashes
// writes the play-state hash of every frame that advanced the play to FILE, one per line. --pictures registers
// blank pictures under the keys the recording test had ("KEY WIDTH HEIGHT" lines). The run ends when
// the game leaves the play (the end marker, a stage clear) or a minute of play after the last recorded input.
// Exit 0 when the replay played to its end, 2 for bad arguments, 3 for a missing or damaged replay, 4 when
// --max-frames was reached, 5 when the hash file cannot be written.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/player.h"
#include "core/status.h"
#include "effects/register.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/picture_manager.h"
#include "kit/kit.h"
#include "stages/stages.h"
#include "support/playharness.h"
#include "support/teststage.h"

namespace {
namespace fs = std::filesystem;

std::int32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                     static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Checks the whole file: the header's team and stage type, then (frame, row, hold) triples with frame numbers
// that never go back, rows 0 to 8 and positive holds, up to an end marker or the end of the file.
bool checkReplay(const std::string& path, std::string& why, std::int32_t& lastFrame) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        why = "cannot open the file";
        return false;
    }
    std::vector<unsigned char> b;
    unsigned char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) b.insert(b.end(), chunk, chunk + n);
    std::fclose(f);
    // The header's last entry is never written, so a play that recorded no row ends at byte 80.
    if (b.size() < 80) {
        why = "shorter than a replay header (" + std::to_string(b.size()) + " bytes)";
        return false;
    }
    const int team = le32(b, 0), type = le32(b, 4);
    if (team != 0 && team != 1) {
        why = "bad team " + std::to_string(team) + " in the header";
        return false;
    }
    if (type < 1 || type > 22) {
        why = "bad stage type " + std::to_string(type) + " in the header";
        return false;
    }
    std::int32_t last = -1;
    std::size_t at = 84;
    while (at + 4 <= b.size()) {
        const std::int32_t frame = le32(b, at);
        if (frame == -1) {  // end marker: what follows is the game-over menu's
            lastFrame = last;
            return true;
        }
        if (at + 12 > b.size()) {
            why = "body cut short at byte " + std::to_string(at);
            return false;
        }
        const std::int32_t row = le32(b, at + 4), hold = le32(b, at + 8);
        if (frame < last || frame < 0 || row < 0 || row > 8 || hold <= 0) {
            why = "bad entry (frame " + std::to_string(frame) + ", row " + std::to_string(row) + ", hold " +
                  std::to_string(hold) + ") at byte " + std::to_string(at);
            return false;
        }
        last = frame;
        at += 12;
    }
    if (at != b.size()) {
        why = "body cut short at byte " + std::to_string(at);
        return false;
    }
    lastFrame = last;
    return true;
}

int usage() {
    std::fprintf(stderr,
                 "usage: harness-replay [--folder GAME_FOLDER] [--test-stage TYPE] [--tough-pilot] [--hashes FILE] "
                 "[--pictures FILE] [--max-frames N] REPLAY\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::string replay, folder, hashFile, picturesFile;
    int testStage = 0;
    bool tough = false;
    long maxFrames = 2000000;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--tough-pilot") {
            tough = true;
        } else if ((a == "--folder" || a == "--test-stage" || a == "--max-frames" || a == "--hashes" ||
                    a == "--pictures") &&
                   i + 1 < argc) {
            const std::string v = argv[++i];
            if (a == "--folder") folder = v;
            if (a == "--hashes") hashFile = v;
            if (a == "--pictures") picturesFile = v;
            if (a == "--test-stage") testStage = std::atoi(v.c_str());
            if (a == "--max-frames") maxFrames = std::atol(v.c_str());
        } else if (!a.empty() && a[0] != '-' && replay.empty()) {
            replay = a;
        } else {
            return usage();
        }
    }
    if (replay.empty() || (testStage != 0 && (testStage < 1 || testStage > 22)) || maxFrames <= 0) return usage();

    std::error_code ec;
    const fs::path replayPath = fs::absolute(replay, ec);
    std::string why;
    std::int32_t lastFrame = -1;
    if (!checkReplay(replayPath.string(), why, lastFrame)) {
        std::fprintf(stderr, "harness-replay: %s: damaged replay: %s\n", replay.c_str(), why.c_str());
        return 3;
    }
    if (folder.empty()) {
        const fs::path dir = replayPath.parent_path();
        folder = (dir.filename() == "Replay" ? dir.parent_path() : dir).string();
    }
    registerGenericEffects();
    // The test stage takes a row whole: no stage package's kinds may resolve its records.
    if (testStage != 0) {
        installTestStage(testStage);
    } else {
        registerStageTypes();
    }

    PlayHarness h(folder);
    h.recordHashes(true);
    // The pictures the recording test had registered: the play-state hash counts a picture by its kind, so a
    // playback without them would hash apart from its recording.
    if (!picturesFile.empty()) {
        std::FILE* in = std::fopen(picturesFile.c_str(), "r");
        char key[256];
        int w = 0, hgt = 0;
        while (in && std::fscanf(in, "%255s %d %d", key, &w, &hgt) == 3) {
            const int image = CreateBlankImage(w, hgt, 1);
            LabelKitHandle(image, key);
            pictureManager.addHandle(image, key);
        }
        if (in) std::fclose(in);
    }
    const std::string gamePath = fs::relative(replayPath, folder, ec).string();
    if (ec || gamePath.empty() || !h.startPlayback(gamePath)) {
        std::fprintf(stderr, "harness-replay: %s: the game refused the replay\n", replay.c_str());
        return 3;
    }
    if (tough) {
        playerManager.hittable = false;
        statusManager.lives = 99;
        statusManager.bombs = 99;
    }
    long frames = 0;
    // A recording closed without a marker (a stage clear, or a test's play) has no more input after its last
    // triple: the play then runs on without input for at most a minute of play before the run stops.
    constexpr int kAfterInput = 3600;
    int inputEndedAt = -1;
    // Fast-forward all the way: four update-and-draw passes per program frame, as the game does.
    while (h.inGameplay() && frames < maxFrames) {
        h.frame(Rows{RowSkip});
        ++frames;
        if (inputEndedAt < 0 && inputManager.replayFrame > lastFrame) inputEndedAt = h.advancedUpdates();
        if (inputEndedAt >= 0 && h.advancedUpdates() - inputEndedAt >= kAfterInput) break;
    }
    if (!hashFile.empty()) {
        std::FILE* out = std::fopen(hashFile.c_str(), "w");
        bool written = out != nullptr;
        for (std::size_t i = 0; written && i < h.hashes().size(); ++i)
            written = std::fprintf(out, "%016llx\n", static_cast<unsigned long long>(h.hashes()[i])) > 0;
        if (out && std::fclose(out) != 0) written = false;
        if (!written) {
            std::fprintf(stderr, "harness-replay: cannot write the hashes to %s\n", hashFile.c_str());
            return 5;
        }
    }
    const std::uint64_t hash = h.hashes().empty() ? 0 : h.hashes().back();
    std::printf("frames %d\nscore %llu\nhash %016llx\n", h.advancedUpdates(),
                static_cast<unsigned long long>(statusManager.score), static_cast<unsigned long long>(hash));
    if (h.inGameplay() && inputEndedAt >= 0) {
        std::printf("end of input at frame %d\n", inputEndedAt);
        return 0;
    }
    if (h.inGameplay()) {
        std::fprintf(stderr, "harness-replay: stopped after %ld program frames without reaching the end\n", frames);
        return 4;
    }
    return 0;
}
