/*
 * Writes the text of its key into the label on the first enabling and ignores later ones.
 */
#include "game/content/LanguageText.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/gameflow/GameText.hpp"

namespace facility {

const ComponentType& LanguageText::StaticType()
{
    static const ComponentType type = ComponentType::Define<LanguageText>("LanguageText");
    return type;
}

void LanguageText::VisitFields(FieldVisitor& fields) { fields.Field("key", key); }

void LanguageText::OnEnable()
{
    if (applied) {
        return;
    }
    // Set before the label is looked up, so an object without a label is not searched again at the
    // next enabling.
    applied = true;
    if (ui::Text* label = gameObject().GetComponent<ui::Text>()) {
        label->text = GameText(key);
    }
}

} // namespace facility
