#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/services/input/KeyCode.hpp"
#include "engine/services/render/RenderScene.hpp"
#include "engine/services/ui/FontAtlas.hpp"
#include "engine/services/ui/UiElement.hpp"
#include "engine/services/ui/UiMirror.hpp"
#include "engine/services/ui/UiTurn.hpp"

namespace facility {

class Input;

// The retained user interface: canvases of elements with anchored rectangles, drawn in hierarchy order
// (a later sibling on top) and hit by pointers the same way. Pointer events follow the press: down and up go
// to the element pressed, a click fires when the release is over that same element, and a drag begins once
// the pointer has moved the drag threshold. UI events never consume game input.
class UiSystem {
public:
    static constexpr float dragThreshold = 10.0F;
    static constexpr int mousePointerId = -1;
    static constexpr Color selectionColor{0.66F, 0.81F, 1.0F, 0.75F};

    UiElementId CreateCanvas(std::string name, const CanvasSettings& settings = {});
    UiElementId CreateElement(UiElementId parent, std::string name, const RectTransform& rect = {});
    // Destroys the element and everything below it.
    void Destroy(UiElementId id);
    [[nodiscard]] UiElement* Find(UiElementId id);
    [[nodiscard]] const UiElement* Find(UiElementId id) const;
    [[nodiscard]] UiElementId Parent(UiElementId id) const;
    [[nodiscard]] std::vector<UiElementId> Children(UiElementId id) const;
    [[nodiscard]] UiElementId FindChild(UiElementId parent, std::string_view name) const;
    void SetActive(UiElementId id, bool active);
    [[nodiscard]] bool IsActiveInHierarchy(UiElementId id) const;
    // Moves an element (not a canvas) to the end of another's children; refused when it would make a cycle.
    void SetParent(UiElementId id, UiElementId parent);
    void SetAsLastSibling(UiElementId id);
    void SetSiblingIndex(UiElementId id, int index);

    void SetScreenSize(int width, int height);
    // Screen pixels per canvas unit.
    [[nodiscard]] float CanvasScale(UiElementId canvas) const;
    [[nodiscard]] Rect ScreenRect(UiElementId id);
    // Screen pixels per canvas unit of the element, its own scale and its parents' included.
    [[nodiscard]] Vector2 ScreenUnit(UiElementId id);
    // Draws the element and what it holds after the rest of its canvas (an open list).
    void DrawOnTop(UiElementId id);
    // The screen point of the element's pivot.
    [[nodiscard]] Vector2 ScreenPosition(UiElementId id);
    // Canvas units from the canvas's bottom-left corner for a screen point (icons that follow world objects).
    [[nodiscard]] Vector2 ScreenToCanvasPoint(UiElementId canvas, const Vector2& screen) const;
    // Sizes an image to its sprite's pixels.
    void SetNativeSize(UiElementId id, const RenderScene& scene);

    // Value changes, as each widget makes them (see the widget files); without notify the listeners are not told
    // (a silent set).
    void SetToggle(UiElementId id, bool isOn, bool notify = true);
    void SetSliderValue(UiElementId id, float value, bool notify = true);
    void SetDropdownValue(UiElementId id, int value, bool notify = true);
    void SetInputText(UiElementId id, std::string text, bool notify = true);
    void Focus(UiElementId inputField);
    [[nodiscard]] UiElementId FocusedInputField() const { return focused; }
    // A focused field that is gone or hidden ends its edit.
    void EndHiddenEdit();

    // Pointers at screen positions, origin bottom left.
    void PointerDown(int pointerId, const Vector2& position);
    void PointerMove(int pointerId, const Vector2& position);
    void PointerUp(int pointerId, const Vector2& position);
    // The mouse wheel turned over a screen point: the scroll view under it scrolls.
    void Wheel(const Vector2& position, const Vector2& notches);
    // Once a frame, after the frame's input: scroll views let go while moving glide on.
    void Update(float deltaTime);
    // This frame's touches, the mouse and its wheel (while no finger is down), then the typing for the focused
    // field in the order it came: Return submits, Tab (with Shift, backwards) moves the focus to the next input
    // field, other keys and their repeats edit (see the input field), and the clipboard is read for a paste.
    void ProcessInput(const Input& input, const std::function<std::string()>& clipboard = {});
    // Characters typed into the focused field at its caret; a backspace removes the character before it.
    void TypeText(std::string_view utf8);
    void Compose(std::string text);
    void EditKey(KeyCode key, bool shift, bool control, const std::function<std::string()>& clipboard);
    void Backspace();
    void Submit();
    // Gives the focus to the next interactable input field in drawing order (or the one before), going round.
    void FocusNext(int direction);
    // The topmost raycast target under a screen point.
    [[nodiscard]] UiElementId HitTest(const Vector2& position);

    // The interface's font baked at one size, in place of every size it had.
    void SetFont(std::shared_ptr<const FontAtlas> atlas, TextureId atlasTexture);
    // One more size of the same font. A text is drawn from the smallest size at least as large as the bake
    // height its size on screen asks for (FontAtlas::BakeHeightFor), else from the largest there is.
    void AddFontSize(std::shared_ptr<const FontAtlas> atlas, TextureId atlasTexture);
    // The bake heights texts asked for in the draws since the last call that no size of the font met.
    [[nodiscard]] std::set<float> TakeMissingFontSizes();
    // Replaces the scene's overlay with this interface's quads.
    void Draw(RenderScene& scene);

    // What the interface keeps of the scene's interface objects between passes.
    [[nodiscard]] UiMirror& mirror() { return sceneMirror; }

private:
    struct Node {
        UiElement element;
        UiElementId parent;
        std::vector<UiElementId> children;
        bool onTop = false;
    };
    // Elements are laid out unturned; each carries the turn from there to the screen (its own rotation about its
    // pivot after its parents'). Clips are screen rectangles.
    struct Placement {
        Rect rect;
        Vector2 unit{1.0F};
        bool clipped = false;
        Rect clip;
        UiTurn turn{};
    };
    struct PointerState {
        UiElementId pressed;
        UiElementId dragTarget;
        Vector2 pressPosition{0.0F};
        Vector2 lastPosition{0.0F};
        bool dragging = false;
        bool eligibleForClick = true;
    };

    void Layout();
    void Place(UiElementId id, const Placement& parent);
    // The sizes of a layout group's active children, in the group's units, and their arrangement in it.
    [[nodiscard]] std::vector<Vector2> LaidOutChildSizes(const Node& group) const;
    void ArrangeChildren(const Node& group, const Placement& placement);
    void CollectOrder(UiElementId id, std::vector<UiElementId>& topmost);
    void Detach(UiElementId id);
    [[nodiscard]] UiElementId FindUp(UiElementId id, bool (*accepts)(const UiElement&)) const;
    void Click(UiElementId target, const PointerEventData& data);
    void DragTo(UiElementId target, const PointerEventData& data);
    void EndEdit();
    // A line of laid-out text: its characters, the index of the first in the whole text, its pen start and its
    // baseline on the screen.
    struct TextLine {
        std::u32string characters;
        std::size_t first = 0;
        float left = 0.0F;
        float baseline = 0.0F;
    };
    [[nodiscard]] std::vector<TextLine> LayOutText(const UiText& text, const Placement& placement) const;
    // The screen x after the first characters of a line.
    [[nodiscard]] float PenAt(const UiText& text, const Placement& placement, const TextLine& line,
                              std::size_t count) const;
    void AddText(const UiText& text, const Placement& placement, std::vector<OverlayQuad>& out) const;
    // The focused field's selection (behind its text) or its caret (after the composition, over the text).
    void AddCaret(const UiText& text, const Placement& placement, bool selection, std::vector<OverlayQuad>& out) const;

    SlotMap<UiElementId, Node> nodes;
    std::vector<UiElementId> canvases;
    std::unordered_map<UiElementId, Placement> placements;
    std::vector<UiElementId> drawOrder;
    std::map<int, PointerState> pointers;
    UiElementId focused;
    struct FontSize {
        std::shared_ptr<const FontAtlas> atlas;
        TextureId texture;
    };
    [[nodiscard]] const FontSize& FontFor(float bakeHeight) const;
    // The atlas that draws a text at its size on the screen.
    [[nodiscard]] const FontSize& FontOf(const UiText& text, const Placement& placement) const;

    std::vector<FontSize> fontSizes; // by pixel height, smallest first
    mutable std::set<float> missingFontSizes;
    int screenWidth = 1280;
    int screenHeight = 720;
    UiMirror sceneMirror;
};

} // namespace facility
