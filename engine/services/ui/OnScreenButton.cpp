/*
 * Turns pointer presses into key events queued for the input module, remembering in held whether a
 * press still has to be released.
 */
#include "engine/services/ui/OnScreenButton.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/input/InputModule.hpp"
#include "engine/services/input/KeyNames.hpp"

namespace facility::ui {

const ComponentType& OnScreenButton::StaticType()
{
    static const ComponentType type = ComponentType::Define<OnScreenButton>("OnScreenButton");
    return type;
}

void OnScreenButton::VisitFields(FieldVisitor& fields) { fields.Field("key", key); }

void OnScreenButton::OnPointerDown(const PointerEventData& /*data*/) { Send(true); }

void OnScreenButton::OnPointerUp(const PointerEventData& /*data*/) { Send(false); }

void OnScreenButton::OnDisable()
{
    // A disabled behaviour no longer receives OnPointerUp, so without this the key would stay
    // down.
    if (held) {
        Send(false);
    }
}

void OnScreenButton::Send(bool down)
{
    const std::optional<KeyCode> code = KeyFromName(key);
    if (!code) {
        Log::Error("OnScreenButton: unknown key '" + key + "' on " + name());
        return;
    }
    if (auto* input = scenes().services().Find<InputModule>()) {
        input->QueueEvent(InputEvent::OnScreenKey(*code, down));
        // Changed only once an event is queued; an unknown key name or an absent input module
        // leaves it as it was.
        held = down;
    }
}

} // namespace facility::ui
