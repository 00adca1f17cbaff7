#include "engine/services/ui/UiComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "engine/services/ui/Button.hpp"
#include "engine/services/ui/Canvas.hpp"
#include "engine/services/ui/Dropdown.hpp"
#include "engine/services/ui/Image.hpp"
#include "engine/services/ui/InputField.hpp"
#include "engine/services/ui/OnScreenButton.hpp"
#include "engine/services/ui/OnScreenStick.hpp"
#include "engine/services/ui/RectTransform.hpp"
#include "engine/services/ui/ScrollRect.hpp"
#include "engine/services/ui/Slider.hpp"
#include "engine/services/ui/Text.hpp"
#include "engine/services/ui/Toggle.hpp"

namespace facility {

void RegisterUiComponents(ComponentRegistry& registry)
{
    (void)registry.Add<ui::RectTransform>();
    (void)registry.Add<ui::Canvas>();
    (void)registry.Add<ui::Text>();
    (void)registry.Add<ui::Image>();
    (void)registry.Add<ui::Button>();
    (void)registry.Add<ui::Toggle>();
    (void)registry.Add<ui::Slider>();
    (void)registry.Add<ui::Dropdown>();
    (void)registry.Add<ui::InputField>();
    (void)registry.Add<ui::ScrollRect>();
    (void)registry.Add<ui::OnScreenButton>();
    (void)registry.Add<ui::OnScreenStick>();
}

} // namespace facility
