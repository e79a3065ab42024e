// Plays a replay file as the game plays it, fast-forwarded all the way, and prints the updates played, the
// score, how the play ended and the hash of the final play state.
//
//   replayrun [--folder GAME_FOLDER] [--max-frames N] [--tough-pilot] [--trace FILE | --check FILE] REPLAY
//
// The game runs exactly as the program runs it (src/play: the same joined layers and start-up, the boot frame
// with the whole asset manifest, the gameplay draw, the program-state machine and its fast-forward), on the
// headless backend. The game folder holds the game data, "Config.cfg" and SAVEDATA; it defaults to the folder
// above the replay's "Replay" folder, or the replay's own folder. A playback never writes save files.
//
// --trace FILE writes the play-state hash of every update, part by part; --check FILE plays the replay
// against such a file and reports the first update and part that differ. --tough-pilot plays a replay that a
// test's scripted pilot recorded made tough (play/scripted_pilots.h): the ship is made tough as that play was,
// right after the playback starts.
//
// The run ends when the game leaves the play (a stage clear, the end marker of a game over) or a minute of
// play after the last recorded input. Exit status: 0 the replay played to its end (and matched the --check
// file), 1 it differs from the --check file, 2 bad arguments, 3 a missing or damaged replay, 4 --max-frames
// reached, 5 a stage type this build of the game does not have, 6 not a game folder.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/stagetype.h"
#include "play/headless_program.h"
#include "play/round_trip.h"

namespace {
namespace fs = std::filesystem;

std::int32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                     static_cast<std::uint32_t>(b[at + 3]) << 24);
}

struct ReplayInfo {
    int stageType = 0;
    std::int32_t lastFrame = -1;  // frame of the last recorded triple
};

// Checks the whole file: the header's team and stage type, then (frame, row, hold) triples with frame numbers
// that never go back, rows 0 to 8 and positive holds, up to an end marker or the end of the file.
bool checkReplay(const std::string& path, std::string& why, ReplayInfo& info) {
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
    info.stageType = type;
    std::int32_t last = -1;
    std::size_t at = 84;
    while (at + 4 <= b.size()) {
        const std::int32_t frame = le32(b, at);
        if (frame == -1) {  // end marker: what follows is the game-over menu's
            info.lastFrame = last;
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
    info.lastFrame = last;
    return true;
}

int usage() {
    std::fprintf(
        stderr,
        "usage: replayrun [--folder GAME_FOLDER] [--max-frames N] [--tough-pilot] [--trace FILE | --check FILE] "
        "REPLAY\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::string replay, folder, tracePath, checkPath;
    long maxFrames = 2000000;
    bool tough = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--tough-pilot") {
            tough = true;
        } else if ((a == "--folder" || a == "--max-frames" || a == "--trace" || a == "--check") && i + 1 < argc) {
            const std::string v = argv[++i];
            if (a == "--folder") folder = v;
            if (a == "--max-frames") maxFrames = std::atol(v.c_str());
            if (a == "--trace") tracePath = v;
            if (a == "--check") checkPath = v;
        } else if (!a.empty() && a[0] != '-' && replay.empty()) {
            replay = a;
        } else {
            return usage();
        }
    }
    if (replay.empty() || maxFrames <= 0 || (!tracePath.empty() && !checkPath.empty())) return usage();

    std::error_code ec;
    const fs::path replayPath = fs::absolute(replay, ec);
    std::string why;
    ReplayInfo info;
    if (!checkReplay(replayPath.string(), why, info)) {
        std::fprintf(stderr, "replayrun: %s: damaged replay: %s\n", replay.c_str(), why.c_str());
        return 3;
    }
    std::vector<PlayStateHash> expected;
    if (!checkPath.empty() && !readPlayTrace(checkPath, expected, why)) {
        std::fprintf(stderr, "replayrun: %s: %s\n", checkPath.c_str(), why.c_str());
        return 2;
    }
    if (folder.empty()) {
        const fs::path dir = replayPath.parent_path();
        folder = (dir.filename() == "Replay" ? dir.parent_path() : dir).string();
    }
    // Without its data the game would play other pictures (and so other numbers) than it recorded with.
    if (!fs::exists(fs::path(folder) / "Config.cfg", ec) ||
        (!fs::is_directory(fs::path(folder) / "GAMEDATA", ec) &&
         !fs::exists(fs::path(folder) / "GAMEDATA.dat", ec))) {
        std::fprintf(stderr, "replayrun: %s: not a game folder (it needs Config.cfg and the game data)\n",
                     folder.c_str());
        return 6;
    }

    HeadlessProgram program(folder);
    if (!program.started()) {
        std::fprintf(stderr, "replayrun: %s: the game did not start\n", folder.c_str());
        return 6;
    }
    const StageRoles* roles = stageRoles(info.stageType);
    if (!roles || !roles->stageScript) {
        std::fprintf(stderr, "replayrun: %s: stage type %d is not in this build of the game\n",
                     replay.c_str(), info.stageType);
        return 5;
    }
    const std::string gamePath = fs::relative(replayPath, folder, ec).string();
    PlaybackOptions options;
    options.keepHashes = !tracePath.empty() || !checkPath.empty();
    options.frameLimit = maxFrames;
    options.lastInputFrame = info.lastFrame;
    options.tough = tough;
    const std::optional<PlayRun> run =
        ec || gamePath.empty() ? std::nullopt : playBack(program, gamePath, options);
    if (!run) {
        std::fprintf(stderr, "replayrun: %s: the game refused the replay\n", replay.c_str());
        return 3;
    }
    std::printf("frames %d\nscore %" PRIu64 "\nend %s\nhash %016" PRIx64 "\n", run->updates, run->score,
                playEndName(run->end), run->finalHash.combined());
    if (!tracePath.empty() && !writePlayTrace(tracePath, run->hashes)) {
        std::fprintf(stderr, "replayrun: %s: cannot write the trace\n", tracePath.c_str());
        return 2;
    }
    if (run->end == PlayEnd::Limit) {
        std::fprintf(stderr, "replayrun: stopped after %d program frames without reaching the end\n",
                     run->programFrames);
        return 4;
    }
    if (!checkPath.empty()) {
        if (const auto d = firstDesync(expected, run->hashes)) {
            std::printf("differs from %s: %s\n", checkPath.c_str(), d->describe().c_str());
            return 1;
        }
        std::printf("matches %s\n", checkPath.c_str());
    }
    return 0;
}
