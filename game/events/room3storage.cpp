/*
 * Opens one door for a group of levers and then disables each lever together with its box
 * collider, so a single pull uses up the whole group.
 */
#include "game/events/room3storage.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "game/events/RoomEventFrame.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/machinery/Lever.hpp"

namespace facility {

const ComponentType& room3storage::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<room3storage>("room3storage").Method("OpenDoor", &room3storage::OpenDoor);
    return type;
}

void room3storage::VisitFields(FieldVisitor& fields)
{
    fields.Field("door", door);
    fields.Field("levers", levers);
}

void room3storage::OpenDoor()
{
    // A missing door does not stop the levers from being disabled below.
    if (DoorScript* storage = door.Get()) {
        RoomEventFrame::OpenIfClosed(*storage);
    }
    for (const Handle<Lever>& handle : levers) {
        if (Lever* lever = handle.Get()) {
            lever->SetEnabled(false);
            // The collider is a separate component, so disabling the lever alone would leave it
            // enabled.
            if (BoxCollider* box = lever->GetComponent<BoxCollider>()) {
                box->SetEnabled(false);
            }
        }
    }
}

} // namespace facility
