// The asset manifest: GameManager::loadAssets (frame/game_manager.h) registers every font, picture and sound
// effect of the game under its key, once, in the boot frame; loadTeamSprites completes the player's pictures
// at each play start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/box_texts.h"

// Pictures that the manifest hands straight to the objects that keep them instead of registering them.
// The gameplay layer copies them into its objects through programHooks.handOverImages.
struct AssetHandOver {
    std::int32_t markerImages[2] = {};  // PlayerManager::setMarkerImages: atari.png (0,0,48,48), (48,0,48,48)
    std::int32_t frameImage = 0;        // StatusManager::setFrameImage
    std::int32_t starImage = 0;         // StatusManager::setStarImage
    std::int32_t heartImage = 0;        // StatusManager::setHeartImage
    std::int32_t itemImage = 0;         // StatusManager::setItemImage
    std::int32_t lineImage = 0;         // StatusManager::setLineImage
    std::int32_t gearImage = 0;         // PauseManager::setGearImage
    std::int32_t talkFrameImage = 0;    // TalkManager::setFrameImage
    // Player pictures of the play being started (loadTeamSprites): the two dot pictures, and sprite handles
    // 2..5 (team A's option and pair cells; a team-B play keeps whatever the previous team A play left).
    std::int32_t teamDots[2] = {};
    std::int32_t teamSprites[4] = {};
    // Team A's four cells, carved at the first team-A play start after boot and reused.
    std::int32_t teamACells[4] = {};
    bool teamACarved = false;
};
extern AssetHandOver assetHandOver;

// Called right after initSession: fills assetHandOver's team pictures for the chosen team and hands them
// over.
void loadTeamSprites();

// Every registration of the manifest, expanded (colour sheets into their cells), for tools and tests.
struct ManifestCell {
    std::string key;
    std::string sheet;
    int x, y, w, h;
};
std::vector<ManifestCell> manifestCells();
// Every image path the manifest and the hand-overs load (whole images, sheets, front-end and hand-over
// pictures), each once as spelled.
std::vector<std::string> manifestImagePaths();

// Keys of the manifest whose picture, font or sound failed to load (handle 0 or -1), after loadAssets.
std::vector<std::string> missingManifestKeys();
// The files that loadAssets could not load, each once and named as it lies in the data (dataFileName): the
// pictures and sound effects of the manifest in loading order, then every other file of the data that a
// read of its kind would refuse for its size (a text table, music, a movie, a model, a shader, a picture or
// a sound the game opens later), found in the GAMEDATA folder and in the index of the archive that stands for
// it, in the order of the names.
const std::vector<std::string>& failedManifestFiles();
// The file the game reads for path, named as it lies in the data, the one name every message gives a file
// of the data: the archive entry an open reads (or refuses for its size, no loose file standing in for it),
// by the archive's name and the names the archive stores; else the file of the game folder as the path
// resolver finds it, each part spelt as on disk and the parts of a file that is not there as the game writes
// them, one "/" between them ("GAMEDATA/shader/Ripple.pso" for "GAMEDATA//shader//Ripple.pso"). A text table
// is the loose file: the game reads it as a plain file.
std::string dataFileName(const std::string& path);

// The data archive "GAMEDATA." + extension ("ARC" when none is given) when something is under its name that
// cannot be read as an archive; an empty name otherwise (a good archive, or nothing there).
UnreadableArchive unreadableGameArchive(const std::string& extension);
// True when the game folder holds a GAMEDATA folder (in any letter case).
bool gameDataFolderPresent();
// Start-up's word on the game's data once the manifest has loaded: one message naming the file when the data
// archive exists but cannot be read (beside the GAMEDATA folder, counting and naming after it the files of
// failedManifestFiles that the folder did not give either), or naming the files of failedManifestFiles
// (failedLoadsMessage: the box's copy, laid out for the screen the box shows on, the first few, the
// terminal's every one); empty when all loaded, and when there is no data at all (neither the archive nor the
// GAMEDATA folder), which start-up reports on its own. The game goes on either way: what failed to load draws
// and plays nothing.
std::string damagedGameDataMessage(MessageCopy copy = MessageCopy::Box);
// Shows damagedGameDataMessage in a message box, with its terminal copy, when there is one (the boot frame,
// after loadAssets).
void reportDamagedGameData();

// A movie the kit could not open (SetUnopenedMovieHook: missing, or damaged), said in the game's notes (the
// on-screen log and the terminal) under its name in the data, spelt as the terminal spells a name: once a run
// for each name, however often a stage loads it again (each lap, each retry). Start-up installs it; nothing
// of the play reads what was said.
void sayUnopenedMovie(const char* path);
// A movie whose frames the kit's decoder found damaged (SetDamagedMovieHook), said the same way: once a run
// for each name; the stage draws over what the decoder makes of it.
void sayDamagedMovie(const char* path);
// Forgets which movies were said: a run starts afresh (start-up, and the program's globals put back).
void forgetSaidMovies();

// The five private font files registered at start-up, in order.
inline constexpr const char* kPrivateFontFiles[5] = {
    "GAMEDATA\\font\\ipagp.ttf", "GAMEDATA\\font\\ipamp.ttf", "GAMEDATA\\font\\entsans.ttf",
    "GAMEDATA\\font\\CP Font.ttf", "GAMEDATA\\font\\Brabble-Luminescence.ttf"};
