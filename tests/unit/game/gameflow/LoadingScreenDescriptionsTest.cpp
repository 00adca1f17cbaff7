/*
 * Checks the parser that turns the loading screen description text into a list of entries. A
 * header in square brackets opens an entry and the lines below it fill that entry until the next
 * header. Well-formed texts go through Read, which reports a failed parse and hands back the
 * entries for comparison. Texts that must be refused go to Parse directly, so the error itself can
 * be looked at.
 */
#include "game/gameflow/LoadingScreenDescriptions.hpp"

#include <gtest/gtest.h>

namespace facility {
namespace {

namespace descriptions = LoadingScreenDescriptions;

// A failed parse is recorded as a test failure and an empty list is returned, so the error result
// is never dereferenced. Callers that index the list check its size first.
std::vector<VYRLoadingScreenData> Read(std::string_view text)
{
    auto entries = descriptions::Parse(text);
    EXPECT_TRUE(entries.ok()) << entries.error();
    return entries ? *entries : std::vector<VYRLoadingScreenData>{};
}

// The line before the first header is dropped. Blanks around the equals sign and after the picture
// name don't count, and a value runs from the first equals sign, so the text keeps its second one.
// Left and bottom are -1, while an entry without align lines, like the second, stays at 1, 1.
TEST(Gameflow_LoadingDescriptions, SectionGivesOneEntryFromItsLines)
{
    const auto entries = Read("before the first header\n"
                              "[Statue]\n"
                              "alignx=left\n"
                              "aligny = bottom\n"
                              "imagepath = statue.png \n"
                              "text=Do not blink = ever\n"
                              "[Second]\n");
    ASSERT_EQ(entries.size(), 2U);
    const VYRLoadingScreenData& statue = entries[0];
    EXPECT_EQ(statue.name, "Statue");
    EXPECT_EQ(statue.imagePos, Vector2(-1.0F, -1.0F));
    EXPECT_EQ(statue.imageScale, Vector2(1.0F, 1.0F));
    EXPECT_EQ(statue.image, "Assets/Loadingscreens/statue.png");
    EXPECT_EQ(statue.descriptions, std::vector<std::string>{"Do not blink = ever"});
    EXPECT_EQ(statue.skipTime, 0.0F);
    EXPECT_FALSE(statue.disableBackground);
    EXPECT_EQ(entries[1].imagePos, Vector2(1.0F, 1.0F));
    EXPECT_TRUE(entries[1].descriptions.empty());
}

// A key matches if the line begins with it, so "textual=a" adds a description and "alignxyz=left"
// counts as an alignx line. The latter's value isn't taken as left, so it puts x back to 1 after
// the first line had set -1. Unlike the other keys, text lines add up instead of replacing each
// other.
TEST(Gameflow_LoadingDescriptions, KeysAreKnownByTheirBeginningAndTheLaterValueWins)
{
    struct Case {
        const char* name;
        const char* section;
        Vector2 position;
        bool dark;
        std::size_t descriptions;
    };
    const Case cases[] = {
        {"centred", "alignx=center\naligny=center\n", {0.0F, 0.0F}, false, 0},
        {"letters after the key", "alignx=left\nalignxyz=left\ntextual=a\n", {1.0F, 1.0F}, false, 1},
        {"later value wins", "alignx=left\nalignx=right\n", {1.0F, 1.0F}, false, 0},
        {"background in capitals", "disablebackground = TRUE\n", {1.0F, 1.0F}, true, 0},
        {"background other word", "disablebackground=yes\n", {1.0F, 1.0F}, false, 0},
        {"leading blank is no text line", " text=a\n", {1.0F, 1.0F}, false, 0},
        {"descriptions keep their order", "text=a\ntext=b\ntext=c\n", {1.0F, 1.0F}, false, 3},
    };
    for (const Case& test : cases) {
        const auto entries = Read(std::string("[x]\n") + test.section);
        ASSERT_EQ(entries.size(), 1U) << test.name;
        EXPECT_EQ(entries[0].imagePos, test.position) << test.name;
        EXPECT_EQ(entries[0].disableBackground, test.dark) << test.name;
        EXPECT_EQ(entries[0].descriptions.size(), test.descriptions) << test.name;
    }
}

// With Windows line ends the values are "left\r", "center\r" and "true\r", which match no known
// word, so position and background keep their defaults. The name and the text keep the extra
// character, while the picture name is trimmed.
TEST(Gameflow_LoadingDescriptions, CarriageReturnsStayInEveryValueButThePictureName)
{
    const auto entries = Read(
        "[Statue]\r\nalignx=left\r\naligny=center\r\nimagepath=statue.png\r\ndisablebackground=true\r\ntext=a\r\n");
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].name, "Statue\r");
    EXPECT_EQ(entries[0].imagePos, Vector2(1.0F, 1.0F));
    EXPECT_EQ(entries[0].image, "Assets/Loadingscreens/statue.png");
    EXPECT_FALSE(entries[0].disableBackground);
    EXPECT_EQ(entries[0].descriptions, std::vector<std::string>{"a\r"});
}

TEST(Gameflow_LoadingDescriptions, NoHeaderGivesNoEntries)
{
    EXPECT_TRUE(Read("text=a\nalignx=left\n").empty());
    EXPECT_TRUE(Read("").empty());
}

// A value with folders in it isn't taken as a picture name. The entry itself remains and looks
// like one that never named a picture, and the entries after it are still read.
TEST(Gameflow_LoadingDescriptions, PictureNameThatIsNoFileNameLeavesTheEntryWithoutPicture)
{
    const auto entries = Read("[a]\nimagepath=../../secret.png\n[b]\n");
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_TRUE(entries[0].image.empty());
    EXPECT_TRUE(entries[1].image.empty());
}

TEST(Gameflow_LoadingDescriptions, BrokenOrOversizedFilesAreRefusedWithTheLine)
{
    std::string manyEntries;
    // Runs up to and including the limit, which makes one entry more than allowed.
    for (std::size_t i = 0; i <= descriptions::MaxEntries; ++i) {
        manyEntries += "[e]\n";
    }
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"text line without equals", "[a]\ntext=fine\ntextnothing\n", "line 3: a text line has no '='"},
        {"not UTF-8", "[a]\ntext=\xFF\n", "line 2: bytes that are not UTF-8"},
        {"too many entries", manyEntries, "more than 512 entries"},
        {"too large", std::string(descriptions::MaxFileBytes + 1, 'x'), "is larger than"},
    };
    for (const Case& test : cases) {
        const auto entries = descriptions::Parse(test.text);
        ASSERT_FALSE(entries.ok()) << test.name;
        // Looks for the expected words anywhere in the message, so the wording around them may
        // change freely.
        EXPECT_NE(entries.error().find(test.error), std::string::npos) << test.name << ": " << entries.error();
    }
}

} // namespace
} // namespace facility
