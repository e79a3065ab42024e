/*
 * Holds the one hook table and wraps two of its reads in null checks.
 */
#include "frame/program_hooks.h"

ProgramHooks programHooks;

PlaySettings currentPlaySettings() {
    PlaySettings s;
    if (programHooks.readPlaySettings) programHooks.readPlaySettings(s);
    return s;
}

bool isReplayPlayback() {
    return programHooks.isReplaying && programHooks.isReplaying();
}
