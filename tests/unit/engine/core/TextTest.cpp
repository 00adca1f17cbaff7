/*
 * Pins down helpers that fold case, parse and print numbers, convert UTF-8 to UTF-16 and escape
 * outside text for the log. They are called as free functions, so the tests are tables of input
 * and expected output, walked in a loop that names the failing row. The parsers return a Result,
 * and the loops look at ok() before they read the value. The locale test alone changes
 * process-wide state, and it restores it before it ends.
 */
#include "engine/core/Text.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>
#include <vector>

namespace facility {
namespace {

TEST(Core_Text, CaseFoldingTouchesAsciiLettersOnly)
{
    EXPECT_EQ(ToLowerAscii("Room2 NUKE-Gate"), "room2 nuke-gate");
    EXPECT_EQ(ToUpperAscii("warhead on."), "WARHEAD ON.");
    // The bytes of "Ä" and "ı" pass through untouched; no locale decides what they mean.
    EXPECT_EQ(ToLowerAscii("\xC3\x84I"), "\xC3\x84i");
    EXPECT_EQ(ToUpperAscii("\xC4\xB1i"), "\xC4\xB1I");

    EXPECT_TRUE(EqualsIgnoreCaseAscii("SFX", "sfx"));
    EXPECT_FALSE(EqualsIgnoreCaseAscii("sfx", "sfx "));
    // Ä and ä differ in the byte 0x84 against 0xA4, the same 0x20 that separates ASCII cases, so a
    // fold applied to every byte would call them equal.
    EXPECT_FALSE(EqualsIgnoreCaseAscii("\xC3\x84", "\xC3\xA4"));
    EXPECT_TRUE(ContainsIgnoreCaseAscii("CoffeeDispenseLoop", "dispense"));
    EXPECT_TRUE(ContainsIgnoreCaseAscii("anything", ""));
    EXPECT_FALSE(ContainsIgnoreCaseAscii("dispens", "dispense"));
}

TEST(Core_Text, ParsesWholeNumbersStrictly)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // The rows sit on both sides of the int range: 2147483647 is taken, 2147483648 is refused
    // instead of wrapping. The lowest int is written as -2147483647 - 1 because the literal
    // 2147483648 does not fit an int before the minus is applied.
    const Case cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"-17", true, -17},
        {"+8", true, 8},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"+-3", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"1,000", false, 0},
        {"1.5", false, 0},
        {"0x10", false, 0},
        {"twelve", false, 0},
    };
    for (const auto& c : cases) {
        const Result<int> parsed = ParseInt(c.text);
        EXPECT_EQ(parsed.ok(), c.ok) << '"' << c.text << '"';
        if (c.ok && parsed) {
            EXPECT_EQ(*parsed, c.value) << '"' << c.text << '"';
        }
    }
    EXPECT_EQ(ParseInt("abc").error(), "not a whole number: \"abc\"");
}

TEST(Core_Text, ParsesDecimalNumbersStrictly)
{
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    // 1e40 is refused because a float ends near 3.4e38. The words inf and nan are refused although
    // C's own strtof takes them, and a leading blank or a trailing f fails because the whole text
    // has to be the number.
    const Case cases[] = {
        {"0.5", true, 0.5F},   {"-2.25", true, -2.25F}, {"+3", true, 3.0F},  {".5", true, 0.5F}, {"5.", true, 5.0F},
        {"1e-5", true, 1e-5F}, {"1E3", true, 1000.0F},  {"0.1", true, 0.1F}, {"0,5", false, 0},  {"1e40", false, 0},
        {"inf", false, 0},     {"nan", false, 0},       {"", false, 0},      {" 1", false, 0},   {"1.5f", false, 0},
    };
    for (const auto& c : cases) {
        const Result<float> parsed = ParseFloat(c.text);
        EXPECT_EQ(parsed.ok(), c.ok) << '"' << c.text << '"';
        if (c.ok && parsed) {
            EXPECT_EQ(*parsed, c.value) << '"' << c.text << '"';
        }
    }
}

TEST(Core_Text, FloatsShowTheShortestTextOfSevenDigitsAtMost)
{
    struct Case {
        float value;
        const char* text;
    };
    // At most seven digits are kept, rounded: 12345678 becomes 1.234568E+07. In these rows plain
    // notation holds from 0.0001 up to 9999999; outside that the exponent has a sign and at least
    // two digits. The sum 0.2F + 0.1F shows as 0.3 because any error lies beyond the seventh
    // digit.
    const Case cases[] = {
        {0.1F, "0.1"},
        {0.5F, "0.5"},
        {1.0F, "1"},
        {-2.25F, "-2.25"},
        {100.0F, "100"},
        {1.0F / 3.0F, "0.3333333"},
        {0.2F + 0.1F, "0.3"},
        {1234567.0F, "1234567"},
        {12345678.0F, "1.234568E+07"},
        {1e-5F, "1E-05"},
        {0.0001F, "0.0001"},
        {1.5e10F, "1.5E+10"},
        {9.999999F, "9.999999"},
        {0.00012345F, "0.00012345"},
        {999999.94F, "999999.9"},
        {9999999.0F, "9999999"},
        {1e7F, "1E+07"},
        {0.0F, "0"},
        {-0.0F, "-0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFloat(c.value), c.text) << c.text;
    }
    EXPECT_EQ(FormatFloat(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(FormatFloat(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(Core_Text, FloatTextReadsBackAsTheSameFloat)
{
    // Floats that need eight or nine digits, such as 3.25F, are shown to seven and do not.
    const float values[] = {0.1F, 0.7F, 3.25F, -123.456F, 1e-5F, 5e-7F, 65504.0F, 0.33F, 9999999.0F};
    for (const float value : values) {
        const Result<float> back = ParseFloat(FormatFloat(value));
        ASSERT_TRUE(back.ok()) << FormatFloat(value);
        EXPECT_EQ(*back, value) << FormatFloat(value);
    }
}

TEST(Core_Text, FlagsAndJsonNumbers)
{
    EXPECT_EQ(FormatBool(true), "True");
    EXPECT_EQ(FormatBool(false), "False");

    struct Case {
        double value;
        const char* text;
    };
    // Doubles keep 15 digits, so 123456789012345678 rounds to 1.23456789012346e+17. The exponent
    // mark is a small e, unlike the capital E of FormatFloat.
    const Case cases[] = {
        {0.1, "0.1"},          {1.0 / 3.0, "0.333333333333333"},
        {1234.5, "1234.5"},    {1e20, "1e+20"},
        {-2.5e-7, "-2.5e-07"}, {123456789012345678.0, "1.23456789012346e+17"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatJsonNumber(c.value), c.text) << c.text;
    }
    // JSON has no notation for infinity, so null takes its place.
    EXPECT_EQ(FormatJsonNumber(std::numeric_limits<double>::infinity()), "null");
}

// A device set to a language that writes "0,5" must still read and write "0.5".
TEST(Core_Text, NumbersIgnoreTheLocale)
{
    // The name is copied into a string because a later setlocale may overwrite the buffer that
    // this query returns.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"};
    bool switched = false;
    for (const char* name : commaLocales) {
        if (std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',') {
            switched = true;
            break;
        }
    }
    // The loop may have left a locale without a decimal comma in force, so the old one is restored
    // before the skip returns from the test.
    if (!switched) {
        std::setlocale(LC_ALL, previous.c_str());
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    }
    EXPECT_EQ(FormatFloat(0.5F), "0.5");
    EXPECT_EQ(FormatJsonNumber(1234.5), "1234.5");
    EXPECT_EQ(*ParseFloat("0.5"), 0.5F);
    EXPECT_FALSE(ParseFloat("0,5").ok());
    EXPECT_EQ(ToUpperAscii("i"), "I");
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(Core_Text, Utf8BecomesUtf16CodeUnits)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    // A broken sequence yields one U+FFFD for the longest part that could still begin a character:
    // E2 82 gives one, but E0 80 AF gives three because 80 may not follow E0. For the surrogate
    // pair, U+1F600 less 0x10000 is 0xF600; its upper bits 0x3D give D83D and its lower ten bits
    // 0x200 give DE00. The embedded zero needs explicit lengths, as a bare literal would end
    // there.
    const Case cases[] = {
        {"ascii", "abc", u"abc"},
        {"two bytes", "\xC3\xA4", u"\u00E4"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"four bytes make a surrogate pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"truncated at the end", "a\xE2\x82", u"a\uFFFD"},
        {"broken sequence keeps the next character", "\xE2\x82z", u"\uFFFDz"},
        {"overlong form", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead byte", "\xFF", u"\uFFFD"},
        {"embedded zero", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.name;
    }
}

TEST(Core_Text, OutsideTextIsEscapedForTheLog)
{
    struct Case {
        const char* name;
        std::string text;
        std::string escaped;
    };
    const Case cases[] = {
        {"plain text stays", "Player (Clone) \xC3\xA4\xE2\x82\xAC", "Player (Clone) \xC3\xA4\xE2\x82\xAC"},
        {"a line break cannot start a forged line", "x\n[info] Client 1 connected", "x\\n[info] Client 1 connected"},
        {"carriage return and tab", "a\rb\tc", "a\\rb\\tc"},
        {"terminal escape", "\x1B[2J", "\\x1B[2J"},
        {"zero and delete", std::string("a\0b\x7F", 4), "a\\x00b\\x7F"},
        {"backslash is escaped too", "a\\nb", "a\\\\nb"},
        {"C1 next line", "a\xC2\x85z", "a\\u0085z"},
        {"line separator", "a\xE2\x80\xA8z", "a\\u2028z"},
        {"bytes that are not UTF-8", "a\xFF\xE2\x82", "a\\xFF\\xE2\\x82"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeForLog(c.text), c.escaped) << c.name;
    }
}

} // namespace
} // namespace facility
