#pragma once

namespace facility {

namespace ui {
class Slider;
class Toggle;
} // namespace ui

// Sets a control's value without running its change handlers, so that the settings pass can show what it read
// without storing it again.
class UISetExtensions {
public:
    static void SetValue(ui::Toggle& toggle, bool value);
    static void SetValue(ui::Slider& slider, float value);
};

} // namespace facility
