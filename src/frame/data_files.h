// The music, movies, models and shaders of the game's data, every file of each kind that the game opens, one
// list a kind: the boot checks each file's size (GameManager::loadAssets), as it checks the text tables' of
// csv_tables.h, and names one past its kind's limit with the damaged data, where it would only fail to open
// in the middle of a play. The code that opens one of these files outside the stage types' tables names it
// from here; the music and the background movies of the stage types' tables are kept equal to the lists by a
// test.
#pragma once

// Music the front end, the pause menu, spell practice, the talks and the staff roll open by name; the music
// room plays the second version of two tracks beside the first, as their stage types do.
inline constexpr const char* kTitleMusicPath = "GameData/music/title.ogg";
inline constexpr const char* kEndingMusicPath = "GameData/music/ending.ogg";
inline constexpr const char* kStaffRollMusicPath = "GameData/music/staffroll.ogg";
inline constexpr const char* kBoss05LayerMusicPath = "GameData/music/Boss05-2.ogg";
inline constexpr const char* kBoss14LayerMusicPath = "GameData/music/Boss14-2.ogg";

inline constexpr const char* kMusicPaths[] = {
    kTitleMusicPath,
    "GameData/music/Stage01.ogg",
    "GameData/music/Stage02.ogg",
    "GameData/music/Stage03.ogg",
    "GameData/music/Stage04.ogg",
    "GameData/music/Stage05.ogg",
    "GameData/music/Stage06.ogg",
    "GameData/music/Stage07.ogg",
    "GameData/music/Stage08.ogg",
    "GameData/music/Boss01.ogg",
    "GameData/music/Boss02.ogg",
    "GameData/music/Boss03.ogg",
    "GameData/music/Boss04.ogg",
    "GameData/music/Boss05.ogg",
    kBoss05LayerMusicPath,
    "GameData/music/Boss06.ogg",
    "GameData/music/Boss07.ogg",
    "GameData/music/Boss08.ogg",
    "GameData/music/Boss09.ogg",
    "GameData/music/Boss10.ogg",
    "GameData/music/Boss11.ogg",
    "GameData/music/Boss12.ogg",
    "GameData/music/Boss13.ogg",
    "GameData/music/Boss14.ogg",
    kBoss14LayerMusicPath,
    "GameData/music/Boss15.ogg",
    "GameData/music/Boss16.ogg",
    "GameData/music/BossBKI.ogg",
    "GameData/music/BossBP.ogg",
    "GameData/music/BossBN.ogg",
    "GameData/music/BossBKU.ogg",
    "GameData/music/BossBS.ogg",
    "GameData/music/BossBEX.ogg",
    "GameData/music/BossBEX2.ogg",
    kEndingMusicPath,
    kStaffRollMusicPath,
};

// The movie behind team B's last area, which its stage type draws itself.
inline constexpr const char* kStage16MoviePath = "GameData/movie/Stage16.wmv";

inline constexpr const char* kMoviePaths[] = {
    "GameData/movie/stage01.wmv", "GameData/movie/stage02.wmv",
    "GameData/movie/stage03.wmv", "GameData/movie/stage04.wmv",
    "GameData/movie/stage06.wmv", "GameData/movie/stage07.wmv",
    "GameData/movie/stage12.wmv", kStage16MoviePath,
};

// The 3-D scenes behind the last area's two stages, and the objects the third boss challenge throws.
inline constexpr const char* kStage15TowerModelPath = "GameData\\movie\\1-8.mv1";
inline constexpr const char* kStage16StageModelPath = "GameData\\movie\\2-8.mv1";
inline constexpr const char* kStage16MonumentModelPath = "GameData\\movie\\obj1.mv1";
inline constexpr const char* kWineGlassModelPath = "GAMEDATA/img/model/wineglass.mv1";
inline constexpr const char* kTyreModelPath = "GAMEDATA/img/model/tire3.mv1";
inline constexpr const char* kLorryModelPath = "GAMEDATA/img/model/ase.mv1";

inline constexpr const char* kModelPaths[] = {
    kStage15TowerModelPath, kStage16StageModelPath, kStage16MonumentModelPath,
    kWineGlassModelPath,    kTyreModelPath,         kLorryModelPath,
};

// The boss aura's ripple (loaded at every play start) and the mosaic of a scripted object in team A's last
// area.
inline constexpr const char* kRippleShaderPath = "GAMEDATA//shader//Ripple.pso";
inline constexpr const char* kMosaicShaderPath = "GAMEDATA//shader//Mosaic.pso";

inline constexpr const char* kShaderPaths[] = {kRippleShaderPath, kMosaicShaderPath};
