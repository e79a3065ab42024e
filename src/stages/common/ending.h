#pragma once
// The end of the final areas (stage types 15 and 16), stage frames 3400 to 3405: the fade to black, the
// ending talk with its full-screen pictures, the staff roll (stages/common/staff_roll.h) and the hand-over to
// the front end. The core cuts the play to black past frame 3400 (StageTraits::endingCutFrame): the pause is
// refused there and only the stage script runs.
//
// A stage script calls endingFrame() for every frame from 3400 on and ends its call with stage::endStep():
//
//     if (stageManager.stageFrame >= stage::kEndingFirstFrame) stage::endingFrame();
//
// In a replay's playback the talk and the roll are left out: frames 3401 to 3404 pass one an update, and the
// hand-over at 3405 writes nothing.
namespace stage {

inline constexpr int kEndingFirstFrame = 3400;
inline constexpr int kEndingLastFrame = 3405;
// The fade to black at 3400 lasts this many frames (the stage work counter is left at it).
inline constexpr int kEndingFadeFrames = 120;

// One frame of the ending at stageManager.stageFrame (3400 to 3405; other frames: nothing).
void endingFrame();

}  // namespace stage
