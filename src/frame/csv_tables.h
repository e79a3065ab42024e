// The game's CSV text tables ("GAMEDATA\texts\..."): talks, the music room and the gallery. Plain files
// (never through the archive), in the data's code page CP932, decoded to UTF-8 when read. Every line is one
// record, the first line is a header; text fields are quoted; CRLF or LF line ends; any line length; a
// missing field reads as empty text or 0.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The text of a data file in UTF-8 (CP932 decoded; a file that is already UTF-8 is taken as it is).
std::string decodeGameText(std::string_view bytes);

// The records of a table file after its header line, decoded and split into lines (line ends removed).
// False when the file cannot be opened, or is larger than any text table can be (kit/data_limits.h), which is
// then not read.
bool readCsvRecords(const char* path, std::vector<std::string>& records);
// True when a table file is there but larger than any text table can be: damaged data, which no read of it
// reads. Found from the file's size alone.
bool textTableTooLarge(const char* path);

// One record split at commas; each field as written.
std::vector<std::string> splitCsvFields(std::string_view line);
// A quoted field without its quotes: the first and the last character removed (empty for fewer than two).
std::string unquoteField(std::string_view field);
// A decimal integer field as the C runtime scans it (leading blanks, sign, digits); false when none.
bool parseIntField(std::string_view field, int& out);

// A talk record, ready for the dialogue: speaker, line ("NOTHING" becomes one space), portrait path ("SAME":
// keep the portrait), and which side speaks.
struct TalkRow {
    std::string speaker;
    std::string text;
    std::string portrait;
    std::string side;
    bool rightSpeaks = false;   // side is not "LEFT"
    bool loadPortrait = false;  // portrait is not "SAME": load it into the speaking side's portrait
};
// Record number `row` of a talk table (the line after skipping `row` lines, so the talk scripts' row 1 is the
// first record). Returns 0 when the file cannot be opened or is too large to be a table (nothing changes), 1
// otherwise; a row past the end of the file reads as empty fields.
int readTalkRow(const char* csvPath, int row, TalkRow& out);

// Rebuilds the music room's tables of menuManager from "GAMEDATA\texts\Music.csv", keeping the rows whose
// track is unlocked in soundManager.unlockedTracks; the row after the last kept one reads "LAST".
void loadMusicTable();
// Appends the pictures of gallery entry id (consecutive rows with that id) to menuManager.galleryImages.
void loadGalleryPicture(int id);

inline constexpr const char* kMusicTablePath = "GAMEDATA\\texts\\Music.csv";
inline constexpr const char* kGalleryTablePath = "GAMEDATA\\texts\\Gallery.csv";
