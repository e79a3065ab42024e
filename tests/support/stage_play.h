#pragma once
// Whole scripted plays of a story stage type, for the stage play tests and the stage benchmarks: the tough
// pilot, the play from frame 0 to the clear, and the check that a recorded play's replay plays back frame for
// frame alike, in the test's process and in a process of its own (tests/harness_replay).
#include <cstdint>
#include <functional>
#include <vector>

#include "support/playharness.h"

// The scripted pilots cannot be shot down: bullets pass through the ship, and it has lives and bombs to
// spare. Apply it right after the play (or its playback) starts; harness-replay --tough-pilot does the same.
void toughPilot();

// The scripted pilot of the stage plays: always shooting, skipping the talks, weaving before the boss and
// following the boss's x (below y 380) during the fight. Its choices read the play state, so the rows differ
// from play to play; the replay keeps them.
Rows weavingPilot(int f);

struct StagePlay {
    int frames = 0;      // program frames run
    int maxBullets = 0;  // most enemy bullets live at once
};
// Starts the play of `setup` with the tough pilot and runs program frames holding pilot(frame) until the play
// ends (the clear, or a stop) or `limit` frames; `beforeFrame`, when given, sees the state before each frame
// and can end the run by returning false.
StagePlay playStage(PlayHarness& h, const PlaySetup& setup, const std::function<Rows(int)>& pilot, int limit,
                    const std::function<bool()>& beforeFrame = {});

// After a recorded play reached its clear (the recording's per-frame hashes are `recorded`, the save slot of
// the stage and lap `slot`, one card's attempt index `card`): plays its replay back in this process, with
// alternate stretches fast-forwarded, and through the tests' replay player (fast-forwarding all the way), and
// expects each to give the recording's hash every frame and its score, to end on the replay list (in this
// process) and to write no save file. The records the clear wrote are changed first, so that a playback
// writing them would show.
void expectReplayPlaysBack(PlayHarness& h, const std::vector<std::uint64_t>& recorded, int recordedFrames,
                           int slot, int card);
