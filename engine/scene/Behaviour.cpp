#include "engine/scene/Behaviour.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"

namespace facility {

void Behaviour::SetEnabled(bool value)
{
    if (enabledFlag == value) {
        return;
    }
    enabledFlag = value;
    scenes().Refresh(*this);
}

bool Behaviour::isActiveAndEnabled() const
{
    return enabledFlag && gameObject().activeInHierarchy() && !gameObject().IsTemplate();
}

const Time& Behaviour::time() const { return scenes().time(); }

} // namespace facility
