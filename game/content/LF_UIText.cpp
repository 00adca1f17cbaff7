/*
 * Rebuilds the status line at every fixed step from the registry's `downloading` text, so the
 * registry never has to notify it.
 */
#include "game/content/LF_UIText.hpp"

#include <string>

#include "engine/scene/FieldVisitor.hpp"
#include "game/content/EnglishTexts.hpp"
#include "game/content/LoadFiles.hpp"

namespace facility {

const ComponentType& LF_UIText::StaticType()
{
    static const ComponentType type = ComponentType::Define<LF_UIText>("LF_UIText");
    return type;
}

void LF_UIText::VisitFields(FieldVisitor& fields)
{
    fields.Field("lf", lf);
    fields.Field("text", text);
}

// Replaces whatever the scene put in `lf`. The handle is taken once, so a registry registered
// later is not picked up.
void LF_UIText::Start() { lf = LoadFiles::instance; }

void LF_UIText::FixedUpdate()
{
    const LoadFiles* registry = lf.Get();
    ui::Text* line = text.Get();
    // Either handle may be empty, and then the line keeps its last text.
    if (registry == nullptr || line == nullptr) {
        return;
    }
    if (registry->downloading.empty()) {
        line->text = english::LoadingResources;
        return;
    }
    line->text =
        std::string(english::DownloadingBefore) + registry->downloading + std::string(english::DownloadingAfter);
}

} // namespace facility
