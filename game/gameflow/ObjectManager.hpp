#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace facility {

class GameObject;

// A list of object templates with a look-up by name; nothing in the game calls it.
class ObjectManager final : public Behaviour {
    FACILITY_COMPONENT(ObjectManager)

    std::vector<TemplateRef> objects;

    void VisitFields(FieldVisitor& fields) override;

    // The first entry whose name equals the id, ignoring the case of ASCII letters; none when no entry has it.
    [[nodiscard]] GameObject* GetObject(std::string_view objectId) const;
};

} // namespace facility
