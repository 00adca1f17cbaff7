#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class GameObject;

// A volume that shows an object while the player (the body tagged "Player") is inside it.
class TriggerGameObjects final : public Behaviour {
    FACILITY_COMPONENT(TriggerGameObjects)

    Handle<GameObject> gObject;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Show(const Collider& other, bool shown) const;
};

} // namespace facility
