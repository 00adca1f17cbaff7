#include "game/gameflow/SaveFileNames.hpp"

#include <gtest/gtest.h>

namespace facility {
namespace {

TEST(SaveGame_Names, AppendTheExtensionUnlessTheNameEndsInIt)
{
    struct Case {
        const char* name;
        std::string_view extension;
        const char* file;
    };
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
    EXPECT_FALSE(SaveGamePath("/data", std::string_view("nul\0byte", 8)).ok());
    EXPECT_TRUE(SaveGamePath("/data", "Türen 2024").ok());
}

} // namespace
} // namespace facility
