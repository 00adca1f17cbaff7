#include "engine/services/anim/AnimationModule.hpp"

#include "engine/core/Time.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/anim/Animator.hpp"

namespace facility {

AnimationModule::AnimationModule(SceneManager& sceneManager) : scenes(sceneManager)
{
    scenes.services().Provide(clips);
}

AnimationModule::~AnimationModule() { scenes.services().Withdraw(clips); }

void AnimationModule::Animate()
{
    const float seconds = scenes.time().deltaTime();
    if (seconds <= 0.0F) {
        return;
    }
    for (Animation* animation : scenes.FindObjectsOfType<Animation>()) {
        if (animation->isActiveAndEnabled() && !animation->IsPendingDestroy()) {
            animation->Advance(seconds);
        }
    }
    for (Animator* animator : scenes.FindObjectsOfType<Animator>()) {
        if (animator->isActiveAndEnabled() && !animator->IsPendingDestroy()) {
            animator->Advance(seconds);
        }
    }
}

} // namespace facility
