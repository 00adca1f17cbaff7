/*
 * Checks how the content folder is found from the program's folder, using small folder trees in a
 * temporary root, and that the running program can find its own folder.
 */
#include "engine/core/ContentLocation.hpp"

#include <gtest/gtest.h>

#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

TEST(Core_ContentLocation, TheContentIsFoundFromTheProgramsFolder)
{
    struct Case {
        const char* name;
        std::vector<std::string> scenesFolders;
        std::string expected;
    };
    // The folder beside the program is preferred to the installed one. With neither present
    // bin/data is still returned, so a result does not prove that the folder exists.
    const Case cases[] = {
        {"beside the program", {"bin/data/scenes"}, "bin/data"},
        {"installed beside bin", {"share/facility/data/scenes"}, "share/facility/data"},
        {"beside the program wins", {"bin/data/scenes", "share/facility/data/scenes"}, "bin/data"},
        {"none: the first place is named", {"share/other/scenes"}, "bin/data"},
    };
    for (const Case& c : cases) {
        test::TempFolder root;
        std::filesystem::create_directories(root / "bin");
        for (const std::string& folder : c.scenesFolders) {
            std::filesystem::create_directories(root / folder);
        }
        EXPECT_EQ(FindContentFolder(root / "bin"), (root / c.expected).lexically_normal()) << c.name;
    }
}

TEST(Core_ContentLocation, TheProgramFolderHoldsTheRunningProgram)
{
    const std::filesystem::path folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    // Ties the test to the file name of its own program.
    EXPECT_TRUE(std::filesystem::exists(folder / "tests_engine_core"));
}

} // namespace
} // namespace facility
