/*
 * Passes each value to the control's own setter that skips notification, one overload per kind of
 * control.
 */
#include "game/content/UISetExtensions.hpp"

#include "engine/services/ui/Slider.hpp"
#include "engine/services/ui/Toggle.hpp"

namespace facility {

void UISetExtensions::SetValue(ui::Toggle& toggle, bool value) { toggle.SetIsOnWithoutNotify(value); }

void UISetExtensions::SetValue(ui::Slider& slider, float value) { slider.SetValueWithoutNotify(value); }

} // namespace facility
