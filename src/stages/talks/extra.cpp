// The talks of the extra boss (stage type 22): her entrance and, when nine phases are left, her
// transformation into the second form. The lap picks one of two sets.
#include "core/boss.h"
#include "core/effect.h"
#include "core/stage.h"
#include "core/talk.h"
#include "core/talkscripts.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "stages/common/stage_common.h"
#include "stages/common/themes.h"
#include "stages/talks/talks.h"

namespace {

using namespace talkdsl;
using enum TalkOp;
using enum TalkPhase;

constexpr const char* kFile = "GAMEDATA\\texts\\Talks\\TalkEX.csv";
// Her two themes, from her theme row (stages/common/themes.h): the small form's and the large form's.
constexpr const MusicTheme& kFirstTheme = stage::themesOf(22).stageTheme;
constexpr const MusicTheme& kSecondTheme = stage::themesOf(22).bossTheme;
constexpr int kNoUnlock = -1;

constexpr TalkAction plate(TalkPhase p, int step, double row) {
    return TalkAction{p, static_cast<int16_t>(step), static_cast<int16_t>(step), Plate, row, 300, 400};
}
// The theme opened on channel 1 and started from its loop point, unlocking music-room entry `track`
// (kNoUnlock: none).
constexpr TalkAction openTheme(TalkPhase p, int step, const MusicTheme& theme, int track) {
    TalkAction t{p,
                 static_cast<int16_t>(step),
                 static_cast<int16_t>(step),
                 Theme,
                 double(theme.loopMs),
                 double(track),
                 0,
                 static_cast<uint8_t>(kOpenFile | kNoStop)};
    t.text = theme.path;
    return t;
}

// The transformation: a flash at 60 frames puts the second form above the field, which then drops into place
// while the music fades out over 360 frames.
void transform(TalkManager& tm) {
    if (tm.stepWork == 60) {
        soundManager.playSe<"LVUN">(1.0);
        effectManager.addEffect(pictureManager.handle<"WHITE">(), 3, 0, bossManager.getX(),
                                bossManager.getY(), "WARPBOSS", 60);
        bossManager.setX(224);
        bossManager.setY(-200);
        bossManager.setImage(pictureManager.handle<"VEXLEY2">());
    } else if (tm.stepWork >= 120 && tm.stepWork <= 240) {
        bossManager.moveToThenPulse(224, stage::perLap(136, 166), 120);
    }
    tm.stepWork += 1;
    soundManager.fadeOutBgm(360);
    if (tm.stepWork == 360) {
        soundManager.stopBgm(1, true, true);
        soundManager.deleteBgmChannel(0);
        soundManager.deleteBgmChannel(1);
        // Both handles are gone: the channels must not hand them out again to be released twice.
        soundManager.setBgmChannelHandle(-1, 0);
        soundManager.setBgmChannelHandle(-1, 1);
        tm.showDialogue = true;
        tm.stepWork = 0;
        tm.talkStep += 1;
    }
}

void secondFormTitle() {
    effectManager.addEffect(0, 8, 0, 0, 0, "BGMNAME", kSecondTheme.title);
    effectManager.addEffect(pictureManager.handle<"BCNAME">(), 8, 0, 0, 0, "BCCUTIN", 6);
}

// Lap 1 starts (and unlocks) the second theme as the transformation talk ends.
void lap1SecondForm(TalkManager& tm) {
    talkops::replaceChannel(1, kSecondTheme.path);
    soundManager.playBgmChannel(kSecondTheme.loopMs, 1);
    talkops::unlockTrack(kSecondTheme.musicRoomTrack);
    secondFormTitle();
    tm.reset();
}

// Lap 2 has started the second theme already, without unlocking it.
void lap2SecondForm(TalkManager& tm) {
    secondFormTitle();
    tm.reset();
}

constexpr TalkAction kLap1Entrance[] = {
    at(0, Open, 1),
    at(0, Entry, 416, -134),
    span(1, 10, Row, 1),
    at(11, Warp),
    openTheme(Before, 29, kFirstTheme, kFirstTheme.musicRoomTrack),
    span(12, 29, Row, 0),
    plate(After, 12, 21),
    after(13, Clear),
    after(30, Clear),
    at(30, Close),
    at(999, Title, kFirstTheme.title),
};
constexpr TalkAction kLap1Transformation[] = {
    at(0, Open, 31),      span(1, 6, Row, 31), after(7, ShowDialogue, 0),         custom(Main, 7, transform),
    span(8, 13, Row, 30), at(14, Close),       custom(Main, 999, lap1SecondForm),
};
constexpr TalkAction kLap1Other[] = {
    at(0, Open, 45),
    span(1, 9, Row, 45),
    at(10, Close),
    at(999, Done),
};

// Lap 2 plays the first theme without unlocking it in the music room.
constexpr TalkAction kLap2Entrance[] = {
    at(0, Open, 56),     at(0, Entry, 416, -134), at(1, Warp),  openTheme(Before, 3, kFirstTheme, kNoUnlock),
    span(2, 3, Row, 55), after(4, Clear),         at(4, Close), at(999, Title, kFirstTheme.title),
};
constexpr TalkAction kLap2Transformation[] = {
    at(0, Open, 60),
    span(1, 4, Row, 60),
    after(5, ShowDialogue, 0),
    custom(Main, 5, transform),
    span(6, 11, Row, 59),
    openTheme(After, 11, kSecondTheme, kNoUnlock),
    after(12, Clear),
    at(12, Close),
    custom(Main, 999, lap2SecondForm),
};
constexpr TalkAction kLap2Other[] = {
    at(0, Open, 72),
    span(1, 6, Row, 72),
    at(7, Close),
    at(999, Done),
};

constexpr TalkEntry kType22[] = {
    TalkEntry{121, kAnyPhases, TalkLap::Lap1, kFile, kLap1Entrance},
    TalkEntry{kAnyFrame, 9, TalkLap::Lap1, kFile, kLap1Transformation},
    TalkEntry{kAnyFrame, kAnyPhases, TalkLap::Lap1, kFile, kLap1Other},
    TalkEntry{121, kAnyPhases, TalkLap::Lap2, kFile, kLap2Entrance},
    TalkEntry{kAnyFrame, 9, TalkLap::Lap2, kFile, kLap2Transformation},
    TalkEntry{kAnyFrame, kAnyPhases, TalkLap::Lap2, kFile, kLap2Other},
};

}  // namespace

std::span<const TalkEntry> extraBossTalks() {
    return kType22;
}
