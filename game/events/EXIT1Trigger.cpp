/*
 * Handles three kinds of approach volume with one component, choosing the action by the Trigger
 * number when the player enters. The guard's volume stays in place and repeats FakeShoot by timed
 * calls for as long as shoot is set, which entering and leaving switch on and off. The start and
 * sky volumes act once: they disable their collider, do their work and destroy their object. The
 * start volume is what enables the EXIT1 finale.
 */
#include "game/events/EXIT1Trigger.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/anim/Animator.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/Collider.hpp"
#include "engine/services/render/Camera.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/events/Apache.hpp"
#include "game/events/EXIT1.hpp"
#include "game/gameflow/GameText.hpp"
#include "game/machinery/DoorScript.hpp"
#include "game/machinery/RotateObject.hpp"
#include "game/machinery/testhand.hpp"
#include "game/player/Health.hpp"

namespace facility {

namespace {

constexpr const char* PlayerTag = "Player";
constexpr const char* SirenClip = "Alarm3";
constexpr const char* GuardState = "Idle to combat";
constexpr const char* GuardDeath = "game.death.exit1Guard";
constexpr float SkyFarClip = 150.0F;

Apache* HelicopterOf(const Handle<GameObject>& pivot)
{
    const GameObject* object = pivot.Get();
    return object != nullptr ? object->GetComponentInChildren<Apache>(true) : nullptr;
}

void ShowSky(SceneManager& scenes)
{
    if (Camera* camera = Camera::main(scenes)) {
        camera->farClipPlane = SkyFarClip;
        camera->clearFlags = CameraClearFlags::Skybox;
    }
}

} // namespace

const ComponentType& EXIT1Trigger::StaticType()
{
    // FakeShoot must be registered under exactly this name, since it schedules its own next call
    // through Invoke with the string.
    static const ComponentType type = ComponentType::Define<EXIT1Trigger>("EXIT1Trigger")
                                          .Method("RunTrigger1", &EXIT1Trigger::RunTrigger1)
                                          .Method("RunTrigger2", &EXIT1Trigger::RunTrigger2)
                                          .Method("RunTrigger3", &EXIT1Trigger::RunTrigger3)
                                          .Method("FakeShoot", &EXIT1Trigger::FakeShoot);
    return type;
}

void EXIT1Trigger::VisitFields(FieldVisitor& fields)
{
    fields.Field("Trigger", Trigger);
    fields.Field("Siren", Siren);
    fields.Field("rot1", rot1);
    fields.Field("door1", door1);
    fields.Field("exit1_event", exit1_event);
    fields.Field("guard", guard);
    fields.Field("player", player);
    fields.Field("shoot", shoot);
}

void EXIT1Trigger::OnTriggerEnter(Collider& other)
{
    if (!other.gameObject().CompareTag(PlayerTag)) {
        return;
    }
    // RunTrigger1 sets player, so a set handle means the guard has already been started and must
    // not be started again; a second start would add another series of shots.
    if (player.Get() != nullptr) {
        // Back in the guard's volume: the fire goes on only if its series has not run out yet.
        shoot = true;
        return;
    }
    switch (Trigger) {
    case Guard:
        RunTrigger1();
        break;
    case Start:
        RunTrigger2();
        break;
    case Sky:
        RunTrigger3();
        break;
    // Other numbers, including the default 0, make the volume do nothing.
    default:
        break;
    }
}

void EXIT1Trigger::OnTriggerExit(Collider& other)
{
    // An unset player means the guard was never started here, so there is no fire to stop.
    if (!other.gameObject().CompareTag(PlayerTag) || player.Get() == nullptr) {
        return;
    }
    // Clearing the flag ends the series: the call still pending finds shoot off and returns
    // without scheduling another.
    shoot = false;
    FakeShoot();
}

void EXIT1Trigger::RunTrigger1()
{
    if (AudioSource* siren = Siren.Get()) {
        if (const LoadFiles* registry = LoadFiles::instance.Get()) {
            siren->clip = LoadFiles::GetClip(registry->SelectedMod.sounds.AlarmSFX, SirenClip);
        }
        siren->Play();
    }
    if (const GameObject* figure = guard.Get()) {
        if (Animator* animator = figure->GetComponentInChildren<Animator>(true)) {
            animator->Play(GuardState);
        }
    }
    shoot = true;
    if (Health* health = Health::instance.Get()) {
        // Taken from Health instead of the collider that entered. Without a Health instance the
        // handle stays unset, and the next entry runs the whole start again.
        player = &health->transform();
    }
    FakeShoot();
}

void EXIT1Trigger::RunTrigger2()
{
    // Done first so that the volume cannot be entered again while the rest runs.
    DisableOwnVolume();
    Apache* helicopter = HelicopterOf(rot1);
    if (helicopter != nullptr) {
        helicopter->ChangeLook();
    }
    if (DoorScript* door = door1.Get()) {
        // The same UseDoor call opens a shut door in EXIT1, so it is made here only when the door
        // is open.
        if (door->opened) {
            door->UseDoor(true, false);
        }
        for (testhand* button : door->gameObject().GetComponentsInChildren<testhand>(true)) {
            // Cutting the buttons off from the door keeps the player from opening it again once
            // the finale has begun.
            button->door = nullptr;
        }
    }
    if (EXIT1* finale = exit1_event.Get()) {
        // The finale is placed switched off, and enabling it is what lets its Start run and the
        // timeline begin.
        finale->SetEnabled(true);
    }
    if (helicopter != nullptr) {
        helicopter->SetEnabled(true);
    }
    // The pivot stops circling here, so the helicopter just enabled is no longer carried around by
    // it.
    if (const GameObject* pivot = rot1.Get()) {
        if (RotateObject* circling = pivot->GetComponent<RotateObject>()) {
            circling->SetEnabled(false);
        }
    }
    scenes().Destroy(gameObject());
}

void EXIT1Trigger::RunTrigger3()
{
    ShowSky(scenes());
    DisableOwnVolume();
    ShowSky(scenes());
    scenes().Destroy(gameObject());
}

void EXIT1Trigger::FakeShoot()
{
    if (!shoot) {
        return;
    }
    const Transform* target = player.Get();
    GameObject* figure = guard.Get();
    if (figure != nullptr && target != nullptr) {
        const Vector3 at = target->position();
        // Aiming at the player's x and z but the guard's own height turns the figure without
        // tilting it up or down.
        figure->transform().LookAt(Vector3(at.x, figure->transform().position().y, at.z));
        if (AudioSource* gun = figure->GetComponent<AudioSource>()) {
            if (const LoadFiles* registry = LoadFiles::instance.Get()) {
                gun->PlayOneShot(registry->SelectedMod.sounds.GunshotSFX);
            }
        }
    }
    // The hit is dealt apart from the figure and its sound, so a missing guard or clip registry
    // does not hold it back.
    if (Health* health = Health::instance.Get()) {
        health->Shoot(HitChance, 1, false, GameText(GuardDeath));
    }
    // Each shot schedules the next, which at 0.1 s makes about ten calls a second until shoot is
    // cleared.
    Invoke("FakeShoot", ShotSeconds);
}

void EXIT1Trigger::DisableOwnVolume()
{
    if (BoxCollider* volume = GetComponent<BoxCollider>()) {
        volume->SetEnabled(false);
    }
}

} // namespace facility
