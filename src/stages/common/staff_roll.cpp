// The staff roll of the final areas (see staff_roll.h).
#include "stages/common/staff_roll.h"

#include "core/stage.h"
#include "core/talkscripts.h"
#include "frame/data_files.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "frame/startup.h"
#include "kit/kit.h"
#include "stages/common/stage_common.h"

namespace stage {

namespace {

constexpr int kRowShot = 4;
constexpr int kRowSkip = 8;

// Roll time, the credits' own clocks and their drift run eightfold while the skip row is held.
int rollStep() {
    return held(kRowSkip) ? 8 : 1;
}

struct Credit {
    const char* key;
    int x;
};
struct CreditRow {
    Credit first;
    Credit second;  // key null: one credit
};
// Rows pair by index with kStaffCreditTimes, so the third row, the only one with two names, comes
// after roll time 1020.
constexpr CreditRow kCredits[] = {
    {{"NAMEGRA", 190}, {nullptr, 0}},
    {{"NAMEPRO", 190}, {nullptr, 0}},
    {{"NAMeffectManagerU", 60}, {"NAMESE", 360}},
    {{"NAMEWE", 190}, {nullptr, 0}},
    {{"NAMEDI", 190}, {nullptr, 0}},
    {{"NAMEST", 190}, {nullptr, 0}},
};
static_assert(std::size(kCredits) == std::size(kStaffCreditTimes));

// Each picture starts at y 240; staffName moves it from there on its own clock.
void addCredit(const Credit& c) {
    effectManager.addEffect(pictureManager.getHandle(c.key), 9, 0, c.x, 240.0, "STAFFNAME", 0.0);
}

// The old music is stopped and channel 0 gets the new path before playBgmChannel starts that
// channel.
void startMusic() {
    soundManager.stopBgm(0, true, true);
    talkops::replaceChannel(0, kStaffRollMusicPath);
    soundManager.playBgmChannel(112000, 0);
    talkops::unlockTrack(26);
}

void drawClosing(const Effect& e) {
    // work[2] runs from 0 to 120, and 2.125 * 120 is exactly 255, full opacity; 60 gives 127.
    ChooseBlendMode(KitBlendAlpha, KitTruncate(2.125 * e.work[2]));
    DrawTextWithFont(60, 120, "AND YOU ! ", colorYellow, gameManager.fontHandle<"STAFFLOGO">(),
                     colorLightBlue, 0);
    DrawTextWithFont(110, 210, "Thank you for playing ! ", colorBlue, gameManager.fontHandle<"CSTFONT">(),
                     PackScreenColour(255, 128, 128), 0);
    const int thanks = perLap(pictureManager.handle<"NAMEOT1">(), pictureManager.handle<"NAMEOT2">());
    DrawImageAngled(314, 300, 1.0, 0.0, thanks, 1, 0, 0);
    ChooseBlendMode(KitBlendNone, 0);
}

}  // namespace

// work: 0 roll time, 1 credits shown, 2 fade-in of the closing thanks (0..120), 3 confirmed, 4 fade-out
// frames.
void staffRoll(Effect& e) {
    // The time is read once and advanced at the end of the pass. As a step is at least 1, t is 0
    // on the first pass only and the music starts once.
    const double t = e.work[0];
    if (t == 0.0) startMusic();
    DrawImageAt(0, KitTruncate(0.0 - 0.24 * t), pictureManager.handle<"EDBACK">(), 0);
    for (std::size_t i = 0; i < std::size(kCredits); ++i) {
        // work[1] is both the count shown and the index of the next row, so each row is added once
        // and in order, even when steps of 8 jump past its exact time (176, then 184 for the
        // first).
        if (t > kStaffCreditTimes[i] && e.work[1] == static_cast<double>(i)) {
            addCredit(kCredits[i].first);
            if (kCredits[i].second.key) addCredit(kCredits[i].second);
            e.work[1] += 1.0;
        }
    }
    if (t > kStaffClosingTime) {
        drawClosing(e);
        // This counts passes, not roll time, so holding the skip row does not shorten the fade-in.
        e.work[2] += 1.0;
        if (e.work[2] > 120.0) {
            e.work[2] = 120.0;
            // The shot row counts only from the 121st closing pass on. work[3] then stays at 1, so
            // letting go of the row does not stop the ending.
            if (held(kRowShot)) e.work[3] = 1.0;
        }
    }
    if (e.work[3] == 1.0) {
        // work[4] is still 0 on the first pass only, which keeps the screen fade to a single
        // effect.
        if (e.work[4] == 0.0) effectManager.addEffect(0, 9, 0, 0.0, 0.0, "FADEOUT", 180.0);
        e.work[4] += 1.0;
        soundManager.fadeOutBgm(180);
        if (e.work[4] == 180.0) {
            stageManager.work[0] = 0.0;
            e.finished = true;
        }
    }
    e.work[0] += rollStep();
    // The limit lies above kStaffClosingTime, so the thanks stay up while the roll waits, and the
    // background rests at -0.24 * 3000 = -720.
    if (e.work[0] > kStaffRollEndTime) e.work[0] = kStaffRollEndTime;
}

// work: 0 drift time.
void staffName(Effect& e) {
    const int f = e.frame;
    // Fades in over 60 frames, holds 255, then falls from 255 at frame 300 (1455 - 1200) to 19 at
    // frame 359. The object ends at 360, before the value could go negative.
    const int alpha = f < 60 ? 4 * f : f < 300 ? 255 : 1455 - 4 * f;
    ChooseBlendMode(KitBlendAlpha, alpha);
    const int x = KitTruncate(e.x), y = KitTruncate(e.y);
    DrawImageAngled(x + 30, y, 1.0, 0.1 * e.work[0], pictureManager.handle<"EDGEAR01">(), 1, 0, 0);
    DrawImageAngled(x + 80, y, 1.0, -0.15 * e.work[0], pictureManager.handle<"EDGEAR02">(), 1, 0, 0);
    DrawImageAt(KitTruncate(e.x - 60), KitTruncate(e.y - 128 + 0.5333333333333333 * e.work[0]), e.image, 1);
    ChooseBlendMode(KitBlendNone, 0);
    const int step = rollStep();
    e.frame += step;
    // The drift clock runs in two spells of 60 frames with a rest between. At single steps it
    // reaches 120, which moves the picture down 64 pixels, from y 112 to 176; both gears turn on
    // the same clock and rest with it.
    if (e.frame <= 60 || (e.frame >= 121 && e.frame <= 180)) e.work[0] += step;
    if (e.frame >= 360) e.finished = true;
}

}  // namespace stage
