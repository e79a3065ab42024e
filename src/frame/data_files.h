// Music, movies, models and shaders of the game's data that code outside the stage types' tables opens by
// name, each named once here for every place that opens it. The boot finds any file of the data past its
// kind's size limit in the data itself (GameManager::loadAssets), these as every other.
#pragma once

// Music the front end, the pause menu, spell practice, the talks and the staff roll open by name; the music
// room plays the second version of two tracks beside the first, as their stage types do.
inline constexpr const char* kTitleMusicPath = "GameData/music/title.ogg";
inline constexpr const char* kEndingMusicPath = "GameData/music/ending.ogg";
inline constexpr const char* kStaffRollMusicPath = "GameData/music/staffroll.ogg";
inline constexpr const char* kBoss05LayerMusicPath = "GameData/music/Boss05-2.ogg";
inline constexpr const char* kBoss14LayerMusicPath = "GameData/music/Boss14-2.ogg";

// The movie behind team B's last area, which its stage type draws itself.
inline constexpr const char* kStage16MoviePath = "GameData/movie/Stage16.wmv";

// The 3-D scenes behind the last area's two stages, and the objects the third boss challenge throws.
inline constexpr const char* kStage15TowerModelPath = "GameData\\movie\\1-8.mv1";
inline constexpr const char* kStage16StageModelPath = "GameData\\movie\\2-8.mv1";
inline constexpr const char* kStage16MonumentModelPath = "GameData\\movie\\obj1.mv1";
inline constexpr const char* kWineGlassModelPath = "GAMEDATA/img/model/wineglass.mv1";
inline constexpr const char* kTyreModelPath = "GAMEDATA/img/model/tire3.mv1";
inline constexpr const char* kLorryModelPath = "GAMEDATA/img/model/ase.mv1";

// The boss aura's ripple (loaded at every play start) and the mosaic of a scripted object in team A's last
// area.
inline constexpr const char* kRippleShaderPath = "GAMEDATA//shader//Ripple.pso";
inline constexpr const char* kMosaicShaderPath = "GAMEDATA//shader//Mosaic.pso";
