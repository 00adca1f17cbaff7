/*
 * Copies the scene's interface objects into the UI system, one pass at a time. A pass gathers the
 * rectangles again if the scene's structure counter moved, lets each living rectangle mirror
 * itself and push its widgets, and puts the elements in order if any is new or was moved. The
 * gathered entries are kept between passes and hold handles, so an object destroyed since is
 * skipped.
 */
#include "engine/services/ui/UiMirror.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/ui/Canvas.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/UiSystem.hpp"
#include "engine/services/ui/Widget.hpp"

namespace facility {

std::size_t UiMirror::Mirror(SceneManager& scenes, UiSystem& ui)
{
    bool reorder = false;
    if (!gathered || scenes.structureChanges() != structureSeen) {
        reorder = Gather(scenes);
    }
    std::size_t count = 0;
    for (Entry& entry : entries) {
        ui::RectTransform* rect = entry.rect.Get();
        if (rect == nullptr) {
            continue;
        }
        const UiElementId id = rect->MirrorInto(ui);
        if (!id) {
            continue;
        }
        ++count;
        // A new element comes last among its siblings, wherever its object stands.
        if (id != entry.element) {
            entry.element = id;
            reorder = true;
        }
        for (const Handle<ui::Widget>& held : rect->Widgets()) {
            if (ui::Widget* widget = held.Get()) {
                widget->Push(ui, id);
            }
        }
    }
    if (reorder) {
        Order(ui);
    }
    // Comes after the loop, when the elements have their new active states, so an edit whose field
    // was hidden in this pass ends now.
    ui.EndHiddenEdit();
    return count;
}

bool UiMirror::Gather(SceneManager& scenes)
{
    gathered = true;
    structureSeen = scenes.structureChanges();
    const std::vector<ui::RectTransform*> found = UnderCanvases(scenes);
    bool changed = found.size() != entries.size();
    for (std::size_t i = 0; !changed && i < found.size(); ++i) {
        changed = entries[i].rect.Get() != found[i];
    }
    if (changed) {
        std::vector<Entry> fresh;
        fresh.reserve(found.size());
        for (ui::RectTransform* rect : found) {
            // Starting from the element the rectangle already has keeps Mirror from taking it for
            // a new one.
            fresh.push_back({*rect, rect->ExistingElement()});
        }
        entries = std::move(fresh);
    }
    bool moved = changed;
    for (ui::RectTransform* rect : found) {
        // Relink stands before the || so that it runs for each rectangle, even once moved is true.
        moved = rect->Relink(changed) || moved;
    }
    return moved;
}

std::vector<ui::RectTransform*> UiMirror::UnderCanvases(SceneManager& scenes)
{
    std::vector<ui::RectTransform*> found;
    // In hierarchy order, a canvas inside another comes after it and was taken with it.
    for (const ui::Canvas* canvas : scenes.FindObjectsOfType<ui::Canvas>(true)) {
        const Transform* parent = canvas->transform().parent();
        // A nested canvas is skipped here, since the search from the outer one already returned
        // its rectangles; taking both would list them twice.
        if (parent == nullptr || parent->gameObject().GetComponentInParent<ui::Canvas>() == nullptr) {
            const std::vector<ui::RectTransform*> rects =
                canvas->gameObject().GetComponentsInChildren<ui::RectTransform>(true);
            found.insert(found.end(), rects.begin(), rects.end());
        }
    }
    return found;
}

void UiMirror::Order(UiSystem& ui)
{
    // The entries are in hierarchy order, so a parent is placed before its children and siblings
    // follow one another as in the scene.
    for (const Entry& entry : entries) {
        if (ui::RectTransform* rect = entry.rect.Get()) {
            rect->PlaceInto(ui);
        }
    }
}

std::size_t MirrorInterface(SceneManager& scenes, UiSystem& ui) { return ui.mirror().Mirror(scenes, ui); }

} // namespace facility
