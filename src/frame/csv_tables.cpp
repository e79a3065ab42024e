#include "frame/csv_tables.h"

#include <cstdlib>

#include "frame/menu_state.h"
#include "frame/sound_manager.h"
#include "kit/data_limits.h"
#include "kit/kit.h"

namespace {

bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int trail;
        if (c < 0x80)
            trail = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            trail = 1;
        else if ((c & 0xF0) == 0xE0)
            trail = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            trail = 3;
        else
            return false;
        if (trail > 0 && i + trail >= s.size()) return false;
        for (int k = 1; k <= trail; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += 1 + trail;
    }
    return true;
}

bool hasHighBytes(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

}  // namespace

std::string decodeGameText(std::string_view bytes) {
    if (!hasHighBytes(bytes)) return std::string(bytes);
    // Japanese CP932 text is almost never valid UTF-8; a table saved as UTF-8 by an editor is taken as it is.
    if (isValidUtf8(bytes)) return std::string(bytes);
    return Cp932ToUtf8(bytes);
}

namespace {

// The records of decoded text: one a line, the header line left out, line ends trimmed.
void splitRecords(const std::string& text, std::vector<std::string>& records) {
    records.clear();
    std::size_t pos = 0;
    bool header = true;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        const bool last = eol == std::string::npos;
        if (last) eol = text.size();
        std::string line = text.substr(pos, eol - pos);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        if (!header) records.push_back(std::move(line));
        header = false;
        pos = eol + 1;
    }
}

// The file is read anew on every call, as the game reads it; only the decoding and splitting of bytes just
// seen are remembered (the talk reads its table one row at a time, and decoding a CP932 table is most of
// the cost). Null when the file cannot be read, and, unread, when it is larger than any text table can be.
const std::vector<std::string>* recordsOf(const char* path) {
    struct Memo {
        std::string raw;
        std::vector<std::string> records;
        bool valid = false;
    };
    static Memo memo;
    std::string raw;
    if (!ReadWholePlainFile(path, raw, kTextTableSizeLimit)) return nullptr;
    if (!memo.valid || memo.raw != raw) {
        memo.valid = false;
        splitRecords(decodeGameText(raw), memo.records);
        memo.raw = std::move(raw);
        memo.valid = true;
    }
    return &memo.records;
}

}  // namespace

bool textTableTooLarge(const char* path) {
    const std::int64_t size = PlainFileSize(path);
    return size >= 0 && static_cast<std::uint64_t>(size) > kTextTableSizeLimit;
}

bool readCsvRecords(const char* path, std::vector<std::string>& records) {
    const std::vector<std::string>* read = recordsOf(path);
    if (!read) return false;
    records = *read;
    return true;
}

std::vector<std::string> splitCsvFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t pos = 0;
    while (true) {
        const std::size_t comma = line.find(',', pos);
        if (comma == std::string_view::npos) {
            fields.emplace_back(line.substr(pos));
            break;
        }
        fields.emplace_back(line.substr(pos, comma - pos));
        pos = comma + 1;
    }
    return fields;
}

std::string unquoteField(std::string_view field) {
    if (field.size() < 2) return std::string();
    return std::string(field.substr(1, field.size() - 2));
}

bool parseIntField(std::string_view field, int& out) {
    const std::string s(field);
    const char* p = s.c_str();
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    if (end == p) return false;
    out = v > 2147483647L ? 2147483647 : (v < -2147483647L - 1 ? -2147483647 - 1 : static_cast<int>(v));
    return true;
}

int readTalkRow(const char* csvPath, int row, TalkRow& out) {
    const std::vector<std::string>* records = recordsOf(csvPath);
    if (!records) return 0;
    std::string_view line;
    if (row >= 1 && static_cast<std::size_t>(row) <= records->size()) line = (*records)[row - 1];
    const std::vector<std::string> f = splitCsvFields(line);
    auto field = [&](std::size_t i) { return i < f.size() ? unquoteField(f[i]) : std::string(); };
    out.speaker = field(0);
    out.text = field(1);
    if (out.text == "NOTHING") out.text = " ";
    out.portrait = field(2);
    out.side = field(3);
    out.loadPortrait = out.portrait != "SAME";
    out.rightSpeaks = out.side != "LEFT";
    return 1;
}

void loadMusicTable() {
    std::vector<std::string> records;
    if (!readCsvRecords(kMusicTablePath, records)) return;
    int n = 0;
    // A table without its 9999 row ends at the end of the file, as if the row were there.
    for (std::size_t r = 0; r <= records.size(); ++r) {
        int id = 9999;
        bool scanned = true;
        std::vector<std::string> f;
        if (r < records.size()) {
            f = splitCsvFields(records[r]);
            scanned = parseIntField(f[0], id);
        }
        if (scanned && id == 9999) {
            menuManager.musicText[0][n] = "LAST";
            menuManager.musicLast = n - 1;
            return;
        }
        // A row that does not scan is never shown; ids are positions of the 40-track set. 39 kept rows fill
        // the table but for "LAST".
        if (!scanned || id < 0 || id > 39 ||
            !soundManager.unlockedTracks.test(static_cast<std::size_t>(id)) || n >= 39)
            continue;
        for (int t = 0; t < 7; ++t)
            menuManager.musicText[t][n] =
                static_cast<std::size_t>(t + 1) < f.size() ? unquoteField(f[t + 1]) : "";
        int loop = 0;
        if (f.size() > 8 && !parseIntField(f[8], loop)) loop = 0;
        menuManager.musicNumber[n] = loop;
        n += 1;
    }
}

void loadGalleryPicture(int id) {
    std::vector<std::string> records;
    if (!readCsvRecords(kGalleryTablePath, records)) return;
    bool inEntry = false;
    for (const std::string& rec : records) {
        const std::vector<std::string> f = splitCsvFields(rec);
        int rowId = 0;
        if (!parseIntField(f[0], rowId)) rowId = 0;
        if (rowId != id) {
            if (inEntry) break;
            continue;
        }
        inEntry = true;
        const std::string path = f.size() > 1 ? unquoteField(f[1]) : std::string();
        menuManager.galleryImages.push_back(LoadImageFile(path.c_str(), 0));
    }
}
