// The music of every stage type comes from its one theme row (stages/common/themes.h), which the type's
// traits carry: the stage script opens and starts it, the talks start the boss theme and show its title, the
// pause menu's resume restarts it and spell practice plays it. Each reader runs here as the game runs it,
// and what it played is held to the row of its stage type.
#include "stages/common/themes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/boss.h"
#include "core/effect.h"
#include "core/gameplay.h"
#include "core/pause.h"
#include "core/player.h"
#include "core/stage.h"
#include "core/stagetype.h"
#include "core/status.h"
#include "core/talk.h"
#include "core/talkscripts.h"
#include "frame/game_manager.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/save_data.h"
#include "frame/sound_manager.h"
#include "frontend/frontend.h"
#include "frontend/spellcard_table.h"
#include "kit/handles.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "stages/stages.h"
#include "support/playharness.h"
#include "support/tempgame.h"

namespace {

constexpr const char* kStandIn = "GameData/music/standin.ogg";

// The row the type's traits carry, which the core and the front end read.
const MusicTraits& row(int stageType) {
    return stageTypeDesc(stageType).traits.music;
}

std::string fileOn(int channel) {
    return kit::describeHandle(soundManager.bgmHandle[channel]);
}
std::string file(const char* path) {
    return std::string("snd:") + path;
}
bool plateShows(int title) {
    bool shown = false;
    effectManager.forEach([&](const Effect& e) { shown |= e.key == "BGMNAME" && e.doubleParam == title; });
    return shown;
}

void untouchableShip(const char* step) {
    if (std::string(step) == "gauge") {
        playerManager.invincible = true;
        playerManager.stateFrames = 0;
    }
}

class StageThemes : public ::testing::Test {
  protected:
    // Every piece of music of the rows as a short stand-in sound, so that the kit names the file behind each
    // channel.
    StageThemes() {
        for (int type = 1; type <= kStageTypeCount; ++type) {
            const MusicTraits& m = stage::themesOf(type);
            for (const char* path : {m.stageTheme.path, m.bossTheme.path, m.bossThemeLayer})
                if (path) music.writeWav(path, 50);
        }
        music.writeWav(kStandIn, 50);
    }
    ~StageThemes() override { gameplayTraceHook = nullptr; }

    TempGame music{false};
};

// From the play's start: the stage theme on channel 0, started from the row's stage frame (not before) at
// its loop point, with its title plate and its music-room entry; a story stage's boss theme and its second
// layer opened on channels 1 and 2 for the boss's talk. The extra boss's script opens nothing: her talks do.
TEST_F(StageThemes, TheStageScriptOpensAndStartsTheRowOfItsType) {
    for (int type = 1; type < kStageTypeCount; ++type) {
        SCOPED_TRACE("stage type " + std::to_string(type));
        const MusicTraits& m = row(type);
        PlayHarness h(music.root());
        registerStageTypes();
        saveDataManager.writeInt(savefile::kMusic, m.stageTheme.musicRoomTrack, 0);
        gameplayTraceHook = &untouchableShip;
        ASSERT_TRUE(h.startPlay({.stageType = type}));
        if (m.stageThemeFrom > 0) {
            h.runUntil([&] { return stageManager.stageFrame >= m.stageThemeFrom; }, 4000);
            ASSERT_EQ(stageManager.stageFrame, m.stageThemeFrom);
            EXPECT_NE(IsSoundPlaying(soundManager.bgmHandle[0]), 1);
        }
        const int bannersFrame = std::max(m.stageThemeFrom, 60);
        h.runUntil([&] { return stageManager.stageFrame > bannersFrame; }, 4000);
        ASSERT_EQ(stageManager.stageFrame, bannersFrame + 1);

        EXPECT_EQ(fileOn(0), file(m.stageTheme.path));
        EXPECT_EQ(IsSoundPlaying(soundManager.bgmHandle[0]), 1);
        EXPECT_EQ(h.kit().soundLoopBack(soundManager.bgmHandle[0]), m.stageTheme.loopMs);
        EXPECT_TRUE(plateShows(m.stageTheme.title));
        EXPECT_EQ(h.saveInt(savefile::kMusic, m.stageTheme.musicRoomTrack), 1);
        if (stageTypeDesc(type).traits.isStory()) {
            EXPECT_EQ(fileOn(1), file(m.bossTheme.path));
            if (m.bossThemeLayer) {
                EXPECT_EQ(fileOn(2), file(m.bossThemeLayer));
            }
        }
    }
}

// Every theme a talk starts is its type's boss theme (or, opened by its file, the row's stage theme: the
// extra boss's first) at that theme's loop point, unlocking its music-room entry or none; every title plate a
// talk ends on is the title of a theme the talks start.
TEST_F(StageThemes, TheTalksStartTheThemesOfTheRowAndShowTheirTitles) {
    for (int type = 1; type <= kStageTypeCount; ++type) {
        SCOPED_TRACE("stage type " + std::to_string(type));
        const MusicTraits& m = row(type);
        bool opensStageTheme = false;
        for (const TalkEntry& talk : stageTypeDesc(type).traits.talks) {
            for (const TalkAction& a : talk.actions) {
                if (a.op != TalkOp::Theme) continue;
                const bool stageTheme = a.text && std::string(a.text) == m.stageTheme.path;
                const MusicTheme& t = stageTheme ? m.stageTheme : m.bossTheme;
                if (a.text) {
                    EXPECT_STREQ(a.text, t.path);
                }
                EXPECT_EQ(a.a, t.loopMs);
                EXPECT_TRUE(a.b == t.musicRoomTrack || a.b == -1) << a.b;
                opensStageTheme |= stageTheme;
            }
        }
        for (const TalkEntry& talk : stageTypeDesc(type).traits.talks) {
            for (const TalkAction& a : talk.actions) {
                if (a.op != TalkOp::Title) continue;
                EXPECT_TRUE(a.a == m.bossTheme.title || (opensStageTheme && a.a == m.stageTheme.title))
                    << a.a;
            }
        }
    }
}

// Whatever the resume restarts, in the play or in practice, before or after the boss theme, in either of the
// extra boss's forms: channel 0 at the stage theme's loop point, channels 1 and 2 at the boss theme's; and
// nothing before the row's stage frame while the stage theme has not started.
TEST_F(StageThemes, ThePauseResumeRestartsEachChannelAtTheLoopPointOfTheRow) {
    PlayHarness h(music.root());
    registerStageTypes();
    h.registerImages({"VEXLEYDOT", "OTHERDOT"});
    for (int type = 1; type <= kStageTypeCount; ++type) {
        const MusicTraits& m = row(type);
        for (const bool practice : {false, true})
            for (const bool bossThemeStarted : {false, true})
                for (const char* form : {"VEXLEYDOT", "OTHERDOT"})
                    for (const int frame : {0, 4000}) {
                        SCOPED_TRACE("stage type " + std::to_string(type) + (practice ? " practice" : "") +
                                     (bossThemeStarted ? " boss theme" : "") + " " + form + " frame " +
                                     std::to_string(frame));
                        stageManager.stageType = type;
                        stageManager.stageFrame = frame;
                        statusManager.practice = practice;
                        bossManager.bossMusicStarted = bossThemeStarted;
                        bossManager.image = pictureManager.getHandle(form);
                        constexpr int kUntouched = 1;
                        for (int c = 0; c < 3; ++c) {
                            ReleaseImageHandle(soundManager.bgmHandle[c]);
                            soundManager.bgmHandle[c] = OpenSoundFile(kStandIn, 3, -1);
                            SetSoundLoopBackTime(kUntouched, soundManager.bgmHandle[c]);
                        }
                        pauseManager.resumeMusic();
                        int restarted = 0;
                        for (int c = 0; c < 3; ++c) {
                            const int loop = h.kit().soundLoopBack(soundManager.bgmHandle[c]);
                            if (loop == kUntouched) continue;
                            ++restarted;
                            EXPECT_EQ(loop, c == 0 ? m.stageTheme.loopMs : m.bossTheme.loopMs)
                                << "channel " << c;
                        }
                        const bool stageThemeWaits = !practice && !bossThemeStarted &&
                                                     frame < m.stageThemeFrom &&
                                                     m.boss != ThemeResume::ByForm;
                        EXPECT_EQ(restarted == 0, stageThemeWaits);
                    }
    }
    statusManager.practice = false;
}

// Every slot of every practice target, started from the menu: channel 1 plays the row's stage theme on the
// first slots and its boss theme (or the boss theme's second layer alone) on the later ones, at that theme's
// loop point and with its title plate; the flood's second layer runs silently beside it.
TEST_F(StageThemes, SpellPracticePlaysTheThemeOfTheRowForEverySlot) {
    PlayHarness h(music.root());
    registerStageTypes();
    installFrontEnd();
    for (int target = 0; target < kSpellTargetRows; ++target)
        for (int team = 0; team < 2; ++team)
            for (int slot = 1; slot <= spellCardSlotCount(target, team); ++slot) {
                const int type = practiceStageType(target, team);
                SCOPED_TRACE("stage type " + std::to_string(type) + " slot " + std::to_string(slot));
                const MusicTraits& m = row(type);
                gameManager.programState = StateFrontEnd;
                statusManager.practice = false;
                menuManager.scene = SpellPractice;
                h.frame();  // the decide row released, so that the next frame presses it
                menuManager.scene = SpellPractice;
                menuManager.cursor = target;
                menuManager.subCursor = team;
                menuManager.cardCursor = slot - 1;
                menuManager.page = 2;
                menuManager.modeCursor = 1;  // LAP 2, which every slot has
                menuManager.practiceRowFlag[1] = true;
                menuManager.moveLock = menuManager.decideLock = false;
                effectManager.clear();
                h.frame(Rows{RowShot});
                ASSERT_EQ(gameManager.programState, StateSessionInit);
                ASSERT_EQ(stageManager.stageType, type);

                const MusicTheme& theme = slot <= m.practiceStageSlots ? m.stageTheme : m.bossTheme;
                const bool layer = m.practiceLayerFrom > 0 && slot >= m.practiceLayerFrom;
                EXPECT_EQ(fileOn(1), file(layer ? m.bossThemeLayer : theme.path));
                EXPECT_EQ(h.kit().soundLoopBack(soundManager.bgmHandle[1]), theme.loopMs);
                EXPECT_TRUE(plateShows(theme.title));
                if (m.boss == ThemeResume::FloodPair) {
                    EXPECT_EQ(fileOn(2), file(m.bossThemeLayer));
                    EXPECT_EQ(h.kit().soundLoopBack(soundManager.bgmHandle[2]), theme.loopMs);
                    EXPECT_EQ(h.kit().soundVolume(soundManager.bgmHandle[2]), 0);
                }
            }
    gameManager.programState = StateFrontEnd;
    statusManager.practice = false;
}

}  // namespace
