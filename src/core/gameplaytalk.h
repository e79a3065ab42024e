#pragma once
// The talk state the gameplay update reads (TalkManager::talking freezes shots, bombs, the play time and
// the connect chain).
#include "core/talk.h"
