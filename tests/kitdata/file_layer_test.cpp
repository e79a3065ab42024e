#include "kitdata/file_layer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>

#include "kit/data_limits.h"
#include "kit/kit.h"
#include "kitdata/archive_format.h"
#include "kitdata/archive_reader.h"
#include "kitdata/archive_test_util.h"
#include "support/child_process.h"
#include "support/sparse_archive.h"
#include "support/tempgame.h"

using namespace kitdata;
using namespace kitdata_test;

namespace {

// The size the archive layer tells of what an open of path reads, none of it read; -1 when nothing is there.
std::int64_t sizeTold(const char* path) {
    AssetFileStamp stamp;
    return StampStreamFile(path, stamp) ? static_cast<std::int64_t>(stamp.size) : -1;
}

// A game folder of its own, with the layer installed and ended again afterwards.
class FileLayer : public ::testing::Test {
  protected:
    void SetUp() override {
        savedFolder = GameFolder();
        SetGameFolder((folder.path() / "game").string());
        std::filesystem::create_directories(folder.path() / "game");
        InstallPackedDataAccess();
        EnableArchiveAccess(1);
        ChooseArchiveExtension("dat");
    }
    void TearDown() override {
        EndArchiveLayer();
        InstallStreamFunctions(nullptr);
        SetGameFolder(savedFolder);
    }
    std::filesystem::path game() const { return folder.path() / "game"; }
    static std::string ReadThrough(const char* path, bool* inArchive = nullptr) {
        const KitStream h = OpenStreamFile(path, 0, 0);
        if (h == 0) return "<none>";
        if (inArchive) *inArchive = IsStreamFileInArchive(h);
        std::string out;
        char buf[100];
        std::int64_t n;
        while ((n = ReadStreamFile(buf, 1, sizeof buf, h)) > 0) out.append(buf, size_t(n));
        EXPECT_EQ(CloseStreamFile(h), 0);
        return out;
    }
    TempFolder folder;
    std::string savedFolder;
};

}  // namespace

TEST_F(FileLayer, ArchiveFirstThenTheFolder) {
    // The fixture's file flags byte is 0x20 here (an ordinary file), the rest as the tiny reader fixture.
    WriteFile(game() / "GAMEDATA.dat", Hex(kTinyArchive));
    WriteFile(game() / "GAMEDATA" / "img" / "b.png", {'P', 'L', 'A', 'I', 'N'});
    WriteFile(game() / "GAMEDATA" / "img" / "a.png", {'F', 'O', 'L', 'D'});
    bool inArchive = false;
    EXPECT_EQ(ReadThrough("GAMEDATA//img//a.png", &inArchive), "HELLO");
    EXPECT_TRUE(inArchive);
    EXPECT_EQ(ReadThrough("GameData\\IMG\\A.PNG"), "HELLO");
    EXPECT_EQ(ReadThrough("./GAMEDATA/shader/../img/a.png"), "HELLO");
    EXPECT_EQ(ReadThrough("GAMEDATA\\img\\b.png", &inArchive), "PLAIN");
    EXPECT_FALSE(inArchive);
    EXPECT_EQ(ReadThrough("GAMEDATA\\img\\c.png"), "<none>");
    // Through the kit's own file source.
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadAssetFile("GAMEDATA\\img\\a.png", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "HELLO");
    // Archive access off: the kit reads the folder.
    EnableArchiveAccess(0);
    ASSERT_TRUE(ReadAssetFile("GAMEDATA\\img\\a.png", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "FOLD");
    EnableArchiveAccess(1);
    EXPECT_EQ(GetArchiveLayerState().openFiles, 0);
}

// The resolver keeps folder listings; an archive put beside the folder afterwards, in any spelling, takes
// over at the next open.
TEST_F(FileLayer, AnArchiveMadeAfterTheFolderWasListedIsReadFirst) {
    WriteFile(game() / "GAMEDATA" / "img" / "a.png", {'F', 'O', 'L', 'D'});
    DateFoldersBack(game().string());
    bool inArchive = true;
    EXPECT_EQ(ReadThrough("GameData/img/A.png", &inArchive), "FOLD");
    EXPECT_FALSE(inArchive);
    EXPECT_EQ(ReadThrough("GameData/img/A.png", &inArchive), "FOLD");
    WriteFile(game() / "gamedata.DAT", Hex(kTinyArchive));
    EXPECT_EQ(ReadThrough("GameData/img/A.png", &inArchive), "HELLO");
    EXPECT_TRUE(inArchive);
}

TEST_F(FileLayer, WithoutAnArchiveEveryFileComesFromTheFolder) {
    WriteFile(game() / "GAMEDATA" / "img" / "a.png", {'F', 'O', 'L', 'D'});
    WriteFile(game() / "GAMEDATA.dat",
              {'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 'r', 'c', 'h', 'i', 'v', 'e'});
    EXPECT_EQ(ReadThrough("GAMEDATA/img/a.png"), "FOLD");
    EXPECT_EQ(GetArchiveLayerState().openArchives, 0);
}

TEST_F(FileLayer, NeverProbesAboveTheGameFolder) {
    // An archive named after the game folder, beside it, must not take over.
    std::vector<std::uint8_t> bytes;
    ArchiveNode root;
    root.directory = true;
    ArchiveNode f;
    f.name = "GAMEDATA";
    f.directory = true;
    ArchiveNode a;
    a.name = "a.png";
    a.data = {'E', 'V', 'I', 'L'};
    f.children.push_back(a);
    root.children.push_back(f);
    ASSERT_TRUE(BuildArchive(root, {}, bytes));
    WriteFile(folder.path() / "game.dat", bytes);
    WriteFile(game() / "GAMEDATA" / "a.png", {'G', 'O', 'O', 'D'});
    EXPECT_EQ(ReadThrough("GAMEDATA/a.png"), "GOOD");
    EXPECT_EQ(ReadThrough((game() / "GAMEDATA" / "a.png").string().c_str()), "GOOD");
}

TEST_F(FileLayer, RoundTripsEveryModeWithTheGamesSpellings) {
    std::mt19937 rng(77);
    const ArchiveFileMode modes[] = {ArchiveFileMode::Raw, ArchiveFileMode::Lz, ArchiveFileMode::Huffman,
                                     ArchiveFileMode::LzHuffman};
    for (ArchiveFileMode mode : modes) {
        for (bool compressTable : {true, false}) {
            const ArchiveNode root = RandomTree(rng, 400000, 2);
            ArchiveWriteOptions opt;
            opt.mode = mode;
            opt.compressTable = compressTable;
            opt.huffmanKiB = rng() % 2 ? 2 : 255;
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(BuildArchive(root, opt, bytes));
            EndArchiveLayer();  // the archive is replaced: let the old one go
            WriteFile(game() / "GAMEDATA.dat", bytes);
            std::vector<TreeFile> files;
            CollectFiles(root, "", files);
            for (const TreeFile& f : files) {
                // The game mixes "GAMEDATA\\img\\..." and "GameData/music/..." and doubled separators.
                std::string p = (rng() % 2 ? "GAMEDATA\\" : "GameData//") + f.path;
                for (char& c : p) {
                    if (c == '/' && rng() % 2) c = '\\';
                    if (rng() % 4 == 0) c = char(rng() % 2 ? std::toupper(c) : std::tolower(c));
                }
                std::vector<std::uint8_t> got;
                ASSERT_TRUE(ReadAssetFile(p.c_str(), got)) << p;
                ASSERT_TRUE(got == *f.data) << p;
                // Seek and partial read through the layer.
                if (f.data->size() > 8) {
                    const KitStream h = OpenStreamFile(p.c_str(), 0, 0);
                    const std::int64_t at = std::int64_t(rng() % (f.data->size() - 4));
                    ASSERT_EQ(SeekStreamFile(h, at, 0), 0);
                    EXPECT_EQ(TellStreamFile(h), at);
                    std::uint8_t four[4];
                    ASSERT_EQ(ReadStreamFile(four, 2, 2, h), 2);
                    EXPECT_TRUE(std::equal(four, four + 4, f.data->begin() + at)) << p;
                    CloseStreamFile(h);
                }
            }
            EXPECT_EQ(GetArchiveLayerState().openArchives, 1);
        }
    }
}

TEST_F(FileLayer, HandlesAndElementCounts) {
    WriteFile(game() / "GAMEDATA.dat", Hex(kTinyArchive));
    const KitStream h = OpenStreamFile("GAMEDATA/img/a.png", 0, 0);
    ASSERT_NE(h, 0);
    EXPECT_EQ(std::uint64_t(h) & 0xF0000000u, 0xF0000000u);
    char buf[8];
    EXPECT_EQ(ReadStreamFile(buf, 2, 4, h), 2);  // 5 bytes: two whole elements of 2
    EXPECT_EQ(ReadStreamFile(buf, 0, 4, h), 0);
    EXPECT_EQ(IsStreamFileAtEnd(h), 0);
    EXPECT_EQ(ReadStreamFile(buf, 1, 8, h), 0);
    EXPECT_EQ(IsStreamFileAtEnd(h), -1);
    EXPECT_EQ(IsStreamFileReady(h), 1);
    EXPECT_EQ(CloseStreamFile(h), 0);
    for (KitStream bad : {h, KitStream(0), KitStream(-1), KitStream(5), KitStream(0xF0000000u | 40000),
                          KitStream(0xFFFFFFFFFFFFFFFFll)}) {
        EXPECT_EQ(CloseStreamFile(bad), -1);
        EXPECT_EQ(TellStreamFile(bad), -1);
        EXPECT_EQ(SeekStreamFile(bad, 0, 0), -1);
        EXPECT_EQ(ReadStreamFile(buf, 1, 1, bad), -1);
        EXPECT_EQ(IsStreamFileAtEnd(bad), -1);
        EXPECT_EQ(IsStreamFileReady(bad), -1);
    }
}

TEST_F(FileLayer, SearchesInsideTheArchive) {
    WriteFile(game() / "GAMEDATA.dat", Hex(kTinyArchive));
    KitFileInfo info;
    std::int64_t r = StartStreamSearch("GAMEDATA/img/*.PNG", &info);
    ASSERT_NE(r, -1);
    EXPECT_EQ(info.name, "a.png");
    EXPECT_EQ(info.size, 5u);
    EXPECT_FALSE(info.isFolder);
    EXPECT_EQ(ContinueStreamSearch(r, &info), -1);
    EXPECT_EQ(EndStreamSearch(r), 0);
    r = StartStreamSearch("GAMEDATA\\img\\*", &info);
    std::vector<std::string> names{info.name};
    while (ContinueStreamSearch(r, &info) == 0) names.push_back(info.name);
    EndStreamSearch(r);
    EXPECT_EQ(names, (std::vector<std::string>{"a.png", ".", ".."}));
    EXPECT_EQ(StartStreamSearch("GAMEDATA/img/*.ogg", &info), -1);
    // Without an archive for the path, the folder is searched.
    WriteFile(game() / "other" / "x.txt", {'x'});
    r = StartStreamSearch("other/*.TXT", &info);
    ASSERT_NE(r, -1);
    EXPECT_EQ(info.name, "x.txt");
    EndStreamSearch(r);
}

// A damaged GAMEDATA.dat is refused once: later files skip it (they come from the folder) until it changes.
TEST_F(FileLayer, ADamagedArchiveIsRefusedOnceUntilItChanges) {
    const std::vector<uint8_t> tiny = Hex(kTinyArchive);
    WriteFile(game() / "GAMEDATA.dat",
              std::vector<uint8_t>(tiny.begin(), tiny.begin() + 200));  // table cut off
    WriteFile(game() / "GAMEDATA" / "img" / "a.png", {'P', 'L', 'A', 'I', 'N'});
    bool inArchive = true;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadThrough("GAMEDATA/img/a.png", &inArchive), "PLAIN");
    EXPECT_FALSE(inArchive);
    EXPECT_EQ(GetArchiveLayerState().refusedArchives, 1);
    EXPECT_EQ(GetArchiveLayerState().openArchives, 0);
    WriteFile(game() / "GAMEDATA.dat", tiny);  // mended
    EXPECT_EQ(ReadThrough("GAMEDATA/img/a.png", &inArchive), "HELLO");
    EXPECT_TRUE(inArchive);
    EndArchiveLayer();
    EXPECT_EQ(GetArchiveLayerState().refusedArchives, 0);
}

// The game chooses "dat"; where no extension is chosen (none, an empty one, or one longer than 63 characters)
// a folder is looked up as an archive with the extension "ARC".
TEST_F(FileLayer, ExtensionChoice) {
    WriteFile(game() / "GAMEDATA.ARC", Hex(kTinyArchive));
    EXPECT_EQ(ReadThrough("GAMEDATA/img/a.png"), "<none>");  // "dat" is chosen
    EndArchiveLayer();
    ChooseArchiveExtension(std::string(64, 'x').c_str());
    EXPECT_EQ(CurrentArchiveExtension(), "");
    EXPECT_EQ(ReadThrough("GAMEDATA/img/a.png"), "HELLO");
    EndArchiveLayer();
    ChooseArchiveExtension("");
    EXPECT_EQ(ReadThrough("GAMEDATA/img/a.png"), "HELLO");
    EndArchiveLayer();
    ChooseArchiveExtension(std::string(63, 'x').c_str());  // the longest extension that is kept
    EXPECT_EQ(ReadThrough("GAMEDATA/img/a.png"), "<none>");
    std::filesystem::rename(game() / "GAMEDATA.ARC", game() / ("GAMEDATA." + std::string(63, 'x')));
    EndArchiveLayer();
    EXPECT_EQ(ReadThrough("GAMEDATA/img/a.png"), "HELLO");
}

TEST_F(FileLayer, ProgramTableStaysWhenAccessIsTurnedOff) {
    static const StreamFunctionTable& plain = PlainStreamFunctions();
    InstallStreamFunctions(&plain);
    EnableArchiveAccess(0);
    EXPECT_EQ(&CurrentStreamFunctions(), &plain);
    EnableArchiveAccess(1);
    EXPECT_EQ(&CurrentStreamFunctions(), &plain);
    InstallStreamFunctions(nullptr);
    EXPECT_EQ(&CurrentStreamFunctions(), &ArchiveStreamFunctions());
}

// The size the boot checks against a file's limit, told as an open chooses the file (an entry within its
// limit, else the folder's file in place of a refused one) from the archive's index and the file system
// alone.
TEST_F(FileLayer, AFilesSizeIsToldFromTheIndexAsAnOpenWouldChooseTheFile) {
    ASSERT_EQ(
        writeSparseArchive((game() / "GAMEDATA.dat").string(), {{"se/tone.ogg", kSoundSizeLimit},
                                                                {"shader/past.pso", kShaderSizeLimit + 1},
                                                                {"shader/stood.pso", kShaderSizeLimit + 1},
                                                                {"movie/huge.wmv", kMovieSizeLimit + 1}}),
        "");
    WriteFile(game() / "GAMEDATA" / "se" / "tone.ogg", {'S', 'E'});  // under an entry that opens
    WriteFile(game() / "GAMEDATA" / "shader" / "stood.pso", {'P', 'S'});
    WriteFile(game() / "GAMEDATA" / "model" / "big.mv1", {'M'});
    ASSERT_EQ(::truncate((game() / "GAMEDATA" / "model" / "big.mv1").c_str(), off_t(kModelSizeLimit + 1)), 0);
    struct Case {
        const char* path;
        std::int64_t size;
        bool past;
    };
    const Case cases[] = {
        {"GAMEDATA/se/tone.ogg", std::int64_t(kSoundSizeLimit), false},            // the entry, at its limit
        {"GameData\\Shader\\past.PSO", std::int64_t(kShaderSizeLimit) + 1, true},  // nothing in its place
        {"GAMEDATA/shader/stood.pso", 2, false},  // the folder's file stands in
        {"GAMEDATA/movie/huge.wmv", std::int64_t(kMovieSizeLimit) + 1, true},
        {"GAMEDATA/model/big.mv1", std::int64_t(kModelSizeLimit) + 1, true},  // in the folder alone
        {"GAMEDATA/model/none.mv1", -1, false},
        {"GAMEDATA/shader", -1, false},  // a folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(sizeTold(c.path), c.size);
        EXPECT_EQ(AssetFilePastItsLimit(c.path), c.past);
    }
    // The opens choose the same files.
    EXPECT_EQ(ReadThrough("GAMEDATA/shader/past.pso"), "<none>");
    EXPECT_EQ(ReadThrough("GAMEDATA/shader/stood.pso"), "PS");
    // Archive access off: the folder's files alone.
    EnableArchiveAccess(0);
    EXPECT_FALSE(AssetFilePastItsLimit("GAMEDATA/shader/past.pso"));
    EXPECT_FALSE(AssetFilePastItsLimit("GAMEDATA/se/tone.ogg"));
    EXPECT_TRUE(AssetFilePastItsLimit("GAMEDATA/model/big.mv1"));
    EnableArchiveAccess(1);
    EXPECT_EQ(GetArchiveLayerState().openFiles, 0);
}

// The boot finds the archive's files from its index: each as the game names it (names in the archive's code
// page given in UTF-8), and whether an open of that name reads the entry or goes on past it.
TEST_F(FileLayer, TheArchivesFilesAreListedAsTheGameNamesThemWithTheEntryAnOpenReads) {
    const std::string archive = (game() / "GAMEDATA.dat").string();
    ASSERT_EQ(writeSparseArchive(archive, {{"se/tone.ogg", kSoundSizeLimit},
                                           {"shader/past.pso", kShaderSizeLimit + 1},
                                           {"img/背景/空.png", 10},
                                           {"readme.txt", 3},
                                           {"movie/cut.wmv", 100}}),
              "");
    // The last entry's bytes lie past the archive's end: an open does not read it.
    ASSERT_EQ(::truncate(archive.c_str(), off_t(std::filesystem::file_size(archive) - 50)), 0);
    auto listed = [](const std::string& folder) {
        std::vector<std::string> out;
        for (const ArchiveFolderFile& f : ListArchiveFolderFiles(folder))
            out.push_back(f.path + (f.read ? " read" : " passed"));
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> expected = {
        "GAMEDATA/img/背景/空.png read", "GAMEDATA/movie/cut.wmv passed",   "GAMEDATA/readme.txt read",
        "GAMEDATA/se/tone.ogg read",     "GAMEDATA/shader/past.pso passed",
    };
    EXPECT_EQ(listed("GAMEDATA"), expected);
    // The names are the game's: a read of one finds the entry.
    EXPECT_EQ(sizeTold("GAMEDATA/img/背景/空.png"), 10);
    // Only the archive that stands for the folder itself: none for a folder inside it, nor for another.
    EXPECT_TRUE(listed("GAMEDATA/img").empty());
    EXPECT_TRUE(listed("SAVEDATA").empty());
    EnableArchiveAccess(0);
    EXPECT_TRUE(listed("GAMEDATA").empty());
    EnableArchiveAccess(1);
    EXPECT_EQ(GetArchiveLayerState().openFiles, 0);
}

TEST_F(FileLayer, OpenFileLimit) {
    WriteFile(game() / "GAMEDATA.dat", Hex(kTinyArchive));
    std::vector<KitStream> open;
    for (int i = 0; i < kMaxOpenStreamFiles; ++i) {
        const KitStream h = OpenStreamFile("GAMEDATA/img/a.png", 0, 0);
        ASSERT_NE(h, 0) << i;
        open.push_back(h);
    }
    EXPECT_EQ(OpenStreamFile("GAMEDATA/img/a.png", 0, 0), 0);  // the 32769th
    EXPECT_EQ(CloseStreamFile(open[100]), 0);
    const KitStream again = OpenStreamFile("GAMEDATA/img/a.png", 0, 0);
    EXPECT_EQ(again, open[100]);  // the first empty slot
    open[100] = again;
    for (KitStream h : open) CloseStreamFile(h);
    EXPECT_EQ(GetArchiveLayerState().openFiles, 0);
}

TEST_F(FileLayer, ArchiveTableLimit) {
    rlimit lim{};
    getrlimit(RLIMIT_NOFILE, &lim);
    if (lim.rlim_cur < kMaxOpenArchives + 256) {
        lim.rlim_cur = std::min<rlim_t>(lim.rlim_max, kMaxOpenArchives + 512);
        setrlimit(RLIMIT_NOFILE, &lim);
    }
    if (lim.rlim_cur < kMaxOpenArchives + 256) GTEST_SKIP() << "too few file descriptors";
    const std::vector<uint8_t> tiny = Hex(kTinyArchive);
    for (int i = 0; i <= kMaxOpenArchives; ++i) WriteFile(game() / ("D" + std::to_string(i) + ".dat"), tiny);
    WriteFile(game() / ("D" + std::to_string(kMaxOpenArchives)) / "img" / "a.png", {'F'});
    std::vector<KitStream> open;
    for (int i = 0; i < kMaxOpenArchives; ++i) {
        const KitStream h = OpenStreamFile(("D" + std::to_string(i) + "/img/a.png").c_str(), 0, 0);
        ASSERT_TRUE(IsStreamFileInArchive(h)) << i;
        open.push_back(h);
    }
    bool inArchive = true;
    EXPECT_EQ(ReadThrough(("D" + std::to_string(kMaxOpenArchives) + "/img/a.png").c_str(), &inArchive), "F");
    EXPECT_FALSE(inArchive);
    CloseStreamFile(open[7]);
    // An idle archive makes room when the table is full.
    EXPECT_EQ(ReadThrough(("D" + std::to_string(kMaxOpenArchives) + "/img/a.png").c_str(), &inArchive),
              "HELLO");
    EXPECT_TRUE(inArchive);
    for (KitStream h : open) CloseStreamFile(h);
}

// An entry past its kind's size limit is damaged data: the layer refuses to open it (and takes the folder's
// file instead, where there is one, as for any damaged entry), before a coded entry is decoded whole into
// memory. Its kind is its extension's: the same bytes open as a sound and are refused as a shader.
TEST_F(FileLayer, AnEntryPastItsKindsLimitIsRefusedBeforeItIsDecoded) {
    ArchiveNode root;
    root.directory = true;
    std::vector<uint8_t> tone(size_t(kShaderSizeLimit) * 2);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = uint8_t((i / 64) & 3);
    // A coded picture whose head claims 1023 MiB: just long enough that no check of its head alone can call
    // the claim impossible, with bytes after it that decode to nothing.
    const uint32_t claimed = 1023u << 20;
    std::vector<uint8_t> huge(claimed / kLzMaxExpansion + 10);
    std::mt19937 rng(5);
    for (uint8_t& b : huge) b = uint8_t(rng());
    StoreU32(huge.data(), claimed);
    StoreU32(huge.data() + 4, uint32_t(huge.size()));
    const auto add = [&](const char* folder, const char* name, const std::vector<uint8_t>& data) {
        ArchiveNode d, f;
        d.name = folder;
        d.directory = true;
        f.name = name;
        f.data = data;
        d.children.push_back(f);
        root.children.push_back(d);
    };
    add("se", "tone.ogg", tone);
    add("shader", "tone.pso", tone);
    add("img", "huge.png", huge);
    ArchiveWriteOptions opt;
    opt.scramble = false;
    opt.compressTable = false;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(BuildArchive(root, opt, bytes));
    // The writer stores the picture's bytes as they are; its entry is made to say they are its LZ stream.
    {
        Archive a;
        ASSERT_EQ(OpenArchiveImage(a, bytes.data(), bytes.size(), true, false), 0);
        const std::optional<ArchiveLookup> l = FindArchiveEntry(a, "img\\huge.png");
        ASSERT_TRUE(l);
        ASSERT_EQ(l->entry.lzSize, kAllOnes);
        ArchiveFileEntry e = l->entry;
        e.lzSize = e.dataSize;
        e.dataSize = claimed;
        WriteArchiveFileEntry(
            e, bytes.data() + a.header.tableStart + a.header.fileTableOffset + l->entryAddress);
    }
    WriteFile(game() / "GAMEDATA.dat", bytes);

    std::vector<std::uint8_t> got;
    ASSERT_TRUE(ReadAssetFile("GAMEDATA/se/tone.ogg", got));
    EXPECT_TRUE(got == tone);
    EXPECT_EQ(ReadThrough("GAMEDATA/shader/tone.pso"), "<none>");
    EXPECT_FALSE(ReadAssetFile("GAMEDATA/shader/tone.pso", got));
    // The folder's own file stands in for the refused entry.
    WriteFile(game() / "GAMEDATA" / "shader" / "tone.pso", {'P', 'S'});
    bool inArchive = true;
    EXPECT_EQ(ReadThrough("GAMEDATA/shader/tone.pso", &inArchive), "PS");
    EXPECT_FALSE(inArchive);

    // Kept to less address space than the claimed size: a decode of it would not fit.
    const ChildRun r = runInChild(
        [](int out) {
            const KitStream h = OpenStreamFile("GAMEDATA/img/huge.png", 0, 0);
            sayToParent(out, h == 0 ? "refused" : "opened");
            return 0;
        },
        20, (1ull << 30) - (1ull << 28));
    ASSERT_TRUE(r.ended) << r.said;
    EXPECT_EQ(r.status, 0) << r.said;
    EXPECT_EQ(r.said, "refused\n");
    EXPECT_EQ(GetArchiveLayerState().openFiles, 0);
}
