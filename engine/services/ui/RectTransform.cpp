/*
 * Keeps an object's rectangle and its interface element in step, in both directions. Element
 * creates the element on first need, and PushRect first takes over changes made in the interface,
 * then writes the component's own. Relink refreshes the stored canvas, widgets, pointer flag and
 * rectangle above, which MirrorInto and PlaceInto rely on, so it has to run before them.
 * pushedRect, pushedStamp and pushedActive record what was last written; comparing against them
 * tells which side has changed.
 */
#include "engine/services/ui/RectTransform.hpp"

#include "engine/core/Guard.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/ui/Canvas.hpp"
#include "engine/services/ui/PointerEvents.hpp"
#include "engine/services/ui/UiSystem.hpp"
#include "engine/services/ui/Widget.hpp"

namespace facility::ui {

namespace {

bool SameRect(const facility::RectTransform& a, const facility::RectTransform& b)
{
    return a.anchorMin == b.anchorMin && a.anchorMax == b.anchorMax && a.pivot == b.pivot &&
           a.anchoredPosition == b.anchoredPosition && a.sizeDelta == b.sizeDelta && a.localScale == b.localScale &&
           a.rotation == b.rotation;
}

} // namespace

const ComponentType& RectTransform::StaticType()
{
    static const ComponentType type = ComponentType::Define<RectTransform>("RectTransform");
    return type;
}

void RectTransform::VisitFields(FieldVisitor& fields)
{
    // Position, scale and rotation are not visited here, as they live in the object's Transform.
    fields.Field("anchorMin", anchorMin);
    fields.Field("anchorMax", anchorMax);
    fields.Field("pivot", pivot);
    fields.Field("sizeDelta", sizeDelta);
}

Vector2 RectTransform::anchoredPosition() const { return Vector2(transform().localPosition()); }

void RectTransform::SetAnchoredPosition(const Vector2& position)
{
    transform().SetLocalPosition({position, transform().localPosition().z});
}

Vector2 RectTransform::ScreenPosition()
{
    const UiElementId own = Element();
    if (!own) {
        return Vector2(0.0F);
    }
    // Fields changed since the last push must reach the element before it is measured.
    PushRect(*Interface()->Find(own));
    return Interface()->ScreenPosition(own);
}

void RectTransform::SetScreenPosition(const Vector2& screen)
{
    const UiElementId own = Element();
    if (!own) {
        return;
    }
    // Pixels become canvas units: at scale 2, a target 40 pixels to the right moves the rectangle
    // by 20.
    const Vector2 moveBy = (screen - ScreenPosition()) / canvasScale();
    SetAnchoredPosition(anchoredPosition() + moveBy);
}

float RectTransform::canvasScale()
{
    UiElementId canvas = Element();
    if (!canvas) {
        return 1.0F;
    }
    const UiSystem& ui = *Interface();
    // The scale is read from the topmost element, so climb until no parent is left.
    while (ui.Parent(canvas)) {
        canvas = ui.Parent(canvas);
    }
    return ui.CanvasScale(canvas);
}

Rect RectTransform::ScreenRect()
{
    const UiElementId own = Element();
    if (!own) {
        return {};
    }
    PushRect(*Interface()->Find(own));
    return Interface()->ScreenRect(own);
}

UiElementId RectTransform::Element()
{
    RenderModule* module = scenes().services().Find<RenderModule>();
    if (module == nullptr || gameObject().IsTemplate()) {
        return {};
    }
    UiSystem& ui = module->ui();
    if (ui.Find(element) != nullptr) {
        return element;
    }
    if (const Canvas* canvas = GetComponent<Canvas>()) {
        element = ui.CreateCanvas(name(), canvas->Settings());
    } else {
        RectTransform* parentRect = ParentRect();
        // Asking the parent for its element creates that one too, on up to the canvas, so objects
        // may be asked in any order. Without a canvas at the top no element is made.
        const UiElementId parent = parentRect != nullptr ? parentRect->Element() : UiElementId{};
        if (!parent) {
            return {};
        }
        pushedRect = Layout();
        pushedStamp = transform().changeStamp();
        element = ui.CreateElement(parent, name(), pushedRect);
    }
    // The new element is taken to be active. An old false left here could look to MirrorInto like
    // a switch made in the interface, and turn the object on.
    pushedActive = true;
    module->Own(*this, element);
    return element;
}

UiSystem* RectTransform::Interface() const
{
    RenderModule* module = scenes().services().Find<RenderModule>();
    return module != nullptr ? &module->ui() : nullptr;
}

bool RectTransform::Relink(bool rectanglesChanged)
{
    const auto& components = gameObject().components();
    const Handle<Component> newest(components.back().get());
    // The count and the newest component stand for the whole list, so the searches below run only
    // when one of them differs.
    if (components.size() != linkedCount || !(newest == linkedNewest)) {
        linkedCount = components.size();
        linkedNewest = newest;
        ownCanvas = GetComponent<Canvas>();
        widgets.clear();
        for (Widget* widget : gameObject().GetComponents<Widget>()) {
            widgets.emplace_back(*widget);
        }
        hasPointerEvents = GetComponent<PointerEvents>() != nullptr;
    }
    const Handle<Transform> parent(transform().parent());
    // A rectangle further up than the parent may have been moved with the objects in between.
    const bool direct = parent && rectAbove && &rectAbove->transform() == parent.Get();
    // The stored rectangle is kept only if it sits on the direct parent; otherwise the ancestors
    // are walked again at each call.
    if (!rectanglesChanged && parent == linkedParent && direct) {
        return false;
    }
    linkedParent = parent;
    const Handle<RectTransform> above(ParentRect());
    const bool changed = !(above == rectAbove);
    rectAbove = above;
    return changed;
}

UiElementId RectTransform::MirrorInto(UiSystem& ui)
{
    UiElement* shown = ui.Find(element);
    if (shown == nullptr) {
        if (!Element()) {
            return {};
        }
        shown = ui.Find(element);
    }
    if (const Canvas* own = ownCanvas.Get()) {
        shown->canvas = own->Settings();
    } else {
        PushRect(*shown);
    }
    ConnectPointerEvents(*shown);
    // pushedActive is the state last settled, so a difference means the element was switched in
    // the interface, and the object follows.
    if (shown->active != pushedActive) {
        gameObject().SetActive(shown->active);
    }
    // What the object's switching ran may have changed the interface: look the element up again.
    pushedActive = gameObject().activeInHierarchy() && !IsPendingDestroy();
    // An object under an inactive parent ends up hidden whatever the interface asked for, and so
    // does one waiting to be destroyed.
    if (const UiElement* now = ui.Find(element); now != nullptr && now->active != pushedActive) {
        ui.SetActive(element, pushedActive);
    }
    return element;
}

void RectTransform::PlaceInto(UiSystem& ui)
{
    if (ui.Find(element) == nullptr) {
        return;
    }
    if (!ownCanvas) {
        if (const RectTransform* above = rectAbove.Get(); above != nullptr && above->element) {
            ui.SetParent(element, above->element);
        }
    }
    // Each call moves the element to the end, so placing siblings one after another leaves them in
    // the order of the calls.
    ui.SetAsLastSibling(element);
}

void RectTransform::OnDestroy()
{
    if (UiSystem* ui = Interface()) {
        ui->Destroy(element);
    }
    element = {};
}

void RectTransform::ConnectPointerEvents(UiElement& shown)
{
    if (pointerEventsConnected || !hasPointerEvents) {
        return;
    }
    pointerEventsConnected = true;
    using Event = void (PointerEvents::*)(const PointerEventData&);
    // The callbacks hold a handle to the object and look up its receivers at each event, so a
    // destroyed object is ignored and a component added later is heard.
    const auto deliver = [object = Handle<GameObject>(gameObject())](Event event, std::string_view name) {
        return [object, event, name](const PointerEventData& data) {
            if (!object) {
                return;
            }
            for (PointerEvents* receiver : object->GetComponents<PointerEvents>()) {
                // PointerEvents does not derive from Behaviour, so dynamic_cast crosses over to
                // the Behaviour base of the same component; a receiver without one is skipped.
                auto* behaviour = dynamic_cast<Behaviour*>(receiver);
                if (behaviour != nullptr && behaviour->isActiveAndEnabled()) {
                    CallGuarded(behaviour->TypeName(), name, [&] { (receiver->*event)(data); });
                }
            }
        };
    };
    shown.pointer = {.onPointerDown = deliver(&PointerEvents::OnPointerDown, "OnPointerDown"),
                     .onPointerUp = deliver(&PointerEvents::OnPointerUp, "OnPointerUp"),
                     .onPointerClick = deliver(&PointerEvents::OnPointerClick, "OnPointerClick"),
                     .onBeginDrag = deliver(&PointerEvents::OnBeginDrag, "OnBeginDrag"),
                     .onDrag = deliver(&PointerEvents::OnDrag, "OnDrag"),
                     .onEndDrag = deliver(&PointerEvents::OnEndDrag, "OnEndDrag")};
}

facility::RectTransform RectTransform::Layout() const
{
    return {.anchorMin = anchorMin,
            .anchorMax = anchorMax,
            .pivot = pivot,
            .anchoredPosition = anchoredPosition(),
            .sizeDelta = sizeDelta,
            .localScale = Vector2(transform().localScale()),
            .rotation = Rotation()};
}

float RectTransform::Rotation() const
{
    // Turns about the other axes have no meaning on a flat interface; z turns counter-clockwise on the screen.
    const float degrees = transform().localEulerAngles().z;
    // 350 becomes -10 while 180 stays 180, so a small clockwise turn reads as a small negative
    // angle.
    return degrees > 180.0F ? degrees - 360.0F : degrees;
}

RectTransform* RectTransform::ParentRect() const
{
    for (const Transform* above = transform().parent(); above != nullptr; above = above->parent()) {
        if (auto* rect = above->gameObject().GetComponent<RectTransform>()) {
            return rect;
        }
    }
    return nullptr;
}

void RectTransform::PushRect(UiElement& shown)
{
    if (shown.canvas) {
        return;
    }
    // A rectangle unlike the last one pushed was changed through the interface. It is copied into
    // the fields first, so it wins over changes made to them since.
    if (!SameRect(shown.rect, pushedRect)) {
        anchorMin = shown.rect.anchorMin;
        anchorMax = shown.rect.anchorMax;
        pivot = shown.rect.pivot;
        sizeDelta = shown.rect.sizeDelta;
        SetAnchoredPosition(shown.rect.anchoredPosition);
        const Vector3 scale = transform().localScale();
        transform().SetLocalScale({shown.rect.localScale, scale.z});
        // Writing the angles sets x and y to zero, so it is done only when the interface really
        // turned the element.
        if (shown.rect.rotation != pushedRect.rotation) {
            transform().SetLocalEulerAngles({0.0F, 0.0F, shown.rect.rotation});
        }
    }
    if (LayoutChanged()) {
        pushedRect = Layout();
        pushedStamp = transform().changeStamp();
    }
    shown.rect = pushedRect;
}

bool RectTransform::LayoutChanged() const
{
    // The stamp stands for the Transform's values; the other four are plain members that leave no
    // trace when set, so they are compared directly.
    return transform().changeStamp() != pushedStamp || anchorMin != pushedRect.anchorMin ||
           anchorMax != pushedRect.anchorMax || pivot != pushedRect.pivot || sizeDelta != pushedRect.sizeDelta;
}

} // namespace facility::ui
