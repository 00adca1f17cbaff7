#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/scene/AsyncRequest.hpp"

namespace facility {

class Scheduler;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Frames, Seconds, RealSeconds, EndOfFrame, FixedStep, Until, Request, Routine };

    Kind kind = Kind::None;
    int frames = 1;
    double seconds = 0.0;
    std::function<bool()> predicate;
    std::shared_ptr<const AsyncRequest> request;
    // Filled in by the scheduler when the wait begins.
    int resumeFrame = 0;
    double resumeTime = 0.0;
    std::uint64_t routine = 0;
};

// Names a running routine for StopCoroutine. Empty once it has ended.
struct RoutineHandle {
    std::uint64_t id = 0;

    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

// A routine: a C++20 coroutine a behaviour starts with StartCoroutine, and that waits with co_await:
//
//     Routine DoorScript::Close()
//     {
//         co_await WaitSeconds(2.0F);
//         Slam();
//     }
//
// The first step runs inside StartCoroutine. Awaiting another Routine runs it to its end first.
class Routine {
public:
    struct promise_type {
        // The compiler builds the promise inside the coroutine, so this default names the routine's function.
        explicit promise_type(const char* function = __builtin_FUNCTION()) : name(function) {}
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        const char* name;
        std::exception_ptr error;
        RoutineWait wait;
        Scheduler* scheduler = nullptr;
        std::uint64_t id = 0;
    };
    using Coroutine = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : coroutine(std::exchange(other.coroutine, {})) {}
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine()
    {
        if (coroutine) {
            coroutine.destroy();
        }
    }

    // The scheduler takes the coroutine over when the routine starts.
    Coroutine Release() { return std::exchange(coroutine, {}); }

    [[nodiscard]] bool await_ready() const noexcept { return false; }
    bool await_suspend(Coroutine parent);
    void await_resume() const noexcept {}

private:
    explicit Routine(Coroutine handle) : coroutine(handle) {}

    Coroutine coroutine;
};

// The common part of every wait: it records itself in the routine and lets the scheduler resume it.
class RoutineAwaiter {
public:
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Coroutine routine);
    void await_resume() const noexcept {}

protected:
    explicit RoutineAwaiter(RoutineWait::Kind kind) { wait.kind = kind; }

    RoutineWait wait;
};

// Resumes in the next frame.
struct NextFrame : RoutineAwaiter {
    NextFrame() : RoutineAwaiter(RoutineWait::Kind::Frames) {}
};

// Resumes `count` frames later (at least one).
struct WaitFrames : RoutineAwaiter {
    explicit WaitFrames(int count) : RoutineAwaiter(RoutineWait::Kind::Frames) { wait.frames = count; }
};

// Scaled seconds: held while the time scale is 0; 0 or less means the next frame.
struct WaitSeconds : RoutineAwaiter {
    explicit WaitSeconds(double seconds) : RoutineAwaiter(RoutineWait::Kind::Seconds) { wait.seconds = seconds; }
};

// Real seconds, which go on at time scale 0.
struct WaitRealSeconds : RoutineAwaiter {
    explicit WaitRealSeconds(double seconds) : RoutineAwaiter(RoutineWait::Kind::RealSeconds)
    {
        wait.seconds = seconds;
    }
};

// Resumes at the end of this frame, after rendering.
struct EndOfFrame : RoutineAwaiter {
    EndOfFrame() : RoutineAwaiter(RoutineWait::Kind::EndOfFrame) {}
};

// Resumes after the next fixed step's physics and triggers.
struct NextFixedStep : RoutineAwaiter {
    NextFixedStep() : RoutineAwaiter(RoutineWait::Kind::FixedStep) {}
};

// Checked once a frame from the next frame on, after the timed calls.
struct WaitUntil : RoutineAwaiter {
    explicit WaitUntil(std::function<bool()> condition) : RoutineAwaiter(RoutineWait::Kind::Until)
    {
        wait.predicate = std::move(condition);
    }
};

// Resumes once the request is done, checked like WaitUntil.
struct WaitFor : RoutineAwaiter {
    explicit WaitFor(std::shared_ptr<const AsyncRequest> request) : RoutineAwaiter(RoutineWait::Kind::Request)
    {
        wait.request = std::move(request);
    }
};

} // namespace facility
