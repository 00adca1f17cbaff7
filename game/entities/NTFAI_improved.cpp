#include "game/entities/NTFAI_improved.hpp"

#include "engine/scene/FieldVisitor.hpp"

namespace facility {

const ComponentType& NTFAI_improved::StaticType()
{
    static const ComponentType type = ComponentType::Define<NTFAI_improved>("NTFAI_improved");
    return type;
}

void NTFAI_improved::VisitFields(FieldVisitor& fields)
{
    fields.Field("number", number);
    fields.Field("vyr173Detected", vyr173Detected);
    fields.Field("vyr173OnMe", vyr173OnMe);
    fields.Field("vyr173Captured", vyr173Captured);
}

} // namespace facility
