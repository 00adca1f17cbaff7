#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Result.hpp"

namespace facility {

class AnimationModule;
class AudioModule;
class ComponentRegistry;
class Engine;
class GameServicesModule;
class HttpModule;
class NetworkModule;
class PhysicsModule;

struct EngineModuleSettings {
    // No window, no sound device and no input device; everything else runs for real.
    bool headless = false;
    // Built-in content: animation clips and controllers are read from here.
    std::filesystem::path contentFolder;
    // Two players need the UDP transport; a single player's game is hosted in-process.
    bool networkTransport = true;
};

// The engine's platform modules, created once at start-up in frame order: network, web and game services
// (hand-over), physics (fixed steps, then the navigation agents), animation, audio. Each provides its services to the
// components. Destroy every object (SceneManager::DestroyAllObjects) before the modules, and the modules before the
// engine.
class EngineModules {
public:
    EngineModules(Engine& engine, const EngineModuleSettings& settings);
    ~EngineModules();
    EngineModules(const EngineModules&) = delete;
    EngineModules& operator=(const EngineModules&) = delete;

    [[nodiscard]] NetworkModule& network() { return *networkModule; }
    [[nodiscard]] HttpModule& web() { return *httpModule; }
    [[nodiscard]] GameServicesModule& gameServices() { return *gameServicesModule; }
    [[nodiscard]] PhysicsModule& physics() { return *physicsModule; }
    [[nodiscard]] AnimationModule& animation() { return *animationModule; }
    [[nodiscard]] AudioModule& audio() { return *audioModule; }

private:
    Engine& owner;
    std::unique_ptr<NetworkModule> networkModule;
    std::unique_ptr<HttpModule> httpModule;
    std::unique_ptr<GameServicesModule> gameServicesModule;
    std::unique_ptr<PhysicsModule> physicsModule;
    std::unique_ptr<AnimationModule> animationModule;
    std::unique_ptr<AudioModule> audioModule;
};

// Every component type the engine itself defines (colliders, bodies, agents, sources, animations ...).
Status RegisterEngineComponents(ComponentRegistry& registry);

} // namespace facility
