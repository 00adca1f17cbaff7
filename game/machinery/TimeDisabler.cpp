#include "game/machinery/TimeDisabler.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"

namespace facility {

const ComponentType& TimeDisabler::StaticType()
{
    static const ComponentType type = ComponentType::Define<TimeDisabler>("TimeDisabler")
                                          .Method("StartTimer", &TimeDisabler::StartTimer)
                                          .Method("PutBack", &TimeDisabler::PutBack);
    return type;
}

void TimeDisabler::VisitFields(FieldVisitor& fields) { fields.Field("disabled", disabled); }

void TimeDisabler::StartTimer()
{
    if (disabled) {
        return;
    }
    gameObject().SetTag("Untagged");
    disabled = true;
    Invoke("PutBack", OutOfUse);
}

// A timed call rather than a routine: a point in a room hidden by culling keeps its countdown.
void TimeDisabler::PutBack()
{
    if (disabled) {
        gameObject().SetTag(PointTag);
        disabled = false;
    }
}

} // namespace facility
