#pragma once
// The talk state the gameplay update reads (TalkManager::talking freezes shots, bombs, the play time and
// the connect chain). Until the talk system is in the tree, a bare record stands in for it.
#if __has_include("core/talk.h")
#include "core/talk.h"
#else
class TalkManager {
public:
    bool talking = false;
    void reset() { talking = false; }
    void begin(int, bool) { talking = true; }
    bool isTalking() const { return talking; }
};
inline TalkManager talkManager;
#endif
