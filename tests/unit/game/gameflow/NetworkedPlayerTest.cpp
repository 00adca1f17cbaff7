#include "game/gameflow/NetworkedPlayer.hpp"

#include <gtest/gtest.h>

namespace facility {
namespace {

TEST(Player_RemoteCopy, TheWalkFollowsTheMotionBetweenTwoSamples)
{
    struct Case {
        const char* name;
        Vector3 move;
        std::optional<float> speed;
    };
    const Case cases[] = {
        {"0.2 forward walks at 0.35", {0.0F, 0.0F, 0.2F}, 0.35F},
        {"0.2 back walks backwards", {0.0F, 0.0F, -0.2F}, -0.35F},
        {"0.2 to the side plays the walk backwards", {0.2F, 0.0F, 0.0F}, -0.35F},
        {"forward and to the side add up", {-0.1F, 0.0F, 0.2F}, 0.35F + 0.175F},
        {"slowly forward and to the side", {0.1F, 0.0F, 0.02F}, 0.035F - 0.175F},
        {"a fall alone is standing", {0.0F, -1.0F, 0.0F}, std::nullopt},
        {"standing still idles", {0.0F, 0.0F, 0.0F}, std::nullopt},
    };
    const Vector3 from(10.0F, 1.0F, -4.0F);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<float> speed = NetworkedPlayer::WalkSpeed(from, from + c.move, Vec3::right, Vec3::forward);
        ASSERT_EQ(speed.has_value(), c.speed.has_value());
        if (speed) {
            EXPECT_NEAR(*speed, *c.speed, 1e-5F);
        }
    }
}

TEST(Player_View, GogglesBrightenTheGamma)
{
    struct Case {
        int worn;
        float brightness;
    };
    const Case cases[] = {{0, 0.8F}, {3, 0.8F}, {4, 2.8F}, {5, 2.8F}, {6, 2.8F}, {7, 0.8F}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(NetworkedPlayer::Brightness(0.8F, c.worn), c.brightness) << "worn " << c.worn;
    }
}

} // namespace
} // namespace facility
