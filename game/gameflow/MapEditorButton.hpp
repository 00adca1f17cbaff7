#pragma once

#include <string_view>

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The main menu's way into the map editor, a scene of its own.
class MapEditorButton final : public Behaviour {
    FACILITY_COMPONENT(MapEditorButton)

    static constexpr std::string_view EditorScene = "MapEditor";

    void Open();
};

} // namespace facility
