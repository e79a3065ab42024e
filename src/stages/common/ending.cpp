// The end of the final areas, stage frames 3400 to 3405 (see ending.h).
#include "stages/common/ending.h"

#include "core/effect.h"
#include "core/stage.h"
#include "core/status.h"
#include "core/talk.h"
#include "frame/sound_manager.h"
#include "stages/common/stage_common.h"

namespace stage {

namespace {

bool playback() {
    return statusManager.replaying;
}

// 3400: the screen and the music fade out together; the timeline holds until the fade is over.
void fadeOut() {
    stageManager.hold = true;
    if (stageManager.waveCounter == 0) effectManager.addEffect(0, 9, 0, 0.0, 0.0, "FADEOUT", 120.0);
    stageManager.waveCounter += 1;
    soundManager.fadeOutBgm(120);
    if (stageManager.waveCounter == kEndingFadeFrames) {
        if (!playback()) effectManager.addEffect(0, 9, 0, 0.0, 0.0, "FADEIN", 60.0);
        stageManager.hold = false;
    }
}

// 3403: the staff roll. It sets work[0] back to 0 when it ends; a roll the full effect pool refused never
// runs, so the timeline must not wait for it.
void startStaffRoll() {
    stageManager.work[0] = 1.0;
    const int before = effectManager.count();
    effectManager.addEffect(0, 9, 0, 0.0, 0.0, "STAFFROLL", 0.0);
    if (effectManager.count() == before) stageManager.work[0] = 0.0;
    effectManager.addEffect(0, 9, 0, 0.0, 0.0, "FADEIN", 60.0);
}

}  // namespace

void endingFrame() {
    const int frame = stageManager.stageFrame;
    if (frame == kEndingFirstFrame) {
        fadeOut();
        return;
    }
    if (frame == kEndingLastFrame) {
        handOver();
        return;
    }
    if (playback()) return;
    switch (frame) {
        case 3401:
            talkManager.begin(0, true);
            break;
        case 3402:
            continueTalk();
            break;
        case 3403:
            startStaffRoll();
            break;
        case 3404:
            stageManager.hold = stageManager.work[0] == 1.0;
            break;
        default:
            break;
    }
}

}  // namespace stage
