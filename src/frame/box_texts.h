// The texts of every box the game shows, start-up's (frame/startup.h) and the boot's (frame/asset_manifest.h)
// alike, and the game folder as they name it. A box is as wide as its longest line, so each line stays within
// 100 columns (a wide character counting two), broken after a sentence or a clause; the folder has a line of
// its own, the one line that may be longer, and a Japanese particle after it stays on that line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// The game folder as the boxes name it: absolute, without a trailing slash.
std::string gameFolderText();
// Any folder as the messages name it, the same way.
std::string folderText(const std::filesystem::path& folder);

// The boxes' captions.
inline constexpr const char* kErrorCaption = "エラー";
inline constexpr const char* kScreenSettingsCaption = "スクリーン設定";

// Start-up's boxes, naming the game folder `where` (gameFolderText()).
inline constexpr const char* kFullScreenQuestion = "フルスクリーンモードで起動しますか？";
std::string noGameDataMessage(const std::string& where);
std::string missingConfigMessage(const std::string& where);
std::string unreadableConfigMessage(const std::string& where);
std::string otherCopyMessage(const std::string& where);
std::string fontFailedMessage(const char* file, const std::string& where);
std::string noDisplayMessage();
std::string outOfMemoryMessage();

// The data archive "GAMEDATA." + extension when something is under its name that cannot be read as an
// archive (frame/asset_manifest.h: unreadableGameArchive); an empty name otherwise.
struct UnreadableArchive {
    std::string name;
    // Not a file the game can read at all (a folder, a named pipe, a device, a link to nothing, a file it may
    // not read); otherwise a file that is damaged, cut short or not an archive.
    bool notAFile = false;
};
// The one message for an archive that cannot be read, naming the game folder `where` when the archive is not
// a file at all: the game goes on from the GAMEDATA folder when there is one; without it start-up cannot go
// on, and the message says what to do.
std::string unreadableArchiveMessage(const UnreadableArchive& archive, bool folderThere,
                                     const std::string& where);
// The boot's message for files of the game's data that failed to load: the first one's path and how many
// more.
std::string failedLoadsMessage(const std::string& first, std::size_t more);
