#include "engine/scene/Routine.hpp"

#include "engine/scene/Scheduler.hpp"

namespace facility {

bool Routine::await_suspend(Coroutine parent)
{
    // The child runs its first step now; the parent goes on at once when that was all of it.
    return parent.promise().scheduler->StartChild(parent.promise(), std::move(*this));
}

void RoutineAwaiter::await_suspend(Routine::Coroutine routine)
{
    routine.promise().scheduler->Arm(routine.promise(), std::move(wait));
}

} // namespace facility
