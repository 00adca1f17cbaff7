#include "game/facility/LevelBuildCalls.hpp"

#include <string_view>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/scene/FieldAccess.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/net/NetworkModule.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "game/facility/ForestGenerator.hpp"

namespace facility::LevelBuildCalls {

namespace {

constexpr std::string_view NetworkedRoomType = "NetworkedRoomObject";
constexpr std::string_view TunnelGeneratorType = "MTGenerator";

Component* FindNamed(const std::vector<Component*>& components, std::string_view typeName)
{
    for (Component* component : components) {
        if (component->TypeName() == typeName) {
            return component;
        }
    }
    return nullptr;
}

void CallByName(Component& component, std::string_view method)
{
    if (const ComponentType::Invocable* call = component.Type().FindMethod(method)) {
        (*call)(component);
        return;
    }
    Log::Error(component.TypeName() + " has no method " + std::string(method));
}

void Write(Component& component, std::string_view field, const FieldValue& value)
{
    if (Status written = WriteField(component, field, value); !written) {
        Log::Error(component.TypeName() + "." + std::string(field) + ": " + written.message());
    }
}

// Points one declared reference field of a component at a target.
class ReferenceSetter final : public FieldVisitor {
public:
    ReferenceSetter(std::string_view field, HandleTarget& value) : name(field), target(value) {}

protected:
    void Visit(std::string_view field, const FieldRef& ref) override
    {
        if (field != name) {
            return;
        }
        if (ReferenceField* const* reference = std::get_if<ReferenceField*>(&ref)) {
            (*reference)->Set(&target);
        }
    }

private:
    std::string_view name;
    HandleTarget& target;
};

} // namespace

void ShareRoomName(GameObject& placeholder, const std::string& name)
{
    if (Component* shared = FindNamed(placeholder.GetComponents<Component>(), NetworkedRoomType)) {
        Write(*shared, "roomName", name);
    }
    // A build without a network session (a tool, a test) keeps its placeholders to itself.
    auto* networked = placeholder.GetComponent<NetworkObject>();
    if (networked == nullptr || placeholder.scenes().services().Find<NetworkModule>() == nullptr) {
        return;
    }
    if (Status spawned = networked->Spawn(); !spawned) {
        Log::Error("room placeholder " + name + ": " + spawned.message());
    }
}

void ShareRoom(GameObject& placeholder, GameObject& room)
{
    if (Component* shared = FindNamed(placeholder.GetComponents<Component>(), NetworkedRoomType)) {
        ReferenceSetter setter("room", room.transform());
        shared->VisitFields(setter);
    }
}

void BuildTunnels(GameObject& room)
{
    if (Component* tunnels = FindNamed(room.GetComponentsInChildren<Component>(), TunnelGeneratorType)) {
        CallByName(*tunnels, "CreateMT");
    }
}

void BuildForest(SceneManager& scenes, int seed)
{
    if (ForestGenerator* forest = scenes.FindObjectOfType<ForestGenerator>()) {
        forest->Generate(seed);
    }
}

} // namespace facility::LevelBuildCalls
