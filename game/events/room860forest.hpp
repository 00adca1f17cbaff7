#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class GameObject;

// The forest part of the VYR-860 area, with its forest monster. When the monster comes after the part is
// entered belongs to the room event; where it comes is here.
class room860forest final : public Behaviour {
    FACILITY_COMPONENT(room860forest)

    Handle<GameObject> forestMonster; // carries a navigation agent

    void VisitFields(FieldVisitor& fields) override;

    // Puts the monster at whichever of the spawn points inside the two forest doors ("VYR860SpawnPoint1" and
    // "VYR860SpawnPoint2") lies farther from the player, the first on a tie, and shows it there.
    void spawnMonster();
};

} // namespace facility
