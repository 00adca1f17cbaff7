// What the pack repository's list and a pack's description may hold: anything unreadable is refused whole.
#include "game/content/ModDescription.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/content/ModDatabase.hpp"

namespace facility {
namespace {

TEST(Content_ModDescription, ADescriptionIsReadOnlyWithEveryKeyOfItsKind)
{
    struct Case {
        const char* name;
        std::string text;
        const char* bottom; // null: refused
        // A row without "Image" leaves this at the empty text, which is what Parse must give when
        // the key is absent.
        const char* image = "";
    };
    const Case cases[] = {
        {"a whole description", R"({"ModName": "Rusted", "Version": "1.2", "Size": 12.5, "Image": "p.png"})",
         "Version: 1.2\n Size: 12.5", "p.png"},
        {"a size in whole megabytes", R"({"ModName": "R", "Version": "2", "Size": 300})", "Version: 2\n Size: 300"},
        {"up to 15 significant digits", R"({"ModName": "R", "Version": "2", "Size": 0.1})", "Version: 2\n Size: 0.1"},
        {"no \"Image\": the default picture", R"({"ModName": "R", "Version": "2", "Size": 1})", "Version: 2\n Size: 1"},
        {"broken JSON", R"({"ModName": "R", )", nullptr},
        {"a size given as text", R"({"ModName": "R", "Version": "2", "Size": "12.5"})", nullptr},
        {"a version given as a number", R"({"ModName": "R", "Version": 2, "Size": 1})", nullptr},
        {"no title", R"({"Version": "2", "Size": 1})", nullptr},
        {"a picture name that is no text", R"({"ModName": "R", "Version": "2", "Size": 1, "Image": 5})", nullptr},
        {"a list instead of an object", R"(["R"])", nullptr},
        {"larger than the cap",
         R"({"ModName": ")" + std::string(ModDescription::MaxBytes, 'x') + R"(", "Version": "2", "Size": 1})", nullptr},
    };
    for (const Case& c : cases) {
        const Result<ModDescription> description = ModDescription::Parse(c.text);
        if (c.bottom == nullptr) {
            EXPECT_FALSE(description) << c.name;
            continue;
        }
        // Stops the test instead of going on, because the checks below dereference the result.
        ASSERT_TRUE(description) << c.name << ": " << description.error();
        EXPECT_EQ(description->Bottom(), c.bottom) << c.name;
        EXPECT_EQ(description->Image, c.image) << c.name;
    }
}

TEST(Content_ModDescription, ThePackListIsAListOfTexts)
{
    struct Case {
        const char* name;
        const char* text;
        // No value means the list is refused, which is a different outcome from an accepted list
        // with no names in it.
        std::optional<std::vector<std::string>> names;
    };
    const Case cases[] = {
        {"two packs in the repository's order", R"({"names": ["Quiet", "Rusted"]})",
         std::vector<std::string>{"Quiet", "Rusted"}},
        {"names are checked where they are used", R"({"names": ["../x"]})", std::vector<std::string>{"../x"}},
        {"\"names\" that is no list", R"({"names": "Quiet"})", std::nullopt},
        {"a name that is no text", R"({"names": ["Quiet", 3]})", std::nullopt},
        {"no \"names\"", R"({})", std::nullopt},
        {"broken JSON", R"({"names": [)", std::nullopt},
    };
    for (const Case& c : cases) {
        const Result<ModDatabase> database = ModDatabase::Parse(c.text);
        // Asserted rather than expected: once both sides agree, a parsed database also guarantees
        // that the row has names to dereference below.
        ASSERT_EQ(static_cast<bool>(database), c.names.has_value()) << c.name;
        if (database) {
            EXPECT_EQ(database->names, *c.names) << c.name;
        }
    }
}

} // namespace
} // namespace facility
