#include "core/talk.h"

#include <cstring>

#include "frame/csv_tables.h"
#include "frame/input_manager.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"

TalkManager talkManager;

void TalkManager::reset() {
    talking = false;
    rightSpeaks = false;
    rowFrames = 0;
    talkStep = 0;
    stepWork = 0;
    // The portraits a talk loaded are its own: give them back once, here or when a row replaces them.
    if (leftPortrait != -1) ReleaseImageHandle(leftPortrait);
    if (rightPortrait != -1) ReleaseImageHandle(rightPortrait);
    leftPortrait = -1;
    rightPortrait = -1;
    showDialogue = true;
    endingMode = false;
}

void TalkManager::begin(int, bool ending) {
    talking = true;
    endingMode = ending;
}

void TalkManager::advance(const char* file, int row, int step) {
    const int decide = inputManager.getHeldFrames(4);
    const int skip = inputManager.getHeldFrames(8);
    const bool confirmed = (decide == 1 && rowFrames > 30) || (skip > 0 && skip % 3 == 1);
    if (!confirmed) return;
    soundManager.playSe<"SELECT">(1.0);
    talkStep = step != 0 ? step : talkStep + 1;
    if (std::strcmp(file, "NOTHING") != 0) readRow(file, row);
    rowFrames = 0;
}

int TalkManager::readRow(const char* csvPath, int row) {
    TalkRow r;
    if (!readTalkRow(csvPath, row, r)) return 0;
    line[0] = r.speaker;
    line[1] = r.text;
    // A row past the end of a short table has no picture to load: the portrait stays.
    if (r.loadPortrait && !r.portrait.empty()) {
        int32_t& slot = r.rightSpeaks ? rightPortrait : leftPortrait;
        const int32_t handle = LoadImageFile(r.portrait.c_str(), 0);
        // A replaced portrait is released once (the old game let it leak).
        if (slot != -1 && slot != handle) ReleaseImageHandle(slot);
        slot = handle;
    }
    rightSpeaks = r.rightSpeaks;
    return 1;
}
