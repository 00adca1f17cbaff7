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
    {"checkpoint1", "Wait"},
    {"checkpoint1", "Wait2"},
    {"room2nuclear", "Check"},
    {"room2servers", "shoot"},
    {"room2servers", "wait"},
    {"room2servers", "waitGuard"},
    {"room2sl", "wait"},
    {"testhand", "ExitButtonCheck"},
    {"testhand", "VYR173Check"},
};

} // namespace

std::span<const TimedCallName> TimedCallNames() { return calls; }

} // namespace facility
