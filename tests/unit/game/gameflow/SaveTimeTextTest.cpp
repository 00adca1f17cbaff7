/*
 * Checks how a save's date and time become text. FormatSaveTime is given local times directly, so
 * its cases don't depend on the machine's time zone, while LocalSaveTime is given a UTC moment and
 * has to convert it, so that test pins the process's zone first.
 */
#include "game/gameflow/SaveTimeText.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace facility {
namespace {

using namespace std::chrono;

TEST(SaveGame_Time, DayMonthYearAndA24HourClockWithFixedSeparators)
{
    struct Case {
        local_seconds when;
        const char* text;
    };
    // The cases pin the padding: day and month take two digits and the year four, so 987 becomes
    // 0987.
    const Case cases[] = {
        {local_days{2024y / 2 / 29} + 23h + 5min + 9s, "29/02/2024 23:05:09"},
        {local_days{2024y / 12 / 1}, "01/12/2024 00:00:00"},
        {local_days{1999y / 1 / 31} + 12h + 59min + 59s, "31/01/1999 12:59:59"},
        {local_days{987y / 7 / 4} + 1h, "04/07/0987 01:00:00"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(FormatSaveTime(test.when), test.text) << test.text;
    }
}

// Sets the process's time zone for one test and puts the old one back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        // The old value is copied into a string, because the setenv call below may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv("TZ")) {
            previous = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (previous) {
            ::setenv("TZ", previous->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    // Empty means TZ was not set at all, and the destructor then unsets it instead of leaving an
    // empty value.
    std::optional<std::string> previous;
};

TEST(SaveGame_Time, TheSaveTimeIsTheDevicesLocalTime)
{
    const sys_seconds moment = sys_days{2024y / 2 / 29} + 23h + 5min + 9s;
    {
        const ScopedTimeZone zone("UTC0");
        EXPECT_EQ(LocalSaveTime(moment), "29/02/2024 23:05:09");
    }
    {
        // POSIX zone strings count hours west of UTC, so -3 lies three hours ahead: 23:05:09 on 29
        // February becomes 02:05:09 on 1 March.
        const ScopedTimeZone zone("<+03>-3");
        EXPECT_EQ(LocalSaveTime(moment), "01/03/2024 02:05:09");
    }
}

} // namespace
} // namespace facility
