#pragma once

#include <memory>
#include <vector>

#include "engine/core/Clock.hpp"
#include "engine/core/FrameStats.hpp"
#include "engine/core/MainThreadQueue.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneManager.hpp"

namespace facility {

class FrameHooks;

// Owns the clock, the frame time and the objects, and runs the frame loop. With no hooks added it is headless:
// the object model runs in full, and services (input, physics, animation, render) join through FrameHooks.
class Engine {
public:
    // Reads real time from `clock`; the system clock when none is given.
    explicit Engine(std::unique_ptr<Clock> clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] Time& time() { return frameTime; }
    [[nodiscard]] SceneManager& scenes() { return *sceneManager; }
    // The component types data files can name.
    [[nodiscard]] ComponentRegistry& components() { return componentTypes; }
    [[nodiscard]] MainThreadQueue& mainThreadQueue() { return queue; }
    [[nodiscard]] Clock& clock() { return *clockSource; }
    // The real time each phase of the frames so far took; services add their parts through the scene's services.
    [[nodiscard]] FrameStats& stats() { return frameStats; }
    // The platform services components reach through their scene.
    [[nodiscard]] Services& services() { return sceneManager->services(); }

    // Hooks are called at their phases in the order they were added; they must outlive the engine or be removed.
    void AddHooks(FrameHooks& hooks);
    void RemoveHooks(FrameHooks& hooks);

    // One whole frame, every phase in order.
    void RunFrame();

private:
    template <typename Phase>
    void CallHooks(const Phase& phase);

    std::unique_ptr<Clock> clockSource;
    double lastClockReading;
    Time frameTime;
    FrameStats frameStats;
    ComponentRegistry componentTypes; // before the scenes, whose loads use it
    std::unique_ptr<SceneManager> sceneManager;
    MainThreadQueue queue;
    std::vector<FrameHooks*> hookList;
};

} // namespace facility
