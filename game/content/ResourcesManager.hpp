#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace facility {

class GameObject;

// The registry of every object template the game creates at run time (rooms, world items, entities, the
// player body): saved games, map files, custom rooms, the console and room events ask it for a template by
// name. Each scene that spawns objects holds its own; it is not kept across scene loads.
class ResourcesManager final : public Behaviour {
    FACILITY_COMPONENT(ResourcesManager)

    // The registered registry: the one enabled last, cleared when it is disabled while still registered.
    static Handle<ResourcesManager> instance;

    // The templates in list order; the first match wins and other parts walk the list in this order. An entry
    // naming no template (a removed one) is skipped.
    std::vector<TemplateRef> Objects;

    void VisitFields(FieldVisitor& fields) override;

    // The first template whose name equals the id, ignoring the case of ASCII letters; none when no template
    // has it.
    [[nodiscard]] GameObject* GetObject(std::string_view objectId) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace facility
