// The built-in English texts: every key the code asks for exists with a real text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "game/content/LanguageFile.hpp"
#include "game/content/LanguageKeys.hpp"

namespace facility {
namespace {

// A failed load is recorded as a failure and gives an empty file, so the tests run on and report
// missing keys instead of stopping.
LanguageFile LoadEnglish()
{
    const char* source = std::getenv("FACILITY_SOURCE_DIR");
    const std::filesystem::path folder = source != nullptr ? source : std::filesystem::current_path();
    auto english = LanguageFile::Load(folder / "data/languages/English.txt");
    // The error text is read only when the check fails, since gtest evaluates the streamed part
    // only then.
    EXPECT_TRUE(english) << english.error();
    return english ? std::move(english).value() : LanguageFile{};
}

TEST(Content_English, HoldsEveryFixedKeyWithAText)
{
    LanguageFile english = LoadEnglish();
    // Pins the number of keys, so adding or removing one means changing this count too.
    EXPECT_EQ(FixedLanguageKeys().size(), 185U);
    for (const std::string_view key : FixedLanguageKeys()) {
        EXPECT_TRUE(english.Has(key)) << key;
        EXPECT_FALSE(english.Text(key).empty()) << key;
    }
}

TEST(Content_English, LabelTemplatesCarryTheirPlaceholders)
{
    LanguageFile english = LoadEnglish();
    struct Case {
        const char* key;
        std::vector<const char*> placeholders;
    };
    // The words must stand in the text exactly as written here, capitals included.
    const Case cases[] = {
        {"game.death.savetext", {"DIFF", "SAVENAME", "MAPSEED"}},
        {"game.end.stats", {"ROOM_COUNT", "REFINED_COUNT", "ACHIEVEMENTS_UNLOCKED", "ALL_ACHIEVEMENTS"}},
    };
    for (const Case& c : cases) {
        const std::string text = english.Text(c.key);
        for (const char* placeholder : c.placeholders) {
            EXPECT_NE(text.find(placeholder), std::string::npos) << c.key << " lacks " << placeholder;
        }
    }
}

TEST(Content_English, HasNoRepeatedOrEmptyEntries)
{
    // Has to exist before the load, because repeated keys are reported through the log while the
    // file is read.
    ScopedLogCapture log;
    LanguageFile english = LoadEnglish();
    for (const LogLine& line : log.sink().Lines()) {
        EXPECT_FALSE(line.text.starts_with("Duplicate key: ")) << line.text;
    }
    for (const std::string& key : english.Keys()) {
        EXPECT_FALSE(key.empty());
        // A blank inside a key fails too.
        EXPECT_EQ(key.find(' '), std::string::npos) << key;
        EXPECT_FALSE(english.Text(key).empty()) << key;
    }
}

} // namespace
} // namespace facility
