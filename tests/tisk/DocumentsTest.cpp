// Saving a document never replaces an earlier file, and a viewer is started
// with the file as one argument without the caller waiting for it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Documents.h"
#include "Exception.h"
#include "FileBytes.h"
#include "Process.h"
#include "TempFolder.h"

namespace {

TEST(SaveNew, TakesTheNextFreeNameAndLeavesEveryEarlierFileAsItWas) {
    TempFolder dir;
    const auto folder = dir.path() / "nová složka" / "listy";
    std::vector<std::filesystem::path> saved;
    for (int i = 1; i <= 3; ++i)
        saved.push_back(documents::SaveNew(folder, "list – č. 1", "pdf",
                                           {static_cast<unsigned char>('0' + i)}));
    EXPECT_EQ(saved[0], folder / "list – č. 1.pdf");
    EXPECT_EQ(saved[1], folder / "list – č. 1 (2).pdf");
    EXPECT_EQ(saved[2], folder / "list – č. 1 (3).pdf");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadText(saved[i]), std::string(1, static_cast<char>('1' + i)));
}

TEST(SaveNew, ALinkPlantedUnderTheNameIsNeitherFollowedNorReplaced) {
    TempFolder dir;
    const auto target = dir.Write("elsewhere.txt", "keep");
    std::filesystem::create_directories(dir.path() / "docs");
    std::filesystem::create_symlink(target, dir.path() / "docs" / "list.pdf");
    const auto saved = documents::SaveNew(dir.path() / "docs", "list", "pdf", {'x'});
    EXPECT_EQ(saved.filename(), "list (2).pdf");
    EXPECT_EQ(ReadText(target), "keep");
}

TEST(SaveNew, AFolderThatCannotBeMadeThrowsTheCreateError) {
    TempFolder dir;
    dir.Write("docs", "a file, not a folder");
    EXPECT_THROW(documents::SaveNew(dir.path() / "docs", "list", "pdf", {'x'}), EFCreateError);
}

TEST(StartDetached, RunsTheProgramWithItsArgumentsAndDoesNotWaitForIt) {
    TempFolder dir;
    const auto done = dir.path() / "done";
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(process::StartDetached(
        {"/bin/sh", "-c", "sleep 1; printf '%s|' \"$@\" > \"$0\"", done.string(), "a b", "č"}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    for (int i = 0; i < 200 && !std::filesystem::exists(done); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ReadText(done), "a b|č|");
    EXPECT_FALSE(process::StartDetached({(dir.path() / "missing").string()}));
}

} // namespace
