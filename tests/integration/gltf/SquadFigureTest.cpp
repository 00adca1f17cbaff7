/*
 * Loads the game's content into an engine with real modules, has one squad member walk over a
 * navigation mesh, and checks that its clip follows its agent: idle while it stands, walk while it
 * moves, idle again on arrival. The fixture sets up modules, component registry, content, scene
 * and mesh in that order, since each step needs the ones before it. The test then steps frames and
 * reads the agent, walk cycle, clips and a leg joint of the same member.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/EngineModules.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/nav/NavMeshAgent.hpp"
#include "engine/services/nav/NavMeshSurface.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/ImageCodec.hpp"
#include "engine/services/render/Light.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/render/RenderService.hpp"
#include "engine/services/render/SkinnedMeshRenderer.hpp"
#include "game/GameComponents.hpp"
#include "game/entities/WalkCycle.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/SceneBuilder.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

// The squad template of the built-in content placed on a floor 20 by 20 with a navigation mesh, in a window when
// the machine has one (offscreen), else headless.
class Squad_Figure : public testing::Test {
protected:
    void SetUp() override
    {
        // The final 0 keeps a driver that the environment already names. SDL reads the variable
        // when its video part starts, so it is set before the modules are made.
        if (std::getenv("DISPLAY") == nullptr) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        }
        modules = std::make_unique<EngineModules>(headless.engine(), EngineModuleSettings{.headless = false,
                                                                                          .contentFolder = "data",
                                                                                          .networkTransport = false,
                                                                                          .dataFolder = saves.path()});
        // Both registrations come before the load, because the loader is handed this same
        // registry. A failed ASSERT in SetUp also keeps the test body from running.
        ASSERT_TRUE(RegisterEngineComponents(headless.engine().components()));
        ASSERT_TRUE(RegisterGameComponents(headless.engine().components()));
        ContentLoader loader(headless.scenes(), headless.engine().components());
        ASSERT_TRUE(loader.LoadFolder("data").empty());

        test::SceneBuilder build(headless.scenes());
        build.Object("Floor").At({0.0F, -0.5F, 0.0F});
        // At y -0.5 with a height of 1, the floor's upper side lies at y 0, the height of the
        // destination used below.
        build.Add<BoxCollider>().SetSize({20.0F, 1.0F, 20.0F});
        surface = &build.Add<NavMeshSurface>();
        // From the side of the member's way to (0, 0, 6).
        Camera& camera = build.Object("Camera").At({4.5F, 1.2F, 2.0F}).Add<Camera>();
        camera.transform().LookAt({0.0F, 0.9F, 2.5F});
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = {0.2F, 0.22F, 0.25F, 1.0F};
        build.Object("Lamp").At({3.0F, 4.0F, -3.0F}).Add<Light>().range = 20.0F;
        squad = &headless.scenes().Instantiate(*headless.scenes().FindTemplate("MTFs"));
        ASSERT_TRUE(surface->BuildNavMesh());
    }
    void TearDown() override
    {
        // The objects go while the modules still exist. Left to the destructors, the modules would
        // go first, as they are declared after the engine that holds the scenes.
        headless.scenes().DestroyAllObjects();
        modules.reset();
    }

    // Declared first, so the folder outlasts the engine and the modules that were given its path.
    test::TempFolder saves;
    test::HeadlessEngine headless;
    std::unique_ptr<EngineModules> modules;
    // Both pointers refer to objects the scenes own and are stale after TearDown.
    NavMeshSurface* surface = nullptr;
    GameObject* squad = nullptr;
};

TEST_F(Squad_Figure, AMemberWalksWithItsClipWhileItsAgentMoves)
{
    GameObject& member = squad->transform().Find("mtf2")->gameObject();
    auto& agent = *member.GetComponent<NavMeshAgent>();
    auto& cycle = *member.GetComponent<WalkCycle>();
    Animation& clips = *member.transform().Find("Body")->GetComponent<Animation>();
    Transform* leg = member.transform().Find("Body/Skeleton/Hips/UpperLeg.L");
    ASSERT_NE(leg, nullptr) << "the soldier's joints are objects below its body";

    headless.RunFor(0.5);
    EXPECT_FALSE(cycle.walking());
    EXPECT_TRUE(clips.IsPlaying("idle"));

    // The agent was enabled before there was a mesh; enabling it again places it.
    agent.SetEnabled(false);
    agent.SetEnabled(true);
    ASSERT_TRUE(agent.SetDestination({0.0F, 0.0F, 6.0F}));
    headless.RunFor(0.8);
    EXPECT_TRUE(cycle.walking());
    EXPECT_TRUE(clips.IsPlaying("walk"));
    // Over one walk cycle the leg swings forward and back.
    const Quaternion start = leg->localRotation();
    // Keeps the largest angle from the first pose. Comparing just the last pose could miss the
    // motion, as a leg that ends a full cycle is back where it began.
    float swing = 0.0F;
    for (int frame = 0; frame < 50; ++frame) {
        headless.Step();
        swing = std::max(swing, Angle(start, leg->localRotation()));
    }
    EXPECT_GT(swing, 20.0F);
    EXPECT_TRUE(member.transform().Find("Body")->GetComponent<SkinnedMeshRenderer>()->isVisible());

    const std::string shot = testing::TempDir() + "squad_walk.png";
    // The request is followed by a step so that a frame is drawn before the file is read.
    modules->render().RequestScreenshot(shot);
    headless.Step();
    if (modules->render().service().Name() == "gles3") {
        // Reads at most 16 MiB (1 shifted left by 24 is 16777216 bytes).
        const Result<std::vector<std::uint8_t>> png = ReadFileBytes(shot, 1U << 24U);
        ASSERT_TRUE(png.ok()) << png.error();
        EXPECT_TRUE(DecodeImage(*png).ok());
    }

    // Waits for both conditions, since the agent can be within 0.2 of its goal while the walk clip
    // still plays.
    ASSERT_TRUE(headless.RunUntil([&] { return agent.remainingDistance() < 0.2F && !cycle.walking(); }, 600));
    EXPECT_TRUE(clips.IsPlaying("idle")) << "standing at the destination, the member is idle again";
}

} // namespace
} // namespace facility
