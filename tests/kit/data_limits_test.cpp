// The size limits of the game's data: a file past its kind's limit (a sparse file, which costs no disk) is
// refused by the file source's whole and head reads before any of it is read, so neither backend reads or
// keeps more than the limit whatever lies in the data's place.
#include "kit/data_limits.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "support/child_process.h"
#include "support/tempgame.h"

namespace {

// A file of `size` bytes that takes no room on the disk.
bool makeSparseFile(const std::string& path, std::uint64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

TEST(DataLimits, AFilePastItsKindsLimitIsRefusedUnreadAndOneAtTheLimitIsRead) {
    TempGame game;
    game.makeFolder("GAMEDATA/data");
    struct Kind {
        const char* extension;  // names the kind, in any letter case
        std::uint64_t limit;
    };
    const Kind kinds[] = {
        {".csv", kTextTableSizeLimit},
        {".PNG", kPictureSizeLimit},
        {".wav", kSoundSizeLimit},
        {".ogg", kSoundSizeLimit},
        {".wmv", kMovieSizeLimit},
        {".mv1", kModelSizeLimit},
        {".pso", kShaderSizeLimit},
        // A name of no kind the game reads is refused only past the largest limit.
        {".bin", kLargestDataSizeLimit},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.extension);
        const std::string at = std::string("GAMEDATA/data/at") + k.extension;
        const std::string past = std::string("GAMEDATA/data/past") + k.extension;
        ASSERT_TRUE(makeSparseFile(game.path(at), k.limit));
        ASSERT_TRUE(makeSparseFile(game.path(past), k.limit + 1));
        // In a child kept to an address space that the file past the limit would fill.
        const ChildRun r = runInChild([&](int out) {
            std::vector<std::uint8_t> bytes;
            const bool head = ReadAssetPrefix(at.c_str(), 16, bytes) && bytes.size() == 16;
            sayToParent(out, std::string("head at the limit ") + (head ? "read" : "refused"));
            sayToParent(out, std::string("head past it ") +
                                 (ReadAssetPrefix(past.c_str(), 16, bytes) ? "read" : "refused"));
            sayToParent(out, std::string("whole past it ") +
                                 (ReadAssetFile(past.c_str(), bytes) ? "read" : "refused"));
            return bytes.empty() ? 0 : 1;
        });
        ASSERT_TRUE(r.ended) << r.said;
        EXPECT_EQ(r.status, 0) << r.said;
        EXPECT_EQ(r.said, "head at the limit read\nhead past it refused\nwhole past it refused\n");
    }
    // A whole file at its limit is read whole.
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadAssetFile("GAMEDATA/data/at.pso", bytes));
    EXPECT_EQ(bytes.size(), kShaderSizeLimit);
}
