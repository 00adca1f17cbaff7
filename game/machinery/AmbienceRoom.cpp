#include "game/machinery/AmbienceRoom.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/physics/Collider.hpp"
#include "game/facility/RoomSHOpt.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/interfaces/MusicRequests.hpp"
#include "game/interfaces/SavedGames.hpp"
#include "game/interfaces/SquadArrival.hpp"

namespace facility {

namespace {

constexpr std::string_view PlayerTag = "Player";
// The gate areas, where saving is blocked; leaving the last two allows it again.
constexpr std::string_view NoSaveRooms[] = {"gateA", "gateAentrance", "exit1"};
constexpr std::string_view NoSaveEntrances[] = {"gateAentrance", "exit1"};

bool Holds(std::span<const std::string_view> names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

const ComponentType& AmbienceRoom::StaticType()
{
    static const ComponentType type = ComponentType::Define<AmbienceRoom>("AmbienceRoom");
    return type;
}

void AmbienceRoom::VisitFields(FieldVisitor& fields)
{
    fields.Field("sound", sound);
    fields.Field("roomName", roomName);
    fields.Field("zone", zone);
    fields.Field("entered", entered);
    fields.Field("lo", lo);
    fields.Field("notCountAsRoom", notCountAsRoom);
}

void AmbienceRoom::Start()
{
    if (GetComponent<RoomSHOpt>() == nullptr) {
        gameObject().AddComponent<RoomSHOpt>();
    }
}

void AmbienceRoom::OnTriggerEnter(Collider& other)
{
    if (!other.CompareTag(PlayerTag)) {
        return;
    }
    if (LevelObject* room = lo.Get()) {
        room->found = true;
        lo = nullptr;
    }
    if (SavedGames* saves = scenes().FindObjectOfType<SavedGames>()) {
        saves->SetCanSave(!Holds(NoSaveRooms, roomName));
    }
    RoomTemplates* hub = RoomTemplates::instance.Get();
    if (hub != nullptr) {
        hub->roomName = roomName;
        if (zone != Unchanged) {
            hub->PlayerZone = zone;
        }
        if (zone == SquadZone && !hub->ntf_spawned) {
            CallTheSquad();
        }
    }
    if (!sound.empty()) {
        if (MusicRequests* music = scenes().FindObjectOfType<MusicRequests>()) {
            music->WhatPlay(sound);
        }
    }
    if (!entered && !notCountAsRoom && hub != nullptr) {
        ++hub->roomsFounded;
        entered = true;
    }
}

void AmbienceRoom::OnTriggerExit(Collider& other)
{
    if (!other.CompareTag(PlayerTag) || !Holds(NoSaveEntrances, roomName)) {
        return;
    }
    if (SavedGames* saves = scenes().FindObjectOfType<SavedGames>()) {
        saves->SetCanSave(true);
    }
}

// The squad comes once per game; until a squad in the scene answers, the flag stays clear so it still can. The
// flag is set first, since the announcements it starts only run once the squad is known to have come.
void AmbienceRoom::CallTheSquad()
{
    SquadArrival* squad = scenes().FindObjectOfType<SquadArrival>();
    if (squad == nullptr) {
        return;
    }
    RoomTemplates::instance->ntf_spawned = true;
    squad->SquadArrives();
}

} // namespace facility
