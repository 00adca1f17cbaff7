/*
 * Switches one object on when the player enters the volume and off when the player leaves; both
 * trigger events go through Show.
 */
#include "game/machinery/TriggerGameObjects.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/physics/Collider.hpp"

namespace facility {

const ComponentType& TriggerGameObjects::StaticType()
{
    static const ComponentType type = ComponentType::Define<TriggerGameObjects>("TriggerGameObjects");
    return type;
}

void TriggerGameObjects::VisitFields(FieldVisitor& fields) { fields.Field("gObject", gObject); }

void TriggerGameObjects::OnTriggerEnter(Collider& other) { Show(other, true); }

void TriggerGameObjects::OnTriggerExit(Collider& other) { Show(other, false); }

// Does nothing when the handle is empty or the collider's object is not tagged "Player", so other
// bodies crossing the volume leave the object's state alone.
void TriggerGameObjects::Show(const Collider& other, bool shown) const
{
    GameObject* shownObject = gObject.Get();
    if (shownObject != nullptr && other.gameObject().CompareTag("Player")) {
        shownObject->SetActive(shown);
    }
}

} // namespace facility
