#pragma once

#include <string>
#include <string_view>

namespace facility {

inline constexpr char32_t replacementCharacter = U'\uFFFD';

// Code points of UTF-8 text; a malformed or overlong sequence, a surrogate or a value past U+10FFFF reads as one
// U+FFFD and decoding goes on after it.
std::u32string DecodeUtf8(std::string_view text);
// UTF-8 for one code point (U+FFFD for one that cannot be encoded).
std::string EncodeUtf8(char32_t codePoint);

} // namespace facility
