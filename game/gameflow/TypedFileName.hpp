#pragma once

#include <string>
#include <string_view>

namespace facility {

// A name the player typed, made fit to be one file name: blanks (space, tab, CR, LF, no-break space), control
// characters and / \ : * ? " < > | are dropped, then leading dots, and what is left is cut to the longest whole
// UTF-8 sequence that fits the file-name limit. "unnamed" when nothing is left.
std::string TypedFileName(std::string_view typed);

} // namespace facility
