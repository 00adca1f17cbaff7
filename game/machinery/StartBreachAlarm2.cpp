#include "game/machinery/StartBreachAlarm2.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/services/audio/AudioSource.hpp"

namespace facility {

const ComponentType& StartBreachAlarm2::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<StartBreachAlarm2>("StartBreachAlarm2").Method("Play", &StartBreachAlarm2::Play);
    return type;
}

void StartBreachAlarm2::Play()
{
    if (AudioSource* alarm = gameObject().GetComponent<AudioSource>()) {
        alarm->Play();
    }
}

} // namespace facility
