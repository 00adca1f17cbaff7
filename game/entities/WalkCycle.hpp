#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class Animation;
class NavMeshAgent;

// Plays a figure's walk clip while its navigation agent moves and its idle clip while it stands, fading between
// them. On the figure's root, beside the agent; the clips belong to the Animation of its body. Left unset, the
// agent is the one on this object and the body the first Animation below it, so copies of one figure need no
// paths of their own.
class WalkCycle final : public Behaviour {
    FACILITY_COMPONENT(WalkCycle)

    static constexpr const char* WalkClip = "walk";
    static constexpr const char* IdleClip = "idle";
    // Slower than this counts as standing (metres a second).
    static constexpr float MovingSpeed = 0.1F;
    static constexpr float FadeSeconds = 0.25F;

    Handle<NavMeshAgent> agent;
    Handle<Animation> body;

    void VisitFields(FieldVisitor& fields) override;

    [[nodiscard]] bool walking() const { return isWalking; }

protected:
    void Awake() override;
    void Update() override;

private:
    bool isWalking = false;
    bool started = false;
};

} // namespace facility
