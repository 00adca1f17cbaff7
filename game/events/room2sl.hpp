#pragma once

#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class DoorScript;
class GameObject;
class Lever;
class LevelObject;
class Transform;
class VYR049AI;

// The light-zone lockdown room. On the player's first entry its doors lock open and a VYR-049 comes out, walks to
// a first point, waits there, walks to a second and is then let loose; the room's lever lifts the light-zone
// lockdown. Its progress: 0 before the first entry, 1 VYR-049 placed, 2 on its second leg, 3 let loose.
class room2sl final : public Behaviour {
    FACILITY_COMPONENT(room2sl)

    std::vector<Handle<DoorScript>> doors;
    Handle<GameObject> ray; // shown once the lockdown is lifted
    Handle<Lever> lever;
    Handle<Transform> vyr049spawnPoint;
    std::vector<Handle<GameObject>> vyr049MovePoint; // the ends of the two legs
    Handle<VYR049AI> vyr049;
    int vyr049times = 0; // checks since VYR-049 reached the end of a leg; never reset
    bool second = false;
    Handle<LevelObject> lo;

    static constexpr int Placed = 1;
    static constexpr int SecondLeg = 2;
    static constexpr int Released = 3;
    static constexpr int ChecksAtAPoint = 7;
    static constexpr double CheckSeconds = 1.0;

    void VisitFields(FieldVisitor& fields) override;

    // A pull of the lockdown lever: the lockdown is lifted, the lever works once.
    void UseLever();
    // One check of the walk, every second while VYR-049 is held.
    void wait();

protected:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void LockTheDoorsOpen();
    void PlaceVYR049();
    void Hold(VYR049AI& entity, int leg);
    void WriteState(int state);
    void EndIfTheLockdownIsLifted();
};

} // namespace facility
