#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace facility {

class GameObject;

// Keeps one zone of the random-walk layout shown and the others hidden: 4 s after it starts it shows light
// containment. At 3 s it takes the player's object out of its parent and hangs the VYR-173 entity below the
// object "NPC's".
class RoomsManager final : public Behaviour {
    FACILITY_COMPONENT(RoomsManager)

    std::vector<Handle<GameObject>> LCZ;
    std::vector<Handle<GameObject>> HCZ;
    std::vector<Handle<GameObject>> EZ;
    Handle<GameObject> Player;
    Handle<GameObject> vyr173;
    Handle<GameObject> LoadingScreen;

    static constexpr double PlayerDelay = 3.0;
    static constexpr double ZoneDelay = 4.0;
    static constexpr int AllZones = 4;

    void VisitFields(FieldVisitor& fields) override;

    // Shows the objects of zone 1, 2 or 3, or of all three for 4; any other number hides them all.
    void ChangeZone(int zone);

protected:
    void Start() override;

private:
    Routine TakeCharacters();
    Routine ShowFirstZone();
    void ShowList(const std::vector<Handle<GameObject>>& objects, std::string_view list, bool shown) const;
};

} // namespace facility
