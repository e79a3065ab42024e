// The archive tool writes only inside the folder it is given: a link placed at the name of its temporary file
// or in the folder it extracts into, before the run or during it, never leads a write outside.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "kitdata/archive_writer.h"
#include "support/replay_tool.h"
#include "support/tempgame.h"
#include "support/text_columns.h"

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
         "not extracting sub/inner.txt: Out/sub is a link", false},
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

// Every file directly in a folder, by name, with its bytes.
std::map<std::string, std::string> filesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& f : fs::directory_iterator(folder))
        files[f.path().filename().string()] = readHostFile(f.path().string());
    return files;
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
        // An entry refused is refused for the link it met, named: the folder was one when it was opened.
        for (const std::string& line : linesOf(r.out))
            EXPECT_TRUE(line.rfind("velmora-archive: not extracting sub", 0) == 0 &&
                        line.ends_with(": Out/sub is a link"))
                << line;
        // A run that reports success extracted every entry into the folder.
        if (r.exitCode == 0) {
            EXPECT_EQ(differences(filesIn(folder), entries), 0) << "a run that reported success";
        }
    }
}

}  // namespace
