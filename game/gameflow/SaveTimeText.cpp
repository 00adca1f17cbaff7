/*
 * Turns a moment into the save menu's date text: LocalSaveTime converts it to local calendar
 * fields, and FormatSaveTime splits and prints them.
 */
#include "game/gameflow/SaveTimeText.hpp"

#include <cstdio>
#include <ctime>

namespace facility {

std::string FormatSaveTime(std::chrono::local_seconds when)
{
    // Rounds down to midnight, so the remainder is the time of day even before 1970.
    const std::chrono::local_days day = std::chrono::floor<std::chrono::days>(when);
    const std::chrono::year_month_day date(day);
    const std::chrono::hh_mm_ss clock(when - day);
    char text[64];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

std::optional<std::string> LocalSaveTime(std::chrono::system_clock::time_point when)
{
    const std::time_t moment = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // Fills the caller's own struct, so no shared buffer is involved.
    if (localtime_r(&moment, &local) == nullptr) {
        return std::nullopt;
    }
    // tm_year counts from 1900, so 124 means 2024.
    const auto year = static_cast<int>(static_cast<long long>(local.tm_year) + 1900);
    // tm_mon starts at 0, so March is 2 and needs the added 1.
    const std::chrono::local_days date{std::chrono::year{year} / static_cast<unsigned>(local.tm_mon + 1) /
                                       static_cast<unsigned>(local.tm_mday)};
    return FormatSaveTime(date + std::chrono::hours{local.tm_hour} + std::chrono::minutes{local.tm_min} +
                          std::chrono::seconds{local.tm_sec});
}

} // namespace facility
