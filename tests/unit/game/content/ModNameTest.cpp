/*
 * Checks how a stored preference turns into the name of the content pack to use. A table feeds
 * SelectedModName missing, blank, well-formed and path-like names; whatever cannot serve as one
 * folder name comes back as "original". The log is captured around the whole table, so the warning
 * for a refused name can be checked once at the end.
 */
#include "game/content/ModName.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Log.hpp"

namespace facility {
namespace {

TEST(Content_ModName, TheStoredPackNameIsUsedOnlyWhenItIsOneSafeSegment)
{
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::string selected;
    };
    // The UTF-8 row splits its literal because a hex escape swallows each hex digit that follows,
    // and the "c" of "ck" is one. The last two rows fix the length limit: 128 bytes pass, 129 do
    // not.
    const Case cases[] = {
        {"missing", std::nullopt, "original"},
        {"empty", std::string(), "original"},
        {"only blanks", std::string(" \t\xC2\xA0 "), "original"},
        {"a pack", std::string("NightShift"), "NightShift"},
        {"the built-in content by name", std::string("original"), "original"},
        {"spaces inside", std::string("Night Shift 2"), "Night Shift 2"},
        {"UTF-8 letters",
         std::string("P\xC3\xA4"
                     "ck"),
         "P\xC3\xA4"
         "ck"},
        {"parent folder", std::string(".."), "original"},
        {"hidden folder", std::string(".cache"), "original"},
        {"path", std::string("packs/NightShift"), "original"},
        {"windows path", std::string("..\\x"), "original"},
        {"drive", std::string("C:"), "original"},
        {"query in an address", std::string("pack?x"), "original"},
        {"quote", std::string("a\"b"), "original"},
        {"control character", std::string("pack\n"), "original"},
        {"longest", std::string(128, 'p'), std::string(128, 'p')},
        {"too long", std::string(129, 'p'), "original"},
    };
    ScopedLogCapture log;
    for (const Case& c : cases) {
        // The view points into the row's own string, which outlives the call.
        const auto stored = c.stored ? std::optional<std::string_view>(*c.stored) : std::nullopt;
        EXPECT_EQ(SelectedModName(stored), c.selected) << c.name;
    }
    EXPECT_TRUE(log.sink().Contains(LogLevel::Warning,
                                    "Stored content pack name refused, using the original content: the name must "
                                    "not start with \".\""));
}

} // namespace
} // namespace facility
