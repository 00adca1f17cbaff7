#pragma once

namespace facility {

class ComponentRegistry;

// Adds the interface components (RectTransform, Canvas, Text, Image, Button, Toggle, Slider, Dropdown,
// InputField, ScrollRect) and the on-screen controls (OnScreenButton, OnScreenStick) for data files.
void RegisterUiComponents(ComponentRegistry& registry);

} // namespace facility
