#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/ComponentType.hpp"
#include "engine/scene/Routine.hpp"

namespace facility {

class Behaviour;
class Time;

// Timed calls by method name and routines, each owned by a behaviour. Behaviour's Invoke and StartCoroutine
// families are the way in; the Engine runs the phases.
//
// Timed calls run on scaled time, in the timed-call phase after Update, at most once per frame each, by due
// time and then scheduling order. A delay of 0 or less fires in this frame's phase, or in the next frame when
// scheduled inside the phase. Repeating calls keep a drift-free schedule and catch up one firing per frame. A
// disabled component keeps its calls; while its object is inactive they are held; destruction cancels them.
//
// Routines resume in start order. Disabling the component suspends them; deactivating the object, destroying
// it or stopping them ends them for good.
class Scheduler {
public:
    explicit Scheduler(const Time& time);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void Invoke(Behaviour& owner, std::string_view method, double delay, bool repeating, double period);
    void CancelInvoke(const Behaviour& owner);
    void CancelInvoke(const Behaviour& owner, std::string_view method);
    [[nodiscard]] bool IsInvoking(const Behaviour& owner) const;
    [[nodiscard]] bool IsInvoking(const Behaviour& owner, std::string_view method) const;

    RoutineHandle StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutine(RoutineHandle routine);
    void StopRoutines(const Behaviour& owner);
    // Ends everything the behaviour owns: it is being destroyed.
    void Forget(const Behaviour& owner);

    // Frame phases
    void AdvanceTimedCalls(); // with the frame's time advance
    void RunTimedCalls();
    void ResumeRoutines();
    void ResumeFixedStepRoutines();
    void ResumeEndOfFrameRoutines();

private:
    friend class Routine;
    friend class RoutineAwaiter;

    struct TimedCall {
        Handle<Behaviour> owner;
        std::string method;
        const ComponentType::Invocable* call;
        double remaining;
        double period;
        bool repeating;
        std::uint64_t order;
        int firstFrame;
        bool ended = false;
    };
    struct RoutineState {
        Handle<Behaviour> owner;
        std::string ownerType;
        Routine::Coroutine coroutine;
        std::uint64_t parent = 0;
        bool running = false;
        bool stopped = false;
    };
    enum class Runnable { Yes, Suspended, Ended };

    void Arm(Routine::promise_type& promise, RoutineWait wait);
    RoutineHandle Launch(Behaviour& owner, Routine routine, std::uint64_t parent);
    bool StartChild(Routine::promise_type& parent, Routine child);
    void Resume(std::uint64_t id);
    void Finish(std::uint64_t id);
    void Stop(std::uint64_t id);
    [[nodiscard]] Runnable Check(const RoutineState& state) const;
    void ResumeWaiting(RoutineWait::Kind kind);
    bool Ready(std::uint64_t id, RoutineState& state);

    const Time& time;
    std::vector<TimedCall> timedCalls;
    std::uint64_t nextCallOrder = 1;
    bool inTimedCallPhase = false;
    std::map<std::uint64_t, RoutineState> routines; // by id, which is start order
    std::uint64_t nextRoutineId = 1;
};

} // namespace facility
