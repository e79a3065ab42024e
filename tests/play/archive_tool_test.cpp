// The archive tool writes only inside the folder it is given: a link placed at the name of its temporary file
// or in the folder it extracts into, before the run or during it, never leads a write outside.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kitdata/archive_reader.h"
#include "kitdata/archive_writer.h"
#include "support/replay_tool.h"
#include "support/tempgame.h"
#include "support/text_columns.h"
#include "support/tool_limits.h"

namespace {
namespace fs = std::filesystem;

ReplayToolRun runArchiveTool(const std::string& folder, const std::string& args) {
    return runBuiltTool(folder, "archive/velmora-archive", args);
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A folder of two files, one in a subfolder, packed as "Data.dat".
void packData(TempGame& work) {
    work.writeFile("Data/top.txt", "top of the archive");
    work.writeFile("Data/sub/inner.txt", "inside the subfolder");
    const ReplayToolRun r = runArchiveTool(work.root(), "pack Data Data.dat --quiet");
    ASSERT_EQ(r.exitCode, 0) << r.out;
}

// An archive of files by their paths ("/" between folders), with their bytes, its names kept byte for byte.
std::vector<std::uint8_t> archiveOf(const std::map<std::string, std::string>& files,
                                    kitdata::ArchiveFileMode mode = kitdata::ArchiveFileMode::Lz) {
    kitdata::ArchiveNode root;
    for (const auto& [path, bytes] : files) {
        kitdata::ArchiveNode* folder = &root;
        for (std::size_t at = 0, slash; (slash = path.find('/', at)) != std::string::npos; at = slash + 1) {
            const std::string name = path.substr(at, slash - at);
            auto it = std::find_if(folder->children.begin(), folder->children.end(),
                                   [&](const kitdata::ArchiveNode& n) { return n.name == name; });
            if (it == folder->children.end()) {
                folder->children.push_back({name, true, {}, {}});
                it = folder->children.end() - 1;
            }
            folder = &*it;
        }
        folder->children.push_back(
            {path.substr(path.rfind('/') + 1), false, {bytes.begin(), bytes.end()}, {}});
    }
    kitdata::ArchiveWriteOptions options;
    options.mode = mode;
    options.codePage = 65001;  // stored as they are, a byte that is no UTF-8 too
    std::vector<std::uint8_t> archive;
    EXPECT_TRUE(kitdata::BuildArchive(root, options, archive));
    return archive;
}

// The same with every file holding `bytes`.
std::vector<std::uint8_t> archiveOf(const std::vector<std::string>& paths, const std::string& bytes) {
    std::map<std::string, std::string> files;
    for (const std::string& path : paths) files[path] = bytes;
    return archiveOf(files);
}

TEST(ArchiveTool, PackMakesItsTemporaryFileAnewNeverThroughALink) {
    struct Case {
        const char* what;
        bool outsideExists;  // the link leads to a file outside, else to nothing
    };
    for (const Case c : {Case{"a link to a file outside", true}, Case{"a link to nothing", false}}) {
        SCOPED_TRACE(c.what);
        TempGame work(false);
        if (c.outsideExists) work.writeFile("outside.txt", "not the archive's");
        fs::create_symlink(work.path("outside.txt"), work.path("Data.dat.tmp"));
        packData(work);
        EXPECT_EQ(work.exists("outside.txt"), c.outsideExists);
        EXPECT_TRUE(work.readFile("outside.txt") == (c.outsideExists ? "not the archive's" : ""))
            << "the archive was written through the link";
        EXPECT_TRUE(isRegularFile(work.path("Data.dat")));
        EXPECT_FALSE(fs::exists(fs::symlink_status(work.path("Data.dat.tmp"))));
        const ReplayToolRun list = runArchiveTool(work.root(), "list Data.dat");
        EXPECT_EQ(list.exitCode, 0) << list.out;
        EXPECT_NE(list.out.find("sub/inner.txt"), std::string::npos) << list.out;
    }
}

TEST(ArchiveTool, ExtractNeverWritesThroughALinkInItsFolder) {
    struct Case {
        const char* what;
        const char* linkName;  // in the folder extracted into
        const char* linkTo;    // under the work folder
        int status;
        std::string said;  // in the tool's output
        bool innerExtracted;
    };
    const Case cases[] = {
        // The link at an entry's name is replaced by the entry's file.
        {"a link to a file outside at an entry's name", "sub/inner.txt", "outside.txt", 0, "", true},
        {"a link to nothing at an entry's name", "top.txt", "nowhere.txt", 0, "", true},
        // A link as a folder on the way refuses the entries below it, naming the link.
        {"a link to a folder outside as a folder on the way", "sub", "outsideFolder", 1,
         "not extracting into Out/sub: it is a link", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGame work(false);
        packData(work);
        work.writeFile("outside.txt", "not the archive's");
        work.makeFolder("outsideFolder");
        work.makeFolder("Out/sub");
        fs::remove(work.path(std::string("Out/") + c.linkName));
        fs::create_symlink(work.path(c.linkTo), work.path(std::string("Out/") + c.linkName));
        const ReplayToolRun r = runArchiveTool(work.root(), "extract Data.dat Out");
        EXPECT_EQ(r.exitCode, c.status) << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        // Nothing outside was written or made.
        EXPECT_TRUE(work.readFile("outside.txt") == "not the archive's")
            << "an entry was written through the link";
        EXPECT_FALSE(work.exists("nowhere.txt"));
        EXPECT_TRUE(fs::is_empty(work.path("outsideFolder")));
        // What could be extracted is, as regular files in the folder.
        EXPECT_TRUE(isRegularFile(work.path("Out/top.txt")));
        EXPECT_EQ(work.readFile("Out/top.txt"), "top of the archive");
        EXPECT_EQ(isRegularFile(work.path("Out/sub/inner.txt")), c.innerExtracted);
        EXPECT_EQ(work.readFile("Out/sub/inner.txt"), c.innerExtracted ? "inside the subfolder" : "");
    }
}

// DIR that is no folder and cannot be made one is said once, with the reason, not once for every entry, and
// nothing is made anywhere: not through the link, nor in its place.
TEST(ArchiveTool, ExtractSaysOnceThatItsFolderCannotBeMadeOrOpened) {
    struct Case {
        const char* what;
        const char* linkTo;  // under the work folder; null: Out is a file
        const char* reason;
    };
    const Case cases[] = {
        {"a link to nothing", "nowhere", "No such file or directory"},
        {"a link to a file", "outside.txt", "Not a directory"},
        {"a file", nullptr, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGame work(false);
        packData(work);
        work.writeFile("outside.txt", "not the archive's");
        if (c.linkTo)
            fs::create_symlink(work.path(c.linkTo), work.path("Out"));
        else
            work.writeFile("Out", "a file in the folder's place");
        const ReplayToolRun r = runArchiveTool(work.root(), "extract Data.dat Out");
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_EQ(linesOf(r.out), std::vector<std::string>{
                                      std::string("velmora-archive: cannot make or open Out: ") + c.reason});
        EXPECT_EQ(fs::is_symlink(work.path("Out")), c.linkTo != nullptr);
        EXPECT_EQ(work.readFile("outside.txt"), "not the archive's");
        EXPECT_FALSE(fs::exists(fs::symlink_status(work.path("nowhere"))));
        if (!c.linkTo) {
            EXPECT_EQ(work.readFile("Out"), "a file in the folder's place");
        }
    }
}

// DIR, or a folder in it, that the user may not write in is said once, with the reason, where each entry it
// refused was said on a line of its own without one ("cannot write Out/d/f000.txt", 104 lines); what can be
// written elsewhere is. Root may write anywhere: as root the tool runs as the unprivileged user 65534, from a
// copy of itself in the work folder, whose files that user may read.
TEST(ArchiveTool, ExtractSaysOnceWhyAFolderItMayNotWriteInCannotBeWritten) {
    struct Case {
        const char* what;
        const char* locked;  // in the work folder, made and left without the right to write in it
        bool topWritten;     // the entry outside it
    };
    const Case cases[] = {
        {"DIR", "Out", false},
        {"a folder in DIR", "Out/d", true},
    };
    std::vector<std::string> paths = {"top.txt", "d/sub/inner.txt"};
    for (int i = 0; i < 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "d/f%03d.txt", i);
        paths.push_back(name);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGame work(false);
        work.writeFile("Data.dat", archiveOf(paths, "bytes"));
        work.makeFolder(c.locked);
        const UnprivilegedTool tool(work, "archive/velmora-archive");
        ASSERT_EQ(::chmod(work.path("Data.dat").c_str(), 0644), 0);
        for (const std::string& folder : {std::string("Out"), std::string(c.locked)})
            tool.own(work.path(folder));
        ASSERT_EQ(::chmod(work.path(c.locked).c_str(), 0555), 0);
        const ReplayToolRun r =
            tool.run("extract " + ::quoted(work.path("Data.dat")) + " " + ::quoted(work.path("Out")));
        ASSERT_EQ(::chmod(work.path(c.locked).c_str(), 0755), 0);
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_EQ(linesOf(r.out), std::vector<std::string>{"velmora-archive: cannot write in " +
                                                           work.path(c.locked) + ": Permission denied"});
        EXPECT_TRUE(fs::is_empty(work.path(c.locked)));
        EXPECT_EQ(work.readFile("Out/top.txt"), c.topWritten ? "bytes" : "");
    }
}

// A folder of the archive that cannot be made in DIR (a file has its name) is a failure, said and counted as
// a file that cannot be written is, not an extract that went well.
TEST(ArchiveTool, ExtractSaysSoWhenAnEmptyFolderOfTheArchiveCannotBeMade) {
    TempGame work(false);
    work.writeFile("Data/top.txt", "top of the archive");
    work.makeFolder("Data/empty");
    ASSERT_EQ(runArchiveTool(work.root(), "pack Data Data.dat --quiet").exitCode, 0);
    work.writeFile("Out/empty", "a file in the folder's place");
    const ReplayToolRun r = runArchiveTool(work.root(), "extract Data.dat Out");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("cannot write Out/empty"), std::string::npos) << r.out;
    EXPECT_EQ(work.readFile("Out/empty"), "a file in the folder's place");
    EXPECT_EQ(work.readFile("Out/top.txt"), "top of the archive");
}

// An archive names its entries as its maker chose. Each control byte of a name is written "\xNN" (a lone
// C1 byte too, which an 8-bit terminal takes for the control: 0x9B is CSI), where the listing once wrote the
// name as it lay: ESC ] 0 ; ... BEL set the terminal's title, ESC [ 31 m its colour, and a line end split an
// entry over two lines. The listing keeps one entry a line, and so do extract's lines that name an entry.
TEST(ArchiveTool, NamesThatWouldDriveTheTerminalAreSpeltOneEntryALine) {
    struct Case {
        const char* what;
        std::string name, spelt;
    };
    const Case cases[] = {
        {"a title", "\x1B]0;owned\x07.txt", "\\x1B]0;owned\\x07.txt"},
        {"a colour", "\x1B[31mred.txt", "\\x1B[31mred.txt"},
        {"a line end", "two\nlines.txt", "two\\x0Alines.txt"},
        {"a lone 0x9B",
         "c1\x9B"
         "2J.txt",
         "c1\\x9B2J.txt"},
        {"U+009B in UTF-8",
         "u\xC2\x9B"
         "2J.txt",
         "u\\xC2\\x9B2J.txt"},
        {"a line end in a folder's name", "in\nfolder/f.txt", "in\\x0Afolder/f.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGame work(false);
        // The name; the same with a "\" after it, which extract skips as unsafe; the same with ".old" after
        // it, which a folder in DIR keeps from being written; and a plain one.
        work.writeFile("Data.dat", archiveOf({c.name, c.name + "\\", c.name + ".old", "plain.txt"}, "bytes"));

        const ReplayToolRun list = runArchiveTool(work.root(), "list Data.dat");
        // Printed escaped here too, should a test fail.
        EXPECT_EQ(list.exitCode, 0) << testing::PrintToString(list.out);
        EXPECT_FALSE(holdsControlBytes(list.out)) << testing::PrintToString(list.out);
        const std::vector<std::string> listed = linesOf(list.out);
        EXPECT_EQ(std::multiset<std::string>(listed.begin(), listed.end()),
                  (std::multiset<std::string>{c.spelt + " 5", c.spelt + "\\ 5", c.spelt + ".old 5",
                                              "plain.txt 5"}));

        work.makeFolder("Out/" + c.name + ".old");
        const ReplayToolRun extract = runArchiveTool(work.root(), "extract Data.dat Out");
        EXPECT_EQ(extract.exitCode, 1) << testing::PrintToString(extract.out);
        EXPECT_FALSE(holdsControlBytes(extract.out)) << testing::PrintToString(extract.out);
        const std::vector<std::string> said = linesOf(extract.out);
        EXPECT_EQ(std::multiset<std::string>(said.begin(), said.end()),
                  (std::multiset<std::string>{
                      "velmora-archive: skipping unsafe name " + c.spelt + "\\",
                      "velmora-archive: cannot write Out/" + c.spelt + ".old: File exists"}));
        // The file itself under its own name.
        EXPECT_EQ(work.readFile("Out/" + c.name), "bytes");
        EXPECT_EQ(work.readFile("Out/plain.txt"), "bytes");
    }
}

// How many names the two lists do not share with the same bytes: removed, added or changed.
int differences(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
    int n = 0;
    for (const auto& [name, bytes] : a) n += b.count(name) == 0 || b.at(name) != bytes;
    for (const auto& [name, bytes] : b) n += a.count(name) == 0;
    return n;
}

TEST(ArchiveTool, ExtractWritesNothingOutsideItsFolderWhileAFolderInItIsSwappedForALink) {
    // An archive of a few hundred files in one subfolder, and a folder outside holding files of the same
    // names: any entry removed or written through the link shows there.
    constexpr int kEntries = 300;
    constexpr int kRuns = 8;
    TempGame work(false);
    kitdata::ArchiveNode root;
    kitdata::ArchiveNode sub{"sub", true, {}, {}};
    std::map<std::string, std::string> entries, outside;
    for (int i = 0; i < kEntries; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%03d.txt", i);
        const std::string bytes = std::string("entry ") + name;
        entries[name] = bytes;
        outside[name] = std::string("not the archive's ") + name;
        sub.children.push_back({name, false, {bytes.begin(), bytes.end()}, {}});
    }
    root.children.push_back(sub);
    std::vector<std::uint8_t> archive;
    ASSERT_TRUE(kitdata::BuildArchive(root, {}, archive));
    work.writeFile("Data.dat", archive);

    const std::string folder = work.path("Out/sub"), link = work.path("Out/swap");
    const auto exchange = [&] {
        return ::renameat2(AT_FDCWD, folder.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE) == 0;
    };
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        fs::remove_all(work.path("Out"));
        fs::remove_all(work.path("outside"));
        for (const auto& [name, bytes] : outside) work.writeFile("outside/" + name, bytes);
        work.makeFolder("Out/sub");
        fs::create_symlink(work.path("outside"), link);
        // While the tool extracts, Out/sub is in turn the folder and a link to the folder outside.
        std::atomic<bool> stop{false};
        std::atomic<long> swaps{0};
        std::atomic<int> swapError{0};
        std::thread swapper([&] {
            while (!stop.load(std::memory_order_relaxed)) {
                if (!exchange()) {
                    swapError = errno;
                    return;
                }
                ++swaps;
            }
        });
        // The tool starts once the swaps have, so a loaded machine that runs the thread late still races it.
        while (swaps == 0 && swapError == 0) std::this_thread::yield();
        const ReplayToolRun r = runArchiveTool(work.root(), "extract Data.dat Out");
        stop = true;
        swapper.join();
        ASSERT_EQ(swapError.load(), 0)
            << "cannot exchange the folder and the link: " << std::strerror(swapError);
        ASSERT_GT(swaps.load(), 0);
        if (fs::is_symlink(folder)) {
            ASSERT_TRUE(exchange());
        }

        EXPECT_EQ(differences(filesIn(work.path("outside")), outside), 0)
            << "files removed, made or written in the folder outside";
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.out;
        // An entry refused is refused for the link it met, named once: the folder was one when it was
        // opened.
        const std::vector<std::string> said = linesOf(r.out);
        EXPECT_LE(said.size(), 1u) << r.out;
        for (const std::string& line : said)
            EXPECT_EQ(line, "velmora-archive: not extracting into Out/sub: it is a link");
        // A run that reports success extracted every entry into the folder.
        if (r.exitCode == 0) {
            EXPECT_EQ(differences(filesIn(folder), entries), 0) << "a run that reported success";
        }
    }
}

// A folder in DIR that is a link is said once, as a folder that refuses is, not once for every entry below it
// (102 lines "not extracting d/f000.txt: Out/d is a link"); a link deeper down is said once of its own, and
// what lies elsewhere is extracted.
TEST(ArchiveTool, ExtractSaysOnceThatAFolderInItsFolderIsALink) {
    std::vector<std::string> paths = {"top.txt", "d/sub/inner.txt", "e/x.txt", "e/l/y.txt", "e/l/z.txt"};
    for (int i = 0; i < 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "d/f%03d.txt", i);
        paths.push_back(name);
    }
    TempGame work(false);
    work.writeFile("Data.dat", archiveOf(paths, "bytes"));
    work.makeFolder("outside");
    work.makeFolder("Out/e");
    fs::create_symlink(work.path("outside"), work.path("Out/d"));
    fs::create_symlink(work.path("outside"), work.path("Out/e/l"));
    const ReplayToolRun r = runArchiveTool(work.root(), "extract Data.dat Out");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    const std::vector<std::string> said = linesOf(r.out);
    EXPECT_EQ(std::multiset<std::string>(said.begin(), said.end()),
              (std::multiset<std::string>{"velmora-archive: not extracting into Out/d: it is a link",
                                          "velmora-archive: not extracting into Out/e/l: it is a link"}));
    EXPECT_TRUE(fs::is_empty(work.path("outside")));
    EXPECT_EQ(work.readFile("Out/top.txt"), "bytes");
    EXPECT_EQ(work.readFile("Out/e/x.txt"), "bytes");
}

// The archive tool run with the reads of `file` failing from its byte `at` on, for `bytes` bytes, through a
// library loaded into it (LD_PRELOAD), as a bad sector fails them ("eio"), or finding the file's end there,
// as a file cut while it is read does ("end").
ReplayToolRun runArchiveToolFailingReads(const std::string& file, std::uint64_t at, std::uint64_t bytes,
                                         const char* as, const std::string& args) {
    const std::string env =
        "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=" + quoted(VELMORA_FAILING_READS) +
        " VELMORA_FAILING_FILE=" + quoted(file) + " VELMORA_FAILING_AT=" + std::to_string(at) +
        " VELMORA_FAILING_BYTES=" + std::to_string(bytes) + " VELMORA_FAILING_AS=" + as;
    return runReplayToolAt(
        "/usr/bin/env",
        env + " " + quoted(std::string(VELMORA_BINARY_DIR) + "/tools/archive/velmora-archive") + " " + args);
}

// The stream gives 0 where the archive cannot be read as at its end: an input/output error part-way through
// an entry of 3,000,000 bytes left it at 1,441,792 bytes, said nothing and ended with status 0. The entry is
// now removed as a file that cannot be written whole is, and said with the reason; the entries after it are
// extracted and the run ends with status 1. The reads fail from a byte of the entry's stored bytes to their
// end, or find the archive's end there. An LZ-coded entry (pack's default) is read whole as it is opened: its
// failing read was said "cannot read big.bin (damaged)", without the reason.
TEST(ArchiveTool, ExtractSaysSoWhenTheArchiveCannotBeReadPartWayAndRemovesTheCutFile) {
    std::string big(3000000, '\0'), text;
    std::uint32_t x = 1;
    for (char& c : big) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    for (int line = 0; text.size() < big.size(); ++line)
        text += "line " + std::to_string(line) + " of the entry\n";
    struct Case {
        const char* what;
        kitdata::ArchiveFileMode mode;
        const std::string& bytes;  // big.bin's
        std::uint64_t at;          // the first byte that cannot be read, in the entry's stored bytes
        const char* as;
        const char* reason;
    };
    using kitdata::ArchiveFileMode;
    const Case cases[] = {
        {"an input/output error part-way", ArchiveFileMode::Raw, big, 1441792 + 1000, "eio",
         "Input/output error"},
        {"an input/output error at its first byte", ArchiveFileMode::Raw, big, 0, "eio",
         "Input/output error"},
        {"the archive found ending part-way", ArchiveFileMode::Raw, big, 2000000, "end",
         "the archive ends early"},
        {"an input/output error in an LZ-coded entry", ArchiveFileMode::Lz, text, 1000, "eio",
         "Input/output error"},
        {"the archive found ending in an LZ-coded entry", ArchiveFileMode::Lz, text, 2000, "end",
         "the archive ends early"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGame work(false);
        work.writeFile(
            "Data.dat",
            archiveOf({{"a.txt", "before it"}, {"big.bin", c.bytes}, {"sub/z.txt", "after it"}}, c.mode));
        std::uint64_t stored = 0, storedSize = 0;
        {
            kitdata::Archive archive;
            ASSERT_EQ(kitdata::OpenArchiveFile(archive, work.path("Data.dat")), 0);
            const auto entry = kitdata::FindArchiveEntry(archive, "big.bin");
            ASSERT_TRUE(entry);
            ASSERT_EQ(entry->entry.dataSize, c.bytes.size());
            const bool coded = entry->entry.lzSize != kitdata::kAllOnes;
            ASSERT_EQ(coded, c.mode == ArchiveFileMode::Lz);
            stored = archive.header.dataStart + entry->entry.dataAddress;
            storedSize = coded ? entry->entry.lzSize : entry->entry.dataSize;
            ASSERT_LT(c.at, storedSize);
        }
        const ReplayToolRun r = runArchiveToolFailingReads(
            work.path("Data.dat"), stored + c.at, storedSize - c.at, c.as,
            "extract " + quoted(work.path("Data.dat")) + " " + quoted(work.path("Out")));
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_EQ(linesOf(r.out),
                  std::vector<std::string>{std::string("velmora-archive: cannot read big.bin: ") + c.reason});
        EXPECT_FALSE(fs::exists(fs::symlink_status(work.path("Out/big.bin"))))
            << fs::file_size(work.path("Out/big.bin")) << " bytes left";
        EXPECT_EQ(work.readFile("Out/a.txt"), "before it");
        EXPECT_EQ(work.readFile("Out/sub/z.txt"), "after it");
    }
}

// An archive that cannot be read at all is said with the system's reason, as an entry that cannot be read is,
// by list and extract alike: an input/output error in its header or its index, or a missing file, was "is not
// a readable archive (wrong key, damaged or missing)". Nothing is extracted.
TEST(ArchiveTool, AnArchiveThatCannotBeReadIsSaidWithTheReason) {
    struct Case {
        const char* what;
        bool inIndex;  // the reads fail from the first byte of its index, else from its first byte
        bool missing;  // there is no archive
        const char* reason;
    };
    const Case cases[] = {
        {"an input/output error in its header", false, false, "Input/output error"},
        {"an input/output error in its index", true, false, "Input/output error"},
        {"a missing archive", false, true, "No such file or directory"},
    };
    for (const Case& c : cases) {
        for (const char* command : {"list", "extract"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + command);
            TempGame work(false);
            const std::string archive = work.path("Data.dat");
            std::uint64_t at = 0;
            if (!c.missing) {
                work.writeFile("Data.dat", archiveOf({{"a.txt", "the entry"}}));
                kitdata::Archive opened;
                ASSERT_EQ(kitdata::OpenArchiveFile(opened, archive), 0);
                if (c.inIndex) at = opened.header.tableStart;
            }
            std::string args = std::string(command) + " " + quoted(archive);
            if (std::strcmp(command, "extract") == 0) args += " " + quoted(work.path("Out"));
            const ReplayToolRun r = runArchiveToolFailingReads(archive, at, 1 << 20, "eio", args);
            EXPECT_EQ(r.exitCode, 1) << r.out;
            EXPECT_EQ(linesOf(r.out),
                      std::vector<std::string>{"velmora-archive: cannot read " + archive + ": " + c.reason});
            EXPECT_FALSE(work.exists("Out/a.txt"));
        }
    }
}

// What can be read but is no archive, or is no file at all, is said as such: neither a wrong key nor a folder
// in the archive's place is "missing".
TEST(ArchiveTool, WhatIsNoArchiveIsSaidAsNoReadableArchive) {
    TempGame work(false);
    work.writeFile("Junk.dat", std::string(4096, 'x'));
    work.writeFile("Data.dat", archiveOf({{"a.txt", "the entry"}}));
    work.writeFile("Folder.dat/inside.txt", "a file in a folder");
    const struct {
        const char* what;
        std::string args;
        const char* archive;
    } cases[] = {
        {"bytes that are no archive", "list Junk.dat", "Junk.dat"},
        {"an archive read with another key", "list Data.dat --key other", "Data.dat"},
        {"a folder", "list Folder.dat", "Folder.dat"},
    };
    for (const auto& c : cases) {
        const ReplayToolRun r = runArchiveTool(work.root(), c.args);
        EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.out;
        EXPECT_EQ(linesOf(r.out),
                  std::vector<std::string>{std::string("velmora-archive: ") + c.archive +
                                           " is not a readable archive (wrong key, damaged, or "
                                           "not a file)"})
            << c.what;
    }
}

// A file that cannot be written whole is removed again: it once stayed under its entry's name, empty or cut,
// looking extracted. Where no room is left (a full file system; a user's largest file, ulimit -f) the extract
// says so once, on the entry it stopped at, and stops: 400 entries of 8 KB on 2 MB said so on 144 lines and
// left 144 empty files. What it wrote before is whole. The file systems are tmpfs mounts, which only root may
// make; the file size limit needs nothing, and the tool takes it as an error, not a signal that ends it.
TEST(ArchiveTool, ExtractWithNoRoomLeftRemovesTheFileItCutSaysSoOnceAndStops) {
    const auto filesOf = [](const std::string& folder, int count, std::size_t bytes) {
        std::map<std::string, std::string> files;
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "%s/f%03d.bin", folder.c_str(), i);
            files[name] = std::string(bytes, char('a' + i % 26));
        }
        return files;
    };
    std::map<std::string, std::string> limited = filesOf("a", 10, 8 << 10);
    limited.merge(filesOf("c", 10, 8 << 10));
    limited["b/big.bin"] = std::string(300 << 10, 'b');
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;  // the archive's
        std::size_t fileSystem;                    // DIR a tmpfs of this many bytes; 0: none
        const char* limit;                         // the largest file in bytes (prlimit), if any
        const char* reason;
        const char* stopsAt;  // the entry it stops at, where the case alone sets it
    };
    const Case cases[] = {
        {"400 entries of 8 KB on 2 MB", filesOf("d", 400, 8 << 10), 2 << 20, nullptr,
         "No space left on device", nullptr},
        {"10 entries of 300 KB on 2 MB, one cut", filesOf("d", 10, 300 << 10), 2 << 20, nullptr,
         "No space left on device", nullptr},
        {"an entry of 300 KB past the largest file of 100 KB", limited, 0, "102400", "File too large",
         "b/big.bin"},
    };
    const std::string tool = std::string(VELMORA_BINARY_DIR) + "/tools/archive/velmora-archive";
    std::string notRun;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempGame work(false);
        work.writeFile("Data.dat", archiveOf(c.files));
        // The entries in the order the tool takes them, as it lists them ("PATH SIZE").
        const ReplayToolRun list = runArchiveTool(work.root(), "list Data.dat");
        ASSERT_EQ(list.exitCode, 0) << list.out;
        std::vector<std::string> order;
        for (const std::string& line : linesOf(list.out)) order.push_back(line.substr(0, line.rfind(' ')));
        ASSERT_EQ(order.size(), c.files.size());

        work.makeFolder("Out");
        std::optional<SmallFileSystem> mounted;
        if (c.fileSystem != 0) {
            mounted.emplace(work.path("Out"), c.fileSystem);
            if (!mounted->error().empty()) {
                notRun += std::string(notRun.empty() ? "" : "; ") + c.what + ": " + mounted->error();
                continue;
            }
        }
        const std::string args = "extract " + quoted(work.path("Data.dat")) + " " + quoted(work.path("Out"));
        const ReplayToolRun r = c.limit ? runReplayToolAt("prlimit", std::string("--fsize=") + c.limit + " " +
                                                                         quoted(tool) + " " + args)
                                        : runReplayToolAt(tool, args);
        EXPECT_EQ(r.exitCode, 1) << r.out;

        // DIR holds the entries before the one it stopped at, each whole, and nothing else.
        const std::map<std::string, std::string> extracted = filesIn(work.path("Out"));
        const auto whole = [&](const std::string& path) {
            return extracted.count(path) != 0 && extracted.at(path) == c.files.at(path);
        };
        std::size_t stop = 0;
        while (stop < order.size() && whole(order[stop])) ++stop;
        EXPECT_GT(stop, 0u);
        if (stop == order.size()) {
            ADD_FAILURE() << "every entry was extracted";
            continue;
        }
        const std::set<std::string> before(order.begin(), order.begin() + std::ptrdiff_t(stop));
        std::string others;
        for (const auto& [path, bytes] : extracted)
            if (before.count(path) == 0)
                others += " " + path + " (" + std::to_string(bytes.size()) + " bytes)";
        EXPECT_EQ(others, "") << "files in DIR besides the entries before the one it stopped at";
        if (c.stopsAt) {
            EXPECT_EQ(order[stop], c.stopsAt);
        }
        EXPECT_EQ(linesOf(r.out),
                  std::vector<std::string>{
                      "velmora-archive: cannot write " + work.path("Out/" + order[stop]) + ": " + c.reason +
                      "; stopped, " + std::to_string(order.size() - stop - 1) + " more files not extracted"});
    }
    if (!notRun.empty()) GTEST_SKIP() << "not run, only root may mount a file system: " << notRun;
}

}  // namespace
