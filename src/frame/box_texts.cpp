#include "frame/box_texts.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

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

std::string fontFailedMessage(const std::string& file, const std::string& where) {
    return "フォント読込失敗\n" + file + "\n（" + where + "）\n\nThe font " + file +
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

namespace {

// What an archive that cannot be read is, in Japanese and in English, before what the game does about it.
struct ArchiveWords {
    std::string japanese, english;
};

// `brief` leaves out what a file the game cannot read may be, for a box that has no room for it.
ArchiveWords archiveWords(const UnreadableArchive& archive, bool folderThere, const std::string& where,
                          bool brief = false) {
    const std::string& name = archive.name;
    ArchiveWords words;
    if (archive.notAFile) {
        // As for Config.cfg: saying the file is damaged, or that there is no game data, would mislead.
        words.japanese =
            name + " を読み込めません\n" + where + "の\n" + name + " は読み込めるファイルではありません";
        words.english =
            name + " cannot be read: " + name + " in\n" + where + "\nis not a file the game can read";
        if (brief) {
            words.japanese += "。";
            words.english += ".";
        } else {
            words.japanese +=
                "\n（フォルダ、名前付きパイプ、デバイス、リンク先のないリンク、\n"
                "読み取りが許可されていないファイルなど）。";
            words.english +=
                "\n(a folder, a named pipe, a device, a link to nothing, or a file it may not read).";
        }
    } else {
        words.japanese = name + " を読み込めません。ファイルが壊れているか、ゲームのデータではありません。";
        words.english = name + " cannot be read: it is damaged or not the game's data.";
    }
    if (!folderThere) words.japanese += "\nGAMEDATA フォルダもありません。";
    return words;
}

constexpr const char* kGoesOnFromTheFolder =
    "The game goes on with what it can load from the GAMEDATA folder.";

}  // namespace

std::string unreadableArchiveMessage(const UnreadableArchive& archive, bool folderThere,
                                     const std::string& where) {
    const ArchiveWords words = archiveWords(archive, folderThere, where);
    const std::string text = words.japanese + "\n\n" + words.english + "\n";
    if (folderThere) return text + kGoesOnFromTheFolder;
    if (archive.notAFile)
        return text + "There is no GAMEDATA folder to read instead:\nput the game's " + archive.name +
               " there and start the game again.";
    return text + "There is no GAMEDATA folder to read instead:\nput a good copy of " + archive.name +
           " beside the game and start it again.";
}

namespace {

using kit::text::utf8CharAt;

// SDL's box draws a character outside Latin-1 from the X server's Japanese font, 17 pixels across where one
// of Latin-1 takes 7: two columns.
bool isWide(char32_t c) {
    return c >= 0x100;
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The piece of a shown text at `at` that a line is never broken inside, with its columns: an escape "\xNN"
// (a "\x" of the name's own before anything but two hex digits is two characters like any other), or one
// character.
std::size_t pieceAt(std::string_view shown, std::size_t at, int& columns) {
    if (shown.compare(at, 2, "\\x") == 0 && at + 4 <= shown.size() && isHexDigit(shown[at + 2]) &&
        isHexDigit(shown[at + 3])) {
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

// How a line too long for the box is broken. A path (a file's name, a folder) after a "/" where it can be,
// each line after its first indented two columns, so the lines read as one name; a sentence after a space or
// a Japanese comma or full stop, else between two Japanese characters.
enum class LineKind { Path, Sentence };

constexpr std::string_view kIndent = "  ";

// The length of the digit `text` ends with, narrow or wide ("０" to "９"); 0 where it ends with none.
std::size_t digitAtEnd(std::string_view text) {
    if (!text.empty() && text.back() >= '0' && text.back() <= '9') return 1;
    char32_t code = 0;
    if (text.size() >= 3 && utf8CharAt(text, text.size() - 3, code) == 3 && code >= U'０' && code <= U'９')
        return 3;
    return 0;
}

// Whether `text` ends with a number: digits, a "." or "," between them, after anything but a Latin letter
// ("266", "1.1" and the "266" of "データ266" are numbers; "Stage13" is a name).
bool endsWithNumber(std::string_view text) {
    if (digitAtEnd(text) == 0) return false;
    for (;;) {
        if (const std::size_t digit = digitAtEnd(text); digit > 0)
            text.remove_suffix(digit);
        else if ((text.ends_with('.') || text.ends_with(',')) &&
                 digitAtEnd(text.substr(0, text.size() - 1)) > 0)
            text.remove_suffix(1);
        else
            break;
    }
    const char before = text.empty() ? ' ' : text.back();
    return !((before >= 'A' && before <= 'Z') || (before >= 'a' && before <= 'z'));
}

// Whether a line may be broken after the piece `piece` when `before` comes before it and `next` follows it,
// and how well: 2 after a space, a "/" or a Japanese comma, full stop or closing bracket, 1 between two wide
// characters, 0 not there. A number is never parted from the word after it, a counter such as "件" or a
// noun: "266" at a line's end and "件を読み込めません" at the next's start read as two things.
int breakAfter(std::string_view before, std::string_view piece, std::string_view next, LineKind kind) {
    if (kind == LineKind::Path) return piece == "/" ? 2 : 0;
    if (piece == " " && endsWithNumber(before)) return 0;
    for (const std::string_view mark : {" ", "/", "、", "。", "，", "）", "」"})
        if (piece == mark) return 2;
    int columns = 0;
    if (next.empty() || pieceAt(piece, 0, columns) != piece.size() || columns != 2) return 0;
    if (digitAtEnd(piece) > 0) return 0;  // a wide digit: its number goes on, or its word follows
    pieceAt(next, 0, columns);
    for (const std::string_view mark : {"、", "。", "，", "）", "」"})
        if (next.substr(0, mark.size()) == mark) return 0;
    return columns == 2 ? 1 : 0;
}

// One line of a text in lines of `columns` columns at most: broken at the last place its kind allows, for a
// sentence one that leaves the line at least half full (its best places first), else where the line is full.
// A path's line may go on after the path from `tail` (a Japanese particle, a closing bracket): that never
// starts a line of its own, but takes the path's last piece with it where no "/" on the line is left to
// break after.
std::vector<std::string> brokenLine(std::string_view line, int columns, LineKind kind,
                                    std::size_t tail = std::string_view::npos) {
    const std::string_view indent = kind == LineKind::Path ? kIndent : "";
    const int least = kind == LineKind::Path ? columnsOf(indent) + 1 : std::max(1, columns / 2);
    std::vector<std::string> lines(1);
    int used = 0;
    std::size_t breaks[3] = {std::string::npos, std::string::npos, std::string::npos};  // by how well
    std::size_t pathsLastPiece = 0;  // where in `line` the last piece before `tail` starts
    for (std::size_t at = 0; at < line.size();) {
        int width = 0;
        const std::size_t length = pieceAt(line, at, width);
        if (used + width > columns && used > columnsOf(indent)) {
            std::string& last = lines.back();
            std::size_t cut = std::string::npos;
            for (int good = 2; good >= 1 && cut == std::string::npos; --good)
                if (breaks[good] != std::string::npos &&
                    columnsOf(std::string_view(last).substr(0, breaks[good])) >= least)
                    cut = breaks[good];
            const std::size_t carried = at - pathsLastPiece;  // on this line unless it was broken since
            if (cut == std::string::npos && at >= tail && carried + indent.size() < last.size() &&
                columnsOf(std::string_view(last).substr(0, last.size() - carried)) >= least)
                cut = last.size() - carried;
            std::string rest;
            if (cut != std::string::npos) {
                rest = last.substr(cut);
                last.erase(cut);
            }
            // A sentence's space at the break is not carried to the next line.
            if (kind == LineKind::Sentence && !rest.empty() && rest.front() == ' ') rest.erase(0, 1);
            if (kind == LineKind::Sentence && !last.empty() && last.back() == ' ') last.pop_back();
            lines.push_back(std::string(indent) + rest);
            used = columnsOf(lines.back());
            breaks[1] = breaks[2] = std::string::npos;
        }
        const std::string_view piece = line.substr(at, length);
        if (at < tail) pathsLastPiece = at;
        lines.back().append(piece);
        used += width;
        at += length;
        int nextWidth = 0;
        const std::string_view next = at < line.size() ? line.substr(at, pieceAt(line, at, nextWidth)) : "";
        if (const int good = breakAfter(line.substr(0, at - length), piece, next, kind); good > 0)
            breaks[good] = lines.back().size();
    }
    return lines;
}

// A path broken for the box, what follows it on its line from `tail` on kept with its last piece: one that
// would take more than `most` lines keeps its first and last lines around a line of "…" (its first two and
// last two from five lines on; for one line, its last line after "…" where the indent was).
std::vector<std::string> pathLines(std::string_view shown, int columns, int most,
                                   std::size_t tail = std::string_view::npos) {
    std::vector<std::string> lines = brokenLine(shown, columns, LineKind::Path, tail);
    if (static_cast<int>(lines.size()) <= most) return lines;
    const std::string gap = std::string(kIndent) + "…";
    if (most >= 5) return {lines[0], lines[1], gap, lines[lines.size() - 2], lines.back()};
    if (most >= 3) return {lines[0], gap, lines.back()};
    return {"…" + lines.back().substr(kIndent.size())};
}

void appendLines(std::string& text, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
}

// `text` in lines of the room's columns, the lines that hold `folder` broken as a path of `most` lines at
// most, the others as sentences.
std::string fittedText(std::string_view text, const BoxRoom& room, std::string_view folder, int most) {
    std::string out;
    bool first = true;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (!first) out += '\n';
        first = false;
        std::string fitted;
        const std::size_t folderAt = folder.empty() ? std::string_view::npos : line.find(folder);
        if (columnsOf(line) <= room.columns)
            fitted = line;
        else if (folderAt != std::string_view::npos)
            appendLines(fitted, pathLines(line, room.columns, most, folderAt + folder.size()));
        else
            appendLines(fitted, brokenLine(line, room.columns, LineKind::Sentence));
        out += fitted;
        start = end + 1;
    }
    return out;
}

int lineCount(std::string_view text) {
    return text.empty() ? 0 : static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

}  // namespace

std::string shownFileName(std::string_view name, MessageCopy copy) {
    return copy == MessageCopy::Terminal ? kit::text::terminalName(name) : kit::text::boxName(name);
}

std::string gameFolderText(MessageCopy copy) {
    return shownFileName(gameFolderText(), copy);
}

std::string fitToBox(std::string_view text, const BoxRoom& room, std::string_view folder) {
    // A long folder first keeps five of its lines, then three where the box would be too tall with five, then
    // its last one: the message's own words count for more than the folder's middle, which the terminal has.
    std::string fitted = fittedText(text, room, folder, 5);
    for (const int most : {3, 1})
        if (lineCount(fitted) > room.lines) fitted = fittedText(text, room, folder, most);
    if (lineCount(fitted) <= room.lines) return fitted;
    // A screen too small for any of the game's boxes: the box keeps its button on the screen, its text cut
    // short, every word of it still on the terminal.
    std::string cut;
    std::size_t start = 0;
    for (int i = 0; i + 1 < room.lines; ++i) {
        const std::size_t end = fitted.find('\n', start);
        cut.append(fitted, start, end - start + 1);
        start = end + 1;
    }
    return cut + "…";
}

void showMessage(const std::string& box, const std::string& terminal, const char* caption, int icon) {
    const std::string fitted = fitToBox(box, screenBoxRoom(), gameFolderText(MessageCopy::Box));
    ShowMessageBox(fitted.c_str(), caption, KitBoxOk, icon, terminal.c_str());
}

BoxRoom screenBoxRoom() {
    const KitBoxRoom screen = MessageBoxRoom();
    return {std::clamp(screen.columns, 1, kMostBoxColumns), std::clamp(screen.lines, 1, kMostBoxLines)};
}

namespace {

// Whether fitToBox cut a text short: its last line is "…" alone.
bool cutShort(const std::string& box) {
    return box == "…" || box.ends_with("\n…");
}

// `head`, the names of files one a line, and `foot`, a blank line between each: in the terminal's copy every
// name, spelt as that copy spells a name; in the box's, laid out for `room` (the game folder `folder` broken
// as a path where the head or foot holds it), as many names as its lines hold, a name longer than a line
// broken after a "/", and the rest counted below them.
std::string namedFilesMessage(const std::string& headText, const std::vector<std::string>& names,
                              const std::string& footText, MessageCopy copy, const BoxRoom& room,
                              std::string_view folder = {}) {
    const bool box = copy == MessageCopy::Box;
    auto fit = [&](const std::string& text) { return box ? fitToBox(text, room, folder) : text; };
    const std::string foot = fit(footText);
    auto counting = [&](std::size_t named) {
        if (named == 0) return fit("すべての名前は端末に出ています。\nEvery one is named on the terminal.");
        const std::string rest = std::to_string(names.size() - named);
        return fit("ほかに " + rest + " 件。すべての名前は端末に出ています。\nAnd " + rest +
                   " more, every one named on the terminal.");
    };
    std::string head = fit(headText);
    // A folder in the head gives up its middle, as fitToBox gives it up in a box too short for it, where the
    // lines that must follow the head (at least the count and the foot) would not fit below it otherwise.
    const int below = 2 + lineCount(counting(0)) + lineCount(foot);
    if (box && !folder.empty() && lineCount(head) + below > room.lines && room.lines > below) {
        const std::string shorter = fitToBox(headText, BoxRoom{room.columns, room.lines - below}, folder);
        if (!cutShort(shorter)) head = shorter;
    }
    std::vector<std::vector<std::string>> lines;
    int all = 0;
    for (const std::string& name : names) {
        const std::string shown = shownFileName(name, copy);
        lines.push_back(box ? pathLines(shown, room.columns, 5) : std::vector<std::string>{shown});
        all += static_cast<int>(lines.back().size());
    }
    // Around the names: the lines above and a blank one, a blank one and the lines below, and in the box a
    // blank one and the lines that count the names it leaves out, set apart from the last name.
    const int around = lineCount(head) + 2 + lineCount(foot);
    std::size_t named = lines.size();
    if (box && around + all > room.lines) {
        const int forNames = room.lines - around - 1 - lineCount(counting(1));
        named = 0;
        for (int used = 0; named < lines.size(); ++named) {
            used += static_cast<int>(lines[named].size());
            if (used > forNames) break;
        }
    }
    std::string text = head + "\n";
    for (std::size_t i = 0; i < named; ++i)
        for (const std::string& line : lines[i]) text += "\n" + line;
    if (named < names.size()) text += (named > 0 ? "\n\n" : "\n") + counting(named);
    text += "\n\n" + foot;
    // A head too tall for a very small screen leaves no line for a name: the box is cut short as any is.
    return box && lineCount(text) > room.lines ? fitToBox(text, room, folder) : text;
}

}  // namespace

std::string failedLoadsMessage(const std::vector<std::string>& names, MessageCopy copy, const BoxRoom& room) {
    const bool box = copy == MessageCopy::Box;
    const std::string end = "The game goes on without " + std::string(names.size() == 1 ? "it." : "them.");
    // One file is named in the sentences themselves, where they fit the box.
    if (names.size() == 1) {
        const std::string name = shownFileName(names.front(), copy);
        const std::string japanese = "ゲームのデータ " + name + " を読み込めません。";
        const std::string english = name + " cannot be loaded: missing or damaged.";
        if (!box || std::max(columnsOf(japanese), columnsOf(english)) <= room.columns) {
            const std::string text =
                japanese + "\nファイルが無いか、壊れています。\n\n" + english + "\n" + end;
            return box ? fitToBox(text, room) : text;
        }
    }
    const std::string count = std::to_string(names.size());
    return namedFilesMessage("ゲームのデータ " + count +
                                 " 件を読み込めません。ファイルが無いか、壊れています。\n" +
                                 (names.size() == 1 ? std::string("A file") : count + " files") +
                                 " of the game's data cannot be loaded: missing or damaged.",
                             names, end, copy, room);
}

std::string unreadableArchiveMessage(const UnreadableArchive& archive, const std::string& where,
                                     const std::vector<std::string>& names, MessageCopy copy,
                                     const BoxRoom& room) {
    const std::string text = unreadableArchiveMessage(archive, true, where);
    if (names.empty()) return copy == MessageCopy::Box ? fitToBox(text, room, where) : text;
    // What the archive should have held and the folder does not give either, counted as the boot counts
    // damaged files: the README's layout, the fonts and text tables beside the archive, gives no picture.
    const std::string count = std::to_string(names.size());
    const auto message = [&](bool brief) {
        const ArchiveWords words = archiveWords(archive, true, where, brief);
        const std::string head =
            words.japanese + "\nGAMEDATA フォルダからもゲームのデータ " + count +
            " 件を読み込めません。ファイルが無いか、壊れています。\n\n" + words.english + "\nNor can " +
            (names.size() == 1 ? std::string("a file") : count + " files") +
            " of the game's data be loaded from the GAMEDATA folder: missing or damaged.";
        return namedFilesMessage(head, names, kGoesOnFromTheFolder, copy, room, where);
    };
    // On a small screen the box would be cut short after the count: it keeps every sentence of its own, and
    // leaves out the list of what may stand in the archive's place.
    const std::string full = message(false);
    if (copy == MessageCopy::Box && archive.notAFile && cutShort(full)) return message(true);
    return full;
}
