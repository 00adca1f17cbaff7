#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/services/ui/UiElement.hpp"

namespace facility {

class SceneManager;
class UiSystem;

namespace ui {
class RectTransform;
}

// Keeps the interface in line with the scene's interface objects: those with a ui::RectTransform on or under an
// object with a ui::Canvas, since a rectangle elsewhere has no place on the screen. The objects are gathered in
// hierarchy order from the canvases down, with what each one needs found once, only when the scene's shape or an
// object's components changed, so the rest of the scene (a level being built) is never walked. Every pass then
// lets each object and widget compare itself with what it last pushed, so an interface that stands still costs a
// few compares per object.
class UiMirror {
public:
    // Brings the interface in line with the objects: each object's element, its place among its siblings, its
    // active state and its widgets. Returns how many elements there are.
    std::size_t Mirror(SceneManager& scenes, UiSystem& ui);

private:
    struct Entry {
        Handle<ui::RectTransform> rect;
        UiElementId element; // as last mirrored
    };

    // Takes the objects again in hierarchy order; whether the elements' places in the interface may have changed.
    bool Gather(SceneManager& scenes);
    // The rectangles of the canvases that have no canvas above, in hierarchy order.
    [[nodiscard]] static std::vector<ui::RectTransform*> UnderCanvases(SceneManager& scenes);
    // Puts every element under its parent's, the elements of one parent in hierarchy order after the rest.
    void Order(UiSystem& ui);

    std::vector<Entry> entries;
    std::uint64_t structureSeen = 0;
    bool gathered = false;
};

// The mirror the interface keeps for the scene: see UiMirror::Mirror.
std::size_t MirrorInterface(SceneManager& scenes, UiSystem& ui);

} // namespace facility
