/*
 * Sets up the characters and switches the layout's zones on and off. Start launches two coroutines
 * that wait side by side, one moving the player and the entity in the hierarchy, the other calling
 * ChangeZone for the first zone. ChangeZone works on the three object lists through ShowList and
 * can be called again for another zone.
 */
#include "game/facility/RoomsManager.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"

namespace facility {

namespace {

constexpr std::string_view PlayerTag = "Player";
constexpr std::string_view VYR173Tag = "vyr173";
constexpr std::string_view EntitiesRoot = "NPC's";

} // namespace

const ComponentType& RoomsManager::StaticType()
{
    static const ComponentType type = ComponentType::Define<RoomsManager>("RoomsManager");
    return type;
}

void RoomsManager::VisitFields(FieldVisitor& fields)
{
    fields.Field("LCZ", LCZ);
    fields.Field("HCZ", HCZ);
    fields.Field("EZ", EZ);
    fields.Field("Player", Player);
    fields.Field("vyr173", vyr173);
    fields.Field("LoadingScreen", LoadingScreen);
}

void RoomsManager::Start()
{
    // Both waits count from here, so the zone appears at 4 s and not at 3 + 4 = 7 s.
    StartCoroutine(TakeCharacters());
    StartCoroutine(ShowFirstZone());
}

Routine RoomsManager::TakeCharacters()
{
    co_await WaitSeconds(PlayerDelay);
    Player = scenes().FindWithTag(PlayerTag);
    vyr173 = scenes().FindWithTag(VYR173Tag);
    if (GameObject* body = Player.Get()) {
        body->transform().SetParent(nullptr, true);
    } else {
        Log::Warning("RoomsManager: no object tagged \"Player\"");
    }
    // The entity is moved only when both it and the root exist. If both are missing, only the root
    // is reported.
    GameObject* entities = scenes().Find(EntitiesRoot);
    if (entities == nullptr) {
        Log::Warning("RoomsManager: no object named \"NPC's\"");
    } else if (GameObject* entity = vyr173.Get()) {
        entity->transform().SetParent(&entities->transform(), true);
    } else {
        Log::Warning("RoomsManager: no object tagged \"vyr173\"");
    }
}

Routine RoomsManager::ShowFirstZone()
{
    co_await WaitSeconds(ZoneDelay);
    ChangeZone(1);
}

void RoomsManager::ChangeZone(int zone)
{
    // Hiding comes first so that an object listed in two zones ends up shown when either is
    // chosen. ChangeZone(2) switches all three lists off, then HCZ on.
    ShowList(LCZ, "LCZ", false);
    ShowList(HCZ, "HCZ", false);
    ShowList(EZ, "EZ", false);
    if (zone == 1 || zone == AllZones) {
        ShowList(LCZ, "LCZ", true);
    }
    if (zone == 2 || zone == AllZones) {
        ShowList(HCZ, "HCZ", true);
    }
    if (zone == 3 || zone == AllZones) {
        ShowList(EZ, "EZ", true);
    }
}

void RoomsManager::ShowList(const std::vector<Handle<GameObject>>& objects, std::string_view list, bool shown) const
{
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // A missing entry is logged and the walk goes on. Showing its zone logs it twice, once
        // while hiding and once while showing.
        if (GameObject* object = objects[i].Get()) {
            object->SetActive(shown);
        } else {
            Log::Warning("RoomsManager: entry " + std::to_string(i) + " of " + std::string(list) + " is missing");
        }
    }
}

} // namespace facility
