/*
 * Puts the entity in the middle of a chase, calls its stop and checks that the flags are cleared,
 * a new waiting time is drawn, the body is moved away and its navigation agent is switched off.
 */
#include "game/entities/VYR106AI.hpp"

#include <gtest/gtest.h>

#include "engine/core/Random.hpp"
#include "engine/services/nav/NavMeshAgent.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility {
namespace {

TEST(Entity_VYR106AI, StopSendsItBackToWaitingFarOutsideTheLevel)
{
    test::HeadlessEngine engine;
    test::SceneBuilder build(engine.scenes());
    build.Object("106").At({5.0F, 0.0F, 5.0F});
    auto& entity = build.Add<VYR106AI>();
    auto& agent = build.Add<NavMeshAgent>();
    engine.Step();
    entity.gotoplayer = true;
    entity.timing = true;

    Random::InitState(7);
    // Seeding twice with the same number replays the same sequence, so this draw foretells the one
    // made by the stop call.
    const int expectedWait = Random::Range(720, 900);
    Random::InitState(7);
    entity.stop();

    EXPECT_FALSE(entity.gotoplayer);
    EXPECT_FALSE(entity.timing);
    EXPECT_EQ(entity.waitTime, expectedWait) << "one draw of the shared generator";
    EXPECT_EQ(entity.transform().position(), Vector3(-9999.0F));
    EXPECT_FALSE(agent.enabled());
}

} // namespace
} // namespace facility
