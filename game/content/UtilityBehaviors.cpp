#include "game/content/UtilityBehaviors.hpp"

#include "engine/scene/SceneManager.hpp"
#include "engine/services/input/Input.hpp"
#include "game/content/DebugBuild.hpp"

namespace facility {

const ComponentType& UtilityBehaviors::StaticType()
{
    static const ComponentType type = ComponentType::Define<UtilityBehaviors>("UtilityBehaviors");
    return type;
}

void UtilityBehaviors::Update()
{
    const Input* input = scenes().services().Find<Input>();
    if (DebugKeysOn && input != nullptr && input->GetKeyDown(KeyCode::R)) {
        scenes().LoadScene(scenes().activeScene().name());
    }
}

} // namespace facility
