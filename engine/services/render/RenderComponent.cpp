/*
 * Ties a component to its render scene entry: EnsureEntry makes the entry once, has the module
 * track it and then notes a change.
 */
#include "engine/services/render/RenderComponent.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/render/RenderModule.hpp"

namespace facility {

bool RenderComponent::IsDrawn() const
{
    const GameObject& object = gameObject();
    return enabled() && object.activeInHierarchy() && !object.IsTemplate() && !IsPendingDestroy();
}

RenderModule* RenderComponent::FindModule() const { return scenes().services().Find<RenderModule>(); }

RenderScene& RenderComponent::Scene() const { return scenes().services().Get<RenderModule>().scene(); }

bool RenderComponent::EnsureEntry()
{
    if (HasEntry()) {
        return true;
    }
    RenderModule* module = FindModule();
    if (module == nullptr) {
        return false;
    }
    CreateEntry(*module);
    module->Track(*this);
    // A component that syncs on change gets its first copy into the scene through this note.
    MarkChanged();
    return HasEntry();
}

void RenderComponent::MarkChanged()
{
    if (!gameObject().IsTemplate()) {
        scenes().changes().Note(gameObject());
    }
}

} // namespace facility
