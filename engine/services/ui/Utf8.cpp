/*
 * Converts between UTF-8 bytes and code points, one sequence at a time. Both directions put U+FFFD
 * in place of what UTF-8 does not allow, so decoding never fails and encoding never emits a
 * surrogate.
 */
#include "engine/services/ui/Utf8.hpp"

namespace facility {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

} // namespace

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t value = 0;
        char32_t minimum = 0;
        if (lead < 0x80U) {
            out.push_back(lead);
            ++i;
            continue;
        }
        if ((lead & 0xE0U) == 0xC0U) {
            length = 2;
            value = lead & 0x1FU;
            // The smallest value that needs this length; a smaller one is overlong. The bytes C0
            // 80 give 0, below 0x80, and so read as U+FFFD.
            minimum = 0x80;
        } else if ((lead & 0xF0U) == 0xE0U) {
            length = 3;
            value = lead & 0x0FU;
            minimum = 0x800;
        } else if ((lead & 0xF8U) == 0xF0U) {
            length = 4;
            value = lead & 0x07U;
            minimum = 0x10000;
        } else {
            // A stray continuation byte or a lead of F8 and above is replaced on its own.
            out.push_back(replacementCharacter);
            ++i;
            continue;
        }
        // Counts the lead, so the index moves on even when no continuation follows. A byte that
        // breaks the sequence is not taken: E2 82 41 gives one U+FFFD, then 'A'.
        std::size_t taken = 1;
        while (taken < length && i + taken < text.size() &&
               IsContinuation(static_cast<unsigned char>(text[i + taken]))) {
            value = (value << 6U) | (static_cast<unsigned char>(text[i + taken]) & 0x3FU);
            ++taken;
        }
        const bool complete = taken == length;
        const bool valid = complete && value >= minimum && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
        out.push_back(valid ? value : replacementCharacter);
        i += taken;
    }
    return out;
}

std::string EncodeUtf8(char32_t codePoint)
{
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        codePoint = replacementCharacter;
    }
    std::string out;
    const auto byte = [](char32_t bits) { return static_cast<char>(static_cast<unsigned char>(bits)); };
    if (codePoint < 0x80) {
        out += byte(codePoint);
    } else if (codePoint < 0x800) {
        // The lead holds the bits above the low six: U+00E9 becomes C3 A9.
        out += byte(0xC0 | (codePoint >> 6U));
        out += byte(0x80 | (codePoint & 0x3FU));
    } else if (codePoint < 0x10000) {
        out += byte(0xE0 | (codePoint >> 12U));
        out += byte(0x80 | ((codePoint >> 6U) & 0x3FU));
        out += byte(0x80 | (codePoint & 0x3FU));
    } else {
        out += byte(0xF0 | (codePoint >> 18U));
        out += byte(0x80 | ((codePoint >> 12U) & 0x3FU));
        out += byte(0x80 | ((codePoint >> 6U) & 0x3FU));
        out += byte(0x80 | (codePoint & 0x3FU));
    }
    return out;
}

} // namespace facility
