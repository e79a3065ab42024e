#include <unistd.h>

#include "frame/csv_tables.h"
#include "frame_fixture.h"
#include "kit/data_limits.h"
#include "support/child_process.h"

namespace {

class Csv : public FrameTest {};

// "こんにちは" in CP932.
const std::string kHelloCp932 = "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd";
const std::string kHelloUtf8 = "こんにちは";

}  // namespace

TEST_F(Csv, TalkRowsAsTheDialogueUsesThem) {
    game.writeFile("GAMEDATA/texts/Talks/Talk1-1.csv",
                   "speaker,text,picture,side\n"
                   "\"Tavi\",\"NOTHING\",\"SAME\",\"LEFT\"\n"
                   "\"" +
                       kHelloCp932 + "\",\"" + kHelloCp932 +
                       "!\",\"GAMEDATA/img/player/char/tavi01.png\",\"RIGHT\"\n");
    TalkRow row;
    ASSERT_EQ(readTalkRow("GAMEDATA\\texts\\Talks\\Talk1-1.csv", 1, row), 1);
    EXPECT_EQ(row.speaker, "Tavi");
    EXPECT_EQ(row.text, " ");
    EXPECT_FALSE(row.loadPortrait);
    EXPECT_FALSE(row.rightSpeaks);
    ASSERT_EQ(readTalkRow("GAMEDATA\\texts\\Talks\\Talk1-1.csv", 2, row), 1);
    EXPECT_EQ(row.speaker, kHelloUtf8);
    EXPECT_EQ(row.text, kHelloUtf8 + "!");
    EXPECT_EQ(row.portrait, "GAMEDATA/img/player/char/tavi01.png");
    EXPECT_TRUE(row.loadPortrait);
    EXPECT_TRUE(row.rightSpeaks);
    EXPECT_EQ(readTalkRow("GAMEDATA\\texts\\Talks\\Talk9-9.csv", 1, row), 0);
}

TEST_F(Csv, AwkwardTalkFiles) {
    const std::string longText(5000, 'a');
    game.writeFile("t.csv",
                   "h\r\n"
                   "\"A\",\"" +
                       longText +
                       "\",\"SAME\",\"LEFT\"\r\n"          // CRLF and a long line
                       "\"B\",\"x\"\r\n"                   // missing fields
                       "\"C\",\"\",\"SAME\",\"LEFT\"\r\n"  // an empty field
                       "\"D\",\"y\",\"SAME\",\"LEFT\"");   // no newline at the end
    TalkRow row;
    readTalkRow("t.csv", 1, row);
    EXPECT_EQ(row.text, longText);
    EXPECT_EQ(row.side, "LEFT");
    EXPECT_FALSE(row.rightSpeaks);
    readTalkRow("t.csv", 2, row);
    EXPECT_EQ(row.speaker, "B");
    EXPECT_EQ(row.text, "x");
    EXPECT_EQ(row.side, "");
    readTalkRow("t.csv", 3, row);
    EXPECT_EQ(row.speaker, "C");
    EXPECT_EQ(row.text, "");
    EXPECT_EQ(row.side, "LEFT");
    readTalkRow("t.csv", 4, row);
    EXPECT_EQ(row.speaker, "D");
    EXPECT_EQ(row.side, "LEFT");
    EXPECT_EQ(readTalkRow("t.csv", 99, row), 1);  // past the end: empty fields
    EXPECT_EQ(row.speaker, "");
}

TEST_F(Csv, FieldRules) {
    EXPECT_EQ(unquoteField("\"abc\""), "abc");
    EXPECT_EQ(unquoteField("\"\""), "");
    EXPECT_EQ(unquoteField("\""), "");
    EXPECT_EQ(unquoteField(""), "");
    int v = 0;
    EXPECT_TRUE(parseIntField(" 12x", v));
    EXPECT_EQ(v, 12);
    EXPECT_FALSE(parseIntField("\"12\"", v));
    EXPECT_TRUE(parseIntField("99999999999", v));
    EXPECT_EQ(v, 2147483647);
    EXPECT_EQ(splitCsvFields("a,,b").size(), 3u);
    EXPECT_EQ(decodeGameText(kHelloCp932), kHelloUtf8);
    EXPECT_EQ(decodeGameText(kHelloUtf8), kHelloUtf8);
    EXPECT_EQ(decodeGameText("plain"), "plain");
}

namespace {
std::string musicRow(int id, const std::string& title) {
    return std::to_string(id) + ",\"" + title +
           "\",\"src\",\"c1\",\"c2\",\"c3\",\"more\",\"GameData/music/x.ogg\",1500\n";
}
}  // namespace

TEST_F(Csv, MusicTableKeepsUnlockedTracks) {
    game.writeFile("GAMEDATA/texts/Music.csv",
                   "id,title\n" + musicRow(1, "one") + musicRow(2, "two") + musicRow(3, kHelloCp932) +
                       "9999,\"\",\"\",\"\",\"\",\"\",\"\",\"\",0\n" + musicRow(4, "after the end"));
    soundManager.unlockedTracks.set(1);
    soundManager.unlockedTracks.set(3);
    soundManager.unlockedTracks.set(4);
    loadMusicTable();
    EXPECT_EQ(menuManager.musicText[0][0], "one");
    EXPECT_EQ(menuManager.musicText[0][1], kHelloUtf8);
    EXPECT_EQ(menuManager.musicText[0][2], "LAST");
    EXPECT_EQ(menuManager.musicLast, 1);
    EXPECT_EQ(menuManager.musicText[1][0], "src");
    EXPECT_EQ(menuManager.musicText[6][1], "GameData/music/x.ogg");
    EXPECT_EQ(menuManager.musicNumber[1], 1500);
}

TEST_F(Csv, MusicTableEndsAtTheEndOfTheFile) {
    // No 9999 row, ids out of range, a row that does not scan, more rows than the table holds.
    std::string text = "header\n" + musicRow(40, "forty") + musicRow(-3, "neg") + "garbage\n";
    for (int i = 0; i < 60; ++i) text += musicRow(1 + i % 39, "t" + std::to_string(i));
    game.writeFile("GAMEDATA/texts/Music.csv", text);
    soundManager.unlockedTracks.set();  // every bit, 0 and 39 included
    loadMusicTable();
    EXPECT_EQ(menuManager.musicLast, 38);
    EXPECT_EQ(menuManager.musicText[0][0], "t0");
    EXPECT_EQ(menuManager.musicText[0][39], "LAST");

    // Nothing unlocked: only "LAST", and a missing file leaves the tables as they were.
    soundManager.unlockedTracks.reset();
    loadMusicTable();
    EXPECT_EQ(menuManager.musicLast, -1);
    EXPECT_EQ(menuManager.musicText[0][0], "LAST");
    std::remove(game.path("GAMEDATA/texts/Music.csv").c_str());
    menuManager.musicLast = 5;
    loadMusicTable();
    EXPECT_EQ(menuManager.musicLast, 5);
}

TEST_F(Csv, GalleryEntriesLoadTheirPicturesInOrder) {
    game.writePng("g/a.png", 4, 4);
    game.writePng("g/b.png", 8, 4);
    game.writePng("g/c.png", 4, 8);
    game.writeFile("GAMEDATA/texts/Gallery.csv",
                   "id,path\n11,\"g/x.png\"\n12,\"g/a.png\"\r\n12,\"g/b.png\"\n12,\"g/c.png\"\n13,\"g/"
                   "a.png\"\n12,\"g/a.png\"\n");
    loadGalleryPicture(12);
    ASSERT_EQ(menuManager.galleryImages.size(), 3u);
    int w = 0, h = 0;
    ReadImageSize(menuManager.galleryImages[0], &w, &h);
    EXPECT_EQ(w, 4);
    ReadImageSize(menuManager.galleryImages[1], &w, &h);
    EXPECT_EQ(w, 8);
    ReadImageSize(menuManager.galleryImages[2], &w, &h);
    EXPECT_EQ(h, 8);
    loadGalleryPicture(77);  // an id that never occurs ends at the end of the file
    EXPECT_EQ(menuManager.galleryImages.size(), 3u);
    loadGalleryPicture(11);  // a picture that fails to load stores -1
    ASSERT_EQ(menuManager.galleryImages.size(), 4u);
    EXPECT_EQ(menuManager.galleryImages[3], -1);
}

// A table larger than any text table can be (a sparse file here) is damaged data: every read of it fails at
// once, as for a missing table, and reads nothing of it; the boot finds it from its size alone. One at the
// limit is read as ever.
TEST_F(Csv, ATableTooLargeToBeOneIsRefusedUnread) {
    const char* talk = "GAMEDATA\\texts\\Talks\\Talk1-1.csv";
    const std::uint64_t sizes[] = {kTextTableSizeLimit, kTextTableSizeLimit + 1, std::uint64_t{3} << 30};
    for (std::uint64_t size : sizes) {
        SCOPED_TRACE(size);
        game.writeFile("GAMEDATA/texts/Talks/Talk1-1.csv", "h\n\"Tavi\",\"Hi\",\"SAME\",\"LEFT\"\n");
        ASSERT_EQ(::truncate(game.path("GAMEDATA/texts/Talks/Talk1-1.csv").c_str(), off_t(size)), 0);
        // In a child kept to an address space that the file past the limit would fill.
        const ChildRun r = runInChild([&](int out) {
            TalkRow row;
            row.speaker = "before";
            std::vector<std::string> records;
            sayToParent(out, std::to_string(readTalkRow(talk, 1, row)) + " " + row.speaker + " " +
                                 (readCsvRecords(talk, records) ? "read" : "refused") + " " +
                                 (textTableTooLarge(talk) ? "too large" : "fits"));
            return 0;
        });
        ASSERT_TRUE(r.ended) << r.said;
        EXPECT_EQ(r.said,
                  size <= kTextTableSizeLimit ? "1 Tavi read fits\n" : "0 before refused too large\n");
    }
    // Missing, or no file (a folder in its place): not too large, and not read.
    std::remove(game.path("GAMEDATA/texts/Talks/Talk1-1.csv").c_str());
    EXPECT_FALSE(textTableTooLarge(talk));
    game.makeFolder("GAMEDATA/texts/Talks/Talk1-1.csv");
    EXPECT_FALSE(textTableTooLarge(talk));
}
