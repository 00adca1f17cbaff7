// The footstep under the player picks its sound list by the texture of the floor's sub-mesh right below it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/DisplayBackends.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/MeshCollider.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/render/ShaderNames.hpp"
#include "game/player/FootSteps.hpp"
#include "game/player/Stamina.hpp"
#include "tests/integration/physics/PhysicsSceneFixture.hpp"

namespace facility {
namespace {

// A floor of two halves, a metal one at x < 0 and a forest one at x > 0, and a plain box floor at x > 20.
class Scenario_PlayerFootSteps : public testing::Test {
protected:
    void SetUp() override
    {
        SceneManager& scenes = world.scenes();
        world.headless.engine().AddHooks(render);
        GameObject& floor = scenes.CreateObject("Floor");
        // Six corners serve two quads: corners 2 and 3 lie on x = 0 and belong to both halves, so
        // the floor has no gap at the seam.
        const std::vector<Vector3> corners = {{-10.0F, 0.0F, -10.0F}, {-10.0F, 0.0F, 10.0F}, {0.0F, 0.0F, 10.0F},
                                              {0.0F, 0.0F, -10.0F},   {10.0F, 0.0F, 10.0F},  {10.0F, 0.0F, -10.0F}};
        // The first index list spans x from -10 to 0, the second x from 0 to 10. Every triangle is
        // wound so that the cross product of its edges points up; for 0, 1, 2 it is (0, 200, 0).
        floor.AddComponent<MeshCollider>().SetMesh(
            {.vertices = corners, .subMeshes = {{0, 1, 2, 0, 2, 3}, {3, 2, 4, 3, 4, 5}}});
        // Materials pair with sub-meshes by position, so swapping the two names would swap the
        // halves.
        floor.AddComponent<MeshRenderer>().SetSharedMaterials({Textured("metal3"), Textured("f2grass")});
        GameObject& box = scenes.CreateObject("Box");
        // One unit high and centred at -0.5, the box has its top at height 0 like the mesh and
        // covers x from 20 to 30. It gets no renderer, so there is no texture to read on it.
        box.transform().SetPosition({25.0F, -0.5F, 0.0F});
        box.AddComponent<BoxCollider>().SetSize({10.0F, 1.0F, 20.0F});
        stamina = &scenes.CreateObject("HUD").AddComponent<Stamina>();
        steps = &scenes.CreateObject("CameraMotion").AddComponent<FootSteps>();
        world.headless.Step();
    }
    // Members die in reverse order, the render module before the world, so it is unhooked while
    // both still exist.
    void TearDown() override { world.headless.engine().RemoveHooks(render); }

    // The image is one white pixel for either half; the texture's name is what tells them apart.
    MaterialId Textured(const std::string& texture)
    {
        RenderScene& scene = render.scene();
        const MaterialId id = *scene.CreateMaterial(ShaderNames::diffuse);
        scene.FindMaterial(id)->mainTexture = {*scene.CreateTexture(Image{texture, 1, 1, {255, 255, 255, 255}}), {}};
        return id;
    }

    // World and display come before the render module, whose initializer uses both and moves the
    // renderer out of the display.
    test::PhysicsSceneFixture world;
    DisplayBackends display =
        CreateDisplayBackends({.title = "steps", .width = 64, .height = 64, .hidden = true}, true, testing::TempDir());
    RenderModule render{world.scenes(), *display.platform, std::move(display.renderer), "data"};
    Stamina* stamina = nullptr;
    FootSteps* steps = nullptr;
};

TEST_F(Scenario_PlayerFootSteps, EachStepReadsTheFloorBelowAndPicksItsList)
{
    struct Case {
        float x;
        bool running;
        const char* type;
        const FootSteps::ClipList* list;
    };
    // The rows run in order on one component, whose type carries over: at x = 25 grass is expected
    // because the row before stood on it. A metal row put in between would change that.
    const std::vector<Case> cases = {
        {-5.0F, false, "metal3", &steps->metal},
        {-5.0F, true, "metal3", &steps->runMetal},
        {5.0F, true, "f2grass", &steps->forest},
        {25.0F, false, "f2grass", &steps->forest}, // a floor without textured sub-meshes keeps the last one
        {5.0F, false, "f2grass", &steps->forest},
        {60.0F, true, "f2grass", &steps->forest}, // nothing below
    };
    for (const Case& step : cases) {
        steps->transform().SetPosition({step.x, 1.0F, 0.0F});
        stamina->run = step.running;
        world.headless.Step();
        steps->Play();
        EXPECT_EQ(steps->type, step.type) << "at x " << step.x;
        // Addresses are compared, so two lists with equal contents still count as different.
        EXPECT_EQ(&steps->StepsFor(steps->type, step.running), step.list) << "at x " << step.x;
    }
}

// Asks for the list by name alone, with no floor involved. Metal has a separate list for running;
// a name such as "tiles" falls back to the default lists.
TEST_F(Scenario_PlayerFootSteps, TheFloorTextureNamesTheList)
{
    struct Case {
        const char* texture;
        bool running;
        const FootSteps::ClipList* list;
    };
    const std::vector<Case> cases = {
        {"dirtymetal", false, &steps->metal},    {"dirtymetal", true, &steps->runMetal},
        {"pdfloor", true, &steps->PD},           {"rockmoss2", false, &steps->PD},
        {"f4leaves", true, &steps->forest},      {"floorf1", false, &steps->defaultStep},
        {"tiles", true, &steps->defaultRunStep}, {"", false, &steps->defaultStep},
    };
    for (const Case& floor : cases) {
        EXPECT_EQ(&steps->StepsFor(floor.texture, floor.running), floor.list)
            << floor.texture << (floor.running ? " running" : " walking");
    }
}

} // namespace
} // namespace facility
