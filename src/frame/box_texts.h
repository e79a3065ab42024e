// The texts of every box the game shows, start-up's (frame/startup.h) and the boot's (frame/asset_manifest.h)
// alike, and the game folder as they name it. A box is as wide as its longest line and as tall as its lines,
// and never wraps or scrolls them: each text is laid out for the room the box has on the screen it is shown
// on (fitToBox), its lines broken after a sentence or a clause, the folder on a line of its own (a Japanese
// particle after it on that line) and broken after a "/" where it is longer than the line. On a screen of
// 1,024 x 768 or more a box has kMostBoxColumns columns (a character outside Latin-1 counting two) and
// kMostBoxLines lines; on a smaller screen fewer, down to 59 x 17 on the game's own 640 x 480, and over a
// window (MessageBoxRoom) as many as fit where SDL shows the box over it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The largest box, on any screen: lines longer than 100 columns read badly, and 30 lines (628 pixels high in
// SDL's X11 box with the core fonts) say all a box has to say.
inline constexpr int kMostBoxColumns = 100;
inline constexpr int kMostBoxLines = 30;

// The room of a box: the columns across and the lines down its text may take.
struct BoxRoom {
    int columns = kMostBoxColumns;
    int lines = kMostBoxLines;
};
// The room a box has on the screen it is shown on (MessageBoxRoom), kMostBoxColumns x kMostBoxLines at most.
BoxRoom screenBoxRoom();
// `text` as a box of `room` shows it: a line longer than the room broken, a line that holds `folder` as a
// path after a "/" (a folder longer than five lines, or three where five leave the box too tall, keeping its
// first and last lines around a line of "…", or only its last after "…" where three still do; what follows
// the folder on its line stays with its last piece), any other as a sentence; a text still too tall for a
// very small screen is cut short. Where it already fits,
// the text as it is. `folder` is spelt as the text spells it.
std::string fitToBox(std::string_view text, const BoxRoom& room, std::string_view folder = {});

// The game folder as a player finds it: absolute, without a trailing slash; each copy of a message spells
// it (gameFolderText(MessageCopy)).
std::string gameFolderText();
// Any folder as the messages name it, the same way.
std::string folderText(const std::filesystem::path& folder);

// The boxes' captions.
inline constexpr const char* kErrorCaption = "エラー";
inline constexpr const char* kScreenSettingsCaption = "スクリーン設定";

// Start-up's boxes, naming the game folder `where` as the copy spells it (gameFolderText(MessageCopy)).
inline constexpr const char* kFullScreenQuestion = "フルスクリーンモードで起動しますか？";
std::string noGameDataMessage(const std::string& where);
std::string missingConfigMessage(const std::string& where);
std::string unreadableConfigMessage(const std::string& where);
std::string otherCopyMessage(const std::string& where);
// `file`, the font as the resolver finds it, spelt as the copy spells a name (shownFileName).
std::string fontFailedMessage(const std::string& file, const std::string& where);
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

// Shows a message in a box laid out for the screen it is shown on (fitToBox on `box`, the game folder
// broken as a path), and writes its `terminal` copy on the terminal.
void showMessage(const std::string& box, const std::string& terminal, const char* caption, int icon);

// The two copies of a message: the box's, and the terminal's, which the game prints beside the box and the
// replay tool prints in its place.
enum class MessageCopy { Box, Terminal };
// A file's or a folder's name as a copy of a message shows it (kit/text/shown_name.h): in the terminal's, as
// every name the game and its tools print there, the name's own bytes but for control bytes, a lone C1 byte
// too (a line end would break the name in two, an escape would drive the terminal), each written "\xNN"; in
// the box's, so too each byte that is not part of a UTF-8 character, which the box would drop
// ("\xE9t\xE9.png" for the Latin-1 name of "été.png").
std::string shownFileName(std::string_view name, MessageCopy copy);
// The game folder as a copy of a message names it, gameFolderText() spelt as shownFileName spells a name in
// that copy: in the box a folder named in Latin-1 shows "\xE9" where the box would drop the byte, and a line
// end in its name cannot break it in two.
std::string gameFolderText(MessageCopy copy);
// The boot's message for files of the game's data that failed to load, named as they lie in the data
// (frame/asset_manifest.h: dataFileName), in their order. The box's copy, laid out for `room`, names as many
// as it holds, one a line (a name longer than the line broken after a "/"), and counts the rest below a blank
// line; the terminal's names every one.
std::string failedLoadsMessage(const std::vector<std::string>& names, MessageCopy copy,
                               const BoxRoom& room = {});
// The boot's message for an archive that cannot be read beside the GAMEDATA folder (the archive's message,
// the game folder `where` as the copy spells it), where files of the game's data then failed to load from the
// folder too, named as failedLoadsMessage names them: the box's copy, laid out for `room`, says how many
// and names as many as it holds, the terminal's every one. Without names, the archive's message alone.
std::string unreadableArchiveMessage(const UnreadableArchive& archive, const std::string& where,
                                     const std::vector<std::string>& names, MessageCopy copy,
                                     const BoxRoom& room = {});
