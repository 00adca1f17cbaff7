/*
 * Registers the chamber's component, names its fields for the visitor and puts both levers to a
 * given state, reading the flags back from the angles the levers then hold.
 */
#include "game/events/room049.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/machinery/Lever.hpp"

namespace facility {

const ComponentType& room049::StaticType()
{
    static const ComponentType type = ComponentType::Define<room049>("room049");
    return type;
}

void room049::VisitFields(FieldVisitor& fields)
{
    fields.Field("first", first);
    fields.Field("generatorsEnabled", generatorsEnabled);
    fields.Field("elevatorsPowerEnabled", elevatorsPowerEnabled);
    fields.Field("vyr049Spawned", vyr049Spawned);
    fields.Field("generatorLever", generatorLever);
    fields.Field("elevatorsPowerLever", elevatorsPowerLever);
    fields.Field("Lights", Lights);
}

// The levers work in opposite directions: the generator is on at its maximum, the elevator power
// at its minimum. A flag is true at any angle other than the off end, and a missing lever leaves
// its flag as it was. The lights are only ever switched on here.
void room049::setLevers(bool generator, bool elevators)
{
    Lever* elevatorLever = elevatorsPowerLever.Get();
    Lever* powerLever = generatorLever.Get();
    if (elevatorLever != nullptr) {
        elevatorLever->SetAngle(elevators ? elevatorLever->minRotation : elevatorLever->maxRotation);
        elevatorsPowerEnabled = elevatorLever->rotationX != elevatorLever->maxRotation;
    }
    if (powerLever != nullptr) {
        powerLever->SetAngle(generator ? powerLever->maxRotation : powerLever->minRotation);
        generatorsEnabled = powerLever->rotationX != powerLever->minRotation;
    }
    if (GameObject* lights = Lights.Get(); lights != nullptr && generator) {
        lights->SetActive(true);
    }
}

void room049::useLever() {}

} // namespace facility
