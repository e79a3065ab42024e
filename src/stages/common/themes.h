#pragma once
// The music of every stage type, one row each (MusicTraits, core/stagetype.h): the stage scripts open and
// start it, the talks start the boss themes, and the stage-type table (stages/stage_types.cpp) puts the row
// into the type's traits, where the pause menu's resume and spell practice read it.
#include "core/stagetype.h"
#include "frame/data_files.h"

namespace stage {

namespace themes {

// The areas' themes, each played by two stage types.
inline constexpr MusicTheme kStage01{"GameData/music/Stage01.ogg", 20270, 1, 1};
inline constexpr MusicTheme kStage02{"GameData/music/Stage02.ogg", 8784, 3, 3};
inline constexpr MusicTheme kStage03{"GameData/music/Stage03.ogg", 8887, 5, 5};
inline constexpr MusicTheme kStage04{"GameData/music/Stage04.ogg", 14546, 7, 7};
inline constexpr MusicTheme kStage05{"GameData/music/Stage05.ogg", 33103, 9, 9};
inline constexpr MusicTheme kStage06{"GameData/music/Stage06.ogg", 20869, 11, 11};
inline constexpr MusicTheme kStage07{"GameData/music/Stage07.ogg", 20281, 13, 13};
inline constexpr MusicTheme kStage08{"GameData/music/Stage08.ogg", 50526, 22, 22};

// A boss challenge plays one theme, from its start: its stage theme and its boss theme alike.
constexpr MusicTraits challenge(MusicTheme theme) {
    return {.stageTheme = theme, .bossTheme = theme};
}

}  // namespace themes

// Index = stage type (0 unused): 1 to 16 the story stages, 17 to 21 the boss challenge, 22 the extra boss.
inline constexpr MusicTraits kStageThemes[kStageTypeCount + 1] = {
    {},
    {.stageTheme = themes::kStage01,
     .bossTheme = {"GameData/music/Boss01.ogg", 7171, 2, 2},
     .practiceStageSlots = 1},
    {.stageTheme = themes::kStage02, .bossTheme = {"GameData/music/Boss02.ogg", 22153, 4, 4}},
    {.stageTheme = themes::kStage03, .bossTheme = {"GameData/music/Boss03.ogg", 12001, 6, 6}},
    {.stageTheme = themes::kStage04, .bossTheme = {"GameData/music/Boss04.ogg", 13091, 8, 8}},
    // The flood: the boss theme's two layers run in step and the cards cross-fade them.
    {.stageTheme = themes::kStage05,
     .bossTheme = {"GameData/music/Boss05.ogg", 20571, 10, 10},
     .bossThemeLayer = kBoss05LayerMusicPath,
     .boss = ThemeResume::FloodPair},
    {.stageTheme = themes::kStage06,
     .bossTheme = {"GameData/music/Boss06.ogg", 22516, 12, 12},
     .practiceStageSlots = 1},
    {.stageTheme = themes::kStage07,
     .bossTheme = {"GameData/music/Boss07.ogg", 3037, 14, 14},
     .practiceStageSlots = 1},
    {.stageTheme = themes::kStage07,
     .bossTheme = {"GameData/music/Boss08.ogg", 25263, 15, 15},
     .practiceStageSlots = 1},
    {.stageTheme = themes::kStage04,
     .bossTheme = {"GameData/music/Boss09.ogg", 14815, 16, 16},
     .practiceStageSlots = 1},
    {.stageTheme = themes::kStage01, .bossTheme = {"GameData/music/Boss10.ogg", 38899, 17, 17}},
    {.stageTheme = themes::kStage06,
     .bossTheme = {"GameData/music/Boss11.ogg", 17528, 18, 18},
     .practiceStageSlots = 2},
    {.stageTheme = themes::kStage03, .bossTheme = {"GameData/music/Boss12.ogg", 19200, 19, 19}},
    // Kept as the game shows it: Stage02's theme under the title plate of Stage06's (11).
    {.stageTheme = {themes::kStage02.path, themes::kStage02.loopMs, 11, themes::kStage02.musicRoomTrack},
     .bossTheme = {"GameData/music/Boss13.ogg", 12080, 20, 20}},
    // The two layers of the boss theme run in step; the boss's phase (a talk's cross-fade) picks one.
    {.stageTheme = themes::kStage05,
     .bossTheme = {"GameData/music/Boss14.ogg", 21333, 21, 21},
     .bossThemeLayer = kBoss14LayerMusicPath,
     .boss = ThemeResume::PhasePair,
     .practiceStageSlots = 2,
     .practiceLayerFrom = 5},
    {.stageTheme = themes::kStage08,
     .bossTheme = {"GameData/music/Boss15.ogg", 29080, 23, 23},
     .practiceStageSlots = 3},
    // The stage theme starts late, faded in at stage frame 581.
    {.stageTheme = themes::kStage08,
     .bossTheme = {"GameData/music/Boss16.ogg", 7058, 24, 24},
     .stageThemeFrom = 581},
    themes::challenge({"GameData/music/BossBKI.ogg", 35000, 25, 27}),
    themes::challenge({"GameData/music/BossBP.ogg", 36000, 26, 28}),
    themes::challenge({"GameData/music/BossBN.ogg", 9290, 27, 29}),
    themes::challenge({"GameData/music/BossBKU.ogg", 5748, 28, 30}),
    themes::challenge({"GameData/music/BossBS.ogg", 23120, 29, 31}),
    // The extra boss: her talks start both themes on channel 1, the second when she takes her large form.
    {.stageTheme = {"GameData/music/BossBEX.ogg", 4837, 30, 32},
     .bossTheme = {"GameData/music/BossBEX2.ogg", 21944, 31, 33},
     .boss = ThemeResume::ByForm,
     .practiceStageSlots = 5},
};

// The row of a stage type (1 to kStageTypeCount).
constexpr const MusicTraits& themesOf(int stageType) {
    return kStageThemes[stageType];
}

}  // namespace stage
