/*
 * Keeps two independent closures on a patrol point, one per kind of walker. Stop and Stop049 each
 * raise a flag and schedule its clearing by method name, so nobody has to reopen the point.
 */
#include "game/entities/NTFWayPoint.hpp"

#include "engine/scene/FieldVisitor.hpp"

namespace facility {

const ComponentType& NTFWayPoint::StaticType()
{
    // "wait" and "wait049" must match the names that Stop and Stop049 pass to Invoke.
    static const ComponentType type = ComponentType::Define<NTFWayPoint>("NTFWayPoint")
                                          .Method("Stop", &NTFWayPoint::Stop)
                                          .Method("Stop049", &NTFWayPoint::Stop049)
                                          .Method("wait", &NTFWayPoint::wait)
                                          .Method("wait049", &NTFWayPoint::wait049);
    return type;
}

void NTFWayPoint::VisitFields(FieldVisitor& fields)
{
    fields.Field("stop", stop);
    fields.Field("elevator", elevator);
    fields.Field("number", number);
    fields.Field("stop049", stop049);
}

void NTFWayPoint::Stop()
{
    stop = true;
    Invoke("wait", SquadClosed);
}

void NTFWayPoint::Stop049()
{
    stop049 = true;
    Invoke("wait049", VYR049Closed);
}

void NTFWayPoint::wait() { stop = false; }

void NTFWayPoint::wait049() { stop049 = false; }

} // namespace facility
