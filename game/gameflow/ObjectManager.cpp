/*
 * Finds an object template by name: each entry of the list is resolved through the scene manager,
 * then the id is compared with the resolved names.
 */
#include "game/gameflow/ObjectManager.hpp"

#include <string>

#include "engine/scene/SceneManager.hpp"
#include "game/content/TemplateLookup.hpp"

namespace facility {

const ComponentType& ObjectManager::StaticType()
{
    static const ComponentType type = ComponentType::Define<ObjectManager>("ObjectManager");
    return type;
}

void ObjectManager::VisitFields(FieldVisitor& fields) { fields.Field("objects", objects); }

GameObject* ObjectManager::GetObject(std::string_view objectId) const
{
    std::vector<GameObject*> templates;
    std::vector<std::string> names;
    for (const TemplateRef& entry : objects) {
        GameObject* found = entry.name.empty() ? nullptr : scenes().FindTemplate(entry.name);
        templates.push_back(found);
        // Both lists grow together, so an index into `names` also fits `templates`; an entry that
        // resolves to nothing still keeps its place.
        names.push_back(found != nullptr ? found->name() : std::string());
    }
    const auto index = FindTemplateIgnoringCase(names, objectId);
    return index ? templates[*index] : nullptr;
}

} // namespace facility
