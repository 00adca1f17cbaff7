#pragma once

#include <string>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace facility {

class ME_Grid;

// One piece button of the map editor: a click selects its piece on the grid and rebuilds the preview.
class EditorRoomButton final : public Behaviour {
    FACILITY_COMPONENT(EditorRoomButton)

    std::string RoomName; // a key of the object-template registry
    Handle<ME_Grid> grid;

    void VisitFields(FieldVisitor& fields) override;

    void Select();
};

} // namespace facility
