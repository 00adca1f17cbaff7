#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/Transform.hpp"
#include "game/interfaces/DoorActivation.hpp"

namespace facility {

// Keeps the generated doors within 50 units of the player active and hides the rest, on a timer and after every
// teleport. It belongs on the player's body alone. Its two end-area switches tear the facility down around the
// Gate A surface and the Gate B exit and stop the culling for good.
class Enable_Disable final : public Behaviour, public DoorActivation {
    FACILITY_COMPONENT(Enable_Disable)

    // Every door placed by the door spawner, hidden ones included.
    std::vector<Handle<Transform>> doors;

    static constexpr float Reach = 50.0F;

    void VisitFields(FieldVisitor& fields) override;

    void Check() override;
    void updateObjects() override;
    void UpdateList();
    // The Gate B end area: only what is tagged "exit1" stays.
    void EXIT1();
    // The Gate A end area: only what is tagged "gateaentrance" stays.
    void gateA();

protected:
    void Start() override;

private:
    void EndArea(std::string_view keptTag);
};

} // namespace facility
