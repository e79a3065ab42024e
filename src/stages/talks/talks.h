#pragma once
// The talk tables of the stage types (their rows come from the "GAMEDATA\texts\Talks" files), which the table
// of stage types puts in each type's traits. The core's talk system plays them (core/talkscripts.h).
#include <span>

struct TalkEntry;

// The talks of a story stage type 1 to 16: the mid-boss and boss entrances, the mid-fight talks a boss
// battle starts, and the two endings. Empty for any other type.
std::span<const TalkEntry> storyTalks(int stageType);
// The talks of the extra boss (stage type 22).
std::span<const TalkEntry> extraBossTalks();
