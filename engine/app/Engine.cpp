/*
 * Runs one frame as a fixed sequence of phases, passing control between the scene manager, the
 * scheduler and the added hooks. Time enters once per frame, as the difference between two clock
 * readings, and that yields the number of fixed steps to run. Worker results are drained before
 * any object code of the frame runs, and destroys are flushed after rendering.
 */
#include "engine/app/Engine.hpp"

#include <algorithm>

#include "engine/scene/FrameHooks.hpp"

namespace facility {

// The first reading is taken here, so the first frame measures its time from construction. The
// scene manager borrows frameTime, which is declared earlier and so outlives it.
Engine::Engine(std::unique_ptr<Clock> clock)
    : clockSource(clock != nullptr ? std::move(clock) : std::make_unique<SystemClock>()),
      lastClockReading(clockSource->Now()), sceneManager(std::make_unique<SceneManager>(frameTime))
{
    sceneManager->services().Provide<FrameStats>(frameStats);
}

Engine::~Engine() { sceneManager->services().Withdraw<FrameStats>(frameStats); }

void Engine::AddHooks(FrameHooks& hooks) { hookList.push_back(&hooks); }

void Engine::RemoveHooks(FrameHooks& hooks) { std::erase(hookList, &hooks); }

template <typename Phase>
void Engine::CallHooks(const Phase& phase)
{
    // Iterating over a copy lets a hook add or remove hooks without upsetting the loop. One added
    // now is first called in the next phase; one removed now may still be called in this phase, so
    // it must live until the phase ends.
    const std::vector<FrameHooks*> current = hookList;
    for (FrameHooks* hooks : current) {
        phase(*hooks);
    }
}

void Engine::RunFrame()
{
    frameStats.BeginFrame();
    // F1 input
    CallHooks([](FrameHooks& hooks) { hooks.PollInput(); });
    // F2 time
    const double now = clockSource->Now();
    const int fixedSteps = frameTime.BeginFrame(now - lastClockReading);
    lastClockReading = now;
    Scheduler& scheduler = sceneManager->scheduler();
    scheduler.AdvanceTimedCalls();
    // F3 results handed over by worker threads
    queue.Drain();
    CallHooks([](FrameHooks& hooks) { hooks.HandOver(); });
    // F4 Start
    sceneManager->RunStartPhase();
    // F5 fixed steps
    for (int step = 0; step < fixedSteps; ++step) {
        const FrameStats::Timer timer(&frameStats, FrameStats::Phase::FixedStep);
        frameTime.BeginFixedStep();
        sceneManager->RunFixedUpdate();
        CallHooks([](FrameHooks& hooks) { hooks.FixedStep(); });
        scheduler.ResumeFixedStepRoutines();
        frameTime.EndFixedStep();
    }
    // F6 Update, F7 timed calls, F8 routines
    {
        const FrameStats::Timer timer(&frameStats, FrameStats::Phase::Update);
        sceneManager->RunUpdate();
        scheduler.RunTimedCalls();
        scheduler.ResumeRoutines();
    }
    // F9 navigation and animation
    {
        const FrameStats::Timer timer(&frameStats, FrameStats::Phase::Animation);
        CallHooks([](FrameHooks& hooks) { hooks.Animate(); });
    }
    // F10 LateUpdate
    {
        const FrameStats::Timer timer(&frameStats, FrameStats::Phase::LateUpdate);
        sceneManager->RunLateUpdate();
    }
    // F11 render
    {
        const FrameStats::Timer timer(&frameStats, FrameStats::Phase::Draw);
        CallHooks([](FrameHooks& hooks) { hooks.Render(); });
    }
    // F12 end-of-frame routines
    scheduler.ResumeEndOfFrameRoutines();
    // F13 destroys and scene switch, then the frame cap
    sceneManager->RunDestroyFlush();
    // The figures close before the EndFrame hooks run, so time spent in those hooks falls outside
    // them.
    frameStats.EndFrame();
    CallHooks([](FrameHooks& hooks) { hooks.EndFrame(); });
}

} // namespace facility
