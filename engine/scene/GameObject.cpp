/*
 * Keeps an object's own data and passes on to the SceneManager what others depend on: the index of
 * tags, the active flags of the tree and the registration of new components.
 */
#include "engine/scene/GameObject.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneManager.hpp"

namespace facility {

GameObject::GameObject(SceneManager& owner, std::string name) : manager(&owner), objectName(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer)
{
    if (layer < 0 || layer >= LayerCount) {
        Log::Error("GameObject.SetLayer: layer " + std::to_string(layer) + " is outside 0-31 on '" + objectName + "'");
        return;
    }
    objectLayer = layer;
}

void GameObject::SetTag(std::string tag)
{
    if (tag == objectTag) {
        return;
    }
    // Untag looks the object up under the tag it has now, so it has to run before objectTag
    // changes, and Tag after it.
    manager->Untag(*this);
    objectTag = std::move(tag);
    manager->Tag(*this);
}

void GameObject::SetActive(bool value)
{
    if (activeFlag == value) {
        return;
    }
    activeFlag = value;
    // The flag is stored first because PropagateActive computes activeInHierarchy from it.
    manager->PropagateActive(*this);
}

Scene& GameObject::scene() const { return *ownerScene; }

Component* GameObject::AddComponent(const ComponentType& type)
{
    auto component = type.Create();
    if (component == nullptr) {
        Log::Error("GameObject.AddComponent: " + type.name() + " cannot be added to '" + objectName + "'");
        return nullptr;
    }
    return &Attach(std::move(component));
}

Component& GameObject::Attach(std::unique_ptr<Component> component)
{
    return manager->Attach(*this, std::move(component));
}

} // namespace facility
