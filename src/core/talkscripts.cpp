/*
 * Plays the current stage type's talk from a step table, one call per frame. runScript picks the
 * entry that fits the stage frame, boss phases and lap; runTalkEntry goes over its actions in
 * three phases, and execute carries out those whose step range holds the step. Actions steer the
 * talk through talkStep, which selects what runs next, and stepWork, which is both a once-guard
 * and a frame count, so operations in the same step affect each other. TalkManager::reset ends the
 * talk.
 */
#include "core/talkscripts.h"

#include "core/boss.h"
#include "core/effect.h"
#include "core/playershot.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/zako.h"
#include "frame/data_files.h"
#include "frame/picture_manager.h"
#include "frame/save_data.h"
#include "frame/sound_manager.h"
#include "kit/kit.h"

// One frame of the running talk: the first talk of the stage type whose stage frame, boss phases and lap
// match.
void TalkManager::runScript() {
    const int frame = stageManager.getStageFrame();
    const int phases = bossManager.getPhasesLeft();
    const bool lap2 = stageManager.isLap2();
    for (const TalkEntry& e : currentTraits().talks) {
        if (e.frame != kAnyFrame && e.frame != frame) continue;
        if (e.phasesLeft != kAnyPhases && e.phasesLeft != phases) continue;
        // An entry whose lap is neither Lap1 nor Lap2 passes both tests and plays on either lap.
        if (e.lap == TalkLap::Lap1 && lap2) continue;
        if (e.lap == TalkLap::Lap2 && !lap2) continue;
        runTalkEntry(*this, e);
        return;
    }
}

namespace talkops {

void unlockTrack(int k) {
    // A replay being watched unlocks nothing: playback never writes the save files.
    if (statusManager.isReplaying()) return;
    if (saveDataManager.readInt("SAVEDATA\\Music.svd", k) != 1)
        saveDataManager.writeInt("SAVEDATA\\Music.svd", k, 1);
}

void replaceChannel(int channel, const char* path) {
    const int old = soundManager.bgmHandle[channel];
    const int handle = OpenSoundFile(path, 3, -1);
    soundManager.setBgmChannelHandle(handle, channel);
    // The handle it replaces is released once (the old game kept it open for the rest of the run).
    if (old != 0 && old != -1 && old != handle) ReleaseImageHandle(old);
}

void theme(TalkManager& tm, int ms, int k, uint8_t flags, const char* path) {
    if (!(flags & kNoStop)) soundManager.stopBgm(1, true, true);
    if (flags & kOpenFile) replaceChannel(1, path);
    soundManager.playBgmChannel(ms, 1);
    if (flags & kDual) {
        // The second layer of the theme runs in step, silent, for the stage's own cross-fades.
        soundManager.playBgmChannel(ms, 2);
        soundManager.setBgmChannelVolume(2, 0);
    }
    if (k >= 0) unlockTrack(k);
    // Makes stepWork non-zero, which keeps the Theme action from restarting the music on the next
    // frame.
    tm.stepWork += 1;
    bossManager.setMusicStarted(true);
}

void plate(double row, double x, double y, int image) {
    effectManager.addEffect(image, 9, 0, x, y, "TALKNAME", row);
}

}  // namespace talkops

namespace {

bool holds(const TalkAction& a, int step) {
    return step >= a.first && step <= a.last;
}

// Runs on each frame of the step: it gives the move order again, then asks whether the boss still
// moves, and the step goes on in the first frame the answer is no.
void awaitMove(TalkManager& tm, const TalkAction& a) {
    if (a.op == TalkOp::MoveTo)
        bossManager.moveTo(a.a, a.b, static_cast<int>(a.c));
    else
        bossManager.moveAtAngle(a.a, a.b, static_cast<int>(a.c));
    if (!bossManager.isMoving()) {
        if (a.flags & kShowOnEnd) tm.showDialogue = true;
        tm.talkStep += 1;
    }
}

void execute(TalkManager& tm, const TalkEntry& e, const TalkAction& a) {
    switch (a.op) {
        case TalkOp::Open:
            tm.readRow(e.file, static_cast<int>(a.a));
            tm.talkStep += 1;
            break;
        case TalkOp::Row:
            // The row is worked out before advance raises the step: at step 3 with a.a 1, a
            // confirmation shows row 4 and moves to step 4.
            tm.advance(e.file, tm.talkStep + static_cast<int>(a.a), 0);
            break;
        case TalkOp::Close:
            tm.advance("NOTHING", 0, kTalkEndStep);
            break;
        case TalkOp::Entry:
            bossManager.setX(static_cast<int>(a.a));
            bossManager.setY(static_cast<int>(a.b));
            bossManager.setInvulnerable(true);
            playerShotManager.clear();
            break;
        case TalkOp::BossAt:
            bossManager.setX(static_cast<int>(a.a));
            bossManager.setY(static_cast<int>(a.b));
            break;
        case TalkOp::Shield:
            bossManager.setInvulnerable(true);
            playerShotManager.clear();
            break;
        case TalkOp::ClearShots:
            playerShotManager.clear();
            break;
        case TalkOp::ShowDialogue:
            tm.showDialogue = a.a != 0;
            break;
        case TalkOp::MoveTo:
        case TalkOp::MoveAtAngle:
            awaitMove(tm, a);
            break;
        case TalkOp::Wait:
            // Counted from 0, an a.a of 60 ends the wait on the 60th frame; zeroing stepWork then
            // opens the guard for the next step.
            tm.stepWork += 1;
            if (tm.stepWork >= static_cast<int>(a.a)) {
                tm.showDialogue = true;
                tm.talkStep += 1;
                tm.stepWork = 0;
            }
            break;
        case TalkOp::Theme:
            if (tm.stepWork == 0)
                talkops::theme(tm, static_cast<int>(a.a), static_cast<int>(a.b), a.flags, a.text);
            break;
        case TalkOp::Plate:
            // Shares its guard with Theme: when both stand in one step, the first to run blocks
            // the other until stepWork is 0 again. The flags field carries the image here, not
            // option bits.
            if (tm.stepWork == 0) {
                talkops::plate(a.a, a.b, a.c, a.flags);
                tm.stepWork += 1;
            }
            break;
        case TalkOp::Clear:
            tm.stepWork = 0;
            break;
        case TalkOp::StopMusic:
            soundManager.stopBgm(1, true, true);
            break;
        case TalkOp::AddZako:
            // There is no once-guard here: one enemy is added in each frame the action runs.
            zakoManager.addZako(static_cast<int>(a.a), static_cast<int>(a.b),
                                pictureManager.getHandle(a.text), 9, static_cast<int>(a.c), 0, 0, 0, a.text2);
            break;
        case TalkOp::Warp:
            if (tm.stepWork == 0) {
                soundManager.playSe<"BVUN">(1.0);
                effectManager.addEffect(pictureManager.handle<"WHITE">(), 3, 0, 224, 136, "WARPBOSS", 120);
            }
            bossManager.setX(224);
            bossManager.setY(136);
            tm.stepWork += 1;
            if (tm.stepWork >= 120) {
                tm.stepWork = 0;
                tm.talkStep += 1;
            }
            break;
        case TalkOp::TalkBack:
            // Fires when the count equals a.b; the increment then moves stepWork past that value,
            // so the picture is not loaded again on the next frame.
            if (tm.stepWork == static_cast<int>(a.b)) {
                effectManager.addEffect(LoadImageFile(a.text, 0), 11, 0, 150, 126, "TALKBACK", tm.talkStep);
                tm.stepWork += 1;
            }
            break;
        case TalkOp::Title:
            effectManager.addEffect(0, 8, 0, 0, 0, "BGMNAME", a.a);
            tm.reset();
            break;
        case TalkOp::Done:
            tm.reset();
            break;
        case TalkOp::EndingOpen:
            tm.readRow(e.file, 1);
            soundManager.stopBgm(1, true, true);
            talkops::replaceChannel(0, kEndingMusicPath);
            soundManager.playBgmChannel(14400, 0);
            talkops::unlockTrack(25);
            tm.talkStep += 1;
            break;
        case TalkOp::EndingFade:
            if (tm.stepWork == 0) effectManager.addEffect(0, 9, 0, 0, 0, "FADEOUT", 120);
            tm.stepWork += 1;
            soundManager.fadeOutBgm(120);
            // The count is raised before this test, so a fade that starts at 0 ends the talk in
            // its 121st frame.
            if (tm.stepWork > 120) tm.reset();
            break;
        case TalkOp::Custom:
            a.fn(tm);
            break;
    }
}

}  // namespace

// The row's frame count goes up at the end of the frame, even when advance has just zeroed it. A
// row shown in frame F therefore stands at n when frame F+n begins, and the decide key first works
// in F+31.
void runTalkEntry(TalkManager& tm, const TalkEntry& e) {
    for (const TalkAction& a : e.actions)
        if (a.phase == TalkPhase::Before && holds(a, tm.talkStep)) execute(tm, e, a);
    // The step is fixed here, after the Before actions, so a Main action that raises it does not
    // set off the next step's Main actions in the same frame. The After pass reads the live step
    // again.
    const int step = tm.talkStep;
    for (const TalkAction& a : e.actions) {
        if (!tm.talking) break;
        if (a.phase == TalkPhase::Main && holds(a, step)) execute(tm, e, a);
    }
    for (const TalkAction& a : e.actions) {
        if (!tm.talking) break;
        if (a.phase == TalkPhase::After && holds(a, tm.talkStep)) execute(tm, e, a);
    }
    // The frame that ends the talk and the frames of an ending's fade do not count as showing a row.
    if (tm.talking && !(e.ending && step == kTalkEndStep)) tm.rowFrames += 1;
}
