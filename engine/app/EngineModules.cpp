#include "engine/app/EngineModules.hpp"

#include "engine/app/AudioOutput.hpp"
#include "engine/app/Engine.hpp"
#include "engine/backends/bullet/BulletPhysics.hpp"
#include "engine/backends/recast/RecastNavigation.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/anim/AnimationComponents.hpp"
#include "engine/services/anim/AnimationModule.hpp"
#include "engine/services/audio/AudioComponents.hpp"
#include "engine/services/audio/AudioModule.hpp"
#include "engine/services/physics/PhysicsComponents.hpp"
#include "engine/services/physics/PhysicsModule.hpp"

namespace facility {

EngineModules::EngineModules(Engine& engine, const EngineModuleSettings& settings) : owner(engine)
{
    SceneManager& scenes = engine.scenes();
    physicsModule = std::make_unique<PhysicsModule>(scenes, CreateBulletPhysicsWorld(), CreateRecastNavigationWorld());
    animationModule = std::make_unique<AnimationModule>(scenes);
    for (const auto& problem : animationModule->library().LoadFolder(settings.contentFolder)) {
        Log::Error("content: " + problem.Describe());
    }
    AudioOutput output = OpenAudioOutput({.headless = settings.headless, .deviceName = {}});
    audioModule = std::make_unique<AudioModule>(scenes, std::move(output.service), std::move(output.decoder));

    engine.AddHooks(*physicsModule);
    engine.AddHooks(*animationModule);
    engine.AddHooks(*audioModule);
}

EngineModules::~EngineModules()
{
    owner.RemoveHooks(*audioModule);
    owner.RemoveHooks(*animationModule);
    owner.RemoveHooks(*physicsModule);
}

Status RegisterEngineComponents(ComponentRegistry& registry)
{
    for (const auto& add : {RegisterPhysicsComponents, RegisterAnimationComponents, RegisterAudioComponents}) {
        if (Status added = add(registry); !added.ok()) {
            return added;
        }
    }
    return Status::Ok();
}

} // namespace facility
