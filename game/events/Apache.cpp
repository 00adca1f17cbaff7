/*
 * Flies a helicopter from one target to the next, with WayGG marking a flight under way and Way
 * its goal. Update moves it first, then turns it: toward LookPoint with random hops when
 * lookAtPlayer is off, toward the player when both lookAtPlayer and PlayerDetected are on.
 * ChangeLook, Crash and Return just set these fields, and the following updates carry the order
 * out.
 */
#include "game/events/Apache.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/render/ParticleSystem.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/machinery/RotateObject.hpp"

namespace facility {

const ComponentType& Apache::StaticType()
{
    static const ComponentType type = ComponentType::Define<Apache>("Apache")
                                          .Method("ChangeLook", &Apache::ChangeLook)
                                          .Method("Crash", &Apache::Crash)
                                          .Method("Return", &Apache::Return);
    return type;
}

void Apache::VisitFields(FieldVisitor& fields)
{
    fields.Field("Propeller", Propeller);
    fields.Field("PlayerDetected", PlayerDetected);
    fields.Field("WayGG", WayGG);
    fields.Field("lookAtPlayer", lookAtPlayer);
    fields.Field("Way", Way);
    fields.Field("Player", Player);
    fields.Field("LookPoint", LookPoint);
    fields.Field("points", points);
    fields.Field("speed", speed);
    fields.Field("PointCrash", PointCrash);
    fields.Field("rotate", rotate);
    fields.Field("smoke", smoke);
    fields.Field("returnPoint", returnPoint);
}

void Apache::Start()
{
    if (AudioSource* propeller = Propeller.Get()) {
        // Without the registry the source plays the clip it already has.
        if (const LoadFiles* registry = LoadFiles::instance.Get()) {
            propeller->clip = registry->SelectedMod.sounds.ApacheSFX;
        }
        propeller->Play();
    }
    Player = scenes().FindWithTag("Player");
    PlayerDetected = true;
    WayGG = true;
}

void Apache::Update()
{
    if (WayGG) {
        Fly();
    }
    if (!lookAtPlayer) {
        if (const GameObject* look = LookPoint.Get()) {
            TurnToward(look->transform().position());
        }
        MaybeHop();
        return;
    }
    if (!PlayerDetected) {
        return;
    }
    if (Player.Get() == nullptr) {
        Player = scenes().FindWithTag("Player");
    }
    if (const GameObject* player = Player.Get()) {
        TurnToward(player->transform().position());
    }
}

void Apache::Fly()
{
    const Transform* way = Way.Get();
    if (way == nullptr) {
        return;
    }
    const Vector3 target = way->position();
    // The step is capped at the target, so a long frame cannot overshoot it.
    transform().SetPosition(MoveTowards(transform().position(), target, speed * time().deltaTime()));
    if (Distance(transform().position(), target) >= Arrived) {
        return;
    }
    // Ends the spin that Crash switches on; ordinary arrivals pass here too.
    if (RotateObject* spin = rotate.Get()) {
        spin->SetEnabled(false);
    }
    WayGG = false;
}

void Apache::TurnToward(const Vector3& point)
{
    const Vector3 at = transform().position();
    // The height of the point is ignored: the direction always drops 8 units, so a point 8 units
    // away across the ground tilts the nose 45 degrees down, and one 80 away about 6.
    const Vector3 direction = Vector3(point.x, at.y - LookBelow, point.z) - at;
    if (glm::length(direction) <= 0.0F) {
        return;
    }
    // Turns by a share of the remaining angle, 6 percent in a 0.02 s frame, so the turn slows as
    // it nears its goal.
    transform().SetRotation(Slerp(transform().rotation(), LookRotation(direction), TurnRate * time().deltaTime()));
}

void Apache::MaybeHop()
{
    // Rolled per frame, so the rate follows the frame rate: at 60 frames a second, about one hop
    // in 8 seconds. It also runs in mid-flight, so a hop can replace a target not yet reached.
    if (points.empty() || Random::Range(1, HopOutcomes) != HopOutcome) {
        return;
    }
    const Handle<GameObject>& next =
        points[static_cast<std::size_t>(Random::Range(0, static_cast<int>(points.size())))];
    // An empty handle keeps the old target, yet the new speed and the flight still apply.
    if (GameObject* point = next.Get()) {
        Way = &point->transform();
    }
    speed = Random::Range(HopSpeedMin, HopSpeedMax);
    WayGG = true;
}

void Apache::ChangeLook() { lookAtPlayer = false; }

void Apache::Crash()
{
    if (RotateObject* spin = rotate.Get()) {
        spin->SetEnabled(true);
    }
    if (GameObject* crash = PointCrash.Get()) {
        Way = &crash->transform();
    }
    speed = CrashSpeed;
    WayGG = true;
}

void Apache::Return()
{
    // With lookAtPlayer on and PlayerDetected off, Update reaches neither turn nor hop, so the
    // heading stays as it is and no hop replaces the return point.
    lookAtPlayer = true;
    PlayerDetected = false;
    WayGG = true;
    Way = returnPoint;
    speed = ReturnSpeed;
}

} // namespace facility
