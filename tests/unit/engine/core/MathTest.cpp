#include "engine/core/Math.hpp"

#include <gtest/gtest.h>

namespace facility {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* name)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4F) << name;
    EXPECT_NEAR(actual.y, expected.y, 1e-4F) << name;
    EXPECT_NEAR(actual.z, expected.z, 1e-4F) << name;
}

TEST(Core_Math, EulerFollowsTheWorldConvention)
{
    struct Case {
        const char* name;
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {"positive yaw turns forward toward right", {0, 90, 0}, Vec3::forward, Vec3::right},
        {"positive pitch turns forward down", {90, 0, 0}, Vec3::forward, Vec3::down},
        {"positive roll turns right up", {0, 0, 90}, Vec3::right, Vec3::up},
        {"z then x then y", {90, 90, 0}, Vec3::up, Vec3::right},
        {"roll applies before yaw", {0, 90, 90}, Vec3::right, Vec3::up},
    };
    for (const auto& c : cases) {
        ExpectNear(Euler(c.euler) * c.input, c.expected, c.name);
    }
}

TEST(Core_Math, EulerAnglesRoundTripInZeroTo360)
{
    const Vector3 angles[] = {{10, 20, 30}, {350, 200, 5}, {0, 270, 0}, {45, 0, 180}, {300, 90, 359}};
    for (const auto& a : angles) {
        const Vector3 back = EulerAngles(Euler(a));
        ExpectNear(Euler(back) * Vec3::forward, Euler(a) * Vec3::forward, "forward survives");
        ExpectNear(Euler(back) * Vec3::up, Euler(a) * Vec3::up, "up survives");
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0F);
            EXPECT_LT(back[i], 360.0F);
        }
    }
    ExpectNear(EulerAngles(Euler(0, -90, 0)), {0, 270, 0}, "negative yaw wraps");
}

TEST(Core_Math, RoundsHalfToEven)
{
    struct Case {
        double value;
        double expected;
    };
    const Case cases[] = {{0.5, 0},   {1.5, 2}, {2.5, 2}, {3.5, 4},   {-0.5, -0}, {-1.5, -2},
                          {-2.5, -2}, {2.4, 2}, {2.6, 3}, {-2.6, -3}, {7.0, 7},   {1e9 + 0.5, 1e9}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(RoundToInt(10.5F), 10);
    EXPECT_EQ(RoundToInt(11.5F), 12);
}

} // namespace
} // namespace facility
