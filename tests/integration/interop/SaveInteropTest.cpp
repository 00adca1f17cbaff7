/*
 * Passes saved games back and forth between the C++ codec and a C# program run under mono. The
 * program is compiled once per test into a temporary folder. For each shape it writes a file,
 * which the codec reads and writes again, and the program then reads the codec's file. Values are
 * compared as lines of text, the program's dump against the lines made from the C++ object.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/gameflow/SaveGameCodec.hpp"
#include "tests/support/SaveGameLines.hpp"

namespace facility {
namespace {

// Checks our saved-game reader and writer against the runtime binary formatter of the mono-mcs package:
// tests/interop/SaveInterop.cs writes the saved-game classes with it and prints what it reads back.
class Interop_Save : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip leaves SetUp before the folder is set, so TearDown finds an empty path and
        // removes nothing.
        if (std::system("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "mcs and mono are not installed";
        }
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() / ("facility-interop-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::string source = test::SourcePath("tests/interop/SaveInterop.cs");
        ASSERT_EQ(Run("mcs -nologo -out:" + Quoted(folder / "Facility.exe") + " " + Quoted(source)), 0);
    }

    void TearDown() override
    {
        if (!folder.empty()) {
            std::filesystem::remove_all(folder);
        }
    }

    static std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

    // Drops standard output only, so compiler errors still show up in the test log. A result of 0
    // means success.
    static int Run(const std::string& command) { return std::system((command + " >/dev/null").c_str()); }

    // Runs the compiled program and sends what it prints to the given file. The arguments go to
    // the shell as they are, so callers quote the paths in them.
    int Reference(const std::string& args, const std::filesystem::path& output)
    {
        return std::system(("mono " + Quoted(folder / "Facility.exe") + " " + args + " > " + Quoted(output)).c_str());
    }

    std::filesystem::path folder;
};

TEST_F(Interop_Save, EachSideReadsTheOthersFilesWithEqualValues)
{
    for (const char* shape : {"sample", "template", "edge"}) {
        SCOPED_TRACE(shape);
        const std::filesystem::path theirs = folder / (std::string(shape) + ".sav");
        ASSERT_EQ(Reference("write-" + std::string(shape) + " " + Quoted(theirs), folder / "ignored.txt"), 0);
        ASSERT_EQ(Reference("dump " + Quoted(theirs), folder / "theirs.txt"), 0);
        const Result<LevelSaveable> read = ReadLevelSaveable(test::ReadBytes(theirs.string()));
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(test::SaveGameLines::Of(*read), test::ReadLines((folder / "theirs.txt").string()));

        const std::filesystem::path ours = folder / "ours.sav";
        const std::vector<std::uint8_t> bytes = WriteLevelSaveable(*read).value();
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before mono opens it.
        std::ofstream(ours, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_EQ(Reference("dump " + Quoted(ours), folder / "ours.txt"), 0);
        EXPECT_EQ(test::ReadLines((folder / "ours.txt").string()), test::SaveGameLines::Of(*read));

        // The committed fixtures are exactly what this formatter writes.
        const std::string fixture = test::SourcePath("tests/fixtures/saves/reference-" + std::string(shape) + ".sav");
        // Compared byte for byte, so a fixture that differs only in layout fails too, even if its
        // values are equal.
        EXPECT_EQ(test::ReadBytes(theirs.string()), test::ReadBytes(fixture));
    }
}

} // namespace
} // namespace facility
