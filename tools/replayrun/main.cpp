// Plays a replay file as the game plays it, fast-forwarded all the way, and prints the updates played, the
// score (and a boss challenge's own score, which its HUD shows), how the play ended and the hash of the final
// play state.
//
//   replayrun [--folder GAME_FOLDER] [--max-frames N] [--tough-pilot] [--trace FILE | --check FILE] REPLAY
//
// The game runs exactly as the program runs it (src/play: the same joined layers and start-up, the boot frame
// with the whole asset manifest, the gameplay draw, the program-state machine and its fast-forward), on the
// headless backend. The game folder holds the game data, "Config.cfg" and SAVEDATA; it defaults to the folder
// above the replay's "Replay" folder, or the replay's own folder. A playback never writes save files.
//
// Only the final play state is hashed unless asked: --trace FILE writes the play-state hash of every update,
// part by part, under the current hash version (named on the file's first line), into a new file beside FILE
// that takes FILE's place only once it is whole and on the disk (trace_file.h): a run that ends otherwise
// (an error, a signal) leaves FILE as it was and nothing beside it. A trace is written before the play's
// figures are printed, so one that cannot be written is said with none of them. --check FILE plays the
// replay against such a file, hashing as that file's version did, and reports the first update and part
// that differ. A play with an ending (the final areas) is compared up to its ending cut and then by its end:
// the recording ran the ending talk and the staff roll, which a playback leaves out (play/round_trip.h).
// --tough-pilot plays a replay that a
// test's scripted pilot recorded made tough (play/scripted_pilots.h): the ship is made tough as that play
// was, right after the playback starts.
//
// A replay is first checked as the game checks it before a playback (frame/replay_check.h): one the game
// could not have written (a file larger than any replay it writes among them, before any of it is read or
// copied), or whose body is cut inside a triple, is refused with the reason. A game folder whose data the
// game reports damaged or incomplete at start-up is refused with the game's own message, as the game prints
// it on the terminal (every damaged file named, one a line): it would play other numbers than the recording.
// The game runs on a scratch folder that links the game data and holds a copy of what the game reads of
// SAVEDATA (scratch_folder.h), so nothing is ever written into the folder checked; its messages name the game
// folder's files. The scratch folder goes when the run ends, on every error and on the signals that end a
// process. The play runs with the default buttons whatever the folder's pad setting: the skip row that
// fast-forwards it must never also be the pause row that would end it.
//
// The run ends when the game leaves the play: a stage clear, or the update after its play stopped (a game
// over or a stage's scripted stop), which ends a playback as the recording ended. It also ends a minute of
// play after the last recorded input of a replay without an end marker (after its start when it has none),
// or past the frame at which the recorded play ended. A play that ends at another update than its
// recording did (before its end frame, or before input the recording still holds), or is cleared where its
// recording stopped, differs from it. --check gives its verdict on every end (on the updates played when the
// run stopped early). Exit status: 0 the replay played to its clear or its game over (and matched the
// --check file), 1 it differs from the --check file or ended at another update than its recording, 2 bad
// arguments, 3 a missing or damaged replay, 4 --max-frames reached, 6 not a game folder, one with damaged or
// missing game data, or one that cannot be brought into the scratch folder, 7 the replay's input ran out
// before its play ended, 8 the playback ended some other way before its play did, 9 the tool could not go on
// (out of memory, a failure of the system); 5 is not used, so the statuses after it keep their numbers.
#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "frame/box_texts.h"
#include "frame/input_manager.h"
#include "frame/replay_check.h"
#include "frame/save_data.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/text/shown_name.h"
#include "play/game.h"
#include "play/headless_program.h"
#include "play/round_trip.h"
#include "scratch_folder.h"
#include "trace_file.h"

namespace {
namespace fs = std::filesystem;
using kit::text::terminalName;

// Closes the replay when the run ends, however it ends.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

constexpr const char* kUsage =
    "usage: replayrun [--folder GAME_FOLDER] [--max-frames N] [--tough-pilot] [--trace FILE | --check FILE] "
    "REPLAY\n";

// A message of the game played in the scratch folder, naming the game folder instead. Both as the game's
// terminal copy names a folder, spelt (terminalName).
std::string inGameFolder(std::string message, const std::string& scratch, const std::string& folder) {
    for (std::size_t at = 0; (at = message.find(scratch, at)) != std::string::npos; at += folder.size())
        message.replace(at, scratch.size(), folder);
    return message;
}

// The --check verdict on the updates played: a run stopped early is compared as far as it went.
// A play with an ending is compared up to its cut and then by its end (play/round_trip.h).
std::optional<Desync> checkVerdict(const PlayTrace& trace, const PlayRun& run) {
    const std::vector<PlayStateHash>& expected = trace.hashes;
    const bool whole = run.end == PlayEnd::Clear || run.end == PlayEnd::GameOver || run.end == PlayEnd::Left;
    if (whole || run.hashes.size() > expected.size())
        return compareWithEnding(expected, trace.updatesBeforeCut, run.hashes, run.updatesBeforeCut);
    const std::vector<PlayStateHash> prefix(expected.begin(),
                                            expected.begin() + static_cast<long>(run.hashes.size()));
    return firstDesync(prefix, run.hashes);
}

// Status 2, with the system's reason (errno).
int cannotWriteTrace(const std::string& path) {
    const int error = errno;
    std::fprintf(stderr, "replayrun: %s: cannot write the trace: %s\n", terminalName(path).c_str(),
                 std::strerror(error));
    return 2;
}

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int help() {
    std::fputs(kUsage, stdout);
    std::fputs(
        "Plays a replay as the game plays it (headless, fast-forwarded) and prints the updates played, the\n"
        "score, how the play ended and the hash of the final play state.\n"
        "  --folder DIR     the game folder (default: the folder above the replay's Replay folder)\n"
        "  --max-frames N   stop after N program frames (default 2000000)\n"
        "  --tough-pilot    make the ship tough as the tests' scripted pilots played\n"
        "  --trace FILE     write the hash of every update, part by part\n"
        "  --check FILE     play against such a file and name the first update and part that differ\n"
        "  --help           print this and exit\n",
        stdout);
    return 0;
}

int run(int argc, char** argv) {
    std::string replay, folder, tracePath, checkPath;
    long maxFrames = 2000000;
    bool tough = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") return help();
        if (a == "--tough-pilot") {
            tough = true;
        } else if ((a == "--folder" || a == "--max-frames" || a == "--trace" || a == "--check") &&
                   i + 1 < argc) {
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
    // The files and the folder as the terminal gets them: a replay found by a shell pattern may have any
    // name.
    const std::string replayShown = terminalName(replay), checkShown = terminalName(checkPath);

    std::error_code ec;
    const fs::path replayPath = fs::absolute(replay, ec);
    // The check asks the stage types' descriptors for the sets of a boss challenge: the game is joined first.
    joinGame();
    // Opened once, as the game opens a replay: a regular file only, never waited on (a named pipe, a socket,
    // a device or a folder in its place cannot be opened). The game's own check reads it (what it refuses the
    // game would refuse too, with the same reason; a file larger than any replay the game writes unread), and
    // the scratch folder's copy is made from the same open file.
    const std::unique_ptr<std::FILE, FileCloser> replayFile(OpenHostFile(replayPath.string(), "rb"));
    const ReplayCheck check = checkOpenReplay(replayFile.get());
    if (!check.playable || check.cutShort) {
        // The game plays a cut body as far as its last whole triple; the file is damaged all the same.
        const std::string reason = check.playable ? "the body ends inside a triple" : check.reason;
        std::fprintf(stderr, "replayrun: %s: damaged replay: %s\n", replayShown.c_str(), reason.c_str());
        return 3;
    }
    std::string why;
    PlayTrace expected;
    if (!checkPath.empty() && !readPlayTrace(checkPath, expected, why)) {
        std::fprintf(stderr, "replayrun: %s: %s\n", checkShown.c_str(), why.c_str());
        return 2;
    }
    if (folder.empty()) {
        const fs::path dir = replayPath.parent_path();
        folder = (dir.filename() == "Replay" ? dir.parent_path() : dir).string();
    }
    // Without its data the game would play other pictures (and so other numbers) than it recorded with.
    // Anything under Config.cfg's or the archive's name, a link to nothing too, is the game's to name in its
    // own message ("cannot be read"); only where nothing is there is this no game folder. Each name is found
    // as the game's start-up finds it in its folder, by the game's own lookup: in any letter case
    // ("config.CFG", "gamedata"), which the game plays from.
    const auto asTheGameFinds = [&](const char* name) {
        const std::string previous = GameFolder();
        SetGameFolder(folder);
        const fs::path found = ResolveGamePath(name);
        SetGameFolder(previous);
        return found;
    };
    const auto somethingNamed = [&](const char* name) {
        return fs::symlink_status(asTheGameFinds(name), ec).type() != fs::file_type::not_found;
    };
    const std::string folderShown = terminalName(folder);
    if (!somethingNamed("Config.cfg") ||
        (!fs::is_directory(asTheGameFinds("GAMEDATA"), ec) && !somethingNamed("GAMEDATA.dat"))) {
        std::fprintf(stderr, "replayrun: %s: not a game folder (it needs Config.cfg and the game data)\n",
                     folderShown.c_str());
        return 6;
    }

    const ScratchFolder scratch(folder, replayPath, replayFile.get());
    if (!scratch.ready()) {
        // Its own words about the folders it names.
        std::fprintf(stderr, "replayrun: %s\n", terminalName(scratch.error()).c_str());
        return 6;
    }
    HeadlessProgram program(scratch.root());
    // What the game says of its data at start-up (a damaged or missing archive, pictures or sounds it could
    // not load, fonts it could not register) is said here too, of the game folder, as the game prints it on
    // the terminal (every file named, where its box names the first few), and such a folder is not played.
    const std::vector<std::string>& said = program.kit().terminalMessages();
    if (!program.started() || !said.empty()) {
        std::fprintf(stderr, "replayrun: %s: the game's data is damaged or incomplete:\n",
                     folderShown.c_str());
        for (const std::string& m : said)
            std::fprintf(
                stderr, "%s\n",
                inGameFolder(m, terminalName(folderText(scratch.root())), terminalName(folderText(folder)))
                    .c_str());
        if (said.empty()) std::fprintf(stderr, "the game did not start\n");
        return 6;
    }
    // The recording's buttons are in the replay; the tool's own keys (the skip row's, to fast-forward) must
    // hold their rows alone, whatever the folder's pad setting.
    for (int r = RowShot; r <= RowSkip; ++r)
        inputManager.rowSlot[r] = savefile::kPadDefaults[r - RowShot + 1];
    const std::string gamePath = ScratchFolder::kReplayName;
    PlaybackOptions options;
    options.hashing = !tracePath.empty() || !checkPath.empty() ? HeadlessProgram::Hashing::Every
                                                               : HeadlessProgram::Hashing::Last;
    // A check hashes as its trace was hashed; a trace is written under the current version.
    options.hashVersion = checkPath.empty() ? kPlayHashVersion : expected.version;
    options.frameLimit = maxFrames;
    // A marker says the play ended in a game over: the playback goes on, without input after the last row,
    // until it does. Without one the input may simply have stopped. Where the recording ended (its end frame,
    // or at least past its last row) tells a play that ends elsewhere.
    options.lastInputFrame = check.lastInputFrame;
    options.endMarker = check.endMarker;
    options.endFrame = check.endFrame;
    options.tough = tough;
    // The trace's file is made before the play: one that cannot be written is said before the play, not
    // after the whole of it.
    std::optional<TraceFile> trace;
    if (!tracePath.empty()) {
        trace.emplace(tracePath);
        if (!trace->file()) return cannotWriteTrace(tracePath);
    }
    const std::optional<PlayRun> run = playBack(program, gamePath, options);
    if (!run) {
        std::fprintf(stderr, "replayrun: %s: the game refused the replay\n", replayShown.c_str());
        return 3;
    }
    // In FILE's place before the figures are printed: a trace that cannot be written is said with none of
    // them.
    if (trace && !(writePlayTrace(trace->file(), run->hashes, options.hashVersion, run->updatesBeforeCut) &&
                   trace->commit()))
        return cannotWriteTrace(tracePath);
    std::printf("frames %d\nscore %" PRIu64 "\n", run->updates, run->score);
    // A boss challenge's HUD shows its own score.
    if (run->challengeScore) std::printf("challenge-score %" PRIu64 "\n", *run->challengeScore);
    std::printf("end %s\nhash %016" PRIx64 "\nhash-version %d\n", playEndName(run->end),
                run->finalHash.combined(), options.hashVersion);
    bool differs = false;
    if (!checkPath.empty()) {
        if (const auto d = checkVerdict(expected, *run)) {
            std::printf("differs from %s: %s\n", checkShown.c_str(), d->describe().c_str());
            differs = true;
        } else {
            std::printf("matches %s%s\n", checkShown.c_str(),
                        run->hashes.size() < expected.hashes.size() ? " as far as it played" : "");
        }
    }
    // Updates are named by the replay's frame numbers (from 0): the one in which a play stopped is the last
    // frame it ran.
    const std::string lastRun = std::to_string(run->replayFrames - 1);
    const std::string recordedLast = std::to_string(check.endFrame - 1);
    std::string otherEnd;
    if (run->end == PlayEnd::PastRecordedEnd)
        otherEnd = "the play is still in play at update " + lastRun + ", past update " + recordedLast;
    else if (run->end == PlayEnd::GameOverBeforeRecordedEnd && check.endFrame >= 0)
        otherEnd = "the play ended at update " + lastRun + ", before update " + recordedLast;
    else if (run->end == PlayEnd::GameOverBeforeRecordedEnd)
        otherEnd = "the play ended at update " + lastRun + ", but its recording has input at update " +
                   std::to_string(check.lastInputFrame);
    else if (run->end == PlayEnd::ClearWhereRecordingStopped)
        otherEnd = "the play was cleared at update " + lastRun + ", where its recording stopped at update " +
                   recordedLast;
    if (!otherEnd.empty()) {
        if (check.endFrame >= 0 && run->end != PlayEnd::ClearWhereRecordingStopped)
            otherEnd += ", where its recording ended";
        std::fprintf(stderr, "replayrun: %s: %s\n", replayShown.c_str(), otherEnd.c_str());
        return 1;
    }
    if (differs) return 1;
    if (run->end == PlayEnd::Limit) {
        std::fprintf(stderr, "replayrun: %s: stopped after %d program frames without reaching the end\n",
                     replayShown.c_str(), run->programFrames);
        return 4;
    }
    if (run->end == PlayEnd::GameOverWithoutInput || run->end == PlayEnd::InputOver) {
        const char* where = run->end == PlayEnd::GameOverWithoutInput
                                ? "at the game-over menu, with no end marker"
                            : check.lastInputFrame < 0 ? "a minute of play, with no input at all"
                                                       : "a minute of play after its last input";
        std::fprintf(stderr, "replayrun: %s: the input ran out before the play ended (%s)\n",
                     replayShown.c_str(), where);
        return 7;
    }
    if (run->end != PlayEnd::Clear && run->end != PlayEnd::GameOver) {
        std::fprintf(stderr, "replayrun: %s: the playback ended before its play did (%s)\n",
                     replayShown.c_str(), playEndName(run->end));
        return 8;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    // Past the largest file the user may write (ulimit -f) a write fails with EFBIG, which the tool says and
    // cleans up after, where the signal would end it with a file half written.
    std::signal(SIGXFSZ, SIG_IGN);
    // Set before any scratch folder is made: a run stopped by a signal removes its folder first.
    ScratchFolder::removeOnSignals();
    // Whatever stops a run on the way (memory running out, a failure of the system), the scratch folder is
    // removed as its owner unwinds.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("replayrun: cannot go on: out of memory\n", stderr);
    } catch (const std::exception& e) {
        // A filesystem error's text names its paths: spelt as every other line spells them.
        std::fprintf(stderr, "replayrun: cannot go on: %s\n", terminalName(e.what()).c_str());
    } catch (...) {
        std::fputs("replayrun: cannot go on\n", stderr);
    }
    return 9;
}
