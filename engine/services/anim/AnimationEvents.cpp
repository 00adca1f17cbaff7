/*
 * Finds receivers by looking the method name up in each behaviour's type, finishing one method
 * over all components before the next. The pending-destroy test runs again for each method, so a
 * behaviour that an earlier event destroyed gets no further calls.
 */
#include "engine/services/anim/AnimationEvents.hpp"

#include "engine/core/Guard.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/GameObject.hpp"

namespace facility {

void DispatchAnimationEvents(GameObject& object, const std::vector<std::string>& methods)
{
    for (const std::string& method : methods) {
        bool received = false;
        // By index: an event may add components to the object.
        for (std::size_t i = 0; i < object.components().size(); ++i) {
            auto* behaviour = dynamic_cast<Behaviour*>(object.components()[i].get());
            if (behaviour == nullptr || behaviour->IsPendingDestroy()) {
                continue;
            }
            const ComponentType::Invocable* call = behaviour->Type().FindMethod(method);
            if (call == nullptr) {
                continue;
            }
            // Set before the guarded call, so a receiver whose call fails still counts as one.
            received = true;
            CallGuarded(behaviour->TypeName(), method, [&] { (*call)(*behaviour); });
        }
        if (!received) {
            Log::Warning("Animation event '" + method + "' on '" + object.name() + "' has no receiver");
        }
    }
}

} // namespace facility
