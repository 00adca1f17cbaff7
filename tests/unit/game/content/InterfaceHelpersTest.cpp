// The small interface helpers that need no widgets.
#include <gtest/gtest.h>

#include "game/content/Numerator.hpp"
#include "game/content/ScaleAnim.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

TEST(Content_InterfaceHelpers, ScaleAnimGrowsAFixedStepPerFrameThenRemovesItself)
{
    test::HeadlessEngine headless;
    GameObject& object = headless.scenes().CreateObject("Logo");
    auto& grow = object.AddComponent<ScaleAnim>();
    grow.maxSize = {2.0F, 2.0F, 2.0F};
    grow.speed = 0.5F;
    headless.Step();
    EXPECT_EQ(object.transform().localScale(), Vector3(2.0F, 2.0F, 2.0F));
    EXPECT_NE(object.GetComponent<ScaleAnim>(), nullptr);
    headless.Step();
    EXPECT_EQ(object.transform().localScale(), Vector3(2.0F, 2.0F, 2.0F));
    EXPECT_EQ(object.GetComponent<ScaleAnim>(), nullptr);
}

TEST(Content_InterfaceHelpers, NumeratorCountersStopAtTheLimit)
{
    test::HeadlessEngine headless;
    auto& counters = headless.scenes().CreateObject("Counters").AddComponent<Numerator>();
    counters.k = 2;
    for (int press = 0; press < 3; ++press) {
        counters.Num();
        counters.Num2();
    }
    counters.Num1();
    EXPECT_EQ(counters.i, 2);
    EXPECT_EQ(counters.i1, 1);
    EXPECT_EQ(counters.i2, 2);
}

} // namespace
} // namespace facility
