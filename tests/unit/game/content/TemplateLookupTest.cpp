#include "game/content/TemplateLookup.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace facility {
namespace {

TEST(Content_TemplateLookup, IdsFindTemplatesIgnoringAsciiCaseOnly)
{
    const std::vector<std::string> registry = {"FPSController", "", "docAC", "Key1", "key1", "\xC3\x84rmel"};
    struct Case {
        const char* id;
        std::optional<std::size_t> ignoringCase;
        std::optional<std::size_t> exactly;
    };
    const Case cases[] = {
        {"fpscontroller", 0, std::nullopt},
        {"FPSController", 0, 0},
        {"docac", 2, std::nullopt},
        // Two names that differ only in case: the earlier one wins, the exact look-up finds each.
        {"KEY1", 3, std::nullopt},
        {"key1", 3, 4},
        {"Key1", 3, 3},
        // Only ASCII letters fold: "Ä" and "ä" stay different.
        {"\xC3\xA4rmel", std::nullopt, std::nullopt},
        {"\xC3\x84RMEL", 5, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"106", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindTemplateIgnoringCase(registry, c.id), c.ignoringCase) << c.id;
        EXPECT_EQ(FindTemplateExactly(registry, c.id), c.exactly) << c.id;
    }
    EXPECT_FALSE(FindTemplateIgnoringCase({}, "key1"));
}

} // namespace
} // namespace facility
