/*
 * Fills a registry with the component types of the engine and the game, then loads the built-in
 * content folder against it. Registration comes first because the content loader works from that
 * registry.
 */
#include "tests/scenario/AllComponents.hpp"

#include <gtest/gtest.h>

#include "apps/common/GameApp.hpp"
#include "engine/app/EngineModules.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/services/anim/AnimationModule.hpp"
#include "game/GameComponents.hpp"

namespace facility {

bool RegisterAllComponents(ComponentRegistry& registry)
{
    // A refusal by the engine's half ends the call, and the game's components are then not tried.
    return RegisterEngineComponents(registry) && RegisterGameComponents(registry);
}

void LoadBuiltInContent(SceneManager& scenes, ComponentRegistry& registry, AnimationModule* animation)
{
    // A fatal failure returns from this function alone; the calling test runs on unless it checks
    // HasFatalFailure.
    ASSERT_TRUE(RegisterAllComponents(registry));
    ContentLoader loader(scenes, registry);
    for (const ContentProblem& problem : loader.LoadFolder(GameApp::DefaultContentFolder())) {
        ADD_FAILURE() << problem.Describe();
    }
    if (animation == nullptr) {
        return;
    }
    for (const ContentProblem& problem : animation->library().LoadFolder(GameApp::DefaultContentFolder())) {
        ADD_FAILURE() << problem.Describe();
    }
}

} // namespace facility
