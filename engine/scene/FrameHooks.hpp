#pragma once

namespace facility {

// The frame phases that belong to services outside the object model. The engine calls every registered hooks
// object at each phase, in registration order; input, physics, navigation, animation and render services
// implement the phases they own and leave the rest empty.
class FrameHooks {
public:
    virtual ~FrameHooks() = default;

    // First thing in a frame: poll input (or play the scripted input) and deliver pause and resume.
    virtual void PollInput() {}
    // After the main-thread queue: events handed over by the network transport, web requests and SDKs.
    virtual void HandOver() {}
    // Once per fixed step, after FixedUpdate: the physics simulation, then trigger and collision callbacks.
    virtual void FixedStep() {}
    // After the routines: navigation agents move their transforms, animation advances and fires its events.
    virtual void Animate() {}
    // After LateUpdate: cameras, post effects, UI, visibility, screenshots.
    virtual void Render() {}
    // Last thing in a frame, after destroys and any scene switch: the frame cap.
    virtual void EndFrame() {}
};

} // namespace facility
