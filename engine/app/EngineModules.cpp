/*
 * Builds the engine's modules around one Engine, publishes the shared model and archive libraries
 * as services, and hooks the modules into the frame. Construction follows dependency: the
 * libraries and display come first because later modules borrow them. Teardown unhooks the modules
 * in reverse and withdraws the two libraries before any member is destroyed. A separate function
 * registers the component types that data files can name.
 */
#include "engine/app/EngineModules.hpp"

#include "engine/app/AudioOutput.hpp"
#include "engine/app/BackendRegistry.hpp"
#include "engine/app/Engine.hpp"
#include "engine/backends/bullet/BulletPhysics.hpp"
#include "engine/backends/curl/CurlHttpBackend.hpp"
#include "engine/backends/enet/EnetTransport.hpp"
#include "engine/backends/gltf/GltfModelReader.hpp"
#include "engine/backends/libzip/ZipArchive.hpp"
#include "engine/backends/recast/RecastNavigation.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/anim/AnimationComponents.hpp"
#include "engine/services/anim/AnimationModule.hpp"
#include "engine/services/archive/ArchiveLibrary.hpp"
#include "engine/services/audio/AudioComponents.hpp"
#include "engine/services/audio/AudioModule.hpp"
#include "engine/services/gameservices/DesktopGameServicesBackend.hpp"
#include "engine/services/gameservices/GameServicesModule.hpp"
#include "engine/services/http/HttpModule.hpp"
#include "engine/services/input/InputModule.hpp"
#include "engine/services/model/ModelLibrary.hpp"
#include "engine/services/net/LoopbackNetwork.hpp"
#include "engine/services/net/LoopbackTransport.hpp"
#include "engine/services/net/NetworkComponents.hpp"
#include "engine/services/net/NetworkModule.hpp"
#include "engine/services/physics/PhysicsComponents.hpp"
#include "engine/services/physics/PhysicsModule.hpp"
#include "engine/services/render/RenderComponents.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/ui/UiComponents.hpp"

namespace facility {

EngineModules::EngineModules(Engine& engine, const EngineModuleSettings& settings,
                             std::shared_ptr<LoopbackNetwork> sharedLoopback)
    : owner(engine)
{
    SceneManager& scenes = engine.scenes();
    modelReader = std::make_unique<GltfModelReader>();
    // The library keeps using the reader, so the reader is declared before it and destroyed after
    // it.
    modelLibrary = std::make_unique<ModelLibrary>(*modelReader, settings.contentFolder);
    modelLibrary->ReadAhead();
    engine.services().Provide(*modelLibrary);
    archiveLibrary = std::make_unique<ArchiveLibrary>(&ZipArchive::Open);
    engine.services().Provide(*archiveLibrary);
    // The input and render modules below both borrow the platform made here, so this must come
    // before either.
    display = CreateDisplayBackends(WindowSettings{}, settings.headless, settings.dataFolder.string());
    inputModule = std::make_unique<InputModule>(scenes, *display.platform, *display.input);
    BackendRegistry<NetTransport> transports("network");
    transports.Register("enet", []() -> Result<std::unique_ptr<NetTransport>> {
        return std::unique_ptr<NetTransport>(std::make_unique<EnetTransport>());
    });
    // The in-process pair: a game whose peers all run in this process needs no sockets.
    transports.Register("loopback", [shared = sharedLoopback]() -> Result<std::unique_ptr<NetTransport>> {
        // A given network is shared by all transports made on it; without one, the transport gets
        // a fresh network of its own.
        return std::unique_ptr<NetTransport>(
            std::make_unique<LoopbackTransport>(shared != nullptr ? shared : std::make_shared<LoopbackNetwork>()));
    });
    // A shared network wins over the settings: with networkTransport true and a network given, the
    // result is still loopback. Otherwise the empty name leaves the choice to the registry.
    const bool loopback = !settings.networkTransport || sharedLoopback != nullptr;
    networkModule =
        std::make_unique<NetworkModule>(scenes, transports.Create(loopback ? "loopback" : std::string_view{}));
    httpModule = std::make_unique<HttpModule>(engine.services(), std::make_shared<CurlHttpBackend>());
    // Desktop runs have no ad service and keep their unlocks in the data folder.
    gameServicesModule = std::make_unique<GameServicesModule>(
        engine.services(), std::make_shared<DesktopGameServicesBackend>(settings.dataFolder));
    physicsModule = std::make_unique<PhysicsModule>(scenes, CreateBulletPhysicsWorld(), CreateRecastNavigationWorld());
    animationModule = std::make_unique<AnimationModule>(scenes);
    // A clip or controller that fails to load is logged and start-up goes on, so one bad content
    // file does not stop the game.
    for (const auto& problem : animationModule->library().LoadFolder(settings.contentFolder)) {
        Log::Error("content: " + problem.Describe());
    }
    AudioOutput output = OpenAudioOutput({.headless = settings.headless, .deviceName = {}});
    audioModule = std::make_unique<AudioModule>(scenes, std::move(output.service), std::move(output.decoder));
    // The renderer moves into the module, leaving display.renderer null; the platform stays owned
    // by `display`, which must therefore outlive this module.
    renderModule = std::make_unique<RenderModule>(scenes, *display.platform, std::move(display.renderer),
                                                  settings.contentFolder.string());
    renderModule->assets().ReadAhead();
    // The callback keeps a bare pointer, so a pause may be delivered only while the audio module
    // is alive.
    inputModule->SubscribePause([audio = audioModule.get()](bool paused) { audio->OnApplicationPause(paused); });

    // The order of these calls is the order within every phase: in a fixed step, for example, the
    // network hook is called before physics, and physics before animation.
    engine.AddHooks(*inputModule);
    engine.AddHooks(*networkModule);
    engine.AddHooks(*httpModule);
    engine.AddHooks(*gameServicesModule);
    engine.AddHooks(*physicsModule);
    engine.AddHooks(*animationModule);
    engine.AddHooks(*audioModule);
    engine.AddHooks(*renderModule);
}

// The engine holds bare pointers to the hooks and services, so all are taken back while the
// modules still exist. The members then go in reverse order of declaration: the render module
// first, the model reader and display last.
EngineModules::~EngineModules()
{
    owner.RemoveHooks(*renderModule);
    owner.RemoveHooks(*audioModule);
    owner.RemoveHooks(*animationModule);
    owner.RemoveHooks(*physicsModule);
    owner.RemoveHooks(*gameServicesModule);
    owner.RemoveHooks(*httpModule);
    owner.RemoveHooks(*networkModule);
    owner.RemoveHooks(*inputModule);
    owner.services().Withdraw(*archiveLibrary);
    owner.services().Withdraw(*modelLibrary);
}

// Stops at the first group in the list that fails and passes on its status; nothing here takes
// back the types added before it, so treat a failure as fatal to the registry.
Status RegisterEngineComponents(ComponentRegistry& registry)
{
    RegisterNetworkComponents(registry);
    for (const auto& add : {RegisterPhysicsComponents, RegisterAnimationComponents, RegisterAudioComponents,
                            RegisterRenderComponents, RegisterUiComponents}) {
        if (Status added = add(registry); !added.ok()) {
            return added;
        }
    }
    return Status::Ok();
}

} // namespace facility
