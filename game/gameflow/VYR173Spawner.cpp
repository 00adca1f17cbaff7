/*
 * Fills a built level with its player, entities and squad in one pass. PlayerCheck looks up the
 * menu's record and the markers, has CheckTemplates confirm a template for each marker found, and
 * then instantiates them; the body comes first because the 106 and 066 entities are handed it. The
 * loading screen is then told to move on, WireBody passes the body to the level's other users, and
 * the component destroys itself. A failed check leaves the component in place with nothing
 * spawned.
 */
#include "game/gameflow/VYR173Spawner.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/gameflow/MainMenuPreferences.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/interfaces/GameNetwork.hpp"
#include "game/interfaces/PlayerBody.hpp"
#include "game/interfaces/PlayerBodyUser.hpp"

namespace facility {

namespace {

// Passes a null body on as well, which happens when the level has no player marker.
void GiveBody(const GameObject& instance, GameObject* body)
{
    for (PlayerBodyUser* user : instance.GetComponentsInChildren<PlayerBodyUser>(true)) {
        user->TakePlayerBody(body);
    }
}

} // namespace

const ComponentType& VYR173Spawner::StaticType()
{
    // The name "PlayerCheck" is bound to Spawn too, so a call by name logs a failure instead of
    // returning a Status.
    static const ComponentType type = ComponentType::Define<VYR173Spawner>("VYR173Spawner")
                                          .Method("Spawn", &VYR173Spawner::Spawn)
                                          .Method("PlayerCheck", &VYR173Spawner::Spawn);
    return type;
}

void VYR173Spawner::VisitFields(FieldVisitor& fields)
{
    fields.Field("MTFs", MTFs);
    fields.Field("vyr173", vyr173);
    fields.Field("vyr106", vyr106);
    fields.Field("player", player);
    fields.Field("vyr066", vyr066);
    fields.Field("mtfsSpawn", mtfsSpawn);
    fields.Field("vyr173Spawn", vyr173Spawn);
    fields.Field("vyr106Spawn", vyr106Spawn);
    fields.Field("playerSpawn", playerSpawn);
    fields.Field("loadScreen", loadScreen);
    fields.Field("introSpawnPoint", introSpawnPoint);
    fields.Field("playerSpawned", playerSpawned);
    fields.Field("vyr066Spawn", vyr066Spawn);
}

void VYR173Spawner::Start() { TakeTemplates(); }

void VYR173Spawner::TakeTemplates()
{
    const ResourcesManager* registry = ResourcesManager::instance.Get();
    // Without a registry the handles stay as they are, and CheckTemplates then reports what is
    // missing.
    if (registry == nullptr) {
        return;
    }
    vyr173 = registry->GetObject("173");
    vyr106 = registry->GetObject("106");
    player = registry->GetObject("FPSController");
    vyr066 = registry->GetObject("066");
}

void VYR173Spawner::Spawn()
{
    if (const Status spawned = PlayerCheck(); !spawned) {
        Log::Error("VYR173Spawner: " + spawned.message());
    }
}

Status VYR173Spawner::PlayerCheck()
{
    // Covers a call that comes before Start, or a Start that found no registry.
    if (!player) {
        TakeTemplates();
    }
    const MainMenuPreferences* record = scenes().FindObjectOfType<MainMenuPreferences>(true);
    const bool openingSequence = record != nullptr && record->intro;
    // Without a menu record the level counts as hosted and without an opening sequence.
    const bool server = record == nullptr || record->server;

    vyr173Spawn = scenes().FindWithTag("vyr173spawn");
    vyr106Spawn = scenes().FindWithTag("vyr106spawn");
    vyr066Spawn = scenes().Find("VYR066Spawn");
    playerSpawn = openingSequence ? introSpawnPoint : Handle<GameObject>(scenes().FindWithTag("playerspawn"));
    mtfsSpawn = scenes().Find("MTF_START");
    // Runs after the marker lookups because a template is required only where its marker was
    // found.
    if (const Status ready = CheckTemplates(); !ready) {
        return ready;
    }

    GameObject* body = SpawnBody(openingSequence, server);
    if (const GameObject* marker = vyr173Spawn.Get()) {
        scenes().Instantiate(*vyr173, marker->transform().position(), IdentityRotation());
    }
    if (const GameObject* marker = vyr106Spawn.Get()) {
        GiveBody(scenes().Instantiate(*vyr106, marker->transform().position(), IdentityRotation()), body);
    }
    if (const GameObject* marker = vyr066Spawn.Get()) {
        GiveBody(scenes().Instantiate(*vyr066, marker->transform().position(), IdentityRotation()), body);
    }
    if (const GameObject* marker = mtfsSpawn.Get()) {
        // CheckTemplates has already found this template, so the lookup is not null here.
        GameObject& squad =
            scenes().Instantiate(*scenes().FindTemplate(MTFs.name), marker->transform().position(), IdentityRotation());
        squad.transform().SetRotation(marker->transform().rotation());
    }

    if (GameObject* screen = loadScreen.Get()) {
        if (VYRLoading* loading = screen->GetComponent<VYRLoading>()) {
            // The flag is set before next(), whose delayed step reads it to go on to the doors.
            loading->PlayerAndNpcsSpawned = true;
            loading->next();
            // Only in this combination did SpawnBody leave the whole body inactive, so the screen
            // is given a handle to it.
            if (!server && openingSequence) {
                loading->player = body;
            }
        }
    }
    // After the report, so a failure here no longer holds up the start.
    try {
        WireBody(body);
    } catch (const std::exception& error) {
        Log::Error(std::string("VYR173Spawner: the player body was not handed to everything: ") + error.what());
    }
    scenes().Destroy(*this);
    return Status::Ok();
}

Status VYR173Spawner::CheckTemplates() const
{
    const auto missing = [](std::string_view name) {
        return Status::Error("the template \"" + std::string(name) + "\" is missing");
    };
    if (playerSpawn && !player) {
        return missing("FPSController");
    }
    if (vyr173Spawn && !vyr173) {
        return missing("173");
    }
    if (vyr106Spawn && !vyr106) {
        return missing("106");
    }
    if (vyr066Spawn && !vyr066) {
        return missing("066");
    }
    if (mtfsSpawn && scenes().FindTemplate(MTFs.name) == nullptr) {
        return missing(MTFs.name);
    }
    return Status::Ok();
}

GameObject* VYR173Spawner::SpawnBody(bool openingSequence, bool server)
{
    const GameObject* marker = playerSpawn.Get();
    if (marker == nullptr) {
        playerSpawned = nullptr;
        return nullptr;
    }
    GameObject& body = scenes().Instantiate(*player, marker->transform().position(), marker->transform().rotation());
    if (GameNetwork* network = scenes().services().Find<GameNetwork>()) {
        // A refused registration is only logged; the body stays in the level and is still
        // returned.
        if (const Status spawned = network->SpawnAsPlayerObject(body, kHostClientId); !spawned) {
            Log::Error("VYR173Spawner: the body is no network player object: " + spawned.message());
        }
    }
    playerSpawned = body;
    // The controllers come on at the first tap or in the opening sequence.
    if (!openingSequence || server) {
        if (PlayerBody* controls = body.GetComponent<PlayerBody>()) {
            controls->SetCharacterControllerEnabled(false);
            controls->SetMovementEnabled(false);
        }
    } else {
        // A client with the opening sequence gets a wholly inactive body. In the other three
        // combinations the body stays active and only its controls are off.
        body.SetActive(false);
    }
    return &body;
}

void VYR173Spawner::WireBody(GameObject* body)
{
    // Looked up by tag only now, after PlayerCheck has instantiated the entity; it is null when no
    // object carries the tag.
    GameObject* entity = scenes().FindWithTag("vyr173");
    for (PlayerBodyUser* user : scenes().FindObjectsOfType<PlayerBodyUser>()) {
        user->TakePlayerBody(body);
        user->TakeVyr173(entity);
    }
}

} // namespace facility
