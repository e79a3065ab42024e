#include "frame/box_texts.h"

#include <filesystem>

#include "kit/kit.h"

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

std::string failedLoadsMessage(const std::string& first, std::size_t more) {
    const std::string count = std::to_string(more);
    std::string text = "ゲームのデータ " + first + " を読み込めません";
    if (more > 0) text += "（ほかに " + count + " 件）";
    text += "。\nファイルが無いか、壊れています。\n\n" + first + " cannot be loaded";
    if (more > 0) text += " (and " + count + " more)";
    return text + ": missing or damaged.\nThe game goes on without " + (more > 0 ? "them." : "it.");
}
