/*
 * Looks a method up in the component's type and runs it under CallGuarded, turning an unknown name
 * or a failed call into an error Status. Each miss returns an error, but only the first miss of a
 * name is logged.
 */
#include "engine/scene/CallByName.hpp"

#include <set>
#include <string>

#include "engine/core/Guard.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Component.hpp"

namespace facility {

namespace {

// A name that misses once misses every frame; the log says so once.
bool FirstMiss(const std::string& call)
{
    static std::set<std::string, std::less<>> reported;
    return reported.insert(call).second;
}

} // namespace

Status CallByName(Component& component, std::string_view method)
{
    const ComponentType::Invocable* call = component.Type().FindMethod(method);
    // The type name is part of the key, so two types missing the same method are each logged once.
    const std::string qualified = component.TypeName() + "." + std::string(method);
    if (call == nullptr) {
        const std::string message = component.TypeName() + " has no method named '" + std::string(method) + "'";
        if (FirstMiss(qualified)) {
            Log::Error(message);
        }
        return Status::Error(message);
    }
    if (!CallGuarded(component.TypeName(), method, [call, &component] { (*call)(component); })) {
        return Status::Error(qualified + " failed");
    }
    return Status::Ok();
}

} // namespace facility
