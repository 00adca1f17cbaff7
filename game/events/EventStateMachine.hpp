#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Routine.hpp"

namespace facility {

class Behaviour;
class LevelObject;

// The step-by-step machine of the events that keep their step as a name: `state` names the step to run next,
// each step writes its number to the room's `EventState` when it runs, and a saved number brings the event back
// to the step after it.
class EventStateMachine {
public:
    struct Step {
        std::string name;
        int number = 0;               // written to `EventState` as the step runs
        std::function<void()> action; // what the step does, its sound included
        std::string next;             // the step after it; empty at the last
        double wait = 0.0;            // seconds before the next step; below 0 the step hands over (a walk, a volume)
    };
    // What must stand again for a saved step, and the step the event carries on with.
    struct Resume {
        int number = 0;
        std::function<void()> restage;
        std::string step;
    };

    std::string state = "start";

    void AddStep(Step step);
    void AddResume(Resume resume);

    // For a saved `EventState`: re-stages that step and names the one to run next; an unknown value does nothing.
    void GetState(int eventState);
    // Runs the step named by `state`, writes its number, moves `state` on and, unless the step hands over, waits
    // for the next one on the owner's routine. A name without a step does nothing.
    void InitState(Behaviour& owner, LevelObject& level);

private:
    Routine waitForState(Behaviour& owner, Handle<LevelObject> level, double seconds);
    [[nodiscard]] const Step* Find(const std::string& name) const;

    std::vector<Step> steps;
    std::vector<Resume> resumes;
};

} // namespace facility
