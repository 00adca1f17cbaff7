#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/FrameHooks.hpp"
#include "engine/services/anim/AnimationLibrary.hpp"

namespace facility {

class Animation;
class Animator;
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

    // An Animation or Animator of these scenes was enabled or disabled: their module looks for them again.
    static void MembersChanged(SceneManager& scenes);

private:
    // Looks for the animations and animators again when they may have changed.
    void Refresh();

    SceneManager& scenes;
    AnimationLibrary clips;
    std::vector<Handle<Animation>> animations;
    std::vector<Handle<Animator>> animators;
    bool membersChanged = true;
    std::uint64_t structureSeen = 0;
};

} // namespace facility
