// The networked objects a real level spawns, against what a session holds: a client leaves a host that spawns
// more, so an honest level must stay well below it.
#include <gtest/gtest.h>

#include "engine/services/net/NetSession.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "tests/scenario/GameAppFixture.hpp"

namespace facility {
namespace {

class Scenario_NetworkedLevel : public test::GameAppFixture {};

TEST_F(Scenario_NetworkedLevel, ALevelSpawnsFewerThanHalfTheObjectsASessionHolds)
{
    StartNewGameUntilPlay();
    ASSERT_FALSE(HasFatalFailure());
    int spawned = 0;
    for (const NetworkObject* object : scenes().FindObjectsOfType<NetworkObject>(true)) {
        spawned += object->IsSpawned() ? 1 : 0;
    }
    EXPECT_GT(spawned, 1) << "the doors and the player";
    EXPECT_LE(static_cast<std::size_t>(spawned) * 2, NetSessionSettings{}.maxObjects) << spawned << " spawned";
}

} // namespace
} // namespace facility
