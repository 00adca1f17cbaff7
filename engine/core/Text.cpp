/*
 * Converts between text and numbers, folds ASCII case, and turns UTF-8 into UTF-16 or into escaped
 * log text. Parsing and number formatting rest on from_chars and to_chars, which ignore the
 * locale. Both UTF-8 functions walk the text with NextCodePoint, which takes at least one byte per
 * step, so malformed input cannot stall them; they differ in what they write for a step. Nothing
 * is remembered between calls.
 */
#include "engine/core/Text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace facility {

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool SameLetterAscii(char a, char b) { return LowerAscii(a) == LowerAscii(b); }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// from_chars takes a leading '-' but not a '+'; the game's texts may carry either.
std::string_view WithoutPlus(std::string_view text)
{
    // A '+' is dropped only when something other than a second sign follows: "+5" becomes "5",
    // while "+-5" and a lone "+" stay whole and are refused by from_chars.
    if (text.size() >= 2 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

// Returns an empty string when the number does not fit the 64 characters.
template <typename T, typename... Format>
std::string ToChars(T value, Format... format)
{
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, format...);
    return error == std::errc{} ? std::string(text, end) : std::string();
}

constexpr char16_t replacement = u'\uFFFD';

// The length of the UTF-8 sequence a lead byte starts and the allowed range of its second byte, which rules
// out overlong forms, surrogates and code points above U+10FFFF. Length 0: not a lead byte.
struct Utf8Lead {
    int length;
    unsigned char secondLow;
    unsigned char secondHigh;
};

Utf8Lead LeadOf(unsigned char byte)
{
    if (byte >= 0xC2 && byte <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    // E0 9F BF would spell U+07FF, which fits in two bytes, so the second byte starts at 0xA0.
    if (byte == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    // 0xED has to be tested before the range below, which contains it. Its second byte stops at
    // 0x9F because ED A0 80 would decode to the surrogate U+D800.
    if (byte == 0xED) {
        return {3, 0x80, 0x9F};
    }
    if (byte >= 0xE1 && byte <= 0xEF) {
        return {3, 0x80, 0xBF};
    }
    if (byte == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (byte >= 0xF1 && byte <= 0xF3) {
        return {4, 0x80, 0xBF};
    }
    if (byte == 0xF4) {
        return {4, 0x80, 0x8F};
    }
    return {0, 0, 0};
}

// One code point of a UTF-8 text: `taken` bytes from `at`. A broken sequence is invalid and takes its bytes up to
// the one that broke it, which starts the next step.
struct Utf8Step {
    std::uint32_t codePoint = 0;
    std::size_t taken = 1;
    bool valid = false;
};

// Needs `at` inside the text. For E2 82 AC the lead gives 2, and six bits from each following byte
// make 0x82 and then 0x20AC, the euro sign. With E2 82 41 the loop stops at 41, so two bytes are
// taken as invalid and 'A' is read next.
Utf8Step NextCodePoint(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    const Utf8Lead shape = LeadOf(lead);
    if (shape.length == 0) {
        return {0, 1, false};
    }
    // The mask keeps the value bits of the lead byte: 0x1F, 0x0F or 0x07 for sequences of 2, 3 or
    // 4 bytes.
    std::uint32_t codePoint = lead & (0x7FU >> static_cast<unsigned>(shape.length));
    int taken = 1;
    while (taken < shape.length && at + taken < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at + taken]);
        const unsigned char low = taken == 1 ? shape.secondLow : 0x80;
        const unsigned char high = taken == 1 ? shape.secondHigh : 0xBF;
        if (byte < low || byte > high) {
            break;
        }
        codePoint = (codePoint << 6U) | (byte & 0x3FU);
        ++taken;
    }
    return {codePoint, static_cast<std::size_t>(taken), taken == shape.length};
}

// C0 and C1 controls, DEL, and the line and paragraph separators that some viewers break lines at.
bool IsControl(std::uint32_t codePoint)
{
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F) || codePoint == 0x2028 || codePoint == 0x2029;
}

std::string_view NamedEscape(std::uint32_t codePoint)
{
    switch (codePoint) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        return {};
    }
}

// Writes exactly `digits` digits, highest first and with leading zeros: 0x85 in four digits gives
// "0085".
std::string HexEscape(std::string_view prefix, std::uint32_t value, int digits)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out(prefix);
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out += hex[(value >> static_cast<unsigned>(shift)) & 0xFU];
    }
    return out;
}

void AppendUtf16(std::u16string& out, std::uint32_t codePoint)
{
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    // U+1F600 leaves 0xF600, whose upper bits 0x3D and lower ten bits 0x200 give the pair D83D
    // DE00.
    codePoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10U)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FFU)));
}

} // namespace

std::string ToLowerAscii(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), LowerAscii);
    return result;
}

std::string ToUpperAscii(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), UpperAscii);
    return result;
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameLetterAscii);
}

bool ContainsIgnoreCaseAscii(std::string_view text, std::string_view part)
{
    return std::search(text.begin(), text.end(), part.begin(), part.end(), SameLetterAscii) != text.end();
}

Result<int> ParseInt(std::string_view text)
{
    const std::string_view digits = WithoutPlus(text);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) {
        return Result<int>::Error("whole number out of range: " + Quoted(text));
    }
    // from_chars stops at the first character it cannot use, so "12a" succeeds with 12 and is
    // caught only by comparing the end.
    if (error != std::errc{} || end != digits.data() + digits.size()) {
        return Result<int>::Error("not a whole number: " + Quoted(text));
    }
    return value;
}

Result<float> ParseFloat(std::string_view text)
{
    const std::string_view digits = WithoutPlus(text);
    float value = 0.0F;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) {
        return Result<float>::Error("decimal number out of range: " + Quoted(text));
    }
    // from_chars also reads "inf" and "nan", hence the test for a finite value.
    if (error != std::errc{} || end != digits.data() + digits.size() || !std::isfinite(value)) {
        return Result<float>::Error("not a decimal number: " + Quoted(text));
    }
    return value;
}

// Tries 1 to 7 significant digits until the text reads back as the same float. For 0.1 one digit
// is enough and the exponent is -1, so 1 - 1 + 1 = 1 decimal is printed. For 1500 two digits do,
// and the number of decimals, 2 - 1 - 3, is raised to 0.
std::string FormatFloat(float value)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0.0F ? "Infinity" : "-Infinity";
    }
    constexpr int maximumDigits = 7;
    int digits = 1;
    std::string scientific;
    for (; digits <= maximumDigits; ++digits) {
        scientific = ToChars(value, std::chars_format::scientific, digits - 1);
        float back = 0.0F;
        std::from_chars(scientific.data(), scientific.data() + scientific.size(), back);
        if (back == value) {
            break;
        }
    }
    // The loop leaves 8 when even seven digits do not read back, as with 12345678; the rounded
    // seven-digit text is then used.
    digits = std::min(digits, maximumDigits);
    // As printf's %g at 7 digits: plain decimals unless the exponent is below -4 or reaches 7.
    int exponent = 0;
    const std::size_t e = scientific.find('e');
    // from_chars refuses a '+' before the exponent, so it is stepped over.
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+' ? 1 : 0),
                    scientific.data() + scientific.size(), exponent);
    if (exponent < -4 || exponent >= maximumDigits) {
        std::replace(scientific.begin(), scientific.end(), 'e', 'E');
        return scientific;
    }
    return ToChars(value, std::chars_format::fixed, std::max(0, digits - 1 - exponent));
}

std::string FormatBool(bool value) { return value ? "True" : "False"; }

std::string FormatJsonNumber(double value)
{
    if (!std::isfinite(value)) {
        return "null";
    }
    // Fifteen digits print 0.1 as "0.1", but they do not restore every double exactly.
    return ToChars(value, std::chars_format::general, 15);
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    // The UTF-16 units cannot outnumber the UTF-8 bytes: a code point of up to three bytes gives
    // one unit, one of four bytes gives two, and a broken part gives one.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const Utf8Step step = NextCodePoint(text, i);
        if (step.valid) {
            AppendUtf16(out, step.codePoint);
        } else {
            out.push_back(replacement);
        }
        i += step.taken;
    }
    return out;
}

std::string EscapeForLog(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const Utf8Step step = NextCodePoint(text, i);
        if (!step.valid) {
            for (std::size_t k = 0; k < step.taken; ++k) {
                out += HexEscape("\\x", static_cast<unsigned char>(text[i + k]), 2);
            }
        } else if (step.codePoint == '\\') {
            // Doubled so that a backslash already in the text is not mistaken for an escape
            // written here.
            out += "\\\\";
        } else if (const std::string_view named = NamedEscape(step.codePoint); !named.empty()) {
            out += named;
        } else if (IsControl(step.codePoint)) {
            out += step.codePoint < 0x80 ? HexEscape("\\x", step.codePoint, 2) : HexEscape("\\u", step.codePoint, 4);
        } else {
            out.append(text.substr(i, step.taken));
        }
        i += step.taken;
    }
    return out;
}

} // namespace facility
