/*
 * Switches a room's event object on after contact with an object tagged Player. The contact leads
 * to a single roll, and the component is destroyed afterwards whether or not the roll succeeded.
 * Activate is also registered by name, and called that way it skips the roll.
 */
#include "game/events/Events.hpp"

#include "engine/core/Random.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/physics/Collider.hpp"

namespace facility {

namespace {

constexpr float Always = 1.0F;
// An integer draw over 11 values, of which 6 switch the event on.
constexpr int Outcomes = 11;
constexpr int HighestSwitchingOn = 5;

} // namespace

const ComponentType& Events::StaticType()
{
    static const ComponentType type = ComponentType::Define<Events>("Events")
                                          .Method("ActivateEventTrigger", &Events::ActivateEventTrigger)
                                          .Method("Activate", &Events::Activate);
    return type;
}

void Events::VisitFields(FieldVisitor& fields)
{
    fields.Field("type", type);
    fields.Field("Event", Event);
}

void Events::OnTriggerEnter(Collider& other)
{
    if (other.CompareTag("Player")) {
        ActivateEventTrigger();
    }
}

void Events::ActivateEventTrigger()
{
    if (rolled) {
        return;
    }
    rolled = true;
    // With `type` 1 the draw is skipped altogether. Otherwise 0 to 5 activate the event and 6 to
    // 10 leave it off.
    if (type == Always || Random::Range(0, Outcomes) <= HighestSwitchingOn) {
        Activate();
    }
    scenes().Destroy(*this);
}

void Events::Activate()
{
    // An empty handle leaves nothing to switch on, but the trigger is still used up.
    if (GameObject* event = Event.Get()) {
        event->SetActive(true);
    }
}

} // namespace facility
