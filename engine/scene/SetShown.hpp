#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/GameObject.hpp"

namespace facility {

// Shows or hides the object a field names; nothing when the field is empty or the object gone.
inline void SetShown(const Handle<GameObject>& object, bool shown)
{
    if (GameObject* target = object.Get()) {
        target->SetActive(shown);
    }
}

} // namespace facility
