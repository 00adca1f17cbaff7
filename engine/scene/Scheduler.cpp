/*
 * Runs delayed method calls and coroutines for behaviours, moved forward by the passes its caller
 * makes each frame. Timed calls sit in a list: one pass lowers their remaining delays, another
 * runs the due ones and drops those that ended. A coroutine runs at once up to its first wait; its
 * promise holds what it waits for, and a later pass, or the end of the routine it waits on,
 * resumes it. Cancelling and stopping mark an entry as ended, because the code asking may be
 * running from that same entry. Counts kept on each owner let owners that hold nothing skip the
 * searches.
 */
#include "engine/scene/Scheduler.hpp"

#include <algorithm>

#include "engine/core/Guard.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/GameObject.hpp"

namespace facility {

namespace {

// Sums of frame times drift by far less than this; it keeps "due now" from slipping a frame to rounding.
constexpr double dueTolerance = 1e-6;

// Whether the behaviour is enabled is not asked here: timed calls go on for a disabled behaviour,
// and Check adds that test for routines.
bool OwnerActive(const Behaviour& owner)
{
    return !owner.IsPendingDestroy() && owner.gameObject().activeInHierarchy() && !owner.gameObject().IsTemplate();
}

} // namespace

Scheduler::Scheduler(const Time& frameTime) : time(frameTime) {}

Scheduler::~Scheduler()
{
    // The suspended coroutines are destroyed directly, not through Finish, so no waiting parent is
    // resumed and no owner is touched during teardown.
    for (auto& [id, state] : routines) {
        state.coroutine.destroy();
    }
}

// Timed calls

void Scheduler::Invoke(Behaviour& owner, std::string_view method, double delay, bool repeating, double period)
{
    const ComponentType::Invocable* call = owner.Type().FindMethod(method);
    if (call == nullptr) {
        Log::Error(owner.TypeName() + ".Invoke: there is no method named '" + std::string(method) + "'");
        return;
    }
    if (owner.IsPendingDestroy()) {
        return;
    }
    const int frame = time.frameCount();
    // Counts entries still in the list, ended ones included; only the sweep in RunTimedCalls
    // lowers it.
    ++owner.heldTimedCalls;
    // A call scheduled from inside a timed call may run in the next frame at the earliest, even
    // with a delay of 0. Scheduled elsewhere in frame 10, it may still run in frame 10.
    timedCalls.push_back(TimedCall{Handle<Behaviour>(owner), std::string(method), call, delay, period, repeating,
                                   nextCallOrder++, inTimedCallPhase ? frame + 1 : frame});
}

void Scheduler::CancelInvoke(const Behaviour& owner)
{
    if (owner.heldTimedCalls == 0) {
        return;
    }
    const HandleId id = owner.handleId();
    for (TimedCall& entry : timedCalls) {
        if (entry.owner.handleId() == id) {
            // Marked, not erased: RunTimedCalls may be going through the list by index, and
            // erasing would shift the entries.
            entry.ended = true;
        }
    }
}

void Scheduler::CancelInvoke(const Behaviour& owner, std::string_view method)
{
    if (owner.heldTimedCalls == 0) {
        return;
    }
    const HandleId id = owner.handleId();
    for (TimedCall& entry : timedCalls) {
        if (entry.owner.handleId() == id && entry.method == method) {
            entry.ended = true;
        }
    }
}

bool Scheduler::IsInvoking(const Behaviour& owner) const
{
    const HandleId id = owner.handleId();
    // A count above 0 does not settle it, since cancelled entries stay counted until the sweep.
    return owner.heldTimedCalls != 0 && std::any_of(timedCalls.begin(), timedCalls.end(), [id](const TimedCall& entry) {
               return !entry.ended && entry.owner.handleId() == id;
           });
}

bool Scheduler::IsInvoking(const Behaviour& owner, std::string_view method) const
{
    const HandleId id = owner.handleId();
    return owner.heldTimedCalls != 0 &&
           std::any_of(timedCalls.begin(), timedCalls.end(), [id, method](const TimedCall& entry) {
               return !entry.ended && entry.owner.handleId() == id && entry.method == method;
           });
}

void Scheduler::AdvanceTimedCalls()
{
    const double elapsed = time.deltaTime();
    for (TimedCall& entry : timedCalls) {
        const Behaviour* owner = entry.owner.Get();
        // The remaining delay of an inactive object is held until it is active again.
        if (owner != nullptr && OwnerActive(*owner)) {
            entry.remaining -= elapsed;
        }
    }
}

void Scheduler::RunTimedCalls()
{
    const int frame = time.frameCount();
    // The due calls are chosen before the first one runs, so whatever they schedule waits for a
    // later pass.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < timedCalls.size(); ++i) {
        const TimedCall& entry = timedCalls[i];
        const Behaviour* owner = entry.owner.Get();
        if (!entry.ended && owner != nullptr && OwnerActive(*owner) && entry.firstFrame <= frame &&
            entry.remaining <= dueTolerance) {
            due.push_back(i);
        }
    }
    std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
        const TimedCall& x = timedCalls[a];
        const TimedCall& y = timedCalls[b];
        // The most overdue call runs first; equal delays run in the order they were scheduled.
        return x.remaining != y.remaining ? x.remaining < y.remaining : x.order < y.order;
    });
    inTimedCallPhase = true;
    for (const std::size_t index : due) {
        // By index and by copy: the call may schedule more and grow the list.
        TimedCall& entry = timedCalls[index];
        Behaviour* owner = entry.owner.Get();
        // Asked again because an earlier call in this pass may have cancelled this one or
        // destroyed or deactivated its owner.
        if (entry.ended || owner == nullptr || !OwnerActive(*owner)) {
            continue;
        }
        if (entry.repeating) {
            // Adding the period keeps the overshoot, so the rhythm does not drift: -0.02 with a
            // period of 0.5 becomes 0.48. A call runs at most once per pass; at -0.25 with a
            // period of 0.1 it becomes -0.15 and is due again in the next pass. Without a positive
            // period it is due in every pass.
            entry.remaining = entry.period > 0.0 ? entry.remaining + entry.period : 0.0;
        } else {
            // Ended before the call is made, so inside its own method IsInvoking no longer reports
            // it.
            entry.ended = true;
        }
        const ComponentType::Invocable* call = entry.call;
        const std::string method = entry.method;
        CallGuarded(owner->TypeName(), method, [call, owner] { (*call)(*owner); });
    }
    inTimedCallPhase = false;
    std::erase_if(timedCalls, [](const TimedCall& entry) {
        Behaviour* owner = entry.owner.Get();
        if (owner == nullptr) {
            return true;
        }
        if (entry.ended) {
            --owner->heldTimedCalls;
        }
        return entry.ended;
    });
}

// Routines

RoutineHandle Scheduler::StartRoutine(Behaviour& owner, Routine routine)
{
    if (!OwnerActive(owner)) {
        Log::Error(owner.TypeName() + ".StartCoroutine: '" + owner.name() + "' is not active");
        return {};
    }
    return Launch(owner, std::move(routine), 0);
}

// Registers the coroutine before its first step, since that step may look itself up by id to start
// a child. The handle comes back empty when the routine already finished in that step.
RoutineHandle Scheduler::Launch(Behaviour& owner, Routine routine, std::uint64_t parent)
{
    const std::uint64_t id = nextRoutineId++;
    Routine::Coroutine coroutine = routine.Release();
    coroutine.promise().scheduler = this;
    coroutine.promise().id = id;
    ++owner.heldRoutines;
    routines.emplace(id, RoutineState{Handle<Behaviour>(owner), owner.TypeName(), coroutine, parent});
    Resume(id);
    return routines.count(id) != 0 ? RoutineHandle{id} : RoutineHandle{};
}

// The child runs its first step here, while the parent is still running. False means there is
// nothing to wait for: the parent's owner is gone or the child has already finished.
bool Scheduler::StartChild(Routine::promise_type& parent, Routine child)
{
    const auto found = routines.find(parent.id);
    Behaviour* owner = found != routines.end() ? found->second.owner.Get() : nullptr;
    if (owner == nullptr) {
        return false;
    }
    const RoutineHandle started = Launch(*owner, std::move(child), parent.id);
    if (!started) {
        return false;
    }
    parent.wait = RoutineWait{};
    parent.wait.kind = RoutineWait::Kind::Routine;
    parent.wait.routine = started.id;
    return true;
}

// Every wait is given a frame later than this one: in frame 10, a wait of 0 or 1 frames gives 11
// and a wait of 3 gives 13. Waits in seconds get a fixed end time, so time spent disabled counts
// towards them, unlike the held delay of a timed call.
void Scheduler::Arm(Routine::promise_type& promise, RoutineWait wait)
{
    const int frame = time.frameCount();
    wait.resumeFrame = frame + std::max(wait.frames, 1);
    if (wait.kind == RoutineWait::Kind::Seconds) {
        wait.resumeTime = time.time() + wait.seconds;
    } else if (wait.kind == RoutineWait::Kind::RealSeconds) {
        wait.resumeTime = time.realtimeSinceStartup() + wait.seconds;
    }
    promise.wait = std::move(wait);
}

void Scheduler::Resume(std::uint64_t id)
{
    RoutineState& state = routines.at(id);
    state.running = true;
    // Cleared first, so the finished wait cannot be taken for a new one.
    state.coroutine.promise().wait = RoutineWait{};
    state.coroutine.resume();
    state.running = false;
    // A stop requested during the step is carried out only now, as a running coroutine must not be
    // destroyed.
    if (state.stopped || state.coroutine.done()) {
        Finish(id);
    }
}

void Scheduler::Finish(std::uint64_t id)
{
    // Taken out of the map first, so a nested Stop of this id finds nothing, while the node keeps
    // the state alive until the end of this method.
    auto node = routines.extract(id);
    if (node.empty()) {
        return;
    }
    RoutineState& state = node.mapped();
    if (Behaviour* owner = state.owner.Get()) {
        --owner->heldRoutines;
    }
    Routine::promise_type& promise = state.coroutine.promise();
    // The stored exception is rethrown inside the guard to be reported there; a waiting parent
    // still goes on afterwards.
    if (promise.error) {
        CallGuarded(state.ownerType, promise.name, [&promise] { std::rethrow_exception(promise.error); });
    }
    state.coroutine.destroy();
    // A parent waiting on this routine goes on now.
    const auto parent = routines.find(state.parent);
    // A running parent is left alone: the child ended within its first step, and StartChild tells
    // the parent so by returning false.
    if (parent == routines.end() || parent->second.stopped || parent->second.running) {
        return;
    }
    RoutineWait& wait = parent->second.coroutine.promise().wait;
    if (wait.kind != RoutineWait::Kind::Routine || wait.routine != id) {
        return;
    }
    if (Check(parent->second) == Runnable::Yes) {
        Resume(state.parent);
    } else {
        // Suspended: it goes on in the first frame it may run again.
        wait.kind = RoutineWait::Kind::Frames;
        // The current frame already satisfies Ready, so only the owner's state holds the routine
        // back; if that state has ended it, ResumeRoutines stops it.
        wait.resumeFrame = time.frameCount();
    }
}

// Stopping a routine that another one waits on lets the waiting one continue, through Finish.
// Unknown or finished ids do nothing.
void Scheduler::Stop(std::uint64_t id)
{
    const auto found = routines.find(id);
    if (found == routines.end()) {
        return;
    }
    found->second.stopped = true;
    if (!found->second.running) {
        Finish(id);
    }
}

void Scheduler::StopRoutine(RoutineHandle routine) { Stop(routine.id); }

void Scheduler::StopRoutines(const Behaviour& owner)
{
    if (owner.heldRoutines == 0) {
        return;
    }
    const HandleId ownerId = owner.handleId();
    // Ids are collected first because Stop removes entries from the map being walked.
    std::vector<std::uint64_t> owned;
    for (auto& [id, state] : routines) {
        if (state.owner.handleId() == ownerId) {
            state.stopped = true; // first all, so that no parent resumes while its children end
            owned.push_back(id);
        }
    }
    for (const std::uint64_t id : owned) {
        Stop(id);
    }
}

void Scheduler::Forget(const Behaviour& owner)
{
    CancelInvoke(owner);
    StopRoutines(owner);
}

// An inactive, doomed or missing owner ends the routine for good; a merely disabled one pauses it.
Scheduler::Runnable Scheduler::Check(const RoutineState& state) const
{
    const Behaviour* owner = state.owner.Get();
    if (owner == nullptr || state.stopped || !OwnerActive(*owner)) {
        return Runnable::Ended;
    }
    return owner->enabled() ? Runnable::Yes : Runnable::Suspended;
}

bool Scheduler::Ready(std::uint64_t id, RoutineState& state)
{
    const RoutineWait& wait = state.coroutine.promise().wait;
    const int frame = time.frameCount();
    switch (wait.kind) {
    case RoutineWait::Kind::Frames:
        return frame >= wait.resumeFrame;
    case RoutineWait::Kind::Seconds:
        return frame >= wait.resumeFrame && time.time() + dueTolerance >= wait.resumeTime;
    case RoutineWait::Kind::RealSeconds:
        return frame >= wait.resumeFrame && time.realtimeSinceStartup() + dueTolerance >= wait.resumeTime;
    case RoutineWait::Kind::Request:
        return frame >= wait.resumeFrame && wait.request != nullptr && wait.request->isDone();
    case RoutineWait::Kind::Until: {
        if (frame < wait.resumeFrame) {
            return false;
        }
        // Stays false when the condition throws, so the routine just stopped is not resumed.
        bool met = false;
        const auto& condition = wait.predicate;
        if (!CallGuarded(state.ownerType, state.coroutine.promise().name, [&] { met = condition(); })) {
            Stop(id); // a throwing condition ends its routine like a throwing step
        }
        return met;
    }
    default:
        // Waits for a fixed step, the end of the frame or another routine are ended by
        // ResumeWaiting and Finish.
        return false;
    }
}

void Scheduler::ResumeRoutines()
{
    // Works on a snapshot, since a resumed routine may start or end others. Those started
    // meanwhile have already taken their first step and wait for a later pass.
    std::vector<std::uint64_t> ids;
    for (const auto& [id, state] : routines) {
        ids.push_back(id);
    }
    for (const std::uint64_t id : ids) {
        const auto found = routines.find(id);
        if (found == routines.end()) {
            continue;
        }
        const Runnable runnable = Check(found->second);
        if (runnable == Runnable::Ended) {
            Stop(id);
        } else if (runnable == Runnable::Yes && Ready(id, found->second) && routines.count(id) != 0) {
            Resume(id);
        }
    }
}

// Does not look at resumeFrame, so such a wait can end in the frame it began. A routine that waits
// for the same kind again is not resumed twice in one pass, and a suspended one keeps its wait for
// a later pass.
void Scheduler::ResumeWaiting(RoutineWait::Kind kind)
{
    std::vector<std::uint64_t> ids;
    for (const auto& [id, state] : routines) {
        if (state.coroutine.promise().wait.kind == kind) {
            ids.push_back(id);
        }
    }
    for (const std::uint64_t id : ids) {
        const auto found = routines.find(id);
        // A routine resumed earlier in this pass may have ended this one or moved it on to another
        // wait.
        if (found == routines.end() || found->second.coroutine.promise().wait.kind != kind) {
            continue;
        }
        const Runnable runnable = Check(found->second);
        if (runnable == Runnable::Ended) {
            Stop(id);
        } else if (runnable == Runnable::Yes) {
            Resume(id);
        }
    }
}

void Scheduler::ResumeFixedStepRoutines() { ResumeWaiting(RoutineWait::Kind::FixedStep); }

void Scheduler::ResumeEndOfFrameRoutines() { ResumeWaiting(RoutineWait::Kind::EndOfFrame); }

} // namespace facility
