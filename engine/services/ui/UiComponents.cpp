/*
 * Registers the interface's component types with a registry and returns the first failure, or
 * success when every type was added.
 */
#include "engine/services/ui/UiComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "engine/services/ui/Button.hpp"
#include "engine/services/ui/Canvas.hpp"
#include "engine/services/ui/Dropdown.hpp"
#include "engine/services/ui/Image.hpp"
#include "engine/services/ui/InputField.hpp"
#include "engine/services/ui/LayoutGroup.hpp"
#include "engine/services/ui/OnScreenButton.hpp"
#include "engine/services/ui/OnScreenStick.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/ScrollRect.hpp"
#include "engine/services/ui/Slider.hpp"
#include "engine/services/ui/Text.hpp"
#include "engine/services/ui/Toggle.hpp"

namespace facility {

Status RegisterUiComponents(ComponentRegistry& registry)
{
    // The braced list is evaluated in full, in the order written, before the loop starts. A failed
    // Add therefore does not keep the later types from being tried, and types already added stay
    // registered when an error is returned.
    for (const Status& added :
         {registry.Add<ui::RectTransform>(), registry.Add<ui::Canvas>(), registry.Add<ui::Text>(),
          registry.Add<ui::Image>(), registry.Add<ui::Button>(), registry.Add<ui::Toggle>(), registry.Add<ui::Slider>(),
          registry.Add<ui::Dropdown>(), registry.Add<ui::InputField>(), registry.Add<ui::ScrollRect>(),
          registry.Add<ui::LayoutGroup>(), registry.Add<ui::OnScreenButton>(), registry.Add<ui::OnScreenStick>()}) {
        if (!added) {
            return added;
        }
    }
    return Status::Ok();
}

} // namespace facility
