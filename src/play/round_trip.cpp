/*
 * Drives a headless program through a recording and then a playback, and judges whether the two
 * agree. Both loops advance the program one frame at a time and read how the play stands from the
 * global managers, so only one play can run at a time and its results are copied into a PlayRun
 * before the next one starts. The hashes gathered on the way go through the comparison functions,
 * which yield the first difference or none. The trace functions write such a hash list as text and
 * read it back, so that a play can be compared with one from another run.
 */
#include "play/round_trip.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/boss.h"
#include "core/pause.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/replay_files.h"
#include "frame/save_data.h"
#include "kit/kit.h"
#include "play/pilot.h"
#include "play/scripted_pilots.h"
#include "stages/common/ending.h"

namespace {

// Where a play left the gameplay: a clear hands over at the stage's end (the 120th frame of its hold, or the
// last frame of a final area's ending) to the replay-save question (recording) or the replay list
// (playback); the end marker of a game over returns a playback to the title. The pause row that ends a
// playback also opens the replay list, and the pause menu's quit the title, without either.
PlayEnd endOfLeftPlay() {
    const bool handedOver =
        (stageManager.hold && stageManager.waveCounter > 120) ||
        (currentTraits().endingCutFrame > 0 && stageManager.stageFrame >= stage::kEndingLastFrame);
    if ((menuManager.scene == ReplaySavePrompt || menuManager.scene == ReplayList) && handedOver)
        return PlayEnd::Clear;
    if (menuManager.scene == TitleMenu && pauseManager.stopped) return PlayEnd::GameOver;
    return PlayEnd::Left;
}

// Copies the results out of the program and the global managers, which the next play overwrites.
// The end and the program frame count are left to the callers.
void finish(HeadlessProgram& program, PlayRun& run) {
    run.updates = program.advancedUpdates();
    run.replayFrames = inputManager.replayFrame;
    run.score = statusManager.score;
    if (currentTraits().isChallenge()) run.challengeScore = bossManager.challengeScore;
    run.finalHash = program.lastHash();
    run.hashes = program.hashes();
    run.updatesBeforeCut = program.updatesBeforeEndingCut();
}

// Every save file a playback must leave as it found it.
constexpr std::array<const char*, 9> kSaveFiles = {
    savefile::kConfig, savefile::kPadConfig,      savefile::kScore, savefile::kFlags, savefile::kSystem,
    savefile::kSpells, savefile::kSpellsPractice, savefile::kMusic, savefile::kBcSet,
};
// Snapshots taken before and after a playback are compared whole. A file that cannot be read gets
// a marker text instead of being skipped, so a file created or deleted in between also shows as a
// difference.
std::array<std::string, kSaveFiles.size()> readSaveFiles() {
    std::array<std::string, kSaveFiles.size()> out;
    for (std::size_t i = 0; i < kSaveFiles.size(); ++i) {
        if (!ReadWholePlainFile(kSaveFiles[i], out[i])) out[i] = "(missing)";
    }
    return out;
}

}  // namespace

// The switch has no default, so a compiler that warns about unhandled enumerators points at a new
// end without a name. The last return only serves values outside the enum.
const char* playEndName(PlayEnd e) {
    switch (e) {
        case PlayEnd::Clear:
            return "clear";
        case PlayEnd::GameOver:
            return "game over";
        case PlayEnd::Left:
            return "left";
        case PlayEnd::InputOver:
            return "end of input";
        case PlayEnd::GameOverWithoutInput:
            return "end of input at the game-over menu";
        case PlayEnd::Limit:
            return "frame limit";
        case PlayEnd::PastRecordedEnd:
            return "past the end of its recording";
        case PlayEnd::GameOverBeforeRecordedEnd:
            return "game over before the end of its recording";
        case PlayEnd::ClearWhereRecordingStopped:
            return "clear where its recording stopped";
    }
    return "?";
}

// A play that does not start comes back as Left with zero counts and no hashes. The rows come from
// the options' input if set, else from the case's script, else from the dodging pilot.
PlayRun recordPlay(HeadlessProgram& program, const PlayCase& c, const RecordOptions& options) {
    PlayRun run;
    program.setHashing(options.hashing, options.hashVersion);
    if (!program.startPlay(c.choice())) {
        run.end = PlayEnd::Left;
        return run;
    }
    if (c.tough) toughPilot();
    Pilot pilot;
    // A stopped play stays in gameplay at its menu, so it needs its own test here. When the frame
    // limit ends the loop, neither branch below applies and the end keeps its initial value,
    // Limit.
    while (program.inGameplay() && !pauseManager.stopped && run.programFrames < options.frameLimit) {
        if (options.eachFrame) options.eachFrame(run.programFrames);
        const int f = run.programFrames;
        program.frame(options.input ? options.input(f) : c.script ? c.script(f) : pilot.next());
        ++run.programFrames;
    }
    if (!program.inGameplay()) {
        run.end = endOfLeftPlay();
    } else if (pauseManager.stopped) {
        run.end = PlayEnd::GameOver;
        inputManager.closeReplayFile();
    }
    finish(program, run);
    return run;
}

namespace {
// A playback's end told apart from its recording's, as far as the replay says where that ended.
PlayEnd againstRecordedEnd(PlayEnd end, int replayFrames, const PlaybackOptions& o) {
    // Only a clear or a game over can be contradicted by the replay's data; a play that was left
    // says nothing about its recording.
    if (end != PlayEnd::Clear && end != PlayEnd::GameOver) return end;
    // A known end frame decides alone. With endFrame 5000, a play that ran 5001 frames went past
    // it, a clear at 5000 is one its recording never reached, a stop at 4990 came too early, and a
    // stop at 5000 is a true game over.
    if (o.endFrame >= 0) {
        if (replayFrames > o.endFrame) return PlayEnd::PastRecordedEnd;
        if (end == PlayEnd::Clear) return PlayEnd::ClearWhereRecordingStopped;
        return replayFrames < o.endFrame ? PlayEnd::GameOverBeforeRecordedEnd : end;
    }
    // A clear is not told apart by its input: a final area's recording runs on through its ending talk and
    // staff roll, which its playback leaves out.
    if (end != PlayEnd::GameOver) return end;
    // Replay frames count from 0: a play that ran 300 frames used frames 0 to 299, so a last input
    // at frame 300 was never reached and the recording must have played on.
    if (o.lastInputFrame && *o.lastInputFrame >= replayFrames) return PlayEnd::GameOverBeforeRecordedEnd;
    return o.endMarker ? end : PlayEnd::GameOverWithoutInput;
}

std::optional<PlayRun> playBackOnce(HeadlessProgram& program, const std::string& replayGamePath,
                                    const PlaybackOptions& options) {
    program.setHashing(options.hashing, options.hashVersion);
    if (!program.startPlayback(replayGamePath)) return std::nullopt;
    if (options.tough) toughPilot();
    PlayRun run;
    constexpr int kAfterInput = 3600;  // a minute of play
    // Counted in gameplay updates, not program frames, so that the wait is as long in play time
    // whether or not the playback is fast-forwarded. It is -1 until the input has run out.
    int inputEndedAt = -1;
    // Notes the moment once, and only for a replay without an end marker whose last input frame is
    // known; otherwise the wait after the input never begins.
    const auto noteInputEnd = [&] {
        if (!options.endMarker && options.lastInputFrame && inputEndedAt < 0 &&
            inputManager.replayFrame > *options.lastInputFrame)
            inputEndedAt = program.advancedUpdates();
    };
    noteInputEnd();  // a replay without input has none from its start
    while (program.inGameplay() && run.programFrames < options.frameLimit) {
        // In stretches, program frames 0 to 199 run at normal speed, 200 to 399 fast, 400 to 599
        // normal again, so one playback exercises both speeds and the changes between them.
        const bool fast =
            options.fastForward == FastForward::On ||
            (options.fastForward == FastForward::Stretches && (run.programFrames / 200) % 2 == 1);
        if (options.eachFrame) options.eachFrame(run.programFrames);
        program.frame(fast ? Rows{RowSkip} : Rows{});
        ++run.programFrames;
        // Tested with "greater than" because a fast frame runs several updates and can step over
        // the end frame. A play that ended within this same frame leaves the loop instead and is
        // judged below.
        if (options.endFrame >= 0 && program.inGameplay() && inputManager.replayFrame > options.endFrame) {
            run.end = PlayEnd::PastRecordedEnd;
            finish(program, run);
            return run;
        }
        noteInputEnd();
        if (inputEndedAt >= 0 && program.advancedUpdates() - inputEndedAt >= kAfterInput) break;
    }
    // Must come before the end is judged, which reads the replay frame count filled in here. If
    // the frame limit was reached, the end stays Limit even when the input had also run out.
    finish(program, run);
    if (!program.inGameplay())
        run.end = againstRecordedEnd(endOfLeftPlay(), run.replayFrames, options);
    else if (inputEndedAt >= 0 && run.programFrames < options.frameLimit)
        run.end = PlayEnd::InputOver;
    return run;
}
}  // namespace

// The second playback replaces the whole result of the first, and the caller's eachFrame is called
// again from frame 0.
std::optional<PlayRun> playBack(HeadlessProgram& program, const std::string& replayGamePath,
                                const PlaybackOptions& options) {
    std::optional<PlayRun> run = playBackOnce(program, replayGamePath, options);
    if (!run || options.hashing != HeadlessProgram::Hashing::Last || !program.lastHashMissed()) return run;
    PlaybackOptions again = options;
    again.hashing = HeadlessProgram::Hashing::Every;
    run = playBackOnce(program, replayGamePath, again);
    if (run) {
        // The caller asked for the last hash only; the final hash stays in its own field.
        run->hashes.clear();
        run->playedTwice = true;
    }
    return run;
}

// The test for the ends comes first, because such a difference also carries a part and an update
// number and would otherwise read as an ordinary one.
std::string Desync::describe() const {
    if (atEnd)
        return "the ends of the plays differ in " + std::string(playPartName(static_cast<PlayPart>(part)));
    if (part < 0) return "the plays differ in length after update " + std::to_string(update);
    return "first difference at update " + std::to_string(update) + " in " +
           playPartName(static_cast<PlayPart>(part));
}

// With 3 recorded and 5 played hashes that agree in the first 3, the result is update 3 with part
// -1. Two empty lists count as equal, so plays run without kept hashes show no difference here.
std::optional<Desync> firstDesync(const std::vector<PlayStateHash>& recorded,
                                  const std::vector<PlayStateHash>& played) {
    const std::size_t n = std::min(recorded.size(), played.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int part = recorded[i].firstDifference(played[i]);
        if (part >= 0) return Desync{static_cast<int>(i), part};
    }
    if (recorded.size() != played.size()) return Desync{static_cast<int>(n), -1};
    return std::nullopt;
}

// A part not named here is compared at the end of the plays, and so is a part newly added to
// PlayPart.
bool endingPart(PlayPart part) {
    return part == PlayPart::Player || part == PlayPart::Effects || part == PlayPart::Talk ||
           part == PlayPart::Pause || part == PlayPart::Replay;
}

// Cuts at 900 and 890 with equal updates up to there give lists of 900 and 890 hashes, hence a
// difference in length at update 890.
std::optional<Desync> compareWithEnding(const std::vector<PlayStateHash>& recorded, int recordedCut,
                                        const std::vector<PlayStateHash>& played, int playedCut) {
    if (recordedCut < 0 && playedCut < 0) return firstDesync(recorded, played);
    // Up to the cut, update for update (a play that never reached the cut is compared whole there).
    const auto before = [](const std::vector<PlayStateHash>& h, int cut) {
        // The minimum keeps the range inside the list when fewer hashes were kept than the cut
        // counts.
        const std::size_t n = cut < 0 ? h.size() : std::min(h.size(), static_cast<std::size_t>(cut));
        return std::vector<PlayStateHash>(h.begin(), h.begin() + static_cast<std::ptrdiff_t>(n));
    };
    if (auto d = firstDesync(before(recorded, recordedCut), before(played, playedCut))) return d;
    // Reached when one play passed its cut and the other did not although the compared updates
    // agree, or when no hashes were kept to compare the ends by. Both count as a difference.
    if (recordedCut < 0 || playedCut < 0 || recorded.empty() || played.empty())
        return Desync{std::max(recordedCut, playedCut), -1};
    // Then the ends.
    for (int p = 0; p < kPlayPartCount; ++p) {
        if (endingPart(static_cast<PlayPart>(p))) continue;
        if (recorded.back().parts[p] != played.back().parts[p])
            return Desync{static_cast<int>(played.size()) - 1, p, true};
    }
    return std::nullopt;
}

// Two matching game overs are not enough: both plays must have been cleared.
bool RoundTrip::ok() const {
    if (!playback) return false;
    // A play with an ending ends on a state of its own (its talk and roll): the desync test covers its end.
    const bool sameEnd = recording.updatesBeforeCut >= 0 || playback->finalHash == recording.finalHash;
    return recording.end == PlayEnd::Clear && playback->end == PlayEnd::Clear && !desync &&
           playback->score == recording.score && sameEnd && savesUntouched;
}

std::string RoundTrip::summary() const {
    std::string s = "recording: " + std::string(playEndName(recording.end)) + " after " +
                    std::to_string(recording.updates) + " updates, score " + std::to_string(recording.score);
    if (!playback) return s + "; the game refused its replay " + replayPath;
    s += "; playback: " + std::string(playEndName(playback->end)) + " after " +
         std::to_string(playback->updates) + " updates, score " + std::to_string(playback->score);
    if (desync) s += "; " + desync->describe();
    if (!savesUntouched) s += "; the playback wrote save files";
    return s;
}

// The steps depend on their order: afterRecording sees the recording's state before the playback
// replaces it, and the save files are read after the slot is written, so that only the playback's
// own writes count. Recording and playback take their hash version from separate options, which
// must agree for the hashes to be comparable.
RoundTrip runRoundTrip(HeadlessProgram& program, const PlayCase& c, const RoundTripOptions& options) {
    RoundTrip trip;
    trip.recording = recordPlay(program, c, options.record);
    if (options.afterRecording) options.afterRecording(trip.recording);
    // Saved into a slot as the replay-save scene saves it.
    trip.replayPath = replaySlotPath(options.slot);
    // Without a saved slot there is no playback, and ok() is false.
    if (!copyReplayToSlot(options.slot)) return trip;
    const auto saves = readSaveFiles();
    PlaybackOptions playback = options.playback;
    playback.tough = c.tough;
    trip.playback = playBack(program, trip.replayPath, playback);
    trip.savesUntouched = readSaveFiles() == saves;
    if (trip.playback)
        trip.desync = compareWithEnding(trip.recording.hashes, trip.recording.updatesBeforeCut,
                                        trip.playback->hashes, trip.playback->updatesBeforeCut);
    return trip;
}

namespace {
// Shared by writer and reader. If it changes, the first line of older traces is no longer
// recognised and is rejected as a bad trace line.
constexpr const char* kTraceHeader = "velmora play trace, hash version ";
}  // namespace

bool writePlayTrace(const std::string& path, const std::vector<PlayStateHash>& hashes, int version,
                    int updatesBeforeCut) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    const bool written = writePlayTrace(f, hashes, version, updatesBeforeCut);
    // The close is evaluated first, so the file is closed even after a failed write, and an error
    // that appears only at closing still counts.
    return std::fclose(f) == 0 && written;
}

bool writePlayTrace(std::FILE* f, const std::vector<PlayStateHash>& hashes, int version,
                    int updatesBeforeCut) {
    std::fprintf(f, "%s%d\n", kTraceHeader, version);
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        std::fprintf(f, "%zu", i);
        for (std::uint64_t p : hashes[i].parts) std::fprintf(f, " %016" PRIx64, p);
        std::fputc('\n', f);
    }
    if (updatesBeforeCut >= 0) std::fprintf(f, "cut %d\n", updatesBeforeCut);
    // A write that failed on the way leaves its error on the file, which the flush need not repeat.
    return std::fflush(f) == 0 && !std::ferror(f);
}

// When the file cannot be opened, `out` is untouched; on a later failure it holds what was read up
// to the bad line, so use it only on true.
bool readPlayTrace(const std::string& path, PlayTrace& out, std::string& why) {
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) {
        why = "cannot open the file";
        return false;
    }
    out = PlayTrace{};
    out.version = 1;  // traces written before they named their version
    // Must hold a whole line, in which each part takes 17 characters: a longer one would arrive in
    // pieces, and each piece would be taken for a line.
    char line[512];
    int lineNumber = 0;
    while (std::fgets(line, sizeof line, f)) {
        ++lineNumber;
        const std::string_view text(line);
        int cut = -1;
        char tail = 0;
        // The tail character rejects trailing text: "cut 900" passes with a newline or at the end
        // of the file, while "cut 900x" falls through and fails as a trace line.
        if (std::sscanf(line, "cut %d%c", &cut, &tail) >= 1 && cut >= 0 && (tail == 0 || tail == '\n')) {
            out.updatesBeforeCut = cut;
            continue;
        }
        if (lineNumber == 1 && text.starts_with(kTraceHeader)) {
            const char* at = line + std::strlen(kTraceHeader);
            char* end = nullptr;
            const long v = std::strtol(at, &end, 10);
            // The upper bound keeps the value within an int for the casts below.
            if (end == at || v <= 0 || v > 1000000) {
                why = "line 1 names no hash version";
                std::fclose(f);
                return false;
            }
            if (!knownHashVersion(static_cast<int>(v))) {
                why = "the trace is of hash version " + std::to_string(v) +
                      "; this build reads versions 1 to " + std::to_string(kPlayHashVersion);
                std::fclose(f);
                return false;
            }
            out.version = static_cast<int>(v);
            continue;
        }
        PlayStateHash h;
        const char* at = line;
        char* end = nullptr;
        const unsigned long long index = std::strtoull(at, &end, 10);
        // The number must be the count of updates read so far, which catches missing, repeated and
        // reordered lines.
        bool good = end != at && index == out.hashes.size();
        // Each value is read from where the previous one ended, and the first missing value stops
        // the loop and rejects the line.
        for (std::size_t k = 0; good && k < h.parts.size(); ++k) {
            at = end;
            h.parts[k] = std::strtoull(at, &end, 16);
            good = end != at;
        }
        if (!good) {
            why = "line " + std::to_string(lineNumber) + " is not a trace line";
            std::fclose(f);
            return false;
        }
        out.hashes.push_back(h);
    }
    std::fclose(f);
    return true;
}
