#pragma once

#include <string>
#include <string_view>

namespace facility {

// The name without the marks that copying leaves: every "(Clone)", with or without a space before it, is
// removed ("106(Clone)" and "106 (Clone)" are both "106"). Objects are saved, found and matched by this name.
std::string StripClone(std::string_view name);

} // namespace facility
