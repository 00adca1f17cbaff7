#include "engine/services/ui/UiMirror.hpp"

#include "engine/scene/SceneManager.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/Widget.hpp"

namespace facility {

std::size_t MirrorInterface(SceneManager& scenes, UiSystem& ui)
{
    std::size_t count = 0;
    for (ui::RectTransform* rect : scenes.FindObjectsOfType<ui::RectTransform>(true)) {
        const UiElementId id = rect->MirrorInto(ui);
        if (!id) {
            continue;
        }
        ++count;
        for (ui::Widget* widget : rect->gameObject().GetComponents<ui::Widget>()) {
            widget->Push(ui, id);
        }
    }
    return count;
}

} // namespace facility
