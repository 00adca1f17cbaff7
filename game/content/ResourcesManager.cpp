/*
 * Finds object templates by name and publishes the enabled component through the static instance.
 * GetObject resolves the whole list anew on each call and keeps nothing between calls.
 */
#include "game/content/ResourcesManager.hpp"

#include <string>

#include "engine/scene/SceneManager.hpp"
#include "game/content/TemplateLookup.hpp"

namespace facility {

Handle<ResourcesManager> ResourcesManager::instance;

const ComponentType& ResourcesManager::StaticType()
{
    static const ComponentType type = ComponentType::Define<ResourcesManager>("ResourcesManager");
    return type;
}

void ResourcesManager::VisitFields(FieldVisitor& fields) { fields.Field("Objects", Objects); }

GameObject* ResourcesManager::GetObject(std::string_view objectId) const
{
    std::vector<GameObject*> templates;
    std::vector<std::string> names;
    for (const TemplateRef& entry : Objects) {
        GameObject* found = entry.name.empty() ? nullptr : scenes().FindTemplate(entry.name);
        templates.push_back(found);
        // A missing template still adds an empty name, which keeps both lists the same length, so
        // the index found in names fits templates.
        names.push_back(found != nullptr ? found->name() : std::string());
    }
    const auto index = FindTemplateIgnoringCase(names, objectId);
    return index ? templates[*index] : nullptr;
}

void ResourcesManager::OnEnable() { instance = this; }

void ResourcesManager::OnDisable()
{
    // If another registry was enabled in the meantime, instance already points to it and must
    // stay.
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

} // namespace facility
