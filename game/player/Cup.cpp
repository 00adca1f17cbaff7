#include "game/player/Cup.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "game/gameflow/LevelObject.hpp"

namespace facility {

const ComponentType& Cup::StaticType()
{
    static const ComponentType type = ComponentType::Define<Cup>("Cup");
    return type;
}

void Cup::VisitFields(FieldVisitor& fields)
{
    fields.Field("cupName", cupName);
    fields.Field("cupused", cupused);
}

void Cup::SetCup(const VYR294CupsType& record, const std::string& name, bool used)
{
    cup = record;
    cupName = name;
    cupused = used;
    // The drink's name travels with the world cup through drops and saved games.
    if (LevelObject* level = GetComponent<LevelObject>()) {
        level->RoomID = name;
    }
}

} // namespace facility
