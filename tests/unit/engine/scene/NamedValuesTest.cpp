/*
 * Checks a lookup that reads values by dotted name, and the text used to show them. Names are
 * registered either exactly or as a family sharing a prefix, each with a function that supplies
 * the value when asked. That function may return nothing, so being known and being readable are
 * tested apart.
 */
#include "engine/scene/NamedValues.hpp"

#include <gtest/gtest.h>

namespace facility {
namespace {

TEST(Scene_NamedValues, ReadsExactNamesBeforeTheLongestFamily)
{
    NamedValues values;
    values.Add("hub.special", [] { return std::optional<NamedValues::Value>(std::string("exact")); });
    values.AddFamily("hub.",
                     [](std::string_view rest) { return std::optional<NamedValues::Value>(std::string(rest)); });
    // Overlaps the shorter "hub." family. For "hub.door.opened" the longer prefix wins and passes
    // on "opened", giving "door opened"; the shorter would have given "door.opened".
    values.AddFamily("hub.door.", [](std::string_view rest) {
        return std::optional<NamedValues::Value>("door " + std::string(rest));
    });
    values.Add("player.position", [] { return std::optional<NamedValues::Value>(); });

    EXPECT_EQ(values.Read("hub.special"), NamedValues::Value(std::string("exact")));
    EXPECT_EQ(values.Read("hub.roomName"), NamedValues::Value(std::string("roomName")));
    EXPECT_EQ(values.Read("hub.door.opened"), NamedValues::Value(std::string("door opened")));
    EXPECT_FALSE(values.Read("hub.")) << "a family needs a name after its prefix";
    EXPECT_FALSE(values.Read("nothing"));
    EXPECT_FALSE(values.Read("player.position")) << "a value that does not exist now";
    EXPECT_TRUE(values.Has("player.position")) << "known, though it cannot be read now";
    EXPECT_TRUE(values.Has("hub.anything"));
    EXPECT_FALSE(values.Has("hub."));
    EXPECT_FALSE(values.Has("nothing"));
}

TEST(Scene_NamedValues, DescribesEachKindAsMessagesShowIt)
{
    EXPECT_EQ(NamedValues::Describe(true), "true");
    EXPECT_EQ(NamedValues::Describe(12.5), "12.5");
    EXPECT_EQ(NamedValues::Describe(346.0), "346");
    // Whole numbers, never cut to a few digits; a float's value without the digits its widening adds.
    EXPECT_EQ(NamedValues::Describe(123456789.0), "123456789");
    EXPECT_EQ(NamedValues::Describe(0.1), "0.1");
    // Widened to a double, this is about 0.1000000015, yet it should read as the float was
    // written.
    EXPECT_EQ(NamedValues::Describe(static_cast<double>(0.1F)), "0.1");
    // Has more digits than a float can hold, so shortening each number through a float would lose
    // some.
    EXPECT_EQ(NamedValues::Describe(1234.5678901), "1234.5678901");
    EXPECT_EQ(NamedValues::Describe(std::string("abc")), "\"abc\"");
    EXPECT_EQ(NamedValues::Describe(Vector3(1.0F, -2.5F, 0.0F)), "(1, -2.5, 0)");
}

} // namespace
} // namespace facility
