/*
 * Tests the character controller as a scene component, driven by a behaviour in a running headless
 * engine. The Walker moves its controller every frame and gathers the names of the colliders
 * reported back to it. BuildCorridor sets up floor, wall and player, and the tests then run the
 * engine and compare the player's transform with the distance its speed should give.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/physics/ControllerColliderHit.hpp"
#include "tests/integration/physics/PhysicsSceneFixture.hpp"
#include "tests/support/SceneBuilder.hpp"

namespace facility::test {
namespace {

// Walks forward with gravity every frame, as the player's movement does, and notes what the capsule touched.
class Walker final : public Behaviour {
    FACILITY_COMPONENT(Walker)

    Vector3 direction = Vec3::forward;
    float speed = 3.0F;
    std::vector<std::string> touched;

protected:
    void Update() override
    {
        auto* controller = GetComponent<CharacterController>();
        // Direction and speed give units per second, so the frame time turns them into this
        // frame's motion. The constant downward part keeps the capsule pressed to the floor, which
        // keeps it grounded.
        controller->Move((direction * speed + Vector3(0, -5.0F, 0)) * time().deltaTime());
    }
    void OnControllerColliderHit(const ControllerColliderHit& hit) override
    {
        // The floor is hit again frame after frame, so a name is noted only the first time. The
        // list therefore shows the order of first contact.
        if (std::find(touched.begin(), touched.end(), hit.collider->name()) == touched.end()) {
            touched.push_back(hit.collider->name());
        }
    }
};

const ComponentType& Walker::StaticType()
{
    static const ComponentType type = ComponentType::Define<Walker>("Walker");
    return type;
}

// The pointers refer to objects that the scene owns, so they are good only while the fixture
// lives.
struct Corridor {
    GameObject* player = nullptr;
    Walker* walker = nullptr;
    CharacterController* controller = nullptr;
};

// A floor 20 long along z with a wall across its far end at z = 8; the player stands at the near end.
Corridor BuildCorridor(SceneManager& scenes)
{
    SceneBuilder build(scenes);
    // One unit thick and centred at -0.5, so its top lies at y = 0.
    build.Object("Floor").At({0, -0.5F, 0});
    build.Add<BoxCollider>().SetSize({4, 1, 20});
    build.Object("Wall").At({0, 1, 8.5F});
    build.Add<BoxCollider>().SetSize({4, 2, 1});
    // The player's origin rests 1 above the floor, so it starts 0.05 clear of it and settles in
    // the first frames.
    build.Object("Player").At({0, 1.05F, -6});
    Corridor corridor;
    corridor.player = &build.current();
    corridor.controller = &build.Add<CharacterController>();
    corridor.walker = &build.Add<Walker>();
    return corridor;
}

TEST(Physics_CharacterControllerComponent, WalksTheFloorUntilTheWallStopsIt)
{
    PhysicsSceneFixture t;
    const Corridor corridor = BuildCorridor(t.scenes());
    Transform& player = corridor.player->transform();

    t.headless.RunFor(1.0);
    EXPECT_TRUE(corridor.controller->isGrounded());
    EXPECT_NEAR(player.position().y, 1.0F, 0.05F) << "stands on the floor";
    // From -6, one second at 3 units a second leads to -3.
    EXPECT_NEAR(player.position().z, -3.0F, 0.2F) << "3 units a second";
    EXPECT_NEAR(corridor.controller->velocity().z, 3.0F, 0.1F);

    // Five more seconds would cover 15 units, far past the wall, so only the wall can hold the
    // player at 8 - 0.5 = 7.5.
    t.headless.RunFor(5.0);
    EXPECT_NEAR(player.position().z, 7.5F, 0.1F) << "held by the wall, radius 0.5 before it";
    EXPECT_EQ(corridor.walker->touched, (std::vector<std::string>{"Floor", "Wall"}));
}

TEST(Physics_CharacterControllerComponent, ATransformWriteIsATeleportAndADisabledControllerStays)
{
    PhysicsSceneFixture t;
    const Corridor corridor = BuildCorridor(t.scenes());
    Transform& player = corridor.player->transform();
    t.headless.Step();

    player.SetPosition({0, 1.0F, 2});
    // Cast before any further step, so the physics world must have taken over the written position
    // already. The player at z = 2 stands in front of the wall at z = 8.
    const auto hit = t.physics().Raycast({0, 1, 0}, Vec3::forward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), corridor.controller) << "queries see the controller where it was put";
    t.headless.Step();
    // One step of 0.02 seconds at 3 units a second adds 0.06 to the written 2.
    EXPECT_NEAR(player.position().z, 2.06F, 0.01F) << "the next move starts from there";

    corridor.controller->SetEnabled(false);
    // The Walker still runs and still calls Move; without the disabling it would get 1.5 units
    // further.
    t.headless.RunFor(0.5);
    EXPECT_NEAR(player.position().z, 2.06F, 0.01F);
    EXPECT_EQ(t.physics().Raycast({0, 1, 0}, Vec3::forward)->collider->name(), "Wall")
        << "a disabled controller is not hit";
}

} // namespace
} // namespace facility::test
