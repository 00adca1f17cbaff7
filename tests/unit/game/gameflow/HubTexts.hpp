#pragma once

// The hub's text objects as the game scene's HUD holds them: the message line, the two code texts and the save
// monitor's answer, each an object with a text widget.
#include <string>

#include "engine/scene/SceneManager.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/gameflow/RoomTemplates.hpp"

namespace facility::test {

inline void GiveHubTexts(SceneManager& scenes, RoomTemplates& hub)
{
    for (Handle<GameObject>* field : {&hub.showText, &hub.doc372code, &hub.burntnotecode, &hub.saveMonitor}) {
        GameObject& text = scenes.CreateObject("HudText");
        text.AddComponent<ui::Text>();
        *field = text;
    }
}

// The text a text object shows; empty without one.
inline std::string TextOn(const Handle<GameObject>& object)
{
    const ui::Text* text = object ? object->GetComponent<ui::Text>() : nullptr;
    return text != nullptr ? text->text : std::string();
}

} // namespace facility::test
