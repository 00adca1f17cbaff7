#pragma once

#include <cstddef>

namespace facility {

class SceneManager;
class UiSystem;

// Brings the interface in line with the scene's interface objects (those with a ui::RectTransform), in
// hierarchy order: each object's element, its place among its siblings, its active state and its widgets.
// Returns how many elements there are.
std::size_t MirrorInterface(SceneManager& scenes, UiSystem& ui);

} // namespace facility
