/*
 * Fills screen texts by replacing placeholders in place, and switches off a text's language
 * component once a screen writes the text itself.
 */
#include "game/gameflow/TextTemplate.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/content/LanguageText.hpp"
#include "game/gameflow/GameText.hpp"

namespace facility {

void ReplaceAll(std::string& text, std::string_view what, std::string_view with)
{
    // An empty `what` is found at every position, so the loop would never end.
    if (what.empty()) {
        return;
    }
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

std::string TakeTemplate(ui::Text& text)
{
    auto* localised = text.GetComponent<LanguageText>();
    // A switched-off component no longer decides the text, so the object's own text is the
    // template.
    if (localised == nullptr || !localised->enabled()) {
        return text.text;
    }
    localised->SetEnabled(false);
    return GameText(localised->key);
}

void OwnText(ui::Text& text)
{
    if (auto* localised = text.GetComponent<LanguageText>()) {
        localised->SetEnabled(false);
    }
}

} // namespace facility
