#pragma once

#include "engine/core/Result.hpp"

namespace facility {

class ComponentRegistry;

// Adds the interface components (RectTransform, Canvas, Text, Image, Button, Toggle, Slider, Dropdown,
// InputField, ScrollRect) and the on-screen controls (OnScreenButton, OnScreenStick) for data files.
Status RegisterUiComponents(ComponentRegistry& registry);

} // namespace facility
