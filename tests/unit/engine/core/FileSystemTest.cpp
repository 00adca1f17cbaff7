/*
 * Checks the file helpers against real files in temporary folders: choosing the data folder,
 * creating folders, listing, capped reading, splitting lines and vetting file names. Fallible
 * helpers report failure through their result, so the tests look at that before using a value. The
 * expected lists depend on order, as listings come back sorted.
 */
#include "engine/core/FileSystem.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

void Put(const std::filesystem::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

TEST(Core_FileSystem, DataFolderFollowsOverrideThenXdgThenHome)
{
    struct Case {
        const char* name;
        const char* overrideFolder;
        const char* xdg;
        const char* home;
        const char* expected; // empty: an error
    };
    // An empty text stands for a setting that is not there. The override is taken as it is, while
    // the XDG folder gets /facility added and the home folder /.local/share/facility. A relative
    // XDG path counts as unset, so the choice falls to home.
    const Case cases[] = {
        {"override wins", "/games/data", "/xdg", "/home/p", "/games/data"},
        {"xdg data home", "", "/xdg", "/home/p", "/xdg/facility"},
        {"home when xdg unset", "", "", "/home/p", "/home/p/.local/share/facility"},
        {"relative xdg is ignored", "", "xdg", "/home/p", "/home/p/.local/share/facility"},
        {"nothing set", "", "", "", ""},
    };
    for (const auto& c : cases) {
        const auto folder = PersistentDataFolder(c.overrideFolder, c.xdg, c.home);
        if (*c.expected == '\0') {
            EXPECT_FALSE(folder) << c.name;
            continue;
        }
        ASSERT_TRUE(folder) << c.name << ": " << folder.error();
        EXPECT_EQ(folder->string(), c.expected) << c.name;
    }
}

TEST(Core_FileSystem, CreateFoldersMakesMissingParents)
{
    const test::TempFolder folder;
    Put(folder / "file", "x");

    EXPECT_TRUE(CreateFolders(folder / "saves" / "deep"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "saves" / "deep"));
    // A folder that already exists is a success, so callers may ask each time; a file of that name
    // in the way is an error.
    EXPECT_TRUE(CreateFolders(folder / "saves"));
    EXPECT_FALSE(CreateFolders(folder / "file"));
}

TEST(Core_FileSystem, ListingsAreSortedByNameAndFiltered)
{
    const test::TempFolder folder;
    // Names sort by byte value, not by alphabet: "C.sav" comes before "a.sav", and "a.sav" before
    // the longer "a.sav.bak".
    for (const char* file : {"b.sav", "a.sav", "C.sav", "a.sav.bak", "notes.txt", "upper.SAV"}) {
        Put(folder / file, "x");
    }
    std::filesystem::create_directories(folder / "mods");
    // A folder with a save's ending shows that the Files filter goes by kind as well as by name.
    std::filesystem::create_directories(folder / "z.sav");

    using Names = std::vector<std::string>;
    EXPECT_EQ(ListFolder(folder.path()).value(),
              (Names{"C.sav", "a.sav", "a.sav.bak", "b.sav", "mods", "notes.txt", "upper.SAV", "z.sav"}));
    // The ending must match in case and stand last, which leaves out "upper.SAV" and "a.sav.bak".
    EXPECT_EQ(ListFolder(folder.path(), {ListKind::Files, ".sav"}).value(), (Names{"C.sav", "a.sav", "b.sav"}));
    EXPECT_EQ(ListFolder(folder.path(), {ListKind::Folders, ""}).value(), (Names{"mods", "z.sav"}));
    EXPECT_FALSE(ListFolder(folder / "missing"));
}

TEST(Core_FileSystem, WholeFileReadsAreCapped)
{
    const test::TempFolder folder;
    Put(folder / "ten", "0123456789");

    // The cap is inclusive: ten bytes pass a cap of 10 and fail a cap of 9.
    EXPECT_EQ(ReadFileText(folder / "ten", 10).value(), "0123456789");
    EXPECT_EQ(ReadFileBytes(folder / "ten", 10)->size(), 10U);
    const auto tooBig = ReadFileBytes(folder / "ten", 9);
    ASSERT_FALSE(tooBig);
    EXPECT_NE(tooBig.error().find("larger than 9 bytes"), std::string::npos) << tooBig.error();
    // A cap of 0 means no bytes, not no limit.
    EXPECT_FALSE(ReadFileText(folder / "ten", 0));
    EXPECT_FALSE(ReadFileText(folder / "missing", 100));
    EXPECT_FALSE(ReadFileText(folder.path(), 100));

    // What is read is held in a buffer of the file's own size, not in the chunks it may be read in.
    EXPECT_LE(ReadFileBytes(folder / "ten", 1U << 20)->capacity(), 11U);
    // A larger file must come back whole under a cap of 1,048,576 bytes and still be refused when
    // the cap is a single byte short.
    const std::string large(200'000, 'x');
    Put(folder / "large", large);
    EXPECT_EQ(ReadFileText(folder / "large", 1U << 20).value(), large);
    EXPECT_FALSE(ReadFileText(folder / "large", 199'999));
}

TEST(Core_FileSystem, LinesSplitOnNewlinesAndDropCarriageReturns)
{
    struct Case {
        const char* name;
        std::string_view text;
        std::vector<std::string> lines;
    };
    // A newline ends a line and does not start another, so "\n" gives one empty line, the empty
    // text gives none, and a final "\r\n" adds nothing.
    const Case cases[] = {
        {"empty", "", {}},
        {"crlf", "a = 1\r\nb = 2\r\n", {"a = 1", "b = 2"}},
        {"mixed with blank line", "a\n\r\nc", {"a", "", "c"}},
        {"final line without newline", "a\nb", {"a", "b"}},
        {"lone newline", "\n", {""}},
        {"carriage return inside a line stays", "a\rb\n", {"a\rb"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitLines(c.text), c.lines) << c.name;
    }
    const test::TempFolder folder;
    Put(folder / "lang.txt", "key=Text\r\nother=More\r\n");
    EXPECT_EQ(ReadFileLines(folder / "lang.txt", 100).value(), (std::vector<std::string>{"key=Text", "other=More"}));
}

TEST(Core_FileSystem, NamesFromOutsideCannotLeaveTheirFolder)
{
    // The table below holds views into these two strings, so they must live as long as it does.
    // They are sized from the constant, but the row names spell out 128 and 129.
    const std::string longest(MaxFileNameBytes, 'n');
    const std::string tooLong(MaxFileNameBytes + 1, 'n');
    struct Case {
        const char* name;
        std::string_view text;
        bool ok;
    };
    // The limit counts bytes, not letters. The nul row gives its length of 3 because a view made
    // from the bare literal would stop at "a", which is an allowed name.
    const Case cases[] = {
        {"plain", "My save 1", true},
        {"dots inside", "v1.2..final", true},
        {"accented", "sauvegarde \xC3\xA9t\xC3\xA9", true},
        {"empty", "", false},
        {"dot", ".", false},
        {"dot dot", "..", false},
        {"slash", "a/b", false},
        {"absolute", "/etc/passwd", false},
        {"parent path", "../escape", false},
        {"backslash", "..\\escape", false},
        {"newline", "a\nb", false},
        {"nul", std::string_view("a\0b", 3), false},
        {"delete", "a\x7F", false},
        {"hidden", ".hidden", false},
        {"colon", "a:b", false},
        {"star", "a*b", false},
        {"question mark", "a?b", false},
        {"double quote", "a\"b", false},
        {"less than", "a<b", false},
        {"greater than", "a>b", false},
        {"bar", "a|b", false},
        {"128 bytes", std::string_view(longest), true},
        {"129 bytes", std::string_view(tooLong), false},
        {"leading blank", " save", false},
        {"trailing blank", "save ", false},
    };
    for (const auto& c : cases) {
        const Status status = CheckFileName(c.text);
        EXPECT_EQ(status.ok(), c.ok) << c.name;
        // A refusal must carry a message and a success must not.
        EXPECT_EQ(status.message().empty(), c.ok) << c.name;
    }
}

} // namespace
} // namespace facility
