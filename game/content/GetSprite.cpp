/*
 * Passes its own object and its picture name to the content registry at start; the registry then
 * chooses between image and renderer.
 */
#include "game/content/GetSprite.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "game/content/LoadFiles.hpp"

namespace facility {

const ComponentType& GetSprite::StaticType()
{
    static const ComponentType type = ComponentType::Define<GetSprite>("GetSprite");
    return type;
}

void GetSprite::VisitFields(FieldVisitor& fields) { fields.Field("spriteName", spriteName); }

void GetSprite::Start()
{
    LoadFiles* content = LoadFiles::instance.Get();
    // A scene may run with no registry at all, so an empty handle counts like built-in content.
    if (content == nullptr || content->original) {
        return;
    }
    content->GetSprite(spriteName, gameObject());
}

} // namespace facility
