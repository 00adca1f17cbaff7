/*
 * Registers the component type and offers its single reference, vyr, to field visitors; it adds no
 * behaviour of its own.
 */
#include "game/entities/vyr173secondScript.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "game/entities/VYR173AI.hpp"

namespace facility {

const ComponentType& vyr173secondScript::StaticType()
{
    static const ComponentType type = ComponentType::Define<vyr173secondScript>("vyr173secondScript");
    return type;
}

void vyr173secondScript::VisitFields(FieldVisitor& fields) { fields.Field("vyr", vyr); }

} // namespace facility
