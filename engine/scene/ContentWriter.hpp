#pragma once

#include <vector>

#include "engine/core/Json.hpp"

namespace facility {

class Component;
class GameObject;

// Writes objects back in the format the ContentLoader reads (docs/content-format.md): a template as its root
// object, a scene as {"objects": [...]}. Only what differs from the defaults is written: a component's fields
// that differ from a new component of its type, and the object keys that differ from a new object. Records of a
// list are written whole. References become paths from the roots given; one that points outside them is
// written as null.
class ContentWriter {
public:
    explicit ContentWriter(std::vector<const GameObject*> roots);

    [[nodiscard]] static Json Template(const GameObject& root);
    [[nodiscard]] static Json Scene(const std::vector<GameObject*>& roots);

    // One object with its components and children.
    [[nodiscard]] Json Object(const GameObject& object) const;
    // The "fields" object of one component.
    [[nodiscard]] Json Fields(Component& component) const;

private:
    std::vector<const GameObject*> roots;
};

} // namespace facility
