/*
 * Exercises the parser that turns lines of the form "key = text" into an ordered list of keys with
 * their texts. Parse works on a string in memory and Load on a path; both give either the language
 * or an error message that names the file. Oversized or badly encoded content refuses the whole
 * file, whereas a line without an equals sign is skipped and a repeated key only causes a warning.
 * Looking up an unknown key returns the key itself.
 */
#include "game/content/LanguageFile.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

TEST(Content_LanguageFile, ReadsKeysAndTextsByTheLineRules)
{
    struct Entry {
        std::string key;
        std::string text;
    };
    struct Case {
        const char* name;
        std::string file;
        std::vector<Entry> entries;
    };
    // Two cases show how a line is cut at its equals signs. "k = left = right" gives the key "k"
    // and the text "left", and the rest is dropped; "k == right" has nothing between the signs, so
    // its text is empty.
    const Case cases[] = {
        {"plain line", "game.ds.dna = Hand print accepted.", {{"game.ds.dna", "Hand print accepted."}}},
        {"blanks around key and text", "  \tkey\t =   some text  \n", {{"key", "some text"}}},
        {"windows line ends", "a = one\r\nb = two\r\n", {{"a", "one"}, {"b", "two"}}},
        {"a second equals sign ends the text", "k = left = right", {{"k", "left"}}},
        {"empty text between two signs", "k == right", {{"k", ""}}},
        {"a line starting with equals has the empty key", "= orphan", {{"", "orphan"}}},
        {"lines without equals are ignored", "Death messages\n\n   \nk = v", {{"k", "v"}}},
        {"letter case makes two keys", "Key = upper\nkey = lower", {{"Key", "upper"}, {"key", "lower"}}},
        {"UTF-8 text is kept byte for byte",
         "ru = \xD0\x94\xD0\xB2\xD0\xB5\xD1\x80\xD1\x8C",
         {{"ru", "\xD0\x94\xD0\xB2\xD0\xB5\xD1\x80\xD1\x8C"}}},
        {"byte-order mark is not part of the first key", "\xEF\xBB\xBFk = v", {{"k", "v"}}},
        {"no escapes", R"(k = a\nb)", {{"k", R"(a\nb)"}}},
        {"last line without a line end", "a = 1\nb = 2", {{"a", "1"}, {"b", "2"}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        auto language = LanguageFile::Parse(c.file, "Test.txt");
        ASSERT_TRUE(language) << c.name << ": " << language.error();
        // Catches ignored lines that slipped in as keys, and keeps the index into Keys() below
        // within range.
        ASSERT_EQ(language->Keys().size(), c.entries.size()) << c.name;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            // Keys come in file order, so position i can be compared with entry i.
            EXPECT_EQ(language->Keys()[i], c.entries[i].key) << c.name;
            EXPECT_EQ(language->Text(c.entries[i].key), c.entries[i].text) << c.name;
        }
    }
}

TEST(Content_LanguageFile, ADuplicateKeyKeepsTheFirstTextAndReadingGoesOn)
{
    ScopedLogCapture log;
    // The repeated "a" stands between other keys: its second text is dropped, its place at the
    // front of the key list stays, and "c" after it must still be read.
    auto language = LanguageFile::Parse("a = first\nb = before\na = second\nc = after\n", "Test.txt");
    ASSERT_TRUE(language);
    EXPECT_EQ(language->Text("a"), "first");
    EXPECT_EQ(language->Text("b"), "before");
    EXPECT_EQ(language->Text("c"), "after");
    EXPECT_EQ(language->Keys(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(log.sink().Contains(LogLevel::Warning, "Duplicate key: a"));
}

TEST(Content_LanguageFile, AMissingKeyShowsItselfAndIsLoggedOnce)
{
    auto language = LanguageFile::Parse("a = text", "Test.txt");
    ASSERT_TRUE(language);
    // Capturing starts after the parse, so the log holds only what the lookups report.
    ScopedLogCapture log;
    EXPECT_EQ(language->Text("game.items.nothing"), "game.items.nothing");
    EXPECT_EQ(language->Text("game.items.nothing"), "game.items.nothing");
    // Letter case counts, so "A" is missing although "a" exists, and it gets a report of its own.
    EXPECT_EQ(language->Text("A"), "A");
    EXPECT_FALSE(language->Has("A"));
    EXPECT_EQ(language->Text("a"), "text");

    int reports = 0;
    for (const LogLine& line : log.sink().Lines()) {
        // Comparing the whole line keeps the report about "A" out of the count, leaving one report
        // for two lookups of the same key.
        reports += line.text == "Missing language key: game.items.nothing" ? 1 : 0;
    }
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(log.sink().Contains("Missing language key: A"));
}

TEST(Content_LanguageFile, RefusesFilesItCannotTrust)
{
    struct Case {
        const char* name;
        std::string file;
        const char* error;
    };
    // The first two cases lie one byte over their limits. The oversized file is also a single
    // overlong line, so its expected message shows that the file size is checked before the line
    // length.
    const Case cases[] = {
        {"too large", std::string(LanguageFile::MaxFileBytes + 1, 'x'), "Test.txt: larger than 1048576 bytes"},
        {"line too long", "a = b\n" + std::string(LanguageFile::MaxLineBytes + 1, 'x'),
         "Test.txt: line 2: longer than 4096 bytes"},
        {"stray continuation byte", "a = \x80", "Test.txt: line 1: not UTF-8 text"},
        {"overlong form", "k = ok\nk2 = \xC0\xAF", "Test.txt: line 2: not UTF-8 text"},
        {"cut-off sequence", "k = \xE2\x82", "Test.txt: line 1: not UTF-8 text"},
        {"surrogate", "k = \xED\xA0\x80", "Test.txt: line 1: not UTF-8 text"},
        {"beyond the last code point", "k = \xF4\x90\x80\x80", "Test.txt: line 1: not UTF-8 text"},
    };
    for (const Case& c : cases) {
        const auto language = LanguageFile::Parse(c.file, "Test.txt");
        ASSERT_FALSE(language) << c.name;
        EXPECT_EQ(language.error(), c.error) << c.name;
    }
}

TEST(Content_LanguageFile, LoadsAFileAndNamesAMissingOne)
{
    test::TempFolder folder;
    const auto path = folder / "English.txt";
    {
        // Binary mode writes the \r\n unchanged on every platform, so the carriage return has to
        // be removed by the reading side.
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("mm.lg = Load game\r\n", file);
        // Closing flushes the buffered text; without it Load could find an empty file.
        std::fclose(file);
    }
    auto language = LanguageFile::Load(path);
    ASSERT_TRUE(language) << language.error();
    EXPECT_EQ(language->Text("mm.lg"), "Load game");

    const auto missing = LanguageFile::Load(folder / "Russian.txt");
    ASSERT_FALSE(missing);
    // Only the file name is looked for, which leaves the wording and the folder path open.
    EXPECT_NE(missing.error().find("Russian.txt"), std::string::npos);
}

} // namespace
} // namespace facility
