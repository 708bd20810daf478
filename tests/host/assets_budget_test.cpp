// The generated assets fit the first visit of the browser build: every file the game can load (the
// install copies the whole folder) within 8 MB. Pictures and sounds are already compressed, so their
// sizes on disk are what a download costs, gzip or not.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(AssetBudget, EveryGeneratedFileTogetherStaysWithinEightMegabytes) {
    uintmax_t total = 0, largest = 0;
    std::string largestName;
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(LAKESHINE_ASSETS_DIR)) {
        if (!e.is_regular_file()) continue;
        ++files;
        total += e.file_size();
        if (e.file_size() > largest) largest = e.file_size(), largestName = e.path().string();
    }
    ASSERT_GT(files, 100u) << "the assets folder looks empty: " << LAKESHINE_ASSETS_DIR;
    EXPECT_LE(total, 8'000'000u) << "largest file " << largestName << " " << largest << " bytes";
    // No one picture takes a large share of the budget on its own.
    EXPECT_LE(largest, 1'000'000u) << largestName;
}
