#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/services/render/RenderIds.hpp"
#include "engine/services/render/RenderState.hpp"
#include "engine/services/ui/UiEvent.hpp"

namespace facility {

using UiElementId = RenderId<struct UiElementTag>;

// Where an element sits in its parent's rectangle. Anchors and pivot are fractions of the parent's and the
// element's own rectangle; positions and sizes are canvas units.
struct RectTransform {
    Vector2 anchorMin{0.5F};
    Vector2 anchorMax{0.5F};
    Vector2 pivot{0.5F};
    Vector2 anchoredPosition{0.0F};
    Vector2 sizeDelta{100.0F, 100.0F};
    Vector2 localScale{1.0F};
};

// A screen-space overlay canvas. With scale-with-screen-size, one canvas unit is scaled so that the reference
// resolution fills the screen, matching width (0), height (1) or a blend of the two.
struct CanvasSettings {
    bool scaleWithScreenSize = true;
    Vector2 referenceResolution{800.0F, 600.0F};
    float matchWidthOrHeight = 0.0F;
    int sortingOrder = 0;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct UiText {
    std::string text{};
    Color color{0.2F, 0.2F, 0.2F, 1.0F};
    float fontSize = 14.0F;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool enabled = true;
    bool raycastTarget = true;
};

struct UiImage {
    SpriteId sprite{};
    Color color{1.0F};
    bool enabled = true;
    bool raycastTarget = true;
};

struct UiButton {
    bool interactable = true;
    // Fires when a press is released over the same button.
    UiEvent<> onClick{};
};

struct UiToggle {
    bool interactable = true;
    bool isOn = true;
    // Shown while the toggle is on (the check mark).
    UiElementId graphic{};
    UiEvent<bool> onValueChanged{};
};

struct UiSlider {
    bool interactable = true;
    float minValue = 0.0F;
    float maxValue = 1.0F;
    float value = 0.0F;
    bool wholeNumbers = false;
    // Stretched from the left edge to the value, and placed at the value.
    UiElementId fillRect{};
    UiElementId handleRect{};
    UiEvent<float> onValueChanged{};
};

struct UiInputField {
    bool interactable = true;
    std::string text{};
    // Zero for no limit; counted in characters.
    int characterLimit = 0;
    // The element whose text shows what was typed.
    UiElementId textComponent{};
    bool isFocused = false;
    UiEvent<const std::string&> onValueChanged{};
    UiEvent<const std::string&> onEndEdit{};
    UiEvent<const std::string&> onSubmit{};
};

struct UiDropdown {
    bool interactable = true;
    std::vector<std::string> options{};
    int value = 0;
    // The element whose text shows the chosen option.
    UiElementId captionText{};
    float itemHeight = 30.0F;
    UiEvent<int> onValueChanged{};
};

// Drags move the content inside the viewport (this element), which clips it.
struct UiScrollRect {
    UiElementId content{};
    bool horizontal = false;
    bool vertical = true;
};

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0.0F};
    Vector2 delta{0.0F};
    Vector2 pressPosition{0.0F};
};

// Handlers any element can carry (a game behaviour on the element's object).
struct PointerHandlers {
    std::function<void(const PointerEventData&)> onPointerDown{};
    std::function<void(const PointerEventData&)> onPointerUp{};
    std::function<void(const PointerEventData&)> onPointerClick{};
    std::function<void(const PointerEventData&)> onBeginDrag{};
    std::function<void(const PointerEventData&)> onDrag{};
    std::function<void(const PointerEventData&)> onEndDrag{};
};

struct UiElement {
    std::string name{};
    bool active = true;
    RectTransform rect{};
    std::optional<CanvasSettings> canvas{};
    std::optional<UiText> text{};
    std::optional<UiImage> image{};
    std::optional<UiButton> button{};
    std::optional<UiToggle> toggle{};
    std::optional<UiSlider> slider{};
    std::optional<UiInputField> inputField{};
    std::optional<UiDropdown> dropdown{};
    std::optional<UiScrollRect> scrollRect{};
    PointerHandlers pointer{};
};

} // namespace facility
