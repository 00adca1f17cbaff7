/*
 * Copies a scroll view component's settings into its interface element and moves the content of
 * such elements. Drags, wheel turns and glides all go through ScrollElement, which applies the
 * allowed axes and the edges and reports the movement that was left after them. A drag adds up in
 * the element until the once-a-frame update turns it into a velocity, and after the release that
 * same update spends the velocity as a glide. All of this state is kept in the element's
 * UiScrollRect.
 */
#include "engine/services/ui/ScrollRect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/ui/UiSystem.hpp"

namespace facility::ui {

namespace {

// Canvas units per second below which a gliding content stops.
constexpr float minimumGlideSpeed = 1.0F;

} // namespace

const ComponentType& ScrollRect::StaticType()
{
    static const ComponentType type = ComponentType::Define<ScrollRect>("ScrollRect");
    return type;
}

void ScrollRect::VisitFields(FieldVisitor& fields)
{
    fields.Field("content", content);
    fields.Field("horizontal", horizontal);
    fields.Field("vertical", vertical);
    fields.Field("inertia", inertia);
    fields.Field("decelerationRate", decelerationRate);
    fields.Field("scrollSensitivity", scrollSensitivity);
}

void ScrollRect::Push(UiSystem& ui, UiElementId target)
{
    // Resolved before the reference below is taken, so that nothing this lookup does to the stored
    // elements can leave that reference dangling.
    const UiElementId moved = ElementOf(content, contentLink, ui);
    UiElement& shown = *ui.Find(target);
    // Made only when absent: later pushes overwrite just the settings, so velocity, dragged and
    // held survive a push in the middle of a drag.
    if (!shown.scrollRect) {
        shown.scrollRect = UiScrollRect{};
    }
    UiScrollRect& scroll = *shown.scrollRect;
    scroll.content = moved;
    scroll.horizontal = horizontal;
    scroll.vertical = vertical;
    scroll.inertia = inertia;
    scroll.decelerationRate = decelerationRate;
    scroll.scrollSensitivity = scrollSensitivity;
}

Vector2 ScrollElement(UiSystem& ui, UiElementId id, const Vector2& delta)
{
    const UiElement* element = ui.Find(id);
    if (element == nullptr || !element->scrollRect) {
        return Vector2(0.0F);
    }
    const UiScrollRect scroll = *element->scrollRect;
    UiElement* content = ui.Find(scroll.content);
    if (content == nullptr) {
        return Vector2(0.0F);
    }
    const Vector2 before = content->rect.anchoredPosition;
    const Vector2 unit = ui.ScreenUnit(id);
    const Vector2 step{scroll.horizontal ? delta.x : 0.0F, scroll.vertical ? delta.y : 0.0F};
    // The delta is in screen pixels and the position in canvas units: at 2 pixels per unit, a
    // 10-pixel drag adds 5 units.
    content->rect.anchoredPosition += step / unit;
    // The corrections below rely on these rectangles including the step just added.
    const Rect view = ui.ScreenRect(id);
    const Rect inner = ui.ScreenRect(scroll.content);
    Vector2 fix{0.0F};
    // Content that is too short or has sunk below the view's top is aligned by its top; otherwise
    // a bottom edge above the view's is pulled down. With a view from 0 to 100 and content 200
    // tall at y = 10, fix.y is -10.
    if (scroll.vertical) {
        const float top = inner.y + inner.height;
        const float viewTop = view.y + view.height;
        if (inner.height <= view.height || top < viewTop) {
            fix.y = viewTop - top;
        } else if (inner.y > view.y) {
            fix.y = view.y - inner.y;
        }
    }
    if (scroll.horizontal) {
        const float right = inner.x + inner.width;
        const float viewRight = view.x + view.width;
        if (inner.width <= view.width || inner.x > view.x) {
            fix.x = view.x - inner.x;
        } else if (right < viewRight) {
            fix.x = viewRight - right;
        }
    }
    content->rect.anchoredPosition += fix / unit;
    // Measured from the start position, so the correction counts too: a push against an edge
    // returns zero.
    return (content->rect.anchoredPosition - before) * unit;
}

void DragScrollElement(UiSystem& ui, UiElementId id, const Vector2& delta)
{
    const Vector2 moved = ScrollElement(ui, id, delta);
    UiElement* element = ui.Find(id);
    if (element == nullptr || !element->scrollRect) {
        return;
    }
    element->scrollRect->held = true;
    // Adds the movement that happened, not the one asked for, so pulling against an edge builds up
    // no velocity.
    element->scrollRect->dragged += moved / ui.ScreenUnit(id);
}

void ReleaseScrollElement(UiSystem& ui, UiElementId id)
{
    UiElement* element = ui.Find(id);
    if (element == nullptr || !element->scrollRect) {
        return;
    }
    element->scrollRect->held = false;
    if (!element->scrollRect->inertia) {
        element->scrollRect->velocity = Vector2(0.0F);
    }
}

void WheelScrollElement(UiSystem& ui, UiElementId id, const Vector2& notches)
{
    UiElement* element = ui.Find(id);
    if (element == nullptr || !element->scrollRect) {
        return;
    }
    element->scrollRect->velocity = Vector2(0.0F);
    const float step = element->scrollRect->scrollSensitivity;
    ScrollElement(ui, id, -notches * step * ui.ScreenUnit(id));
}

void UpdateScrollElement(UiSystem& ui, UiElementId id, float deltaTime)
{
    UiElement* element = ui.Find(id);
    if (element == nullptr || !element->scrollRect || deltaTime <= 0.0F) {
        return;
    }
    UiScrollRect& scroll = *element->scrollRect;
    if (scroll.held) {
        // Dragging 8 units in 0.016 seconds gives 500 units per second. A held frame without a
        // drag gives zero, so content held still before the release does not glide.
        scroll.velocity = scroll.dragged / deltaTime;
        scroll.dragged = Vector2(0.0F);
        return;
    }
    scroll.dragged = Vector2(0.0F);
    if (scroll.velocity == Vector2(0.0F)) {
        return;
    }
    // The exact distance of a velocity falling by the rate each second, so a glide is the same at any frame rate.
    const float rate = std::clamp(scroll.decelerationRate, 0.0F, 1.0F);
    const float kept = std::pow(rate, deltaTime);
    // This is the integral of rate^t over the frame: at 0.135, a speed of 100 covers about 43
    // units in one second. Rates 0 and 1 are handled apart because the logarithm is infinite at 0
    // and zero at 1.
    const float travel = rate <= 0.0F ? 0.0F : rate >= 1.0F ? deltaTime : (kept - 1.0F) / std::log(rate);
    const Vector2 wanted = scroll.velocity * travel * ui.ScreenUnit(id);
    const Vector2 moved = ScrollElement(ui, id, wanted);
    // Lookups above may move elements: take the element again.
    UiScrollRect& gliding = *ui.Find(id)->scrollRect;
    gliding.velocity *= kept;
    // Each axis stops by itself, so reaching the bottom does not end a sideways glide. The
    // tolerance keeps float rounding from passing for an edge.
    for (const int axis : {0, 1}) {
        // Stopped by an edge, or too slow to see.
        const bool blocked = std::abs(moved[axis] - wanted[axis]) > 1e-3F * std::max(std::abs(wanted[axis]), 1.0F);
        if (blocked || std::abs(gliding.velocity[axis]) < minimumGlideSpeed) {
            gliding.velocity[axis] = 0.0F;
        }
    }
}

} // namespace facility::ui
