/*
 * Keeps a tree of interface elements under canvases, works out where they stand on the screen,
 * routes pointer and typing input to them and turns them into overlay quads. Layout rebuilds the
 * placements and the draw order from the tree; drawing, hit tests and the screen queries run it
 * first, so callers need not. Input goes from a hit element up to the nearest ancestor that
 * handles it, and typing goes to the one focused field. Callbacks can change the tree and
 * inserting can move its nodes, so code here holds ids and looks elements up again after a
 * callback.
 */
#include "engine/services/ui/UiSystem.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/services/input/Input.hpp"
#include "engine/services/ui/Dropdown.hpp"
#include "engine/services/ui/InputField.hpp"
#include "engine/services/ui/ScrollRect.hpp"
#include "engine/services/ui/Slider.hpp"
#include "engine/services/ui/Toggle.hpp"
#include "engine/services/ui/UiLayout.hpp"
#include "engine/services/ui/Utf8.hpp"

namespace facility {

namespace {

bool Contains(const Rect& rect, const Vector2& point)
{
    return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y && point.y <= rect.y + rect.height;
}

Rect Intersect(const Rect& a, const Rect& b)
{
    // The overlap runs from the larger start to the smaller end. Spans 0 to 10 and 20 to 30 give a
    // start of 20 and an end of 10, and the clamp turns that width of -10 into 0.
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(x1 - x0, 0.0F), std::max(y1 - y0, 0.0F)};
}

// A scale of zero on either axis collapses the element; nothing can be laid out in its units.
bool Invertible(const Vector2& unit) { return unit.x != 0.0F && unit.y != 0.0F; }

bool IsRaycastTarget(const UiElement& element)
{
    return (element.image && element.image->enabled && element.image->raycastTarget) ||
           (element.text && element.text->enabled && element.text->raycastTarget);
}

bool HandlesPress(const UiElement& element)
{
    return element.pointer.onPointerDown || element.pointer.onPointerUp || element.pointer.onPointerClick ||
           element.button || element.toggle || element.slider || element.inputField || element.dropdown;
}

bool HandlesDrag(const UiElement& element)
{
    return element.pointer.onBeginDrag || element.pointer.onDrag || element.pointer.onEndDrag || element.slider ||
           element.scrollRect;
}

bool HasScrollRect(const UiElement& element) { return element.scrollRect.has_value(); }

float AlignedX(TextAnchor alignment, const Rect& rect, float width)
{
    switch (alignment) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
        return rect.x + (rect.width - width) * 0.5F;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
        return rect.x + rect.width - width;
    default:
        return rect.x;
    }
}

// Returns the upper edge of a text block, with y growing upwards. For a rectangle at y 100 with
// height 40 and a block of 20, middle alignment gives 100 + 30 = 130, which leaves 10 free above
// and below.
float BlockTop(TextAnchor alignment, const Rect& rect, float blockHeight)
{
    switch (alignment) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
        return rect.y + (rect.height + blockHeight) * 0.5F;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
        return rect.y + blockHeight;
    default:
        return rect.y + rect.height;
    }
}

} // namespace

UiElementId UiSystem::CreateCanvas(std::string name, const CanvasSettings& settings)
{
    Node node;
    node.element.name = std::move(name);
    node.element.canvas = settings;
    node.element.rect.anchorMin = Vector2(0.0F);
    node.element.rect.anchorMax = Vector2(1.0F);
    node.element.rect.sizeDelta = Vector2(0.0F);
    const UiElementId id = nodes.Insert(std::move(node));
    canvases.push_back(id);
    return id;
}

UiElementId UiSystem::CreateElement(UiElementId parent, std::string name, const RectTransform& rect)
{
    Node* parentNode = nodes.Get(parent);
    if (parentNode == nullptr) {
        return {};
    }
    Node node;
    node.element.name = std::move(name);
    node.element.rect = rect;
    node.parent = parent;
    const UiElementId id = nodes.Insert(std::move(node));
    // Inserting may have moved the nodes, so the parent is looked up again instead of using
    // parentNode.
    nodes.Get(parent)->children.push_back(id);
    return id;
}

void UiSystem::Detach(UiElementId id)
{
    const Node* node = nodes.Get(id);
    if (node == nullptr) {
        return;
    }
    if (Node* parent = nodes.Get(node->parent)) {
        std::erase(parent->children, id);
    } else {
        // A node without a living parent is listed among the canvases. The node's own parent field
        // stays as it was, which SetParent then overwrites.
        std::erase(canvases, id);
    }
}

void UiSystem::SetParent(UiElementId id, UiElementId parent)
{
    const Node* node = nodes.Get(id);
    if (node == nullptr || node->element.canvas || node->parent == parent || nodes.Get(parent) == nullptr) {
        return;
    }
    // Walks from the new parent to its root. Meeting id on the way means the new parent is id
    // itself or lies below it, and linking them would make a loop that no walk upwards could
    // leave.
    for (UiElementId above = parent; above; above = nodes.Get(above)->parent) {
        if (above == id) {
            return;
        }
    }
    // Detach finds the old sibling list through the node's parent field, so it has to run before
    // that field changes.
    Detach(id);
    nodes.Get(id)->parent = parent;
    nodes.Get(parent)->children.push_back(id);
}

void UiSystem::Destroy(UiElementId id)
{
    if (nodes.Get(id) == nullptr) {
        return;
    }
    Detach(id);
    std::vector<UiElementId> doomed{id};
    // The list grows while it is walked, which takes in the whole subtree level by level; an index
    // stays valid where an iterator would not. Erasing waits until the walk is over, because the
    // children are read from the nodes.
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        const Node* node = nodes.Get(doomed[i]);
        doomed.insert(doomed.end(), node->children.begin(), node->children.end());
    }
    for (const UiElementId gone : doomed) {
        if (gone == focused) {
            // The focus is dropped without onEndEdit, as the field is about to be gone.
            focused = {};
        }
        nodes.Erase(gone);
    }
}

UiElement* UiSystem::Find(UiElementId id)
{
    Node* node = nodes.Get(id);
    return node == nullptr ? nullptr : &node->element;
}

const UiElement* UiSystem::Find(UiElementId id) const
{
    const Node* node = nodes.Get(id);
    return node == nullptr ? nullptr : &node->element;
}

UiElementId UiSystem::Parent(UiElementId id) const
{
    const Node* node = nodes.Get(id);
    return node == nullptr ? UiElementId{} : node->parent;
}

std::vector<UiElementId> UiSystem::Children(UiElementId id) const
{
    const Node* node = nodes.Get(id);
    return node == nullptr ? std::vector<UiElementId>{} : node->children;
}

UiElementId UiSystem::FindChild(UiElementId parent, std::string_view name) const
{
    for (const UiElementId child : Children(parent)) {
        if (Find(child)->name == name) {
            return child;
        }
    }
    return {};
}

void UiSystem::SetActive(UiElementId id, bool active)
{
    if (UiElement* element = Find(id)) {
        element->active = active;
        // The focused field may be the element itself or lie anywhere below it, so its whole chain
        // of ancestors is checked.
        if (!active && focused && !IsActiveInHierarchy(focused)) {
            EndEdit();
        }
    }
}

bool UiSystem::IsActiveInHierarchy(UiElementId id) const
{
    for (const Node* node = nodes.Get(id); node != nullptr; node = nodes.Get(node->parent)) {
        if (!node->element.active) {
            return false;
        }
    }
    // For an unknown id the loop does not run at all, and this check makes the answer false
    // instead of true.
    return nodes.Contains(id);
}

void UiSystem::SetAsLastSibling(UiElementId id) { SetSiblingIndex(id, INT32_MAX); }

void UiSystem::SetSiblingIndex(UiElementId id, int index)
{
    const Node* node = nodes.Get(id);
    if (node == nullptr) {
        return;
    }
    Node* parent = nodes.Get(node->parent);
    std::vector<UiElementId>& siblings = parent != nullptr ? parent->children : canvases;
    std::erase(siblings, id);
    // The element has left the list already, so the index counts among the remaining siblings.
    // Index 5 with two others left becomes 2, the end; a negative index becomes the front.
    const auto position = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(position), id);
}

void UiSystem::SetScreenSize(int width, int height)
{
    // At least one pixel keeps the logarithms in CanvasScale finite.
    screenWidth = std::max(width, 1);
    screenHeight = std::max(height, 1);
}

float UiSystem::CanvasScale(UiElementId canvas) const
{
    const UiElement* element = Find(canvas);
    if (element == nullptr || !element->canvas || !element->canvas->scaleWithScreenSize) {
        return 1.0F;
    }
    const CanvasSettings& settings = *element->canvas;
    const float widthScale = static_cast<float>(screenWidth) / std::max(settings.referenceResolution.x, 1.0F);
    const float heightScale = static_cast<float>(screenHeight) / std::max(settings.referenceResolution.y, 1.0F);
    const float match = std::clamp(settings.matchWidthOrHeight, 0.0F, 1.0F);
    // Blending in log space keeps a half-way match fair to both axes.
    return std::exp2(std::lerp(std::log2(widthScale), std::log2(heightScale), match));
}

Vector2 UiSystem::ScreenToCanvasPoint(UiElementId canvas, const Vector2& screen) const
{
    return screen / CanvasScale(canvas);
}

void UiSystem::Layout()
{
    placements.clear();
    drawOrder.clear();
    std::vector<std::pair<int, UiElementId>> sorted;
    for (const UiElementId canvas : canvases) {
        sorted.emplace_back(Find(canvas)->canvas ? Find(canvas)->canvas->sortingOrder : 0, canvas);
    }
    // The sort is stable, so canvases with the same sorting order keep their places in the canvas
    // list, which sibling index changes control.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const Rect screen{0.0F, 0.0F, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    for (const auto& [order, canvas] : sorted) {
        const float scale = CanvasScale(canvas);
        placements[canvas] = {screen, Vector2(scale), false, screen};
        for (const UiElementId child : nodes.Get(canvas)->children) {
            Place(child, placements[canvas]);
        }
        // Open lists (dropdowns) draw after the rest of their canvas, whatever their place in it.
        std::vector<UiElementId> topmost;
        CollectOrder(canvas, topmost);
        // Collecting one list can append further ones found inside it, so the size is read on each
        // turn and a nested list draws after the one that holds it.
        for (std::size_t i = 0; i < topmost.size(); ++i) {
            CollectOrder(topmost[i], topmost);
        }
    }
}

// Places an element and then its subtree from the parent's finished placement. Rectangles are in
// screen pixels and stay unturned; the rotation is carried beside them in turn, and unit holds the
// pixels per canvas unit with all scales above applied. Inactive elements are placed as well and
// are left out later, in CollectOrder.
void UiSystem::Place(UiElementId id, const Placement& parent)
{
    Node& node = *nodes.Get(id);
    RectTransform& rect = node.element.rect;
    const Vector2 parentMin{parent.rect.x, parent.rect.y};
    const Vector2 parentSize{parent.rect.width, parent.rect.height};
    if (node.element.layoutGroup && node.element.layoutGroup->fitContent && Invertible(parent.unit)) {
        // Sizes here are in the group's own units, where the anchors span part of the parent.
        const Vector2 span = (rect.anchorMax - rect.anchorMin) * parentSize / parent.unit;
        const std::vector<Vector2> childSizes = LaidOutChildSizes(node);
        // FitLayout works with the full size, while sizeDelta holds what exceeds the anchors'
        // span, so the span is added before and taken off after. This precedes the size
        // calculation below, which reads sizeDelta.
        rect.sizeDelta = ui::FitLayout(*node.element.layoutGroup, span + rect.sizeDelta, childSizes) - span;
    }
    // Take a parent from 0 to 800 with unit 2, both anchors and the pivot at 0.5, a sizeDelta of
    // 100, an anchoredPosition of 10 and no scaling. The anchors meet at 400, the size is 200, the
    // pivot lands on 420 and the rectangle starts at 320.
    const Vector2 anchorMin = parentMin + rect.anchorMin * parentSize;
    const Vector2 anchorMax = parentMin + rect.anchorMax * parentSize;
    const Vector2 unscaled = anchorMax - anchorMin + rect.sizeDelta * parent.unit;
    const Vector2 pivotPoint = anchorMin + (anchorMax - anchorMin) * rect.pivot + rect.anchoredPosition * parent.unit;
    // The local scale is applied after the pivot point is fixed, so the element grows and shrinks
    // around its pivot.
    const Vector2 size = unscaled * rect.localScale;
    const Vector2 min = pivotPoint - size * rect.pivot;

    Placement placement{{min.x, min.y, size.x, size.y}, parent.unit * rect.localScale, parent.clipped, parent.clip};
    placement.turn = parent.turn.Then(glm::radians(rect.rotation), pivotPoint);
    placements[id] = placement;
    Placement forChildren = placement;
    if (node.element.scrollRect) {
        // The view clips the descendants and not the scroll element itself. The clip is an upright
        // rectangle on the screen, so a turned view is clipped to its bounds, and a view inside
        // another keeps what both show.
        const Rect view = placement.turn.Bounds(placement.rect);
        forChildren.clip = parent.clipped ? Intersect(parent.clip, view) : view;
        forChildren.clipped = true;
    }
    // Runs before the children are placed, because it rewrites the rectangles that Place reads for
    // them.
    if (node.element.layoutGroup && Invertible(placement.unit)) {
        ArrangeChildren(node, placement);
    }
    for (const UiElementId child : node.children) {
        Place(child, forChildren);
    }
}

// The sizes of the active children in order, scaled by their own local scale. Just sizeDelta
// counts here; the anchors are ignored, since ArrangeChildren pins them to one point.
std::vector<Vector2> UiSystem::LaidOutChildSizes(const Node& group) const
{
    std::vector<Vector2> sizes;
    for (const UiElementId child : group.children) {
        const UiElement& element = nodes.Get(child)->element;
        if (element.active) {
            sizes.push_back(element.rect.sizeDelta * element.rect.localScale);
        }
    }
    return sizes;
}

void UiSystem::ArrangeChildren(const Node& group, const Placement& placement)
{
    // The placement is in pixels, while slots are in the group's own units. A zero unit would
    // divide by zero, which the caller rules out.
    const Vector2 size = Vector2(placement.rect.width, placement.rect.height) / placement.unit;
    const std::vector<Vector2> childSizes = LaidOutChildSizes(group);
    const std::vector<ui::LayoutSlot> slots = ui::ArrangeLayout(*group.element.layoutGroup, size, childSizes);
    std::size_t next = 0;
    for (const UiElementId child : group.children) {
        RectTransform& rect = nodes.Get(child)->element.rect;
        if (!nodes.Get(child)->element.active) {
            continue;
        }
        // Slots exist for active children alone, so the slot index advances separately from the
        // child index. The test for being active must stay the same as in LaidOutChildSizes, or
        // children would take each other's slots.
        const ui::LayoutSlot& slot = slots[next++];
        // Both anchors go to the parent's top-left corner, from which the slots are measured; y
        // grows upwards here, so the top is 1.
        rect.anchorMin = Vector2(0.0F, 1.0F);
        rect.anchorMax = Vector2(0.0F, 1.0F);
        for (const int axis : {0, 1}) {
            // The slot's size includes the child's scale, so it is divided out again. On an axis
            // scaled to zero the old size stays, as the division would have no finite result.
            if (rect.localScale[axis] != 0.0F) {
                rect.sizeDelta[axis] = slot.size[axis] / rect.localScale[axis];
            }
        }
        // The position is that of the pivot, and downwards is negative. A slot at 10, 20 with size
        // 100, 40 and a centred pivot gives 60, -40.
        rect.anchoredPosition = {slot.topLeft.x + slot.size.x * rect.pivot.x,
                                 -slot.topLeft.y - slot.size.y * (1.0F - rect.pivot.y)};
    }
}

// Lists a subtree with parents before their children, so children draw over them. An inactive
// element leaves out its whole subtree, and a child marked onTop is put aside for Layout to append
// later.
void UiSystem::CollectOrder(UiElementId id, std::vector<UiElementId>& topmost)
{
    const Node& node = *nodes.Get(id);
    if (!node.element.active) {
        return;
    }
    drawOrder.push_back(id);
    for (const UiElementId child : node.children) {
        if (nodes.Get(child)->onTop) {
            topmost.push_back(child);
        } else {
            CollectOrder(child, topmost);
        }
    }
}

// The rectangle is moved to where the rotation takes it but does not itself carry the angle. An
// element without a placement gives an empty rectangle.
Rect UiSystem::ScreenRect(UiElementId id)
{
    Layout();
    const auto found = placements.find(id);
    return found == placements.end() ? Rect{} : found->second.turn.Moved(found->second.rect);
}

Vector2 UiSystem::ScreenUnit(UiElementId id)
{
    Layout();
    const auto found = placements.find(id);
    return found == placements.end() ? Vector2(1.0F) : found->second.unit;
}

void UiSystem::DrawOnTop(UiElementId id)
{
    if (Node* node = nodes.Get(id)) {
        node->onTop = true;
    }
}

Vector2 UiSystem::ScreenPosition(UiElementId id)
{
    Layout();
    const auto found = placements.find(id);
    const UiElement* element = Find(id);
    if (found == placements.end() || element == nullptr) {
        return Vector2(0.0F);
    }
    const Rect& rect = found->second.rect;
    return found->second.turn.Apply(Vector2(rect.x, rect.y) + element->rect.pivot * Vector2(rect.width, rect.height));
}

void UiSystem::SetNativeSize(UiElementId id, const RenderScene& scene)
{
    UiElement* element = Find(id);
    if (element == nullptr || !element->image) {
        return;
    }
    if (const SpriteData* sprite = scene.FindSprite(element->image->sprite)) {
        element->rect.sizeDelta = {sprite->rect.width, sprite->rect.height};
    }
}

void UiSystem::SetToggle(UiElementId id, bool isOn, bool notify) { ui::SetToggleElement(*this, id, isOn, notify); }

void UiSystem::SetSliderValue(UiElementId id, float value, bool notify)
{
    ui::SetSliderElement(*this, id, value, notify);
}

void UiSystem::SetDropdownValue(UiElementId id, int value, bool notify)
{
    ui::SetDropdownElement(*this, id, value, notify);
}

void UiSystem::SetInputText(UiElementId id, std::string text, bool notify)
{
    ui::SetInputFieldElement(*this, id, std::move(text), notify);
}

void UiSystem::Focus(UiElementId inputField)
{
    const UiElement* element = Find(inputField);
    // Focusing the field that already has the focus does nothing, so its caret and selection stay
    // where they are.
    if (element == nullptr || !element->inputField || !element->inputField->interactable || focused == inputField) {
        return;
    }
    EndEdit();
    focused = inputField;
    UiInputField& field = *Find(inputField)->inputField;
    field.isFocused = true;
    // The caret counts decoded characters, not bytes, so an accented letter stored in two bytes is
    // one step. With the anchor at the caret nothing is selected.
    field.caretPosition = static_cast<int>(DecodeUtf8(field.text).size());
    field.selectionAnchor = field.caretPosition;
}

void UiSystem::EndHiddenEdit()
{
    if (focused && !IsActiveInHierarchy(focused)) {
        EndEdit();
    }
}

void UiSystem::EndEdit()
{
    const UiElementId id = focused;
    UiElement* element = Find(id);
    // The focus is cleared before any listener runs, so a listener that focuses another field
    // keeps that focus, and a nested EndEdit finds nothing to end.
    focused = {};
    if (element == nullptr || !element->inputField) {
        return;
    }
    element->inputField->isFocused = false;
    // An unfinished composition is emptied before the text is read and reported. The call names
    // the field by id, because the focus is already gone.
    if (!element->inputField->compositionText.empty()) {
        ui::ComposeInInputFieldElement(*this, id, {});
    }
    const std::string text = Find(id)->inputField->text;
    Find(id)->inputField->onEndEdit.Invoke(text);
}

void UiSystem::TypeText(std::string_view utf8) { ui::TypeIntoInputFieldElement(*this, focused, utf8); }

void UiSystem::Compose(std::string text) { ui::ComposeInInputFieldElement(*this, focused, std::move(text)); }

void UiSystem::EditKey(KeyCode key, bool shift, bool control, const std::function<std::string()>& clipboard)
{
    ui::EditInputFieldElement(*this, focused, key, shift, control, clipboard);
}

void UiSystem::Backspace() { EditKey(KeyCode::Backspace, false, false, {}); }

void UiSystem::FocusNext(int direction)
{
    Layout();
    std::vector<UiElementId> fields;
    // Draw order serves as tab order. The focused field is listed even when it is no longer
    // interactable, since the step needs a place to start from.
    for (const UiElementId id : drawOrder) {
        const UiElement& element = nodes.Get(id)->element;
        if ((element.inputField && element.inputField->interactable) || id == focused) {
            fields.push_back(id);
        }
    }
    const auto at = std::find(fields.begin(), fields.end(), focused);
    if (fields.size() < 2 || at == fields.end()) {
        return;
    }
    const auto count = static_cast<std::ptrdiff_t>(fields.size());
    // Adding the count keeps a step back from the first field from going negative: with three
    // fields, (0 - 1 + 3) % 3 is 2, the last one.
    const std::ptrdiff_t next = ((at - fields.begin()) + direction + count) % count;
    Focus(fields[static_cast<std::size_t>(next)]);
}

void UiSystem::Submit()
{
    UiElement* element = Find(focused);
    if (element == nullptr) {
        return;
    }
    // The text is copied, so a listener that changes the field does not change what the later ones
    // receive. Listeners of onSubmit run before those of onEndEdit.
    const std::string text = element->inputField->text;
    element->inputField->onSubmit.Invoke(text);
    EndEdit();
}

UiElementId UiSystem::HitTest(const Vector2& position)
{
    Layout();
    // Walks the draw order backwards, so what was drawn last is hit first.
    for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it) {
        const UiElement& element = nodes.Get(*it)->element;
        const Placement& placement = placements[*it];
        // The point is turned back to meet the unturned rectangle, while the clip is already
        // upright on the screen and takes the point as it is.
        if (IsRaycastTarget(element) && Contains(placement.rect, placement.turn.Undo(position)) &&
            (!placement.clipped || Contains(placement.clip, position))) {
            return *it;
        }
    }
    return {};
}

// The search starts with the element itself. It ends above a canvas, whose parent is empty, and an
// empty id from a missed hit test gives an empty result.
UiElementId UiSystem::FindUp(UiElementId id, bool (*accepts)(const UiElement&)) const
{
    for (UiElementId at = id; nodes.Contains(at); at = nodes.Get(at)->parent) {
        if (accepts(nodes.Get(at)->element)) {
            return at;
        }
    }
    return {};
}

void UiSystem::PointerDown(int pointerId, const Vector2& position)
{
    const UiElementId hit = HitTest(position);
    PointerState state;
    // The two targets are found separately: a press on a button in a scroll view presses the
    // button, while a drag from there moves the view.
    state.pressed = FindUp(hit, HandlesPress);
    state.dragTarget = FindUp(hit, HandlesDrag);
    state.pressPosition = position;
    state.lastPosition = position;
    pointers[pointerId] = state;
    // Pressing anywhere outside the focused field ends the edit; a press on the field or on a
    // child that resolves to it does not.
    if (focused && state.pressed != focused) {
        EndEdit();
    }
    const PointerEventData data{pointerId, position, Vector2(0.0F), position};
    if (UiElement* pressed = Find(state.pressed); pressed != nullptr && pressed->pointer.onPointerDown) {
        pressed->pointer.onPointerDown(data);
    }
    // Handlers may add elements, which moves them: look the element up again.
    if (UiElement* pressed = Find(state.pressed);
        pressed != nullptr && pressed->slider && pressed->slider->interactable) {
        ui::SlideSliderElementTo(*this, state.pressed, position);
    }
}

void UiSystem::PointerMove(int pointerId, const Vector2& position)
{
    const auto found = pointers.find(pointerId);
    if (found == pointers.end()) {
        return;
    }
    PointerState& state = found->second;
    // The delta is taken against the previous position, so it must be computed before lastPosition
    // is updated.
    const PointerEventData data{pointerId, position, position - state.lastPosition, state.pressPosition};
    state.lastPosition = position;
    // The distance is measured from the press and not from the last move, so many small moves add
    // up to a drag. Offsets of 3 and 4 pixels make a distance of 5.
    if (!state.dragging && state.dragTarget && glm::distance(position, state.pressPosition) >= dragThreshold) {
        state.dragging = true;
        // Dragging something other than the pressed element gives up the click, so scrolling by a
        // button does not press it. An element that is both targets can still be clicked.
        if (state.dragTarget != state.pressed) {
            state.eligibleForClick = false;
        }
        if (UiElement* target = Find(state.dragTarget); target != nullptr && target->pointer.onBeginDrag) {
            target->pointer.onBeginDrag(data);
        }
    }
    // The move that starts the drag also takes part in it, with its own delta; the way covered
    // before the threshold is not made up.
    if (state.dragging) {
        DragTo(state.dragTarget, data);
    }
}

void UiSystem::DragTo(UiElementId target, const PointerEventData& data)
{
    if (UiElement* element = Find(target); element != nullptr && element->pointer.onDrag) {
        element->pointer.onDrag(data);
    }
    UiElement* element = Find(target);
    if (element == nullptr) {
        return;
    }
    if (element->slider && element->slider->interactable) {
        ui::SlideSliderElementTo(*this, target, data.position);
    }
    ui::DragScrollElement(*this, target, data.delta);
}

void UiSystem::PointerUp(int pointerId, const Vector2& position)
{
    const auto found = pointers.find(pointerId);
    if (found == pointers.end()) {
        return;
    }
    // The state is copied and removed before any handler runs, so handlers find the press already
    // over and cannot invalidate what is read below.
    const PointerState state = found->second;
    pointers.erase(found);
    const PointerEventData data{pointerId, position, position - state.lastPosition, state.pressPosition};
    if (UiElement* pressed = Find(state.pressed); pressed != nullptr && pressed->pointer.onPointerUp) {
        pressed->pointer.onPointerUp(data);
    }
    // The hit test follows onPointerUp, so it sees the changes made there. A release over a label
    // inside a button resolves to the button and counts as the same element.
    const UiElementId releasedOver = FindUp(HitTest(position), HandlesPress);
    if (state.eligibleForClick && state.pressed && releasedOver == state.pressed) {
        Click(state.pressed, data);
    }
    // The end of a drag is reported after a possible click, and scrolling is released even if the
    // target has no onEndDrag.
    if (state.dragging) {
        if (UiElement* target = Find(state.dragTarget); target != nullptr && target->pointer.onEndDrag) {
            target->pointer.onEndDrag(data);
        }
        ui::ReleaseScrollElement(*this, state.dragTarget);
    }
}

void UiSystem::Wheel(const Vector2& position, const Vector2& notches)
{
    // Leaving early saves the hit test, which lays out the whole interface, in frames without
    // wheel movement.
    if (notches == Vector2(0.0F)) {
        return;
    }
    ui::WheelScrollElement(*this, FindUp(HitTest(position), HasScrollRect), notches);
}

void UiSystem::Update(float deltaTime)
{
    // The ids are gathered first, so the scroll updates, which get the whole system, do not run
    // while the nodes are being walked.
    std::vector<UiElementId> scrollViews;
    nodes.ForEach([&](UiElementId id, const Node& node) {
        if (node.element.scrollRect) {
            scrollViews.push_back(id);
        }
    });
    for (const UiElementId id : scrollViews) {
        ui::UpdateScrollElement(*this, id, deltaTime);
    }
}

void UiSystem::Click(UiElementId target, const PointerEventData& data)
{
    // The hit test in PointerUp has just found the target, so it exists here. Each step below
    // looks it up again, as the callback before it may have destroyed it or changed its parts.
    UiElement* element = Find(target);
    if (element->pointer.onPointerClick) {
        element->pointer.onPointerClick(data);
    }
    if (UiElement* again = Find(target); again != nullptr && again->button && again->button->interactable) {
        again->button->onClick.Invoke();
    }
    if (UiElement* again = Find(target); again != nullptr && again->toggle && again->toggle->interactable) {
        SetToggle(target, !again->toggle->isOn);
    }
    if (UiElement* again = Find(target); again != nullptr && again->inputField) {
        Focus(target);
    }
    if (UiElement* again = Find(target); again != nullptr && again->dropdown && again->dropdown->interactable) {
        ui::ClickDropdownElement(*this, target);
    }
}

void UiSystem::ProcessInput(const Input& input, const std::function<std::string()>& clipboard)
{
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch& touch = input.GetTouch(i);
        switch (touch.phase) {
        case TouchPhase::Began:
            PointerDown(touch.fingerId, touch.position);
            break;
        case TouchPhase::Moved:
            PointerMove(touch.fingerId, touch.position);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            PointerUp(touch.fingerId, touch.position);
            break;
        case TouchPhase::Stationary:
            break;
        }
    }
    // The mouse is read just in frames without touches, so a platform that also reports a touch as
    // a mouse does not press twice.
    if (input.TouchCount() == 0) {
        Wheel(input.MousePosition(), input.MouseScrollDelta());
        // One call per frame at most: the frame of the press does not also report a move.
        if (input.GetMouseButtonDown(0)) {
            PointerDown(mousePointerId, input.MousePosition());
        } else if (input.GetMouseButton(0)) {
            PointerMove(mousePointerId, input.MousePosition());
        } else if (input.GetMouseButtonUp(0)) {
            PointerUp(mousePointerId, input.MousePosition());
        }
    }
    const bool shift = input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift);
    const bool control = input.GetKey(KeyCode::LeftControl) || input.GetKey(KeyCode::RightControl);
    for (const InputEvent& event : input.TypingEvents()) {
        // Tested for each event, since a Return earlier in the same batch can end the edit; the
        // remaining events are then dropped.
        if (!focused) {
            return;
        }
        const bool pressed = event.type == InputEventType::KeyDown;
        if (event.type == InputEventType::Text) {
            TypeText(event.text);
        } else if (event.type == InputEventType::TextComposition) {
            Compose(event.text);
        } else if (pressed && event.key == KeyCode::Return) {
            Submit();
        } else if (pressed && event.key == KeyCode::Tab) {
            FocusNext(shift ? -1 : 1);
        } else {
            EditKey(event.key, shift, control, clipboard);
        }
    }
}

void UiSystem::SetFont(std::shared_ptr<const FontAtlas> atlas, TextureId atlasTexture)
{
    // The new atlas replaces all sizes held so far. With a null atlas none is left, and AddText
    // and AddCaret then draw nothing.
    fontSizes.clear();
    AddFontSize(std::move(atlas), atlasTexture);
}

void UiSystem::AddFontSize(std::shared_ptr<const FontAtlas> atlas, TextureId atlasTexture)
{
    if (atlas == nullptr) {
        return;
    }
    // Read before the atlas is moved from below.
    const float height = atlas->PixelHeight();
    // Keeps the sizes in ascending order, on which FontFor relies. An atlas as tall as one already
    // held goes before it and is the one found from then on.
    const auto place = std::find_if(fontSizes.begin(), fontSizes.end(),
                                    [height](const FontSize& size) { return size.atlas->PixelHeight() >= height; });
    fontSizes.insert(place, FontSize{std::move(atlas), atlasTexture});
}

// Hands over the missed heights and leaves the set empty, so a height comes back only if text asks
// for it again while it is still missing.
std::set<float> UiSystem::TakeMissingFontSizes() { return std::exchange(missingFontSizes, {}); }

// Picks the smallest atlas that is tall enough, so glyphs are scaled down where possible. With
// heights 16 and 32, a request for 20 gets 32; a request for 40 also gets 32 and is noted as
// missing. At least one size must be held.
const UiSystem::FontSize& UiSystem::FontFor(float bakeHeight) const
{
    const auto found = std::find_if(fontSizes.begin(), fontSizes.end(), [bakeHeight](const FontSize& size) {
        return size.atlas->PixelHeight() >= bakeHeight;
    });
    if (found != fontSizes.end()) {
        return *found;
    }
    missingFontSizes.insert(bakeHeight);
    return fontSizes.back();
}

const UiSystem::FontSize& UiSystem::FontOf(const UiText& text, const Placement& placement) const
{
    // The height is asked for in screen pixels: a font size of 14 at 2 pixels per unit asks for
    // 28, so text on a scaled canvas gets a matching atlas.
    return FontFor(FontAtlas::BakeHeightFor(text.fontSize * placement.unit.y));
}

// Breaks the text into lines and gives each its left edge and baseline in pixels. A line's first
// is the index of its first character in the whole decoded text, which ties caret positions to
// lines. The caller makes sure that a font is held.
std::vector<UiSystem::TextLine> UiSystem::LayOutText(const UiText& text, const Placement& placement) const
{
    const FontAtlas& font = *FontOf(text, placement).atlas;
    // Turns atlas pixels into screen pixels: a font size of 20 at unit 1.5 is 30 pixels, and with
    // an atlas of 40 the scale is 0.75.
    const float scale = text.fontSize * placement.unit.y / font.PixelHeight();
    const auto width = [&](const std::u32string& line) {
        float total = 0.0F;
        for (const char32_t c : line) {
            total += font.GlyphFor(c).advance * scale;
        }
        return total;
    };
    std::vector<TextLine> lines(1);
    const std::u32string characters = DecodeUtf8(text.text);
    // The last line's width, summed in the same order as `width` sums it, so a long text is not summed again
    // for each character.
    float lineWidth = 0.0F;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        if (c == U'\n') {
            // The line break itself belongs to no line, so the next one starts at i + 1.
            lines.push_back({{}, i + 1, 0.0F, 0.0F});
            lineWidth = 0.0F;
            continue;
        }
        lines.back().characters += c;
        lineWidth += font.GlyphFor(c).advance * scale;
        if (lineWidth <= placement.rect.width) {
            continue;
        }
        // The line breaks at its last space, which is dropped, and the rest opens the next line.
        // If "one tw" is too wide, "one" stays and "tw" starts at index 0 + 3 + 1 = 4. A word
        // without a space before it runs past the edge, and a space in front does not count, as it
        // would leave an empty line.
        const std::size_t space = lines.back().characters.rfind(U' ');
        if (space != std::u32string::npos && space > 0) {
            std::u32string rest = lines.back().characters.substr(space + 1);
            lines.back().characters.resize(space);
            lineWidth = width(rest);
            lines.push_back({std::move(rest), lines.back().first + space + 1, 0.0F, 0.0F});
        }
    }
    const float lineHeight = font.LineHeight() * scale;
    const float top = BlockTop(text.alignment, placement.rect, lineHeight * static_cast<float>(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A baseline lies one ascent below the top of its line, and each further line is one line
        // height lower.
        lines[i].baseline = top - font.Ascent() * scale - lineHeight * static_cast<float>(i);
        lines[i].left = AlignedX(text.alignment, placement.rect, width(lines[i].characters));
    }
    return lines;
}

float UiSystem::PenAt(const UiText& text, const Placement& placement, const TextLine& line, std::size_t count) const
{
    const FontAtlas& font = *FontOf(text, placement).atlas;
    const float scale = text.fontSize * placement.unit.y / font.PixelHeight();
    float pen = line.left;
    // A count past the end stops at the line's end, which AddCaret uses for selections that go on
    // in the next line.
    for (std::size_t i = 0; i < std::min(count, line.characters.size()); ++i) {
        pen += font.GlyphFor(line.characters[i]).advance * scale;
    }
    return pen;
}

void UiSystem::AddText(const UiText& text, const Placement& placement, std::vector<OverlayQuad>& out) const
{
    // Besides saving work, this keeps FontFor from being asked while no size is held.
    if (fontSizes.empty() || text.text.empty()) {
        return;
    }
    const FontSize& fontSize = FontOf(text, placement);
    const FontAtlas& font = *fontSize.atlas;
    const float scale = text.fontSize * placement.unit.y / font.PixelHeight();
    for (const TextLine& line : LayOutText(text, placement)) {
        float pen = line.left;
        for (const char32_t c : line.characters) {
            const Glyph& glyph = font.GlyphFor(c);
            // Glyphs without a visible box, such as a space, add no quad but still move the pen.
            if (glyph.box.width > 0.0F && glyph.box.height > 0.0F) {
                out.push_back({{pen + glyph.box.x * scale, line.baseline + glyph.box.y * scale, glyph.box.width * scale,
                                glyph.box.height * scale},
                               glyph.uv,
                               text.color,
                               fontSize.texture,
                               placement.clipped,
                               placement.clip});
            }
            pen += glyph.advance * scale;
        }
    }
}

// Adds either the selection or the caret of the focused field, as the flag says, so Draw can put
// the text between the two. It repeats the line layout of the text to find where the characters
// stand.
void UiSystem::AddCaret(const UiText& text, const Placement& placement, bool selection,
                        std::vector<OverlayQuad>& out) const
{
    const UiElement* fieldElement = Find(focused);
    if (fontSizes.empty() || fieldElement == nullptr) {
        return;
    }
    const FontAtlas& font = *FontOf(text, placement).atlas;
    const UiInputField& field = *fieldElement->inputField;
    // Text still being composed shows at the caret, so the caret is drawn behind it.
    const auto caret = static_cast<std::size_t>(field.caretPosition) + DecodeUtf8(field.compositionText).size();
    const auto from = static_cast<std::size_t>(std::min(field.caretPosition, field.selectionAnchor));
    const auto to = static_cast<std::size_t>(std::max(field.caretPosition, field.selectionAnchor));
    const float scale = text.fontSize * placement.unit.y / font.PixelHeight();
    const float ascent = font.Ascent() * scale;
    const float height = font.LineHeight() * scale;
    const std::vector<TextLine> lines = LayOutText(text, placement);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        // A line reaches to the start of the next, so the dropped space or line break between them
        // counts to the earlier one. With "one" and "two" starting at 0 and 4, a caret at 3 stands
        // at the end of "one". The last line has no limit.
        const std::size_t end = i + 1 < lines.size() ? lines[i + 1].first : SIZE_MAX;
        const float bottom = line.baseline + ascent - height;
        if (selection && from < to && from < end && to > line.first) {
            // A selection begun on an earlier line starts at this line's left edge, and one that
            // goes on is cut at its end. A selection from 2 to 6 over "one" and "two" marks the
            // last letter of the first and the first two of the second.
            const float x0 = PenAt(text, placement, line, from > line.first ? from - line.first : 0);
            const float x1 = PenAt(text, placement, line, to - line.first);
            out.push_back(
                {{x0, bottom, x1 - x0, height}, {0, 0, 1, 1}, selectionColor, {}, placement.clipped, placement.clip});
        }
        if (!selection && caret >= line.first && caret < end) {
            const float x = PenAt(text, placement, line, caret - line.first);
            // One canvas unit wide, but at least a pixel, so the caret does not vanish on a small
            // canvas.
            const float width = std::max(placement.unit.x, 1.0F);
            out.push_back(
                {{x, bottom, width, height}, {0, 0, 1, 1}, text.color, {}, placement.clipped, placement.clip});
        }
    }
}

void UiSystem::Draw(RenderScene& scene)
{
    Layout();
    std::vector<OverlayQuad>& out = scene.Overlay();
    // The overlay is rebuilt on each call, so quads of removed elements do not linger.
    out.clear();
    for (const UiElementId id : drawOrder) {
        const UiElement& element = nodes.Get(id)->element;
        const Placement& placement = placements[id];
        const std::size_t first = out.size();
        if (element.image && element.image->enabled) {
            // Starts as a plain area of the image's colour; the texture and its coordinates are
            // filled in below if both sprite and texture are found.
            OverlayQuad quad{placement.rect, {0, 0, 1, 1}, element.image->color, {}, placement.clipped, placement.clip};
            const SpriteData* sprite = scene.FindSprite(element.image->sprite);
            const Image* texture = sprite == nullptr ? nullptr : scene.FindTexture(sprite->texture);
            if (texture != nullptr) {
                const auto w = static_cast<float>(texture->width);
                const auto h = static_cast<float>(texture->height);
                quad.texture = sprite->texture;
                // The sprite's pixels become fractions of the texture: a sprite at 64, 0 of size
                // 32 by 32 in a texture of 128 by 64 gives 0.5, 0, 0.25 and 0.5.
                quad.uv = {sprite->rect.x / w, sprite->rect.y / h, sprite->rect.width / w, sprite->rect.height / h};
            }
            out.push_back(quad);
        }
        if (element.text && element.text->enabled) {
            // The focused field's selection lies under its text and the caret over it.
            const UiElement* field = Find(focused);
            // The focus is on the field, while the text may be another element, so the field's
            // textComponent is compared. Focus accepts just elements with an inputField, which is
            // why it is read directly.
            const bool editing = field != nullptr && field->inputField->textComponent == id;
            if (editing) {
                AddCaret(*element.text, placement, true, out);
            }
            AddText(*element.text, placement, out);
            if (editing) {
                AddCaret(*element.text, placement, false, out);
            }
        }
        // The element's quads were laid out unturned and are turned together here, starting at
        // first so that earlier elements are not turned again. The clip stays as it is, being in
        // screen space already.
        for (std::size_t i = first; i < out.size(); ++i) {
            out[i].rect = placement.turn.Moved(out[i].rect);
            out[i].angle = placement.turn.angle;
        }
    }
}

} // namespace facility
