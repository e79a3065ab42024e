#pragma once
// The list line of a replay file: recording date, team, lap and stage, or the placeholder when the file
// cannot be opened.
#include <string>

std::string replayListLine(const char* path);
