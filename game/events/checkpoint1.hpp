#pragma once

#include <string>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class GameObject;
class LevelObject;

// The first checkpoint's VYR-1048 figure waves once per map: the first checkpoint whose event starts plays the
// wave and grants "1048"; every other one, and a checkpoint restored after its wave, removes the figure at once.
// After the wave the figure goes as soon as no camera sees it.
class checkpoint1 final : public Behaviour {
    FACILITY_COMPONENT(checkpoint1)

    Handle<GameObject> vyr1048; // with an animation and a skinned mesh below it
    std::string hi = "hi";      // the wave
    std::string idle = "idle";
    bool playedAnim = false;
    Handle<LevelObject> lo;

    static constexpr double WaveSeconds = 3.0;
    static constexpr double IdleSeconds = 4.0;
    static constexpr float IdleFadeSeconds = 1.0F;

    void VisitFields(FieldVisitor& fields) override;

    // The wave ends in the idle clip; 4 s later the figure may go.
    void Wait();
    void Wait2();

protected:
    void Start() override;
    void Update() override;

private:
    void RemoveFigure();
};

} // namespace facility
