#pragma once

#include "engine/scene/FrameHooks.hpp"
#include "engine/services/anim/AnimationLibrary.hpp"

namespace facility {

class SceneManager;

// Animation in the frame. It owns the animation library and provides it to components, and in the animation
// phase it moves every enabled Animation and Animator on an active object on by the frame's scaled time, so at
// time scale 0 everything animated stands still. Add it to the engine before the audio module:
//
//     AnimationModule animation(engine.scenes());
//     animation.library().LoadFolder(dataFolder);
//     engine.AddHooks(animation);
class AnimationModule final : public FrameHooks {
public:
    explicit AnimationModule(SceneManager& scenes);
    ~AnimationModule() override;
    AnimationModule(const AnimationModule&) = delete;
    AnimationModule& operator=(const AnimationModule&) = delete;

    [[nodiscard]] AnimationLibrary& library() { return clips; }

    void Animate() override;

private:
    SceneManager& scenes;
    AnimationLibrary clips;
};

} // namespace facility
