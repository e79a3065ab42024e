// The one check of a replay file, made before a playback starts (the game's play start and replay list, the
// replay tool): a replay is played only when it holds what the game's own recording writes.
//
// Header (21 int32): team 0 or 1, stage type 1..22, lap 0 or 1, every boss-challenge set 0..2 and, for a
// boss-challenge stage type, the sets its target fights (5, or 10 for the extra boss) assigned to team A (1)
// or team B (2), the first of them the header's team (team A the header's 0, team B its 1). The reasons name
// the teams and the laps as a player knows them and count the sets from 1. The level, seed, date and
// entry 20 are taken as they are (entry 20 is never written: the recording fills it with zeros, so a play
// that recorded no row leaves an 84-byte file, the header alone, which plays; the check needs only the 80
// bytes written). Body, up to the first end marker -1: (frame, row, hold) triples in recording order, frames
// from 0 never going back, rows 0..8 each at most once per frame and in row order, holds of 1 or more; the
// pause row alone in the frame before the marker gives the frame at which the play ended. What follows the
// marker (the game-over menu's rows and its second marker) is never played and not checked. A body cut inside
// a triple is a short body: the rows before it play and the playback ends there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "frame/program_hooks.h"

struct ReplayHeader {
    std::int32_t team = 0;
    std::int32_t stageType = 0;
    std::int32_t lap = 0;
    std::int32_t level = 0;
    std::uint32_t seed = 0;
    std::int32_t date[5] = {};  // year - 100, month, day, hour, minute
    std::int32_t sets[10] = {};
};

struct ReplayCheck {
    bool playable = false;
    std::string reason;       // why it is refused, one line (empty when playable)
    bool headerRead = false;  // the file holds the 80 bytes of the written header, whatever their values
    ReplayHeader header;
    std::int32_t lastInputFrame = -1;  // frame of the last triple before the end of the input (-1: none)
    bool endMarker = false;            // the input ends at a game-over marker
    // The frame at which the recorded play ended (the update before it lost the last life), written before
    // the marker; -1 in a file without it.
    std::int32_t endFrame = -1;
    bool cutShort = false;  // the input ends inside a triple
};

// The sets a boss-challenge stage type's target is fought in, as its descriptor gives them (5, 10 for the
// extra boss), and the sets each team must take; all 0 for a story type, and for every type while the game is
// not joined (programHooks).
ChallengeSetRule challengeSetsOf(int stageType);

// Checks a replay fed in pieces (a file is read in chunks and only up to its first end marker).
class ReplayChecker {
  public:
    void feed(const std::uint8_t* bytes, std::size_t size);
    // True once the verdict cannot change: a fault was found or the end marker read.
    bool settled() const { return failed_ || result_.endMarker; }
    ReplayCheck finish();

  private:
    void word(std::int32_t v);
    void fail(std::string reason);
    void checkHeader();

    ReplayCheck result_;
    bool failed_ = false;
    std::uint64_t size_ = 0;  // bytes fed so far
    std::uint8_t headerBytes_[84] = {};
    std::uint8_t partial_[4] = {};  // bytes of a body word not complete yet
    int partialCount_ = 0;
    std::int32_t triple_[3] = {};
    int tripleCount_ = 0;
    std::int32_t lastFrame_ = -1;
    std::int32_t lastRow_ = -1;
    std::int32_t lastHold_ = 0;
    int triplesInFrame_ = 0;  // triples of lastFrame_ so far
};

ReplayCheck checkReplayBytes(const std::uint8_t* bytes, std::size_t size);
// A replay file open at its start (null: one that could not be opened, refused as "cannot be opened"). A file
// larger than any replay the game writes (kReplaySizeLimit, kit/data_limits.h) is refused by its size,
// unread; any other is read only up to its verdict.
ReplayCheck checkOpenReplay(std::FILE* file);
// A replay file by its game path, opened as the game opens it and checked as above.
ReplayCheck checkReplayFile(const char* path);
// True when the file at the game path is larger than any replay the game writes; false for a file that
// cannot be opened.
bool replayFileTooLarge(const char* path);
