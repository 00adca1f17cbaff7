#include "engine/core/OpaqueId.hpp"

#include <gtest/gtest.h>

#include <type_traits>

#include "engine/services/audio/AudioTypes.hpp"
#include "engine/services/nav/NavTypes.hpp"
#include "engine/services/physics/PhysicsTypes.hpp"

namespace facility {
namespace {

// Ids of different things never stand in for one another, not even across services.
static_assert(!std::is_convertible_v<ColliderId, BodyId>);
static_assert(!std::is_convertible_v<AudioClipId, AudioSourceId>);
static_assert(!std::is_convertible_v<NavAgentId, ColliderId>);
static_assert(!std::is_convertible_v<OpaqueId<struct Thing>, bool>, "only an explicit test");

TEST(Core_OpaqueId, ZeroNamesNothingAndIdsCompareByValue)
{
    EXPECT_FALSE(AudioSourceId{});
    EXPECT_TRUE(AudioSourceId{7});
    EXPECT_EQ(ColliderId{3}, ColliderId{3});
    EXPECT_NE(ColliderId{3}, ColliderId{4});
    EXPECT_LT(NavAgentId{3}, NavAgentId{4});
}

} // namespace
} // namespace facility
