#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace facility {

// The time of saving as the menu shows it, "dd/MM/yyyy HH:mm:ss" (day, month, four-digit year, 24-hour clock),
// with "/", " " and ":" written as they stand whatever the device's locale.
std::string FormatSaveTime(std::chrono::local_seconds when);

// That text for a moment in the device's own time zone; nothing when the moment cannot be turned into local
// time, and the save then goes on without a time.
std::optional<std::string> LocalSaveTime(std::chrono::system_clock::time_point when);

} // namespace facility
