#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.hpp"

namespace facility {

// Text rules of the game: case folding touches ASCII letters only and numbers always use '.' as the decimal
// point, whatever locale the device runs in.

std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);
bool ContainsIgnoreCaseAscii(std::string_view text, std::string_view part);

// The whole text must be the number: an optional sign, then digits (and for floats a '.' and an exponent).
// No spaces, no thousands separators; values outside the type's range and non-finite floats are errors.
Result<int> ParseInt(std::string_view text);
Result<float> ParseFloat(std::string_view text);

// A float as the player sees it: the shortest text of at most 7 significant digits that reads back as the
// same float ("0.1", "1E-05", "1234567", "1.234568E+07", "NaN", "Infinity").
std::string FormatFloat(float value);
// "True" or "False".
std::string FormatBool(bool value);
// A number for a JSON file, 15 significant digits ("%.15g"); "null" when it is not finite.
std::string FormatJsonNumber(double value);

// The UTF-16 code units of a UTF-8 text; each ill-formed part becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// A text from outside (a peer, a download, a file) made fit for one log line: line breaks, tabs and the other
// control characters (C0, DEL, C1, U+2028, U+2029), backslashes and bytes that are not UTF-8 become escapes
// ("\n", "\t", "\\", "\x1B", "\u0085"; a stray byte "\xFF"), so the text can neither start a line of its own
// nor steer a terminal.
std::string EscapeForLog(std::string_view text);

} // namespace facility
