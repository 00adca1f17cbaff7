#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace facility {

// The look-ups of the object-template registry over the names of its templates in list order, an empty name
// standing for an empty entry (a removed template), which is skipped. The first match wins.

// By id, ignoring the case of ASCII letters only ("fpscontroller" finds "FPSController", "docac" finds
// "docAC"); other bytes must match exactly, whatever language the device runs in.
std::optional<std::size_t> FindTemplateIgnoringCase(std::span<const std::string> names, std::string_view id);

// By the exact name, letter case included ("Key1" does not find "key1"); the look-up of inventory icons.
std::optional<std::size_t> FindTemplateExactly(std::span<const std::string> names, std::string_view id);

} // namespace facility
