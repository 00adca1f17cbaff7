#include "game/entities/NTFWayPoint.hpp"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.hpp"
#include "tests/support/HeadlessEngine.hpp"

namespace facility {
namespace {

// A marker reached by one walker is closed 90 s from that arrival, a second walker arriving meanwhile included;
// the VYR-049 entity's own closing lasts 120 s and is independent.
TEST(Squad_WayPoint, AReachedMarkerIsClosedFor90SecondsAndForVYR049For120)
{
    test::HeadlessEngine headless(0.25);
    auto& marker = headless.scenes().CreateObject("WayPoint1").AddComponent<NTFWayPoint>();
    headless.Step();

    marker.Stop();
    marker.Stop049();
    headless.RunFor(50.0);
    EXPECT_TRUE(marker.stop) << "the second walker finds it closed";
    EXPECT_TRUE(marker.stop049);
    headless.RunFor(40.5);
    EXPECT_FALSE(marker.stop) << "open again 90 s after the first arrival";
    EXPECT_TRUE(marker.stop049);
    headless.RunFor(30.0);
    EXPECT_FALSE(marker.stop049);
}

} // namespace
} // namespace facility
