/*
 * Checks that the turning rates are the axis values times the speed, recomputed when the speed
 * changes, and that the object really turns at them.
 */
#include "game/machinery/RotateObject.hpp"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

TEST(Machinery_RotateObject, ItsRatesFollowAChangedSpeedAndTurnTheObjectByThemEachSecond)
{
    test::HeadlessEngine headless;
    GameObject& fan = headless.scenes().CreateObject("Fan");
    RotateObject& rotate = fan.AddComponent<RotateObject>();
    rotate.y = 30.0F;
    rotate.speed = 2.0F;
    headless.Step();
    EXPECT_FLOAT_EQ(rotate.rot2, 60.0F);
    const float before = fan.transform().eulerAngles().y;
    headless.RunFor(0.5);
    // 30 times 2 is 60 degrees a second, so half a second gives 30; wrapping keeps the difference
    // right across a full turn.
    EXPECT_NEAR(WrapDegrees(fan.transform().eulerAngles().y - before), 30.0F, 1.5F) << "60 degrees a second";

    rotate.speed = 0.5F;
    headless.Step();
    EXPECT_FLOAT_EQ(rotate.rot1, 0.0F);
    EXPECT_FLOAT_EQ(rotate.rot2, 15.0F);
    EXPECT_FLOAT_EQ(rotate.rot3, 0.0F);
}

} // namespace
} // namespace facility
