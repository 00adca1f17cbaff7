/*
 * Keeps two warhead flags in step with two levers. Start sets up a repeating Check that copies
 * lever angles into the flags, while ChangeState writes levers and flags together, so its result
 * holds without waiting up to 10 s for the next check.
 */
#include "game/events/room2nuclear.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "game/machinery/Lever.hpp"

namespace facility {

namespace {

constexpr float Armed = 90.0F;
constexpr float Disarmed = -90.0F;
constexpr double FirstCheckSeconds = 5.0;
constexpr double CheckSeconds = 10.0;

// The flag changes only at the two exact end angles, so a lever at 0 keeps the last state, as does
// a missing lever.
void Follow(const Handle<Lever>& lever, bool& flag)
{
    const Lever* handle = lever.Get();
    if (handle == nullptr) {
        return;
    }
    if (handle->rotationX == Armed) {
        flag = true;
    } else if (handle->rotationX == Disarmed) {
        flag = false;
    }
}

// The flag is set even when there is no lever to turn.
void Put(const Handle<Lever>& lever, bool armed, bool& flag)
{
    if (Lever* handle = lever.Get()) {
        handle->SetAngle(armed ? Armed : Disarmed);
    }
    flag = armed;
}

} // namespace

const ComponentType& room2nuclear::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<room2nuclear>("room2nuclear").Method("Check", &room2nuclear::Check);
    return type;
}

void room2nuclear::VisitFields(FieldVisitor& fields)
{
    fields.Field("AWEnabled", AWEnabled);
    fields.Field("OWEnabled", OWEnabled);
    fields.Field("AWLever", AWLever);
    fields.Field("OWLever", OWLever);
}

void room2nuclear::Start() { InvokeRepeating("Check", FirstCheckSeconds, CheckSeconds); }

void room2nuclear::Check()
{
    Follow(AWLever, AWEnabled);
    Follow(OWLever, OWEnabled);
}

void room2nuclear::ChangeState(bool AW, bool OW)
{
    Put(AWLever, AW, AWEnabled);
    Put(OWLever, OW, OWEnabled);
}

} // namespace facility
