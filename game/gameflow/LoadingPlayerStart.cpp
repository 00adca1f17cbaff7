/*
 * Puts the player into the game in one of two ways: `OpeningSequence` places the body at the intro
 * and hands it over to that, while `DirectPlay` starts the breach and lets the player move at
 * once. Both first need a `PlayerBody` on the given object and change nothing without one.
 * `LocalBody` finds this device's own body among those in the scene.
 */
#include "game/gameflow/LoadingPlayerStart.hpp"

#include <exception>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/interfaces/ItemTaker.hpp"
#include "game/interfaces/PlayerBody.hpp"
#include "game/machinery/StartBreachAlarm2.hpp"
#include "game/machinery/StartBreachSounds.hpp"

namespace facility::LoadingPlayerStart {

namespace {

PlayerBody* BodyOf(GameObject& bodyObject)
{
    PlayerBody* body = bodyObject.GetComponent<PlayerBody>();
    if (body == nullptr) {
        Log::Error("VYRLoading: the player object " + bodyObject.name() + " has no body to start");
    }
    return body;
}

// Both parts are optional: a scene without the named object, the tagged one or their components
// just skips that effect.
void StartBreach(const SceneManager& scenes)
{
    if (const GameObject* breach = scenes.Find("StartBreachSounds")) {
        if (StartBreachSounds* sounds = breach->GetComponent<StartBreachSounds>()) {
            sounds->SetEnabled(true);
        }
    }
    if (const GameObject* start = scenes.FindWithTag("start")) {
        if (StartBreachAlarm2* alarm = start->GetComponentInChildren<StartBreachAlarm2>()) {
            alarm->Play();
        }
    }
}

void GiveDocuments(const SceneManager& scenes, std::span<const Handle<GameObject>> documents)
{
    // A failure while handing out documents ends as a warning, so it does not stop the start of
    // the game. Items added before it are kept.
    try {
        ItemTaker* inventory = scenes.FindObjectOfType<ItemTaker>();
        if (inventory == nullptr) {
            return;
        }
        for (const Handle<GameObject>& document : documents) {
            if (GameObject* item = document.Get()) {
                inventory->AddItem(*item);
            }
        }
    } catch (const std::exception& error) {
        Log::Warning(std::string("VYRLoading: the start documents were not given: ") + error.what());
    }
}

} // namespace

PlayerBody* LocalBody(const SceneManager& scenes)
{
    for (PlayerBody* body : scenes.FindObjectsOfType<PlayerBody>(true)) {
        if (body->isLocalPlayer()) {
            return body;
        }
    }
    return nullptr;
}

void OpeningSequence(GameObject& bodyObject, const OpeningPlaces& places)
{
    PlayerBody* body = BodyOf(bodyObject);
    if (body == nullptr) {
        return;
    }
    // Movement goes off before the body is placed, and this function does not turn it back on.
    body->SetMovementEnabled(false);
    if (const GameObject* spawn = places.introSpawnPoint) {
        bodyObject.transform().SetPosition(spawn->transform().position());
        bodyObject.transform().SetRotation(spawn->transform().rotation());
    }
    if (places.generator != nullptr) {
        places.generator->SetActive(false);
    }
    if (places.intro != nullptr) {
        places.intro->SetActive(true);
    }
    // The body is switched on only after it stands at the spawn point, and the intro is already
    // active when the sequence begins. Without an intro the body is still shown, but no sequence
    // starts.
    bodyObject.SetActive(true);
    if (places.intro != nullptr) {
        body->BeginOpeningSequence(*places.intro);
    }
}

void DirectPlay(GameObject& bodyObject, std::span<const Handle<GameObject>> documents)
{
    PlayerBody* body = BodyOf(bodyObject);
    if (body == nullptr) {
        return;
    }
    StartBreach(bodyObject.scenes());
    body->SetCharacterControllerEnabled(true);
    body->SetMovementEnabled(true);
    body->BeginDirectPlay();
    // Comes last, when the body is already in play, so a problem with the documents cannot hold
    // back the controls.
    GiveDocuments(bodyObject.scenes(), documents);
}

} // namespace facility::LoadingPlayerStart
