#pragma once

#include <string_view>

namespace facility {

// Reads and clears the OpenAL error flag after one step; a failure is logged with the step's name.
bool AlSucceeded(std::string_view step);

} // namespace facility
