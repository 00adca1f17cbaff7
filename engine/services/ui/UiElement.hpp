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
    // Degrees counter-clockwise about the pivot, turning everything the element holds with it.
    float rotation = 0.0F;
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
    // In characters from the start: the caret, and the other end of the selection (the caret itself when nothing
    // is selected).
    int caretPosition = 0;
    int selectionAnchor = 0;
    // Text being composed at the caret, shown but not yet typed.
    std::string compositionText{};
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

// Drags and the mouse wheel move the content inside the viewport (this element), which clips it. A drag let
// go while moving carries on and slows down (the velocity keeps decelerationRate of itself per second).
struct UiScrollRect {
    UiElementId content{};
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135F;
    // Canvas units moved per notch of the wheel.
    float scrollSensitivity = 30.0F;
    // Canvas units per second, set by a drag and spent by inertia.
    Vector2 velocity{0.0F};
    // Canvas units dragged since the last update, and whether a pointer holds the content.
    Vector2 dragged{0.0F};
    bool held = false;
};

enum class UiLayoutKind { Vertical, Horizontal, Grid };

// Canvas units kept free inside a layout group's edges.
struct UiPadding {
    float left = 0.0F;
    float right = 0.0F;
    float top = 0.0F;
    float bottom = 0.0F;
};

// Lines up the active children from the top-left corner inside the padding: one under the other (Vertical),
// side by side (Horizontal) or in rows of cells (Grid), with spacing between them. The group sets each child's
// anchors to its own top-left corner and its position; the child keeps its pivot and its own size, except that
// a grid gives every child the cell size and childControlWidth (childControlHeight) gives it the group's inner
// width (height). With fitContent the group's own size along the children follows them (a scroll view's
// content): its height for a column or a grid, its width for a row.
struct UiLayoutGroup {
    UiLayoutKind kind = UiLayoutKind::Vertical;
    UiPadding padding{};
    // Between neighbours: x between columns, y between rows.
    Vector2 spacing{0.0F};
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool fitContent = false;
    Vector2 cellSize{100.0F, 100.0F};
    // Columns of a grid; zero for as many as fit the inner width.
    int columns = 0;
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
    std::optional<UiLayoutGroup> layoutGroup{};
    PointerHandlers pointer{};
};

} // namespace facility
