/*
 * Runs an event as a chain of named steps, where running one step schedules the next through a
 * coroutine on the owner. Steps and resumes are looked up by linear search and the first match
 * wins, so a duplicate added later is never reached.
 */
#include "game/events/EventStateMachine.hpp"

#include <utility>

#include "engine/scene/Behaviour.hpp"
#include "game/gameflow/LevelObject.hpp"

namespace facility {

void EventStateMachine::AddStep(Step step) { steps.push_back(std::move(step)); }

void EventStateMachine::AddResume(Resume resume) { resumes.push_back(std::move(resume)); }

void EventStateMachine::GetState(int eventState)
{
    for (const Resume& resume : resumes) {
        if (resume.number != eventState) {
            continue;
        }
        if (resume.restage) {
            resume.restage();
        }
        // Only the name is set here; the step itself runs at the next InitState.
        state = resume.step;
        return;
    }
}

void EventStateMachine::InitState(Behaviour& owner, LevelObject& level)
{
    const Step* step = Find(state);
    if (step == nullptr) {
        return;
    }
    level.EventState = step->number;
    // The state moves on and the wait is copied before the action runs, so an action that sets
    // `state` itself decides what follows.
    state = step->next;
    const double wait = step->wait;
    if (step->action) {
        step->action();
    }
    if (wait >= 0.0 && !state.empty()) {
        owner.StartCoroutine(waitForState(owner, &level, wait));
    }
}

Routine EventStateMachine::waitForState(Behaviour& owner, Handle<LevelObject> level, double seconds)
{
    co_await WaitSeconds(seconds);
    // The room is looked up again after the wait, so the chain ends quietly if it has gone.
    if (LevelObject* room = level.Get()) {
        InitState(owner, *room);
    }
}

const EventStateMachine::Step* EventStateMachine::Find(const std::string& name) const
{
    for (const Step& step : steps) {
        if (step.name == name) {
            return &step;
        }
    }
    return nullptr;
}

} // namespace facility
