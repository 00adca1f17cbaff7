/*
 * Pins how names become files: WithExtension completes a name, TypedSaveName cleans what a player
 * typed, and SaveGamePath and TemplatePath join the result to a folder below the data folder.
 * Cleaning turns bad input into a usable name, whereas the path functions refuse it, so a caller
 * handling typed text has to clean it first.
 */
#include "game/gameflow/SaveFileNames.hpp"

#include <gtest/gtest.h>

#include <string>

namespace facility {
namespace {

TEST(SaveGame_Names, AppendTheExtensionUnlessTheNameEndsInIt)
{
    struct Case {
        const char* name;
        std::string_view extension;
        const char* file;
    };
    // The comparison is exact to the case: "slot1.SAV" does not count as ending in ".sav" and
    // becomes "slot1.SAV.sav".
    const Case cases[] = {
        {"slot1", SaveGameExtension, "slot1.sav"},
        {"slot1.sav", SaveGameExtension, "slot1.sav"},
        {"slot1.SAV", SaveGameExtension, "slot1.SAV.sav"},
        {"x.mt", TemplateExtension, "x.mt.MT"},
        {"x.MT", TemplateExtension, "x.MT"},
        {"x.sav", TemplateExtension, "x.sav.MT"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(WithExtension(test.name, test.extension), test.file) << test.name;
    }
}

TEST(SaveGame_Names, ATypedNameKeepsOnlyWhatAFileNameMayHold)
{
    struct Case {
        const char* name;
        std::string typed;
        std::string kept;
    };
    const std::string longName(130, 'a');
    const std::string cutInsideACharacter = std::string(127, 'b') + "\xC3\xA9"; // the 2-byte letter ends at 129
    // Names are limited to 128 bytes. The control character literal is split in two because
    // "\x7Fb" would be read as one longer hex escape.
    const Case cases[] = {
        {"plain", "slot1", "slot1"},
        {"blanks of every kind go", " my \tsave\r\n\xC2\xA0x", "mysavex"},
        {"only blanks", " \t \xC2\xA0", "unnamed"},
        {"nothing", "", "unnamed"},
        {"separators and reserved characters go", "../a\\b:c*d?e\"f<g>h|i", "abcdefghi"},
        {"control characters go",
         "a\x01\x7F"
         "b",
         "ab"},
        {"leading dots go, inner ones stay", "..hidden.sav", "hidden.sav"},
        {"only dots", "...", "unnamed"},
        {"letters beyond ASCII stay", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"cut to the longest name", longName, std::string(128, 'a')},
        {"never cut inside a character", cutInsideACharacter, std::string(127, 'b')},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(TypedSaveName(test.typed), test.kept) << test.name;
    }
}

TEST(SaveGame_Names, PathsLieInTheirFolderOfTheDataFolder)
{
    EXPECT_EQ(SaveGamePath("/data", "slot1").value(), std::filesystem::path("/data/saves/slot1.sav"));
    EXPECT_EQ(TemplatePath("/data", "lab.MT").value(), std::filesystem::path("/data/templates/lab.MT"));
}

TEST(SaveGame_Names, NamesThatCouldLeaveTheFolderAreRefused)
{
    const char* const refused[] = {"", "../slot", "..", ".", "a/b", "/etc/passwd", "a\\b", "line\nbreak"};
    for (const char* name : refused) {
        EXPECT_FALSE(SaveGamePath("/data", name).ok()) << name;
        EXPECT_FALSE(TemplatePath("/data", name).ok()) << name;
    }
    // The explicit length of 8 keeps the zero byte inside the view; a plain C string would end at
    // "nul", which is an acceptable name.
    EXPECT_FALSE(SaveGamePath("/data", std::string_view("nul\0byte", 8)).ok());
    EXPECT_TRUE(SaveGamePath("/data", "Türen 2024").ok());
}

} // namespace
} // namespace facility
