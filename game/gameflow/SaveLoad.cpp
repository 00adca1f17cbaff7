#include "game/gameflow/SaveLoad.hpp"

namespace facility {

const ComponentType& SaveLoad::StaticType()
{
    static const ComponentType type = ComponentType::Define<SaveLoad>("SaveLoad");
    return type;
}

void SaveLoad::VisitFields(FieldVisitor& fields) { fields.Field("saveName", saveName); }

} // namespace facility
