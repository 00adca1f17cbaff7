#pragma once

#include <filesystem>
#include <memory>

#include "engine/app/DisplayBackends.hpp"
#include "engine/core/Result.hpp"

namespace facility {

class AnimationModule;
class ArchiveLibrary;
class AudioModule;
class ComponentRegistry;
class Engine;
class GameServicesModule;
class HttpModule;
class InputModule;
class LoopbackNetwork;
class ModelLibrary;
class ModelReader;
class NetworkModule;
class PhysicsModule;
class RenderModule;

struct EngineModuleSettings {
    // No window, no sound device and no input device; everything else runs for real.
    bool headless = false;
    // Built-in content: animation clips and controllers are read from here.
    std::filesystem::path contentFolder;
    // Two players need the UDP transport; a single player's game is hosted in-process.
    bool networkTransport = true;
    // Where a headless platform keeps the player's files.
    std::filesystem::path dataFolder;
};

// The engine's platform modules, created once at start-up in frame order (after the model library they share): input,
// network, web and game services (hand-over), physics (fixed steps, then the navigation agents), animation, audio,
// render. Each provides its services to the components. Destroy every object (SceneManager::DestroyAllObjects) before
// the modules, and the modules before the engine.
class EngineModules {
public:
    // `sharedLoopback`: peers in one process made on this network talk through it (tests of two games); it replaces
    // the transport the settings choose.
    EngineModules(Engine& engine, const EngineModuleSettings& settings,
                  std::shared_ptr<LoopbackNetwork> sharedLoopback = nullptr);
    ~EngineModules();
    EngineModules(const EngineModules&) = delete;
    EngineModules& operator=(const EngineModules&) = delete;

    [[nodiscard]] InputModule& input() { return *inputModule; }
    [[nodiscard]] RenderModule& render() { return *renderModule; }
    [[nodiscard]] NetworkModule& network() { return *networkModule; }
    [[nodiscard]] HttpModule& web() { return *httpModule; }
    [[nodiscard]] GameServicesModule& gameServices() { return *gameServicesModule; }
    [[nodiscard]] PhysicsModule& physics() { return *physicsModule; }
    [[nodiscard]] AnimationModule& animation() { return *animationModule; }
    [[nodiscard]] AudioModule& audio() { return *audioModule; }
    [[nodiscard]] ModelLibrary& models() { return *modelLibrary; }
    [[nodiscard]] ArchiveLibrary& archives() { return *archiveLibrary; }

private:
    Engine& owner;
    // The window outlives the renderer and the input module that borrow it.
    DisplayBackends display;
    // The models of the content folder, read once, shared by renderers and animations.
    std::unique_ptr<ModelReader> modelReader;
    std::unique_ptr<ModelLibrary> modelLibrary;
    // The packed asset files (zip files) the game opens: content packs.
    std::unique_ptr<ArchiveLibrary> archiveLibrary;
    std::unique_ptr<InputModule> inputModule;
    std::unique_ptr<NetworkModule> networkModule;
    std::unique_ptr<HttpModule> httpModule;
    std::unique_ptr<GameServicesModule> gameServicesModule;
    std::unique_ptr<PhysicsModule> physicsModule;
    std::unique_ptr<AnimationModule> animationModule;
    std::unique_ptr<AudioModule> audioModule;
    std::unique_ptr<RenderModule> renderModule;
};

// Every component type the engine itself defines (colliders, bodies, agents, sources, animations ...).
Status RegisterEngineComponents(ComponentRegistry& registry);

} // namespace facility
