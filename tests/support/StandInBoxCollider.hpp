#pragma once

#include "engine/core/Math.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace facility::test {

// A box with the declared fields of the physics box collider ("center", "size", "isTrigger") and no physics,
// for tests of code that reads a box by its fields.
class StandInBoxCollider final : public Component {
public:
    static const ComponentType& StaticType()
    {
        static const ComponentType type = ComponentType::Define<StandInBoxCollider>("BoxCollider");
        return type;
    }
    [[nodiscard]] const ComponentType& Type() const override { return StaticType(); }

    Vector3 center{0.0F};
    Vector3 size{1.0F};
    bool isTrigger = false;

    void VisitFields(FieldVisitor& fields) override
    {
        fields.Field("center", center);
        fields.Field("size", size);
        fields.Field("isTrigger", isTrigger);
    }
};

} // namespace facility::test
