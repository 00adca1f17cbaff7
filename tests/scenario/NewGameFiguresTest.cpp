// A new game shows its figures as models: the VYR-173 entity in the start room is the concrete statue, standing
// on the floor a few steps from the player, and the main camera sees it once the player turns toward it.

#include <gtest/gtest.h>

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/Frustum.hpp"
#include "engine/services/render/SkinnedMeshRenderer.hpp"
#include "tests/scenario/GameAppFixture.hpp"

namespace facility {
namespace {

class Scenario_NewGameFigures : public test::GameAppFixture {
protected:
    void SetUp() override { StartNewGameUntilPlay(); }
};

TEST_F(Scenario_NewGameFigures, TheStatueInTheStartRoomIsTheConcreteFigure)
{
    GameObject* entity = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (entity = scenes().Find("173")) != nullptr; }, 3000));
    auto* statue = entity->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(statue, nullptr);
    EXPECT_EQ(statue->model, "statue_vyr173.glb");
    ASSERT_FALSE(statue->sharedMesh().IsEmpty());
    EXPECT_TRUE(statue->bones().empty()) << "the statue has no skeleton";

    const Bounds bounds = statue->bounds();
    EXPECT_NEAR(bounds.min.y, entity->transform().position().y, 0.05F) << "it stands on its feet";
    EXPECT_NEAR(bounds.Size().y, 2.2F, 0.1F);

    const GameObject* player = scenes().FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_LT(glm::distance(player->transform().position(), entity->transform().position()), 8.0F);
    // Turned toward the statue, the main camera's view holds it.
    Camera* camera = Camera::main(scenes());
    ASSERT_NE(camera, nullptr);
    const Vector3 eye = camera->transform().position();
    camera->transform().LookAt({bounds.Center().x, eye.y, bounds.Center().z});
    EXPECT_TRUE(TestPlanesAABB(camera->CalculateFrustumPlanes(), bounds));
}

} // namespace
} // namespace facility
