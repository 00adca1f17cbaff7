#include "game/content/TimedCallNames.hpp"

namespace facility {

namespace {

constexpr TimedCallName calls[] = {
    {"DoorScript", "ChangeObstacleState"},
    {"DoorScript", "VYR106Play"},
    {"DoorScript", "miniFix"},
    {"Enable_Disable", "Check"},
    {"Enable_Disable", "UpdateList"},
    {"FirstGameStart", "LoadScene"},
    {"GameStart", "LoadScene"},
    {"Health", "HealthUpdate"},
    {"LoadFiles", "originalVoid"},
    {"Lever", "CheckA"},
    {"MapGenerator", "waitNew"},
    {"MapGenerator", "waitNew3"},
    {"NetworkedPlayer", "updRooms"},
    {"NetworkedPlayer", "updateAnimations"},
    {"RoomSHOpt", "updRooms"},
    {"RoomSpawner2", "Spawn"},
    {"RoomTemplates", "DropFarTapTargets"},
    {"RoomTemplates", "VYR1025Update"},
    {"Rooms", "spawnSprite"},
    {"SlideGUI", "updater"},
    {"Stamina", "UpdateEffect"},
    {"StartBreachSounds", "PlayAmbient"},
    {"VYRLoading", "ChangeLoadScreen"},
    {"VYRLoading", "loadmap"},
    {"VYRLoading", "loadsave"},
    {"VYRLoading", "newNext"},
    {"VYRLoading", "newgame"},
    {"ZoneChanged", "pl"},
    {"room2nuclear", "Check"},
    {"testhand", "ExitButtonCheck"},
    {"testhand", "VYR173Check"},
};

} // namespace

std::span<const TimedCallName> TimedCallNames() { return calls; }

} // namespace facility
