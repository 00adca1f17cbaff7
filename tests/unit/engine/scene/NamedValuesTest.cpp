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
    EXPECT_EQ(NamedValues::Describe(std::string("abc")), "\"abc\"");
    EXPECT_EQ(NamedValues::Describe(Vector3(1.0F, -2.5F, 0.0F)), "(1, -2.5, 0)");
}

} // namespace
} // namespace facility
