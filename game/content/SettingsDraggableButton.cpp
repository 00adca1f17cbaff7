/*
 * Lets a player drag and scale a copy of a touch button and keeps the outcome in the stored
 * preferences. Start notes the original place and scale before the stored layout is applied, so
 * that reset can return to them. Beginning a drag hands the slider and the reset button to this
 * copy, and ending it stores the new place; scaling and resetting store at once.
 */
#include "game/content/SettingsDraggableButton.hpp"

#include "engine/core/Preferences.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/ui/Button.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/Slider.hpp"
#include "game/content/TouchLayout.hpp"

namespace facility {

const ComponentType& SettingsDraggableButton::StaticType()
{
    static const ComponentType type = ComponentType::Define<SettingsDraggableButton>("SettingsDraggableButton")
                                          .Method("reset", &SettingsDraggableButton::reset);
    return type;
}

void SettingsDraggableButton::VisitFields(FieldVisitor& fields)
{
    fields.Field("buttonName", buttonName);
    fields.Field("buttonPos", buttonPos);
    fields.Field("addPos", addPos);
    fields.Field("defPos", defPos);
    fields.Field("defScale", defScale);
    fields.Field("scaleSlider", scaleSlider);
    fields.Field("resetButton", resetButton);
}

void SettingsDraggableButton::Start()
{
    const Vector3 position = transform().localPosition();
    const Vector3 scale = transform().localScale();
    // Only x and y are kept, so reset fills in z itself: 0 for the position, 1 for the scale.
    defPos = {position.x, position.y};
    defScale = {scale.x, scale.y};
    if (Preferences* stored = scenes().services().Find<Preferences>()) {
        ApplyTouchLayout(*stored, buttonName, transform());
    }
}

void SettingsDraggableButton::OnBeginDrag(const PointerEventData& data)
{
    if (ui::Slider* slider = scaleSlider.Get()) {
        slider->gameObject().SetActive(true);
        // Without this, the copy dragged before would go on answering the slider too.
        slider->onValueChanged.RemoveAllListeners();
        // Shows the x scale alone; a copy scaled 1.2 by 0.8 shows 1.2 and becomes uniform at the
        // slider's next move.
        slider->SetValueWithoutNotify(transform().localScale().x);
        // The listener may outlive this copy, so it holds a handle and looks the copy up at each
        // call.
        slider->onValueChanged.AddListener([self = Handle<SettingsDraggableButton>(*this)](float value) {
            if (SettingsDraggableButton* copy = self.Get()) {
                copy->changeScale(value);
            }
        });
    }
    if (ui::Button* button = resetButton.Get()) {
        button->gameObject().SetActive(true);
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self = Handle<SettingsDraggableButton>(*this)] {
            if (SettingsDraggableButton* copy = self.Get()) {
                copy->reset();
            }
        });
    }
    ui::RectTransform* rect = gameObject().GetComponent<ui::RectTransform>();
    const Vector2 onScreen = rect != nullptr ? rect->ScreenPosition() : Vector2{0.0F};
    // Keeps the grip, so the button does not jump to the pointer: a button at (300, 200) gripped
    // at (310, 190) gives (-10, 10), and a pointer at (350, 190) then puts it at (340, 200).
    addPos = onScreen - data.position;
}

void SettingsDraggableButton::OnDrag(const PointerEventData& data)
{
    if (ui::RectTransform* rect = gameObject().GetComponent<ui::RectTransform>()) {
        rect->SetScreenPosition(data.position + addPos);
    }
}

void SettingsDraggableButton::OnEndDrag(const PointerEventData& /*data*/)
{
    // Dragging works in screen space, but the local position is stored, the same space that reset
    // writes.
    const Vector3 position = transform().localPosition();
    buttonPos = {position.x, position.y};
    if (Preferences* stored = scenes().services().Find<Preferences>()) {
        stored->SetFloat(TouchKey(buttonName, "_x"), buttonPos.x);
        stored->SetFloat(TouchKey(buttonName, "_y"), buttonPos.y);
    }
}

void SettingsDraggableButton::changeScale(float value)
{
    transform().SetLocalScale({value, value, 1.0F});
    if (Preferences* stored = scenes().services().Find<Preferences>()) {
        stored->SetFloat(TouchKey(buttonName, "_scale_x"), value);
        stored->SetFloat(TouchKey(buttonName, "_scale_y"), value);
    }
}

void SettingsDraggableButton::reset()
{
    transform().SetLocalScale({defScale.x, defScale.y, 1.0F});
    transform().SetLocalPosition({defPos.x, defPos.y, 0.0F});
    if (Preferences* stored = scenes().services().Find<Preferences>()) {
        StoreTouchLayout(*stored, buttonName, defPos, defScale);
    }
}

} // namespace facility
