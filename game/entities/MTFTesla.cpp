/*
 * Runs a cycle of timed calls set off by a squad member entering the volume. OnTriggerEnter stops
 * the member and starts wait, which calls itself again every 0.2 s while the count lasts, then
 * switches the gate off, lets the members go and schedules teslaAct to bring the gate back. The
 * flag runned spans the whole cycle, so that only one chain of calls is under way, while the list
 * ntf holds the members to release.
 */
#include "game/entities/MTFTesla.hpp"

#include "engine/core/Random.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/nav/NavMeshAgent.hpp"
#include "engine/services/physics/Collider.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/entities/EntitySounds.hpp"
#include "game/entities/NTFAI_improved.hpp"
#include "game/player/Health.hpp"

namespace facility {

const ComponentType& MTFTesla::StaticType()
{
    // Invoke finds these methods by name, so the strings must match those used below.
    static const ComponentType type = ComponentType::Define<MTFTesla>("MTFTesla")
                                          .Method("wait", &MTFTesla::wait)
                                          .Method("teslaAct", &MTFTesla::teslaAct);
    return type;
}

void MTFTesla::VisitFields(FieldVisitor& fields)
{
    fields.Field("tesla", tesla);
    fields.Field("killzone", killzone);
    fields.Field("ntf", ntf);
    fields.Field("times", times);
    fields.Field("runned", runned);
}

void MTFTesla::OnTriggerEnter(Collider& other)
{
    if (!other.CompareTag("MTF1")) {
        return;
    }
    NTFAI_improved* member = other.gameObject().GetComponent<NTFAI_improved>();
    if (member == nullptr) {
        return;
    }
    // Handles are compared so that a member entering again is listed once.
    if (std::find(ntf.begin(), ntf.end(), Handle<NTFAI_improved>(member)) == ntf.end()) {
        ntf.emplace_back(member);
    }
    if (NavMeshAgent* agent = member->agent.Get()) {
        agent->SetIsStopped(true);
    }
    // A member arriving during the hold is stopped and listed above, but starts no second
    // countdown; it goes free with the others.
    if (runned) {
        return;
    }
    if (const LoadFiles* content = LoadFiles::instance.Get()) {
        PlayOnce(other.gameObject().GetComponentInChildren<AudioSource>(),
                 LoadFiles::GetClip(content->SelectedMod.sounds.mtfTeslaSFX, "Tesla0"));
    }
    Invoke("wait", HoldStep);
    runned = true;
}

void MTFTesla::wait()
{
    if (times > 0) {
        // Repeated at each step, so an agent set moving in between halts again within 0.2 s. With
        // 50 steps of 0.2 s the hold lasts about 10 s.
        StopHeld(true);
        --times;
        Invoke("wait", HoldStep);
        return;
    }
    if (GameObject* arc = killzone.Get()) {
        arc->SetActive(false);
    }
    if (GameObject* gate = tesla.Get()) {
        gate->SetActive(false);
    }
    Invoke("teslaAct", GateOff);
    const Health* health = Health::instance.Get();
    const LoadFiles* content = LoadFiles::instance.Get();
    if (health != nullptr && content != nullptr) {
        const std::string line = "Tesla" + std::to_string(Random::Range(1, 4));
        PlayOnce(health->gameObject().GetComponent<AudioSource>(),
                 LoadFiles::GetClip(content->SelectedMod.sounds.mtfTeslaSFX, line));
    }
    // The release must come before the list is cleared, since it walks that list. The count is
    // then refilled for the next cycle.
    StopHeld(false);
    ntf.clear();
    times = HoldSteps;
}

void MTFTesla::teslaAct()
{
    // Cleared before the gate is looked up, so the volume can start a new cycle even without a
    // gate.
    runned = false;
    GameObject* gate = tesla.Get();
    if (gate == nullptr) {
        return;
    }
    gate->SetActive(true);
    const LoadFiles* content = LoadFiles::instance.Get();
    if (content != nullptr) {
        PlayOnce(gate->GetComponent<AudioSource>(), content->SelectedMod.sounds.TeslaPowerUpSFX);
    }
}

void MTFTesla::StopHeld(bool stop)
{
    for (const Handle<NTFAI_improved>& member : ntf) {
        if (NavMeshAgent* agent = member ? member->agent.Get() : nullptr) {
            agent->SetIsStopped(stop);
        }
    }
}

} // namespace facility
