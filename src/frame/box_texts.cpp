#include "frame/box_texts.h"

#include <algorithm>
#include <filesystem>

#include "kit/kit.h"
#include "kit/text/shown_name.h"
#include "kit/text/utf8.h"

// The game folder as a player finds it: absolute, without a trailing slash.
std::string gameFolderText() {
    return folderText(GameFolder().empty() ? "." : GameFolder());
}

std::string folderText(const std::filesystem::path& folder) {
    std::error_code ec;
    std::string where = std::filesystem::absolute(folder, ec).lexically_normal().string();
    if (where.size() > 1 && where.back() == '/') where.pop_back();
    return where;
}

// Without any game data nothing can be shown: one message that says what is missing and where it was
// looked for comes before every other box (the font boxes would otherwise come first, five of them).
std::string noGameDataMessage(const std::string& where) {
    return "ゲームデータがありません。\n" + where +
           "に\nGAMEDATA.dat も GAMEDATA フォルダもありません。\n\n" +
           "No game data: neither GAMEDATA.dat nor a GAMEDATA folder is in\n" + where +
           "\nPut your GAMEDATA.dat or GAMEDATA folder there and start the game again.";
}

namespace {

constexpr const char* kConfigLinesHint =
    "Put the game's Config.cfg there\n"
    "(four lines: the window's scale across and down, the colour depth, the aura's ripple)\n"
    "and start the game again.";

}  // namespace

// The game's own words first, then which file and folder, in both languages.
std::string missingConfigMessage(const std::string& where) {
    return "コンフィグファイルが存在しません\n" + where + "に\nConfig.cfg がありません。\n\n" +
           "No configuration file: Config.cfg is not in\n" + where + "\n" + kConfigLinesHint;
}

// Something is there under the name, but not a file the game can read: saying it is missing would mislead.
std::string unreadableConfigMessage(const std::string& where) {
    return "コンフィグファイルを読み込めません\n" + where +
           "の\nConfig.cfg は読み込めるファイルではありません\n"
           "（フォルダ、名前付きパイプ、デバイス、リンク先のないリンク、\n"
           "読み取りが許可されていないファイルなど）。\n\n" +
           "The configuration file cannot be read: Config.cfg in\n" + where +
           "\nis not a file the game can read\n"
           "(a folder, a named pipe, a device, a link to nothing, or a file it may not read).\n" +
           kConfigLinesHint;
}

std::string otherCopyMessage(const std::string& where) {
    return "Orvaneの多重起動はできません\n" + where +
           "の\nゲームはすでに起動しています（ZVpictureManager.lock）。\n\n" +
           "The game is already running in\n" + where +
           "\n(another copy holds its lock file ZVpictureManager.lock). Only one copy can run at a time.";
}

std::string fontFailedMessage(const char* file, const std::string& where) {
    return std::string("フォント読込失敗\n") + file + "\n（" + where + "）\n\nThe font " + file +
           " could not be loaded from\n" + where + ".";
}

// Without a display the window would open where nobody sees it, and the game would run on unseen.
std::string noDisplayMessage() {
    return std::string("ディスプレイがありません\n") +
           "ウィンドウを開く X11 / Wayland ディスプレイに接続できません（DISPLAY / WAYLAND_DISPLAY）。\n\n" +
           "No display: no X11 or Wayland display answered to open the game's window on\n" +
           "(DISPLAY / WAYLAND_DISPLAY).\n" +
           "Start the game in a desktop session, or set DISPLAY or WAYLAND_DISPLAY to your display.";
}

std::string outOfMemoryMessage() {
    return std::string("メモリが足りません\n") +
           "ゲームを動かすためのメモリが足りないため、ゲームを終了します。\n\n" +
           "Not enough memory: the game cannot get the memory it needs to start or go on, and ends.\n" +
           "Close other programs (or raise the memory limit the game runs under) and start it again.";
}

std::string unreadableArchiveMessage(const UnreadableArchive& archive, bool folderThere,
                                     const std::string& where) {
    const std::string& name = archive.name;
    std::string text;
    if (archive.notAFile) {
        // As for Config.cfg: saying the file is damaged, or that there is no game data, would mislead.
        text = name + " を読み込めません\n" + where + "の\n" + name +
               " は読み込めるファイルではありません\n"
               "（フォルダ、名前付きパイプ、デバイス、リンク先のないリンク、\n"
               "読み取りが許可されていないファイルなど）。";
        if (!folderThere) text += "\nGAMEDATA フォルダもありません。";
        text += "\n\n" + name + " cannot be read: " + name + " in\n" + where +
                "\nis not a file the game can read\n"
                "(a folder, a named pipe, a device, a link to nothing, or a file it may not read).\n";
        if (folderThere) return text + "The game goes on with what it can load from the GAMEDATA folder.";
        return text + "There is no GAMEDATA folder to read instead:\nput the game's " + name +
               " there and start the game again.";
    }
    text = name + " を読み込めません。ファイルが壊れているか、ゲームのデータではありません。";
    if (!folderThere) text += "\nGAMEDATA フォルダもありません。";
    text += "\n\n" + name + " cannot be read: it is damaged or not the game's data.\n";
    if (folderThere) return text + "The game goes on with what it can load from the GAMEDATA folder.";
    return text + "There is no GAMEDATA folder to read instead:\nput a good copy of " + name +
           " beside the game and start it again.";
}

namespace {

using kit::text::utf8CharAt;

// The East Asian wide and fullwidth characters, which a box gives two columns.
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE10 && c <= 0xFE19) ||
           (c >= 0xFE30 && c <= 0xFE6F) || (c >= 0xFF01 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

// The piece of a shown name at `at` that a line is never broken inside, with its columns: an escape "\xNN",
// or one character.
std::size_t pieceAt(std::string_view shown, std::size_t at, int& columns) {
    if (shown.compare(at, 2, "\\x") == 0 && at + 4 <= shown.size()) {
        columns = 4;
        return 4;
    }
    char32_t code = 0;
    const std::size_t length = utf8CharAt(shown, at, code);
    columns = length > 0 && isWide(code) ? 2 : 1;
    return length > 0 ? length : 1;
}

int columnsOf(std::string_view line) {
    int all = 0;
    for (std::size_t at = 0; at < line.size();) {
        int columns = 0;
        at += pieceAt(line, at, columns);
        all += columns;
    }
    return all;
}

// A name as the box shows it (shownFileName), in lines of kMostBoxColumns columns at most: a longer one is
// broken after the last "/" that leaves the rest room, else where the line is full, and each line after the
// first is indented two columns. One that would take more than five lines keeps its first two and its last
// two around a line of "…".
std::vector<std::string> boxLinesOf(const std::string& shown) {
    constexpr const char* kIndent = "  ";
    std::vector<std::string> lines(1);
    int used = 0;
    std::size_t afterSlash = std::string::npos;  // in the last line
    for (std::size_t at = 0; at < shown.size();) {
        int columns = 0;
        const std::size_t length = pieceAt(shown, at, columns);
        if (used + columns > kMostBoxColumns) {
            std::string rest;
            if (afterSlash != std::string::npos &&
                columnsOf(kIndent) + columnsOf(std::string_view(lines.back()).substr(afterSlash)) + columns <=
                    kMostBoxColumns) {
                rest = lines.back().substr(afterSlash);
                lines.back().erase(afterSlash);
            }
            lines.push_back(kIndent + rest);
            used = columnsOf(lines.back());
            afterSlash = std::string::npos;
        }
        lines.back().append(shown, at, length);
        used += columns;
        if (shown[at] == '/') afterSlash = lines.back().size();
        at += length;
    }
    if (lines.size() > 5)
        lines = {lines[0], lines[1], std::string(kIndent) + "…", lines[lines.size() - 2], lines.back()};
    return lines;
}

}  // namespace

std::string shownFileName(std::string_view name, MessageCopy copy) {
    return copy == MessageCopy::Terminal ? kit::text::terminalName(name) : kit::text::boxName(name);
}

std::string gameFolderText(MessageCopy copy) {
    return copy == MessageCopy::Terminal ? kit::text::terminalName(gameFolderText()) : gameFolderText();
}

std::string failedLoadsMessage(const std::vector<std::string>& names, MessageCopy copy) {
    const bool box = copy == MessageCopy::Box;
    std::vector<std::string> shown;
    for (const std::string& name : names) shown.push_back(shownFileName(name, copy));
    // One file is named in the sentences themselves, where they fit the box.
    if (shown.size() == 1) {
        const std::string& name = shown.front();
        const std::string japanese = "ゲームのデータ " + name + " を読み込めません。";
        const std::string english = name + " cannot be loaded: missing or damaged.";
        if (!box || std::max(columnsOf(japanese), columnsOf(english)) <= kMostBoxColumns)
            return japanese + "\nファイルが無いか、壊れています。\n\n" + english +
                   "\nThe game goes on without it.";
    }
    const std::string count = std::to_string(names.size());
    std::string text = "ゲームのデータ " + count + " 件を読み込めません。ファイルが無いか、壊れています。\n" +
                       (names.size() == 1 ? std::string("A file") : count + " files") +
                       " of the game's data cannot be loaded: missing or damaged.\n\n";
    // Around the names: the three lines above, a blank line and the last line below, and in the box the two
    // that count the names it leaves out.
    constexpr int kAround = 5, kCounting = 2;
    std::vector<std::vector<std::string>> lines;
    int all = 0;
    for (const std::string& name : shown) {
        lines.push_back(box ? boxLinesOf(name) : std::vector<std::string>{name});
        all += static_cast<int>(lines.back().size());
    }
    std::size_t named = lines.size();
    if (box && all > kMostBoxLines - kAround) {
        named = 0;
        for (int used = 0; named < lines.size(); ++named) {
            used += static_cast<int>(lines[named].size());
            if (used > kMostBoxLines - kAround - kCounting) break;
        }
    }
    for (std::size_t i = 0; i < named; ++i)
        for (const std::string& line : lines[i]) text += line + "\n";
    if (named < names.size()) {
        const std::string rest = std::to_string(names.size() - named);
        text += "ほかに " + rest + " 件。すべての名前は端末に出ています。\nAnd " + rest +
                " more, every one named on the terminal.\n";
    }
    return text + "\nThe game goes on without " + (names.size() == 1 ? "it." : "them.");
}
