#pragma once

#include <string_view>

namespace facility {

// An address the game may hand to the system's browser: "http://" or "https://" (any case) followed by a host,
// at most 2048 bytes, every byte printable ASCII without blanks (anything else must arrive percent-encoded).
// Everything else (files, other apps' schemes, options for the opener, control characters) is refused.
[[nodiscard]] bool IsWebAddress(std::string_view address);

} // namespace facility
