/*
 * Turns drags into values for two input axes, either queued as single movements or held until
 * Release.
 */
#include "engine/services/ui/OnScreenStick.hpp"

#include <algorithm>

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/input/InputModule.hpp"
#include "engine/services/ui/RectTransform.hpp"

namespace facility::ui {

const ComponentType& OnScreenStick::StaticType()
{
    static const ComponentType type = ComponentType::Define<OnScreenStick>("OnScreenStick");
    return type;
}

void OnScreenStick::VisitFields(FieldVisitor& fields)
{
    fields.Field("horizontalAxis", horizontalAxis);
    fields.Field("verticalAxis", verticalAxis);
    fields.Field("range", range);
    fields.Field("look", look);
    fields.Field("sensitivity", sensitivity);
}

void OnScreenStick::OnDrag(const PointerEventData& data)
{
    auto* input = scenes().services().Find<InputModule>();
    if (input == nullptr) {
        return;
    }
    if (look) {
        // Nothing is held in this mode: a movement of 10 pixels at sensitivity 0.1 queues the
        // value 1.
        input->QueueEvent(InputEvent::AxisValue(horizontalAxis, data.delta.x * sensitivity));
        input->QueueEvent(InputEvent::AxisValue(verticalAxis, data.delta.y * sensitivity));
        return;
    }
    // With range 60 and canvas scale 2, dragging 60 pixels gives 60 / 120 = 0.5. The floor of 1
    // keeps a zero range from dividing by zero. Longer drags are shortened to length 1 with their
    // direction kept.
    Vector2 offset = (data.position - data.pressPosition) / (std::max(range, 1.0F) * rectTransform().canvasScale());
    if (glm::length(offset) > 1.0F) {
        offset = glm::normalize(offset);
    }
    input->HoldAxis(horizontalAxis, offset.x);
    input->HoldAxis(verticalAxis, offset.y);
}

void OnScreenStick::OnEndDrag(const PointerEventData& /*data*/) { Release(); }

void OnScreenStick::Release()
{
    // A look area holds no axis, so it has nothing to let go.
    if (auto* input = scenes().services().Find<InputModule>(); input != nullptr && !look) {
        input->ReleaseAxis(horizontalAxis);
        input->ReleaseAxis(verticalAxis);
    }
}

} // namespace facility::ui
