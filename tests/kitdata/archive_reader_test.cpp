/*
 * Checks that archives come back byte for byte through the reader, and that malformed ones are
 * refused. The tests take either the fixed bytes of kTinyArchive, whose layout is known to the
 * byte, or an archive made by BuildArchive from a tree kept in memory as the expected result.
 * Those bytes are opened as a file, as a memory image or both, then looked up, streamed and
 * searched through the small helpers at the top. The tests on damage patch single fields or flip
 * bytes, and pass most results through TryEverything, which counts the ways of opening that still
 * succeed. Random input comes from generators with fixed seeds, so a failure repeats on the next
 * run.
 */
#include "kitdata/archive_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "kitdata/archive_test_util.h"

using namespace kitdata;
using namespace kitdata_test;

namespace {

// Bytes as a string of unsigned values, so they compare equal with the tree's data.
std::basic_string<uint8_t> ReadAllBytes(ArchiveStream& s) {
    std::basic_string<uint8_t> out;
    // Smaller than most test files, so one file takes many reads and the stream's position has to
    // carry over between them: 300000 bytes need 901 reads, and one more that returns 0 and ends
    // the loop.
    uint8_t buf[333];
    while (uint64_t n = ReadArchiveStream(s, buf, sizeof buf)) out.append(buf, n);
    return out;
}

std::string ReadAll(ArchiveStream& s) {
    std::string out;
    char buf[333];
    while (uint64_t n = ReadArchiveStream(s, buf, sizeof buf)) out.append(buf, n);
    return out;
}

// Folders get a trailing slash so that the expected lists can tell them from files. A search that
// finds nothing starts as null and gives an empty list.
std::vector<std::string> Search(Archive& a, const std::string& pattern) {
    std::vector<std::string> names;
    ArchiveFileInfo info;
    ArchiveSearch* s = StartArchiveSearch(a, pattern, info);
    if (!s) return names;
    // Starting the search has already filled info with the first hit, so it is stored before the
    // search is continued; a plain while loop would lose it.
    do names.push_back(info.name + (info.isFolder ? "/" : ""));
    while (ContinueArchiveSearch(*s, info) == 0);
    EndArchiveSearch(s);
    return names;
}

class TinyArchive : public ::testing::Test {
  protected:
    void SetUp() override {
        bytes = Hex(kTinyArchive);
        // The tests patch this archive at fixed offsets, so a changed or badly decoded fixture has
        // to stop here. A fatal failure in SetUp keeps the test body from running.
        ASSERT_EQ(bytes.size(), 393u);
        path = folder.path() / "tiny.dat";
        WriteFile(path, bytes);
        ASSERT_EQ(OpenArchiveFile(archive, path.string()), 0);
    }
    // Declared before the archive: members are destroyed in reverse order, so the archive goes
    // first and the folder is deleted after it.
    TempFolder folder;
    std::filesystem::path path;
    std::vector<uint8_t> bytes;
    Archive archive;
};

}  // namespace

TEST_F(TinyArchive, LooksUpCaseInsensitivelyAndStreams) {
    // Five spellings of one entry: either separator, either case, a leading or doubled separator,
    // and dot segments that stay inside the root. Climbing above the root, as in "../img/a.png"
    // below, is a miss instead.
    for (const char* p : {"img\\a.png", "IMG/A.PNG", "/img/a.png", "img//a.png", "./img/../img/a.png"}) {
        ArchiveStream s;
        ASSERT_EQ(OpenArchiveStream(s, archive, p), 0) << p;
        EXPECT_EQ(ReadAll(s), "HELLO") << p;
        CloseArchiveStream(s);
    }
    ArchiveStream s;
    EXPECT_EQ(OpenArchiveStream(s, archive, "img"), -1);  // a folder is not a file
    EXPECT_EQ(OpenArchiveStream(s, archive, "img\\"), -1);
    EXPECT_EQ(OpenArchiveStream(s, archive, "a.png"), -1);  // not at the root
    EXPECT_EQ(OpenArchiveStream(s, archive, "img/b.png"), -1);
    EXPECT_EQ(OpenArchiveStream(s, archive, "img/a.png/x"), -1);
    EXPECT_EQ(OpenArchiveStream(s, archive, "../img/a.png"), -1);
    uint32_t off = 0, size = 0;
    ASSERT_EQ(GetArchiveFileInfo(archive, "img\\a.png", off, size), 0);
    // The entry's own data address is 0, counted from the start of the data, which the header puts
    // at 64. The offset reported is therefore the one within the whole file.
    EXPECT_EQ(off, 64u);
    EXPECT_EQ(size, 5u);
    // This archive was opened from a file, so there is no memory image to point to.
    EXPECT_EQ(GetArchiveImage(archive), nullptr);
}

TEST_F(TinyArchive, ReadEndFlagAndSeekClamping) {
    ArchiveStream s;
    ASSERT_EQ(OpenArchiveStream(s, archive, "img\\a.png"), 0);
    char buf[20];
    // Asking for more than is left gives a short count, here 5 of 20, and not an error.
    EXPECT_EQ(ReadArchiveStream(s, buf, 20), 5u);
    EXPECT_EQ(IsArchiveStreamAtEnd(s), 0);  // a read that stops at the end does not set the flag
    EXPECT_EQ(ReadArchiveStream(s, buf, 20), 0u);
    EXPECT_EQ(IsArchiveStreamAtEnd(s), -1);
    // The third argument is the origin: 0 for the start, 1 for the current position, 2 for the
    // end. A target before the start is clamped to 0 and still counts as success, and the seek
    // clears the end flag.
    EXPECT_EQ(SeekArchiveStream(s, -5, 0), 0);
    EXPECT_EQ(TellArchiveStream(s), 0u);
    EXPECT_EQ(IsArchiveStreamAtEnd(s), 0);
    // Five past the end would be 10; the position is held at the size, 5.
    SeekArchiveStream(s, 5, 2);
    EXPECT_EQ(TellArchiveStream(s), 5u);
    // From 5 back to 3, which leaves the two bytes "LO" for a read that asks for 20.
    SeekArchiveStream(s, -2, 1);
    EXPECT_EQ(ReadArchiveStream(s, buf, 20), 2u);
    EXPECT_EQ(std::string(buf, 2), "LO");
    // The position is 5, so adding INT64_MAX directly would overflow a signed 64-bit value. The
    // clamp has to hold without relying on that sum.
    SeekArchiveStream(s, INT64_MAX, 1);
    EXPECT_EQ(TellArchiveStream(s), 5u);
    SeekArchiveStream(s, INT64_MIN, 1);
    EXPECT_EQ(TellArchiveStream(s), 0u);
    EXPECT_EQ(IsArchiveStreamReady(s), 1);
}

TEST_F(TinyArchive, SearchListsEntriesThenDots) {
    // The dot entries come after the real ones, and the root has only "./" because nothing lies
    // above it. They are matched against the pattern too, so "*.PNG" leaves them out.
    EXPECT_EQ(Search(archive, "img\\*"), (std::vector<std::string>{"a.png", "./", "../"}));
    EXPECT_EQ(Search(archive, "*"), (std::vector<std::string>{"img/", "./"}));
    EXPECT_EQ(Search(archive, "img/*.PNG"), (std::vector<std::string>{"a.png"}));
    EXPECT_EQ(Search(archive, "img/*.png"), (std::vector<std::string>{"a.png"}));
    EXPECT_TRUE(Search(archive, "img/*.ogg").empty());
    EXPECT_TRUE(Search(archive, "nothere/*").empty());
    EXPECT_EQ(Search(archive, "I?G"), (std::vector<std::string>{"img/"}));
}

// A star runs to the first character that equals the one after it and never tries a later one. For
// "BAA" and "*A" it stops at the first A, the pattern is then used up with one A left over, and
// the match fails. "BA" has nothing left over and matches.
TEST(ArchiveWildcard, NoGoingBackAfterAStar) {
    EXPECT_FALSE(MatchArchiveWildcard("BAA", "*A", 932));
    EXPECT_TRUE(MatchArchiveWildcard("BA", "*A", 932));
    EXPECT_TRUE(MatchArchiveWildcard("A.PNG", "*.PNG", 932));
    EXPECT_TRUE(MatchArchiveWildcard("A.PNG", "**", 932));
    EXPECT_TRUE(MatchArchiveWildcard("A.PNG", "A?PNG", 932));
    EXPECT_FALSE(MatchArchiveWildcard("A.PNG", "A.PN", 932));
    EXPECT_FALSE(MatchArchiveWildcard("", "?", 932));
}

TEST(ArchiveReader, TwoStreamsReadInterleaved) {
    TempFolder folder;
    ArchiveNode root;
    root.directory = true;
    for (int i = 0; i < 2; ++i) {
        ArchiveNode f;
        f.name = "f" + std::to_string(i) + ".bin";
        f.data.resize(50000);
        // The factor is 3 for the first file and 4 for the second, so the contents differ from
        // byte 1 on and bytes taken from the wrong file show up in the comparison.
        for (size_t k = 0; k < f.data.size(); ++k) f.data[k] = uint8_t(k * (i + 3));
        root.children.push_back(f);
    }
    ArchiveWriteOptions opt;
    opt.mode = ArchiveFileMode::Raw;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(BuildArchive(root, opt, bytes));
    WriteFile(folder.path() / "a.dat", bytes);
    Archive a;
    ASSERT_EQ(OpenArchiveFile(a, (folder.path() / "a.dat").string()), 0);
    ArchiveStream s0, s1;
    ASSERT_EQ(OpenArchiveStream(s0, a, "F0.BIN"), 0);
    ASSERT_EQ(OpenArchiveStream(s1, a, "f1.bin"), 0);
    std::vector<uint8_t> got0, got1;
    uint8_t buf[997];
    // The streams share one archive but must each keep their own position. With unequal read sizes
    // the first file is done after 51 reads and the second after 100, so the loop goes on until
    // both return 0, and a finished stream is read again many times.
    for (;;) {
        uint64_t n0 = ReadArchiveStream(s0, buf, 997);
        got0.insert(got0.end(), buf, buf + n0);
        uint64_t n1 = ReadArchiveStream(s1, buf, 501);
        got1.insert(got1.end(), buf, buf + n1);
        if (n0 == 0 && n1 == 0) break;
    }
    EXPECT_EQ(got0, root.children[0].data);
    EXPECT_EQ(got1, root.children[1].data);
}

// The LZ stage is skipped for what it cannot shrink (already compressed pictures, sounds and movies): their
// entries say they are not LZ-coded, and every file reads back whole, from the file and from a memory image.
TEST(ArchiveReader, LzArchivesStoreWhatLzCannotShrinkAsItIs) {
    std::mt19937 rng(33);
    struct Case {
        const char* name;
        size_t size;
        bool noisy;
        bool lzCoded;
    };
    // The last column is what the entry must say. The repeated row shrinks and is LZ-coded; the
    // noise and the empty file are not. The expectation is the same for both modes, since the
    // Huffman stage does not change the LZ mark.
    const Case cases[] = {
        {"noise_large.png", 300000, true, false},
        {"noise_small.ogg", 1000, true, false},
        {"pattern.csv", 300000, false, true},
        {"empty.txt", 0, false, false},
    };
    for (ArchiveFileMode mode : {ArchiveFileMode::Lz, ArchiveFileMode::LzHuffman}) {
        ArchiveNode root;
        root.directory = true;
        for (const Case& c : cases) {
            ArchiveNode f;
            f.name = c.name;
            f.data.resize(c.size);
            // The text row is 10 characters long, so k % 10 repeats it without ever reaching the
            // string's terminator.
            for (size_t k = 0; k < c.size; ++k)
                f.data[k] = c.noisy ? uint8_t(rng()) : uint8_t("row,12,ab\n"[k % 10]);
            root.children.push_back(f);
        }
        ArchiveWriteOptions opt;
        opt.mode = mode;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(BuildArchive(root, opt, bytes));
        std::vector<uint8_t> image = bytes;
        Archive a;
        ASSERT_EQ(OpenArchiveImage(a, image.data(), image.size(), true, false), 0);
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].name);
            std::string upper = cases[i].name;
            std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
            const std::optional<ArchiveLookup> found = FindArchiveEntry(a, upper);
            ASSERT_TRUE(found);
            // An lzSize of kAllOnes marks an entry that is not LZ-coded.
            EXPECT_EQ(found->entry.lzSize != kAllOnes, cases[i].lzCoded);
            ArchiveStream s;
            ASSERT_EQ(OpenArchiveStream(s, a, upper), 0);
            const std::basic_string<uint8_t> got = ReadAllBytes(s);
            CloseArchiveStream(s);
            // The sizes are compared first because this form of std::equal takes no end for the
            // second range and would read past the data if got were longer.
            EXPECT_TRUE(got.size() == root.children[i].data.size() &&
                        std::equal(got.begin(), got.end(), root.children[i].data.begin()));
        }
        CloseArchive(a);
    }
}

// Every mode, table form, scrambling and Huffman extent; whole reads and seeks with partial reads, from the
// file and from a memory image.
TEST(ArchiveReader, RoundTripsEveryMode) {
    TempFolder folder;
    std::mt19937 rng(20);
    const ArchiveFileMode modes[] = {ArchiveFileMode::Raw, ArchiveFileMode::Lz, ArchiveFileMode::Huffman,
                                     ArchiveFileMode::LzHuffman};
    // Counts the archives, 4 modes by 4 flag values by 3 extents, or 48 in all. It also names the
    // files and decides which archives get a key and which images are copied.
    int run = 0;
    for (ArchiveFileMode mode : modes) {
        // Bit 0 turns scrambling off and bit 1 turns table compression off, so 0 has both on and 3
        // has both off.
        for (uint32_t flags = 0; flags < 4; ++flags) {
            for (uint8_t kib : {uint8_t(255), uint8_t(1), uint8_t(0)}) {
                // RandomTree sizes its edge files by this number. Passing 255 on would make one of
                // them 3 * 255 * 1024 + 5 = 783365 bytes, so 1 is used in its place.
                const ArchiveNode root = RandomTree(rng, 300000, kib == 255 ? 1 : kib);
                ArchiveWriteOptions opt;
                opt.mode = mode;
                opt.scramble = !(flags & 1);
                opt.compressTable = !(flags & 2);
                opt.huffmanKiB = kib;
                // run moves in step with the three values of kib, so the keyed archives are the 16
                // with kib 1. Adding or removing a value in that list changes which combinations
                // get a key.
                if (run % 3 == 1) opt.keyString = "KEY";
                std::vector<uint8_t> bytes;
                ASSERT_TRUE(BuildArchive(root, opt, bytes));
                const auto path = folder.path() / ("r" + std::to_string(run++) + ".dat");
                WriteFile(path, bytes);
                std::vector<TreeFile> files;
                CollectFiles(root, "", files);

                Archive fromFile, fromImage;
                // Stays empty when the archive was built without a key, so that the open gets no
                // key at all instead of an empty one.
                std::optional<std::string_view> key;
                if (!opt.keyString.empty()) key = opt.keyString;
                ASSERT_EQ(OpenArchiveFile(fromFile, path.string(), key), 0);
                // A buffer of its own, because an open in place descrambles the bytes where they
                // lie, while the originals are needed for the comparison at the end.
                std::vector<uint8_t> image = bytes;
                // run was already raised when the path was made, so the first archive has run 1
                // and is used in place, the second is copied, and so on in turn.
                const bool copy = run % 2 == 0;
                ASSERT_EQ(OpenArchiveImage(fromImage, image.data(), image.size(), copy, false, key), 0);
                for (Archive* a : {&fromFile, &fromImage}) {
                    for (const TreeFile& f : files) {
                        std::string upper = f.path;
                        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
                        std::replace(upper.begin(), upper.end(), '/', '\\');
                        ArchiveStream s;
                        ASSERT_EQ(OpenArchiveStream(s, *a, upper), 0) << f.path;
                        const std::basic_string<uint8_t> got = ReadAllBytes(s);
                        ASSERT_EQ(got.size(), f.data->size()) << f.path;
                        ASSERT_TRUE(std::equal(got.begin(), got.end(), f.data->begin()))
                            << f.path << " mode " << int(mode) << " flags " << flags << " kib " << int(kib)
                            << " image " << (a == &fromImage);
                        if (f.data->size() > 10) {
                            // Keeps five bytes available after the position. For a file of 11
                            // bytes the position is 0 to 5, and a read from 5 ends at byte 10.
                            const uint64_t at = rng() % (f.data->size() - 5);
                            SeekArchiveStream(s, int64_t(at), 0);
                            uint8_t buf[5];
                            ASSERT_EQ(ReadArchiveStream(s, buf, 5), 5u);
                            ASSERT_EQ(0, std::memcmp(buf, f.data->data() + at, 5)) << f.path << " at " << at;
                        }
                        CloseArchiveStream(s);
                    }
                }
                // The image is declared after the archives and so is destroyed before them.
                // Closing here lets the archive finish with the buffer while it still exists.
                CloseArchive(fromImage);
                EXPECT_EQ(image, bytes);  // an image used in place is scrambled back at close
            }
        }
    }
}

TEST(ArchiveReader, KeepScrambledImageDescramblesOnRead) {
    std::mt19937 rng(3);
    const ArchiveNode root = RandomTree(rng, 20000, 1);
    for (ArchiveFileMode mode : {ArchiveFileMode::Raw, ArchiveFileMode::LzHuffman}) {
        ArchiveWriteOptions opt;
        opt.mode = mode;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(BuildArchive(root, opt, bytes));
        // Declared before the archive that uses it in place, so it outlives that archive without
        // an explicit close.
        std::vector<uint8_t> image = bytes;
        Archive a;
        // No copy is made and the image is kept scrambled. The bytes must be the same right after
        // the open, which leaves the descrambling to each read.
        ASSERT_EQ(OpenArchiveImage(a, image.data(), image.size(), false, true), 0);
        EXPECT_EQ(image, bytes);
        std::vector<TreeFile> files;
        CollectFiles(root, "", files);
        for (const TreeFile& f : files) {
            ArchiveStream s;
            ASSERT_EQ(OpenArchiveStream(s, a, f.path), 0);
            const std::basic_string<uint8_t> got = ReadAllBytes(s);
            ASSERT_TRUE(got.size() == f.data->size() && std::equal(got.begin(), got.end(), f.data->begin()))
                << f.path;
        }
    }
}

TEST(ArchiveReader, WrongKeyIsRefused) {
    TempFolder folder;
    std::mt19937 rng(4);
    const ArchiveNode root = RandomTree(rng, 5000, 1);
    for (bool compressTable : {true, false}) {
        ArchiveWriteOptions opt;
        opt.compressTable = compressTable;
        opt.keyString = "SECRETKEY";
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(BuildArchive(root, opt, bytes));
        WriteFile(folder.path() / "k.dat", bytes);
        Archive a;
        // The refused open is made with no key at all. The next one uses the same Archive object,
        // so a refusal has to leave it fit for another open.
        EXPECT_EQ(OpenArchiveFile(a, (folder.path() / "k.dat").string()), -1);
        EXPECT_EQ(OpenArchiveFile(a, (folder.path() / "k.dat").string(), "SECRETKEY"), 0);
    }
}

namespace {

// Opens the bytes as a file and as a copied image and reads every file of it; the results must not crash.
int TryEverything(const std::vector<uint8_t>& bytes, const std::filesystem::path& path) {
    WriteFile(path, bytes);
    // One for the file and one for the image: 2 means both ways accept the bytes, 0 that both
    // refuse them.
    int opened = 0;
    Archive a;
    if (OpenArchiveFile(a, path.string()) == 0) {
        ++opened;
        // The pattern lists the root level only. Folders come back with a trailing slash and do
        // not open as streams, so what gets read here are the files directly in the root.
        for (const std::string& p : Search(a, "*")) {
            ArchiveStream s;
            if (OpenArchiveStream(s, a, p) == 0) ReadAll(s);
        }
    }
    std::vector<uint8_t> image = bytes;
    Archive b;
    // Opened in place, not copied. Whether the open succeeds or is refused halfway, the buffer
    // must hold its original bytes again after the close.
    if (OpenArchiveImage(b, image.data(), image.size(), false, false) == 0) ++opened;
    CloseArchive(b);
    EXPECT_EQ(image, bytes);
    return opened;
}

// Takes the bytes by value, so the caller's archive stays whole and each case starts from the same
// one. The index is not checked: at + 8 must lie within the bytes.
std::vector<uint8_t> PatchU64(std::vector<uint8_t> b, size_t at, uint64_t v) {
    StoreU64(&b[at], v);
    return b;
}

}  // namespace

TEST(ArchiveReader, DamagedArchivesAreRefused) {
    TempFolder folder;
    const auto path = folder.path() / "bad.dat";
    std::vector<uint8_t> tiny = Hex(kTinyArchive);
    // The untouched archive must open both ways; otherwise the zeros expected below would prove
    // nothing about the damage.
    ASSERT_EQ(TryEverything(tiny, path), 2);

    // Truncations anywhere refuse the archive (the raw table is at the end).
    for (size_t n = 0; n < tiny.size(); n += 3)
        EXPECT_EQ(TryEverything(std::vector<uint8_t>(tiny.begin(), tiny.begin() + n), path), 0) << n;
    // Magic and version.
    for (uint16_t v : {7, 9}) {
        // The version is the 16-bit field after the two magic bytes. The fixture has 8, so the
        // values just below and just above it are tried.
        std::vector<uint8_t> b = tiny;
        StoreU16(&b[2], v);
        EXPECT_EQ(TryEverything(b, path), 0);
    }
    std::vector<uint8_t> magic = tiny;
    magic[0] = 'd';
    EXPECT_EQ(TryEverything(magic, path), 0);

    // The table block follows the 64-byte header and the 5 bytes of "HELLO". In it come 44 bytes
    // of names, three file records of 72 bytes and two folder records of 32, which puts files at
    // 113 and dirs at 329.
    const size_t table = 69, files = table + 44, dirs = table + 260;
    // Header offsets 16, 24 and 32 hold the start of the table block and, counted from there, the
    // file and directory tables. In a file record, 0 is the name address and 40 the data address,
    // which for a folder is its folder record. In a folder record, 8 is the parent, 16 the entry
    // count and 24 the first entry. With the directory table at 20, only 24 bytes are left before
    // the file table at 44, too few for one record of 32.
    const std::vector<std::vector<uint8_t>> broken = {
        PatchU64(tiny, 16, 1000),  // table past the end
        PatchU64(tiny, 16, ~uint64_t(0)),
        PatchU64(tiny, 24, 400),                      // file table past the table
        PatchU64(tiny, 32, 20),                       // directory table too short for the root's record
        PatchU64(tiny, 32, 44),                       // directory table on top of the file table
        PatchU64(tiny, 24, 260),                      // file table on top of the directory table
        PatchU64(tiny, 32, 325),                      // directory table past the table
        PatchU64(tiny, files + 72 + 0, 5000),         // name address out of range
        PatchU64(tiny, files + 72 + 40, 1000),        // folder record out of range
        PatchU64(tiny, dirs + 16, 1000000),           // entry count past the table
        PatchU64(tiny, dirs + 24, ~uint64_t(0) - 8),  // first entry wraps
        PatchU64(tiny, dirs + 32 + 8, 32),            // parent of "img" is itself
        PatchU64(tiny, files + 72 + 40, 0),           // "img" is the root: a cycle
        PatchU64(tiny, dirs + 8, 0),                  // root with a parent
    };
    for (size_t i = 0; i < broken.size(); ++i) EXPECT_EQ(TryEverything(broken[i], path), 0) << i;

    // A name without its terminator.
    std::vector<uint8_t> unterminated = tiny;
    // Overwrites "IMG" and its zero byte, the upper-case spelling kept ahead of "img" in the name
    // table.
    std::memcpy(&unterminated[table + 16], "IMGX", 4);
    EXPECT_EQ(TryEverything(unterminated, path), 0);

    // Stored bytes out of range: the archive opens from a file, the stream is refused.
    for (uint64_t v : {uint64_t(1000), ~uint64_t(0) - 2}) {
        // The second value is 2^64 - 3: added to the data start of 64 it wraps round to 61, which
        // looks like a place inside the file. The range check must catch the wrap as well as the
        // plain overrun.
        const std::vector<uint8_t> b = PatchU64(tiny, files + 144 + 40, v);
        WriteFile(path, b);
        Archive a;
        ASSERT_EQ(OpenArchiveFile(a, path.string()), 0);
        ArchiveStream s;
        EXPECT_EQ(OpenArchiveStream(s, a, "img/a.png"), -1);
    }
    for (uint64_t v : {uint64_t(2) << 30, uint64_t(400)}) {  // data size huge / past the file
        // 400 bytes from offset 64 would end at 464, past the 393 bytes of the file.
        const std::vector<uint8_t> b = PatchU64(tiny, files + 144 + 48, v);
        WriteFile(path, b);
        Archive a;
        ASSERT_EQ(OpenArchiveFile(a, path.string()), 0);
        ArchiveStream s;
        EXPECT_EQ(OpenArchiveStream(s, a, "img/a.png"), -1);
    }
}

// The header gives each table its own offset: an archive whose directory table comes before its file table,
// with gaps between the tables, reads like the usual layout.
TEST(ArchiveReader, TablesMayComeInEitherOrderInsideTheBlock) {
    TempFolder folder;
    const std::vector<uint8_t> tiny = Hex(kTinyArchive);
    const size_t table =
        69;  // the raw, unscrambled table block of 324 bytes: names 0..44, files ..260, folders ..324
    const std::vector<uint8_t> names(tiny.begin() + table, tiny.begin() + table + 44);
    const std::vector<uint8_t> files(tiny.begin() + table + 44, tiny.begin() + table + 260);
    const std::vector<uint8_t> dirs(tiny.begin() + table + 260, tiny.begin() + table + 324);
    std::vector<uint8_t> block = names;
    // With this gap the directory table starts at 48. Its 64 bytes and the next gap of 8 put the
    // file table at 120, and the block ends at 336.
    block.insert(block.end(), 4, 0);  // a gap after the names
    const uint64_t dirOffset = block.size();
    block.insert(block.end(), dirs.begin(), dirs.end());
    block.insert(block.end(), 8, 0);  // a gap the directory table's extent takes in
    const uint64_t fileOffset = block.size();
    block.insert(block.end(), files.begin(), files.end());
    // The header and the data bytes stay as they are, so the block still starts at 69. Addresses
    // in the records count from the start of their own tables, so the records move unchanged and
    // only the three header fields below need new values.
    std::vector<uint8_t> reordered(tiny.begin(), tiny.begin() + table);
    reordered.insert(reordered.end(), block.begin(), block.end());
    StoreU32(&reordered[4], uint32_t(block.size()));
    StoreU64(&reordered[24], fileOffset);
    StoreU64(&reordered[32], dirOffset);

    const auto path = folder.path() / "GAMEDATA.dat";
    ASSERT_EQ(TryEverything(reordered, path), 2);
    Archive a;
    ASSERT_EQ(OpenArchiveFile(a, path.string()), 0);
    EXPECT_EQ(Search(a, "*"), (std::vector<std::string>{"img/", "./"}));
    EXPECT_EQ(Search(a, "img/*"), (std::vector<std::string>{"a.png", "./", "../"}));
    ArchiveStream s;
    ASSERT_EQ(OpenArchiveStream(s, a, "IMG\\A.PNG"), 0);
    EXPECT_EQ(ReadAll(s), "HELLO");
    CloseArchiveStream(s);

    // The two tables on one place, or one of them past the block.
    EXPECT_EQ(TryEverything(PatchU64(reordered, 32, fileOffset), path), 0);
    EXPECT_EQ(TryEverything(PatchU64(reordered, 24, dirOffset), path), 0);
    EXPECT_EQ(TryEverything(PatchU64(reordered, 32, block.size() + 1), path), 0);
    EXPECT_EQ(TryEverything(PatchU64(reordered, 24, block.size() + 1), path), 0);
}

TEST(ArchiveReader, CorruptedCodedFilesAreRefused) {
    TempFolder folder;
    const auto path = folder.path() / "c.dat";
    std::mt19937 rng(11);
    for (ArchiveFileMode mode : {ArchiveFileMode::Lz, ArchiveFileMode::Huffman, ArchiveFileMode::LzHuffman}) {
        ArchiveNode root;
        root.directory = true;
        ArchiveNode f;
        f.name = "x.bin";
        f.data.resize(5000);
        // The pattern repeats every 2048 bytes, so the 5000 bytes hold it more than twice.
        for (size_t i = 0; i < f.data.size(); ++i) f.data[i] = uint8_t((i * i) >> 4);
        root.children.push_back(f);
        ArchiveWriteOptions opt;
        opt.mode = mode;
        // A plain table and unscrambled bytes let the test change the stored data alone:
        // everything from 64 up to the table start belongs to the one file.
        opt.compressTable = false;
        opt.scramble = false;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(BuildArchive(root, opt, bytes));
        const uint64_t tableStart = LoadU64(&bytes[16]);
        int refused = 0;
        for (int k = 0; k < 300; ++k) {
            std::vector<uint8_t> b = bytes;
            // The mask is 1 to 255 and never 0, so the chosen byte really changes. The table is
            // not touched, which is why the archive itself must still open.
            b[64 + rng() % (tableStart - 64)] ^= uint8_t(1 + rng() % 255);
            WriteFile(path, b);
            Archive a;
            ASSERT_EQ(OpenArchiveFile(a, path.string()), 0);
            ArchiveStream s;
            if (OpenArchiveStream(s, a, "x.bin") != 0) {
                ++refused;
                continue;
            }
            // A changed byte may still decode to a stream of the right length, so the content is
            // not compared. What must hold is that a stream that opens delivers its full size.
            EXPECT_EQ(ReadAll(s).size(), f.data.size());
        }
        // Proves that the loop reached the refusal at least once in each mode.
        EXPECT_GT(refused, 0);
    }
}

TEST(ArchiveReader, RandomDamageNeverCrashes) {
    TempFolder folder;
    std::mt19937 rng(12);
    const ArchiveNode root = RandomTree(rng, 3000, 1);
    for (bool compressTable : {true, false}) {
        ArchiveWriteOptions opt;
        opt.mode = ArchiveFileMode::LzHuffman;
        opt.compressTable = compressTable;
        opt.huffmanKiB = 1;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(BuildArchive(root, opt, bytes));
        for (int k = 0; k < 150; ++k) {
            std::vector<uint8_t> b = bytes;
            const int flips = 1 + int(rng() % 4);
            // Any byte can be hit, header and table included, and the same byte more than once. No
            // result is expected from the open; TryEverything itself still checks that the image
            // is put back.
            for (int j = 0; j < flips; ++j) b[rng() % b.size()] ^= uint8_t(1 + rng() % 255);
            TryEverything(b, folder.path() / "d.dat");
        }
    }
}
