/*
 * Holds the difficulty as three flags filled from the scene and turns them into a name.
 */
#include "game/gameflow/GM.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "game/content/EnglishTexts.hpp"

namespace facility {

const ComponentType& GM::StaticType()
{
    static const ComponentType type = ComponentType::Define<GM>("GM");
    return type;
}

void GM::VisitFields(FieldVisitor& fields)
{
    fields.Field("easy", easy);
    fields.Field("normal", normal);
    fields.Field("hard", hard);
}

// The first flag that is on decides, so easy would win over hard if both were set.
std::string_view GM::GetDifficuty() const
{
    if (easy) {
        return english::DifficultySafe;
    }
    if (normal) {
        return english::DifficultyEuclid;
    }
    if (hard) {
        return english::DifficultyKeter;
    }
    return english::DifficultyNone;
}

} // namespace facility
