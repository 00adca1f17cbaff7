/*
 * Holds a fixed table that pairs a component type with a method it calls by name through the timer
 * functions, and hands it out as a read-only span. The table changes nothing at run time; it is
 * there to be compared with the methods the types register.
 */
#include "game/content/TimedCallNames.hpp"

namespace facility {

namespace {

// Both strings must match the registration letter for letter: {"NTFAI", "WT"} stands for the "WT"
// that NTFAI passes to Method and to InvokeRepeating. The type is part of the pair because names
// such as "Check" and "wait" recur under several types. Renaming a method therefore means changing
// its registration, its timed calls and its row here.
constexpr TimedCallName calls[] = {
    {"DoorScript", "ChangeObstacleState"},
    {"DoorScript", "VYR106Play"},
    {"DoorScript", "miniFix"},
    {"EXIT1", "ShowDueEnding"},
    {"EXIT1Trigger", "FakeShoot"},
    {"Enable_Disable", "Check"},
    {"Enable_Disable", "UpdateList"},
    {"FirstGameStart", "LoadScene"},
    {"GameStart", "LoadScene"},
    {"Health", "HealthUpdate"},
    {"ItemsStatus", "VYR427Update"},
    {"ItemsStatus", "updateBattery"},
    {"LoadFiles", "originalVoid"},
    {"Lever", "CheckA"},
    {"MTFTesla", "teslaAct"},
    {"MTFTesla", "wait"},
    {"MapGenerator", "waitNew"},
    {"MapGenerator", "waitNew3"},
    {"NTFAI", "Check"},
    {"NTFAI", "CheckDoors"},
    {"NTFAI", "Restart"},
    {"NTFAI", "StartInv"},
    {"NTFAI", "WT"},
    {"NTFAI_improved", "DoorUpdate"},
    {"NTFAI_improved", "NTFUpdate"},
    {"NTFAI_improved", "PlayerDetect"},
    {"NTFAI_improved", "PlayerFix"},
    {"NTFAI_improved", "VYR0492StartShoot"},
    {"NTFWayPoint", "wait"},
    {"NTFWayPoint", "wait049"},
    {"NetworkedPlayer", "updRooms"},
    {"NetworkedPlayer", "updateAnimations"},
    {"RoomSHOpt", "updRooms"},
    {"RoomSpawner2", "Spawn"},
    {"RoomTemplates", "DropFarTapTargets"},
    {"RoomTemplates", "VYR1025Update"},
    {"Rooms", "spawnSprite"},
    {"SaveObject", "miniUpdate"},
    {"SlideGUI", "updater"},
    {"Stamina", "UpdateEffect"},
    {"StartBreachSounds", "PlayAmbient"},
    {"TimeDisabler", "PutBack"},
    {"VYR173AI", "miniUpdate"},
    {"VYR173Teleport", "Check"},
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

// The span takes its length from the array, which lives as long as the program, so callers may
// keep it.
std::span<const TimedCallName> TimedCallNames() { return calls; }

} // namespace facility
