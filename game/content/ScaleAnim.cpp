/*
 * Runs a growth once from Update, where x alone decides when it ends and y and z just follow.
 */
#include "game/content/ScaleAnim.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"

namespace facility {

const ComponentType& ScaleAnim::StaticType()
{
    static const ComponentType type = ComponentType::Define<ScaleAnim>("ScaleAnim");
    return type;
}

void ScaleAnim::VisitFields(FieldVisitor& fields)
{
    fields.Field("maxSize", maxSize);
    fields.Field("speed", speed);
}

void ScaleAnim::Update()
{
    // The last step is not clamped: from 0 with maxSize.x 1 and speed 0.3, x ends near 1.2.
    if (transform().localScale().x < maxSize.x) {
        transform().SetLocalScale(transform().localScale() + maxSize * speed);
        return;
    }
    scenes().Destroy(*this);
}

} // namespace facility
