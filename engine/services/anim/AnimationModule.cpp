/*
 * Moves the enabled animations and then the animators on by the frame's time, from lists of
 * handles kept between frames. Refresh rebuilds both lists only when the scenes' structure count
 * or the membersChanged flag shows a change. The constructor provides the module and its library
 * as services, and the destructor withdraws both.
 */
#include "engine/services/anim/AnimationModule.hpp"

#include "engine/core/Time.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/anim/Animator.hpp"

namespace facility {

namespace {

template <typename T>
void AdvanceAll(const std::vector<Handle<T>>& list, float seconds)
{
    // An earlier item's events may destroy or disable a later one, so each handle is tested just
    // before its turn.
    for (const Handle<T>& handle : list) {
        T* item = handle.Get();
        if (item != nullptr && item->isActiveAndEnabled() && !item->IsPendingDestroy()) {
            item->Advance(seconds);
        }
    }
}

template <typename T>
void FindAll(const SceneManager& scenes, std::vector<Handle<T>>& list)
{
    list.clear();
    for (T* item : scenes.FindObjectsOfType<T>()) {
        list.emplace_back(*item);
    }
}

} // namespace

AnimationModule::AnimationModule(SceneManager& sceneManager) : scenes(sceneManager)
{
    scenes.services().Provide(*this);
    scenes.services().Provide(clips);
}

AnimationModule::~AnimationModule()
{
    scenes.services().Withdraw(clips);
    scenes.services().Withdraw(*this);
}

void AnimationModule::Animate()
{
    const float seconds = scenes.time().deltaTime();
    if (seconds <= 0.0F) {
        return;
    }
    Refresh();
    AdvanceAll(animations, seconds);
    // An animation's event may have made or enabled an animator that moves in this frame already.
    Refresh();
    AdvanceAll(animators, seconds);
}

void AnimationModule::MembersChanged(SceneManager& scenes)
{
    if (AnimationModule* module = scenes.services().Find<AnimationModule>()) {
        // Only sets a flag, since rebuilding here could change a list that AdvanceAll is walking.
        module->membersChanged = true;
    }
}

void AnimationModule::Refresh()
{
    if (!membersChanged && scenes.structureChanges() == structureSeen) {
        return;
    }
    membersChanged = false;
    structureSeen = scenes.structureChanges();
    FindAll(scenes, animations);
    FindAll(scenes, animators);
}

} // namespace facility
