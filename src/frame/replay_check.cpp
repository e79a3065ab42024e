#include "frame/replay_check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frame/input_manager.h"
#include "frame/program.h"
#include "kit/data_limits.h"
#include "kit/kit.h"

namespace {

constexpr std::size_t kWrittenHeader = 80;  // entry 20 is never written

std::int32_t le32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

std::string num(long long v) {
    return std::to_string(v);
}

// The size of an open file in bytes, the file left at its end; -1 when it cannot be told.
long sizeOf(std::FILE* file) {
    return std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
}

// Reasons name the teams as the game shows them to a player (team A, team B) and count the sets from 1: the
// header stores the team as 0 or 1, the set array as 1 or 2.
const char* teamOfSetEntry(std::int32_t entry) {
    return entry == 1 ? "team A" : "team B";
}

}  // namespace

ChallengeSetRule challengeSetsOf(int stageType) {
    return programHooks.challengeSets ? programHooks.challengeSets(stageType) : ChallengeSetRule{};
}

void ReplayChecker::fail(std::string reason) {
    if (failed_) return;
    failed_ = true;
    result_.reason = std::move(reason);
}

void ReplayChecker::checkHeader() {
    result_.headerRead = true;
    ReplayHeader& h = result_.header;
    h.team = le32(headerBytes_);
    h.stageType = le32(headerBytes_ + 4);
    h.lap = le32(headerBytes_ + 8);
    h.level = le32(headerBytes_ + 12);
    h.seed = static_cast<std::uint32_t>(le32(headerBytes_ + 16));
    for (int i = 0; i < 5; ++i) h.date[i] = le32(headerBytes_ + 20 + 4 * i);
    for (int i = 0; i < 10; ++i) h.sets[i] = le32(headerBytes_ + kReplaySetOffset + 4 * i);
    if (h.team != 0 && h.team != 1)
        return fail("team value " + num(h.team) + " in the header (0 for team A or 1 for team B expected)");
    if (h.stageType < 1 || h.stageType > 22)
        return fail("stage type " + num(h.stageType) + " in the header (1 to 22 expected)");
    if (h.lap != 0 && h.lap != 1)
        return fail("lap value " + num(h.lap) + " in the header (0 for LAP 1 or 1 for LAP 2 expected)");
    const ChallengeSetRule rule = challengeSetsOf(h.stageType);
    const int fought = rule.count;
    for (int i = 0; i < 10; ++i) {
        const std::int32_t t = h.sets[i];
        if (i < fought && t == 0)
            return fail("boss-challenge set " + num(i + 1) + " has no team (team A or team B expected)");
        if (i < fought && t != 1 && t != 2)
            return fail("boss-challenge set " + num(i + 1) + " holds team value " + num(t) +
                        " (1 for team A or 2 for team B expected)");
        if (t < 0 || t > 2)
            return fail("boss-challenge set " + num(i + 1) + " holds team value " + num(t) +
                        " (0 for none, 1 for team A or 2 for team B expected)");
    }
    // A challenge run starts only when each team takes exactly its quota of sets.
    int teamA = 0, teamB = 0;
    for (int i = 0; i < fought; ++i) (h.sets[i] == 1 ? teamA : teamB) += 1;
    if (fought > 0 && (teamA != rule.teamA || teamB != rule.teamB))
        return fail("boss-challenge sets: " + num(teamA) + " for team A and " + num(teamB) + " for team B (" +
                    num(rule.teamA) + " and " + num(rule.teamB) + " expected)");
    // It starts with the first set's team (the header's 0 is team A, its 1 team B).
    if (fought > 0 && h.team != h.sets[0] - 1)
        return fail(std::string(h.team == 0 ? "team A" : "team B") +
                    " in the header, where boss-challenge set 1 is fought by " + teamOfSetEntry(h.sets[0]) +
                    " (the run starts with set 1's team)");
}

void ReplayChecker::word(std::int32_t v) {
    const std::uint64_t at = size_ - 4;  // byte offset of this word
    if (tripleCount_ == 0 && v == -1) {
        result_.endMarker = true;
        // The recording writes the frame at which the play ended as a pause row alone in its frame, right
        // before the marker.
        if (lastRow_ == RowPause && lastHold_ == 1 && triplesInFrame_ == 1) result_.endFrame = lastFrame_;
        return;
    }
    triple_[tripleCount_++] = v;
    if (tripleCount_ < 3) return;
    tripleCount_ = 0;
    const std::int32_t frame = triple_[0], row = triple_[1], hold = triple_[2];
    // Written only for a fault: a replay holds tens of thousands of triples.
    const auto where = [at] { return " at byte " + num(static_cast<long long>(at - 8)); };
    if (frame < 0) return fail("frame " + num(frame) + where() + " (0 or more expected)");
    if (frame < lastFrame_) return fail("frame " + num(frame) + where() + " after frame " + num(lastFrame_));
    if (row < 0 || row > 8) return fail("row " + num(row) + where() + " (0 to 8 expected)");
    if (frame == lastFrame_ && row <= lastRow_)
        return fail("row " + num(row) + " of frame " + num(frame) + where() + " after row " + num(lastRow_) +
                    " (each row once, in order)");
    if (hold < 1) return fail("hold " + num(hold) + where() + " (1 or more expected)");
    triplesInFrame_ = frame == lastFrame_ ? triplesInFrame_ + 1 : 1;
    lastFrame_ = frame;
    lastRow_ = row;
    lastHold_ = hold;
    result_.lastInputFrame = frame;
}

void ReplayChecker::feed(const std::uint8_t* bytes, std::size_t size) {
    while (size > 0 && !settled()) {
        if (size_ < kReplayBodyOffset) {
            const std::size_t n = std::min<std::size_t>(size, kReplayBodyOffset - size_);
            std::memcpy(headerBytes_ + size_, bytes, n);
            const bool written = size_ < kWrittenHeader && size_ + n >= kWrittenHeader;
            size_ += n;
            bytes += n;
            size -= n;
            if (written) checkHeader();
        } else if (partialCount_ > 0 || size < 4) {
            // A word split between two pieces.
            partial_[partialCount_++] = *bytes++;
            --size;
            ++size_;
            if (partialCount_ == 4) {
                partialCount_ = 0;
                word(le32(partial_));
            }
        } else {
            size_ += 4;
            word(le32(bytes));
            bytes += 4;
            size -= 4;
        }
    }
}

ReplayCheck ReplayChecker::finish() {
    if (!failed_ && size_ < kWrittenHeader)
        fail("shorter than a replay header (" + num(static_cast<long long>(size_)) + " bytes)");
    if (!failed_ && !result_.endMarker && (partialCount_ != 0 || tripleCount_ != 0)) result_.cutShort = true;
    result_.playable = !failed_;
    return result_;
}

ReplayCheck checkReplayBytes(const std::uint8_t* bytes, std::size_t size) {
    ReplayChecker c;
    c.feed(bytes, size);
    return c.finish();
}

ReplayCheck checkOpenReplay(std::FILE* file) {
    ReplayCheck refused;
    if (!file) {
        refused.reason = "cannot be opened";
        return refused;
    }
    // A file of gigabytes whose head is a whole replay would pass the check at its end marker, and be played
    // or copied whole: its size alone refuses it, before a byte of it is read.
    const long size = sizeOf(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        refused.reason = "cannot be read";
        return refused;
    }
    if (static_cast<std::uint64_t>(size) > kReplaySizeLimit) {
        refused.reason = "too large to be a replay the game wrote (" + num(size) + " bytes, " +
                         num(static_cast<long long>(kReplaySizeLimit)) + " at most)";
        return refused;
    }
    ReplayChecker c;
    std::uint8_t chunk[65536];
    std::size_t n;
    while (!c.settled() && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0) c.feed(chunk, n);
    return c.finish();
}

ReplayCheck checkReplayFile(const char* path) {
    std::FILE* f = OpenSaveFile(path, "rb");
    const ReplayCheck check = checkOpenReplay(f);
    if (f) std::fclose(f);
    return check;
}

bool replayFileTooLarge(const char* path) {
    std::FILE* f = OpenSaveFile(path, "rb");
    if (!f) return false;
    const long size = sizeOf(f);
    std::fclose(f);
    return size >= 0 && static_cast<std::uint64_t>(size) > kReplaySizeLimit;
}
