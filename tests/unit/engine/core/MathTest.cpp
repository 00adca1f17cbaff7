/*
 * Pins down the conventions of the math helpers: angles in degrees, the order and signs of Euler
 * rotations, rounding of halves, and what zero-length input gives. Most checks are tables of named
 * cases, and the name is printed when a case fails. Rotations are compared either by what they do
 * to a vector or through ExpectSameRotation, because equal rotations can have different numbers.
 */
#include "engine/core/Math.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace facility {
namespace {

// Compares component by component within 1e-4, since sines and cosines in single precision seldom
// land exactly on 0 or 1.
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
    // The order shows in the fourth case: pitch takes up to forward, then yaw takes forward to
    // right. With yaw first, up would stay put and pitch would leave it at forward.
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
    // The triples are not compared directly, because different Euler angles can describe one
    // rotation. Two perpendicular axes that land in the same place settle the whole rotation.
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
    // A tie goes to the even neighbour, so 1.5 and 2.5 both give 2, while 2.4 and 2.6 round as
    // usual. The sign of a zero result is not checked, since 0.0 and -0.0 compare equal.
    const Case cases[] = {{0.5, 0},   {1.5, 2}, {2.5, 2}, {3.5, 4},   {-0.5, -0}, {-1.5, -2},
                          {-2.5, -2}, {2.4, 2}, {2.6, 3}, {-2.6, -3}, {7.0, 7},   {1e9 + 0.5, 1e9}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(RoundToInt(10.5F), 10);
    EXPECT_EQ(RoundToInt(11.5F), 12);
}

// For unit quaternions the dot product is the cosine of half the angle between them, and its
// absolute value makes q and -q match. The tolerance of 1e-5 lets through a difference of about
// half a degree.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected, const char* name)
{
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0F, 1e-5F) << name;
}

TEST(Core_Math, LookRotationPointsForwardAndKeepsUpright)
{
    struct Case {
        const char* name;
        Vector3 forward;
        Vector3 up;
        Quaternion expected;
    };
    // Looking straight up or down makes forward parallel to up, so the two cannot define a right
    // axis. The expected results there are a pure pitch without yaw or roll.
    const Case cases[] = {
        {"straight ahead", Vec3::forward, Vec3::up, IdentityRotation()},
        {"to the right is a positive yaw", Vec3::right, Vec3::up, Euler(0, 90, 0)},
        {"behind", Vec3::back, Vec3::up, Euler(0, 180, 0)},
        {"down is a positive pitch", Vec3::down, Vec3::up, Euler(90, 0, 0)},
        {"up is a negative pitch", Vec3::up, Vec3::up, Euler(-90, 0, 0)},
        {"length does not matter", {0, 0, 5}, {0, 3, 0}, IdentityRotation()},
        {"up along the right rolls", Vec3::forward, Vec3::left, Euler(0, 0, 90)},
        {"zero forward", Vec3::zero, Vec3::up, IdentityRotation()},
    };
    for (const auto& c : cases) {
        ExpectSameRotation(LookRotation(c.forward, c.up), c.expected, c.name);
    }
    const Vector3 slanted = Normalized(Vector3(1, 2, -3));
    ExpectNear(LookRotation(slanted) * Vec3::forward, slanted, "forward reaches the direction");
    EXPECT_NEAR((LookRotation(slanted) * Vec3::right).y, 0.0F, 1e-5F) << "right stays level";
}

TEST(Core_Math, AnglesAreInDegrees)
{
    EXPECT_NEAR(Angle(Vec3::forward, Vec3::right), 90.0F, 1e-4F);
    EXPECT_NEAR(Angle(Vec3::forward, {0, 0, -2}), 180.0F, 1e-4F);
    EXPECT_NEAR(Angle(Vec3::forward, {1, 0, 1}), 45.0F, 1e-4F);
    // The cosine of this angle is about 1 - 5e-7, roughly eight float steps below 1, so taking an
    // arc cosine in single precision would miss the tolerance.
    EXPECT_NEAR(Angle(Vec3::forward, {0.001F, 0, 1}), 0.0572958F, 1e-5F) << "small angles stay exact";
    EXPECT_EQ(Angle(Vec3::zero, Vec3::right), 0.0F);

    EXPECT_NEAR(Angle(IdentityRotation(), Euler(0, 90, 0)), 90.0F, 1e-3F);
    EXPECT_NEAR(Angle(Euler(0, 10, 0), Euler(0, 350, 0)), 20.0F, 1e-3F) << "the shorter way round";
    EXPECT_NEAR(Angle(Euler(0, 0, 0), Euler(0, 0.1F, 0)), 0.1F, 1e-4F);
    EXPECT_NEAR(Angle(Euler(30, 0, 0), -Euler(30, 0, 0)), 0.0F, 1e-3F) << "q and -q are one rotation";

    ExpectSameRotation(AngleAxis(90, {0, 2, 0}), Euler(0, 90, 0), "axis of any length");
    ExpectSameRotation(AngleAxis(45, Vec3::zero), IdentityRotation(), "zero axis");
    const Quaternion turn = Euler(10, 20, 30);
    ExpectSameRotation(Inverse(turn) * turn, IdentityRotation(), "inverse undoes");
}

TEST(Core_Math, InterpolationClampsAndTakesTheShortWay)
{
    EXPECT_EQ(Lerp(2.0F, 4.0F, 0.25F), 2.5F);
    EXPECT_EQ(Lerp(2.0F, 4.0F, 1.5F), 4.0F);
    EXPECT_EQ(Lerp(2.0F, 4.0F, -1.0F), 2.0F);
    ExpectNear(Lerp(Vec3::zero, {2, 4, 6}, 0.5F), {1, 2, 3}, "vector halfway");
    ExpectNear(Lerp(Vec3::zero, {2, 4, 6}, 3.0F), {2, 4, 6}, "vector clamped");

    // The two yaws are 20 degrees apart across 0 and 340 degrees apart the other way, so halfway
    // is either 0 or 180.
    const Quaternion from = Euler(0, 10, 0);
    const Quaternion to = Euler(0, 350, 0);
    ExpectSameRotation(Slerp(from, to, 0.5F), IdentityRotation(), "slerp through 0, not 180");
    ExpectSameRotation(Lerp(from, to, 0.5F), IdentityRotation(), "lerp through 0, not 180");
    ExpectSameRotation(Slerp(from, -to, 0.5F), IdentityRotation(), "a negated end is the same rotation");
    // A third of 90 degrees must be 30; blending the components and normalizing would give about
    // 29.3, which the comparison tells apart.
    ExpectSameRotation(Slerp(IdentityRotation(), Euler(0, 90, 0), 1.0F / 3.0F), Euler(0, 30, 0), "even rate");
    ExpectSameRotation(Slerp(IdentityRotation(), Euler(0, 90, 0), 2.0F), Euler(0, 90, 0), "slerp clamped");
    // A plain component blend of two different unit quaternions is shorter than 1, so Lerp has to
    // normalize its result.
    EXPECT_NEAR(glm::length(Lerp(from, Euler(80, 0, 0), 0.3F)), 1.0F, 1e-6F);
}

TEST(Core_Math, MoveTowardsStopsAtTheTarget)
{
    ExpectNear(MoveTowards(Vec3::zero, {10, 0, 0}, 4), {4, 0, 0}, "a step");
    ExpectNear(MoveTowards(Vec3::zero, {3, 4, 0}, 10), {3, 4, 0}, "never past");
    // Here the distance is zero, so there is no direction to divide out.
    ExpectNear(MoveTowards({1, 1, 1}, {1, 1, 1}, 1), {1, 1, 1}, "already there");
    // The target is 5 away, so a step of 2.5 covers half of each component.
    ExpectNear(MoveTowards(Vec3::zero, {0, 3, 4}, 2.5F), {0, 1.5F, 2}, "along the line");
}

TEST(Core_Math, NormalizedZeroStaysZero)
{
    ExpectNear(Normalized(Vector3(0, 3, 4)), {0, 0.6F, 0.8F}, "unit");
    EXPECT_EQ(Normalized(Vec3::zero), Vec3::zero);
    // A length of 1e-9 is not zero, yet it counts as having no direction, and the result is
    // exactly zero.
    EXPECT_EQ(Normalized(Vector3(1e-9F, 0, 0)), Vec3::zero);
}

} // namespace
} // namespace facility
