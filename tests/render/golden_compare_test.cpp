// The golden-frame comparison of every render test: a crop that differs fails with the first differing pixel
// and leaves the drawn crop and a difference picture in the build folder; a crop that matches removes them.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/golden_frame.h"
#include "support/tempgame.h"

namespace {

namespace fs = std::filesystem;

kit::gl::Pixels solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    kit::gl::Pixels p{w, h, {}};
    for (int i = 0; i < w * h; ++i) p.rgba.insert(p.rgba.end(), {r, g, b, 255});
    return p;
}

kit::gl::Pixels readPng(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return kit::gl::decodePng(
        std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

TEST(GoldenCompare, ADifferingCropFailsAndLeavesTheDrawnAndTheDifferencePictures) {
    TempGame dir(false);
    const std::string goldenDir = dir.root() + "/golden";
    dir.writeFile("golden/box.png", kit::gl::encodePng(solid(8, 8, 100, 100, 100)));
    // A 16 x 16 frame whose 8 x 8 crop at (4, 4) holds a 2 x 2 red block at (3, 5) of the crop.
    kit::gl::Pixels frame = solid(16, 16, 104, 98, 100);  // within the tolerance of 8
    for (int y = 9; y < 11; ++y)
        for (int x = 7; x < 9; ++x) frame.at(x, y)[1] = 0, frame.at(x, y)[2] = 0;

    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        expectGoldenPixels(frame, goldenDir, "box", 4, 4, 8, 8, 8);
    }
    ASSERT_EQ(results.size(), 1);
    const std::string message = results.GetTestPartResult(0).message();
    EXPECT_NE(message.find("4 of 64 pixels differ"), std::string::npos) << message;
    EXPECT_NE(message.find("the first at (3, 5) is (104, 0, 0), the golden (100, 100, 100)"),
              std::string::npos)
        << message;

    const fs::path out = fs::path(VELMORA_BINARY_DIR) / "golden-diff" / fs::path(goldenDir).relative_path();
    const kit::gl::Pixels drawn = readPng(out / "box.actual.png");
    const kit::gl::Pixels diff = readPng(out / "box.diff.png");
    ASSERT_EQ(drawn.width, 8);
    ASSERT_EQ(diff.width, 8);
    EXPECT_EQ(drawn.at(3, 5)[0], 104);
    EXPECT_EQ(drawn.at(3, 5)[1], 0);
    EXPECT_EQ(drawn.at(0, 0)[1], 98);
    EXPECT_EQ(diff.at(4, 6)[0], 255);  // differing: red
    EXPECT_EQ(diff.at(4, 6)[1], 0);
    EXPECT_EQ(diff.at(0, 0)[0], 25);  // matching: the golden picture dimmed
    EXPECT_EQ(diff.at(0, 0)[1], 25);

    // Drawn right the next time: the comparison passes and the pictures of the failure are gone.
    expectGoldenPixels(solid(8, 8, 100, 100, 100), goldenDir, "box", 0, 0, 8, 8, 8);
    EXPECT_FALSE(fs::exists(out / "box.actual.png"));
    EXPECT_FALSE(fs::exists(out / "box.diff.png"));
    fs::remove_all(fs::path(VELMORA_BINARY_DIR) / "golden-diff" / fs::path(dir.root()).relative_path());
}

}  // namespace
