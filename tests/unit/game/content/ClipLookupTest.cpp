/*
 * Tests the two clip lookups, by part of a name and by whole name, and the rule that tells the
 * breach alarm from other alarm clips. Each lookup gives the position in the list or no value.
 */
#include "game/content/ClipLookup.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace facility {
namespace {

TEST(Content_ClipLookup, PartAndWholeNameLookUpsFollowListOrder)
{
    // The empty entry still takes up a position, so Horror8.mp3 is found at 3.
    const std::vector<std::string> pack = {"Horror0.mp3", "Horror1.mp3", "", "Horror8.mp3", "Horror10.mp3"};
    const std::vector<std::string> builtIn = {"Fan", "FanOff", "FanOn"};
    const std::vector<std::string> allEmpty = {"", "", ""};
    struct Case {
        const char* name;
        const std::vector<std::string>* list;
        const char* text;
        bool wholeName;
        std::optional<std::size_t> found;
    };
    // "Horror1" is also part of Horror10.mp3 at 4, but position 1 comes first. An empty text would
    // be part of an empty name, yet it must find nothing there.
    const Case cases[] = {
        {"part finds a pack clip", &pack, "Horror8", false, 3},
        {"earlier entry wins the tie", &pack, "Horror1", false, 1},
        {"letter case counts", &pack, "horror8", false, std::nullopt},
        {"empty entries are skipped", &allEmpty, "", false, std::nullopt},
        {"whole name misses a pack clip", &pack, "Horror8", true, std::nullopt},
        {"whole name with the extension", &pack, "Horror8.mp3", true, 3},
        {"whole name is exact", &builtIn, "Fan", true, 0},
        {"part of a later name", &builtIn, "On", false, 2},
        {"whole name never matches a part", &builtIn, "Fa", true, std::nullopt},
        {"nothing matches", &builtIn, "Hiss", false, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto found = c.wholeName ? FindClipByName(*c.list, c.text) : FindClipByPart(*c.list, c.text);
        EXPECT_EQ(found, c.found) << c.name;
    }
}

TEST(Content_ClipLookup, BreachAlarmIsNamedAlarmWithAnyPackExtension)
{
    struct Case {
        const char* name;
        const char* extension;
        bool alarm;
    };
    // The bare name and the given extension both count, and .ogg is accepted beside .mp3; the
    // reverse, Alarm.mp3 with .ogg given, is refused.
    const Case cases[] = {
        {"Alarm", ".mp3", true},      {"Alarm.ogg", ".mp3", true}, {"Alarm.mp3", ".mp3", true},
        {"Alarm.mp3", ".ogg", false}, {"Alarm3", ".mp3", false},   {"alarm", ".mp3", false},
        {"Alarm.wav", "", false},     {"Alarm2_1", ".mp3", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsBreachAlarmName(c.name, c.extension), c.alarm) << c.name << " with " << c.extension;
    }
}

} // namespace
} // namespace facility
