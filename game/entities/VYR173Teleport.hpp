#pragma once

#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class GameObject;

// Brings the VYR-173 entity back into play when it has fallen far behind: every 5 s it may move to a relocation
// point (tagged "VYR173Teleport") ahead of it near the player, or, rarely, onto a squad member once the squad has
// come.
class VYR173Teleport final : public Behaviour {
    FACILITY_COMPONENT(VYR173Teleport)

    static constexpr float FarBehind = 75.0F;
    static constexpr float NearestPoint = 25.0F;
    static constexpr float FarthestPoint = 50.0F;

    std::vector<Handle<GameObject>> waypoints;
    std::vector<Handle<GameObject>> selected;
    Handle<GameObject> player;

    void VisitFields(FieldVisitor& fields) override;

    void Check();

protected:
    void Start() override;

private:
    void ChoosePoint();
};

} // namespace facility
