/*
 * Holds a whole saved game as one plain record and lists its fields for code that walks them by
 * name. `LevelSaveable` only stores values; `VisitFields` passes each member with its name to a
 * callback, so one list can serve both reading and writing. A const record gives the callback
 * read-only fields, a non-const one fields it can fill. The struct and the list are kept in step
 * by hand: a member added to the struct alone still compiles but is never visited. Texts and lists
 * are optional, so null and empty stay two different values.
 */
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/gameflow/ME_RoomData.hpp"
#include "game/gameflow/NTF_save.hpp"
#include "game/gameflow/SaveableCellData.hpp"
#include "game/gameflow/SaveableLevelObject.hpp"

namespace facility {

// The root record of a saved game or a map-editor template (`SaveLoad.LevelSaveable`). A template fills only
// `ots_list` and `MapEditor_RoomData`; everything else keeps its zero value. Texts, lists and arrays may be null.
struct LevelSaveable {
    // In .NET type names a plus sign marks a nested type, here `LevelSaveable` inside `SaveLoad`.
    // Being static, the name takes no part in the comparison or the visit.
    static constexpr std::string_view className = "SaveLoad+LevelSaveable";

    std::int32_t SaveVersion = 0;        // 8 in a saved game, 0 in a template
    std::optional<std::string> SaveTime; // "dd/MM/yyyy HH:mm:ss"
    // Counts from one, unlike the menu's difficulty toggles, which count from zero: Keter is
    // toggle 2 in `GameStart::diff` but 3 here.
    std::int32_t difficulty = 0;         // 1 Safe, 2 Euclid, 3 Keter, 0 none
    std::optional<std::vector<std::string>> achievements;
    bool Ach_console_used = false;
    // The elements have the type that `LevelObject::GetSaveObject` returns. Test for null before
    // going through them, because reading an empty optional is undefined behaviour.
    std::optional<std::vector<SaveableLevelObject>> ots_list;
    std::optional<std::vector<ME_RoomData>> MapEditor_RoomData; // templates only
    bool AWEnabled = false;
    bool OWEnabled = false;
    float RDC_rotation = 0;
    bool vyr008_closed = false;
    bool vyr008_teleported1 = false;
    bool vyr008_teleported2 = false;
    float vyr008_infection = 0;
    bool vyr035_walk = false;
    bool vyr035_walk2 = false;
    std::int32_t vyr035_gasTimes = 0;
    bool vyr049_first = false;
    bool vyr049_generator = false;
    bool vyr049_elevators = false;
    bool vyr049_spawned = false;
    std::optional<std::vector<float>> VYR1025states; // the disease timers
    float timer427 = 0;
    float eyedropseffectTimer = 0;
    float eyedropseffect = 0;
    bool eyedropseffectmblur = false;
    bool using427 = false;
    bool wearing714 = false;
    std::int32_t wearingVest = 0;
    std::optional<std::string> AccessCode;
    std::optional<std::string> MTCode;
    bool VYR173_canmove = false;
    bool VYR173_captured = false;
    bool VYR106_timing = false;
    bool VYR106_gotoplayer = false;
    bool VYR106_captured = false;
    std::int32_t VYR_106_timer = 0;
    float VYR106_towalk = 0;
    float room106_magnet = 0;
    float room106_sound = 0;
    bool room106_cantrun = false;
    bool vyr096_angered = false;
    bool vyr096_run = false;
    std::int32_t vyr173ntf = 0;
    std::optional<std::vector<NTF_save>> ntf; // null when no squad member is present
    float Injuries = 0;
    float Bloodloss = 0;
    float blurAmount = 0;
    float runSpeed = 0;
    float walkSpeed = 0;
    std::int32_t maxStamina = 0;
    float addRotAngle = 0;
    float addAngle = 0;
    bool superman = false;
    std::optional<std::vector<SaveableCellData>> items;
    std::int32_t s1 = 0;
    std::int32_t s2 = 0;
    std::int32_t cellS1 = 0;
    std::int32_t cellS2 = 0;
    std::int32_t olds1 = 0;
    std::int32_t ntfZone = 0;
    bool ntf_spawned = false;
    // `std::vector<bool>` packs its elements, so indexing one gives a proxy object and not a
    // `bool&`. Generic code that binds elements to a plain reference needs a separate case for
    // this list.
    std::optional<std::vector<bool>> ntf_announc; // announcements played; null without an announcer
    // Signed and 32 bits wide, as is the result of `GameStart::GetIntFromSeed`, which wraps, so a
    // negative seed is valid. For "abc" that sum runs 97, then 97 + (97 XOR 49) = 177, then 177 +
    // (177 XOR 24) = 346.
    std::int32_t mapSeed = 0;
    // A seed number cannot be turned back into its text, since different texts can share one
    // number.
    std::optional<std::string> originalSeed;
    std::int32_t refinedItems = 0;
    std::int32_t roomsCount = 0;
    std::int32_t roomsFounded = 0;
    bool lczlockdown = false;
    bool vyr895video = false;
    bool RDCUsed = false;
    bool firstEnterToHCZ = false;

    // Compares member by member, so each element type needs its own `==`. Floats must match
    // exactly, a NaN makes a record unequal even to its own copy, and a null list differs from an
    // empty one.
    friend bool operator==(const LevelSaveable&, const LevelSaveable&) = default;
};

// Calls `visit(name, field)` for every field in saved order; the names are the member names in the file.
template <typename Record, typename Visit>
requires std::same_as<std::remove_const_t<Record>, LevelSaveable>
void VisitFields(Record& record, Visit&& visit)
{
    // The calls follow the order of declaration. `visit` is called as an lvalue each time, so a
    // callback can keep state from one field to the next. It has to accept each kind of field in
    // use: whole numbers, floats, flags, and optional texts and lists.
    visit("SaveVersion", record.SaveVersion);
    visit("SaveTime", record.SaveTime);
    visit("difficulty", record.difficulty);
    visit("achievements", record.achievements);
    visit("Ach_console_used", record.Ach_console_used);
    visit("ots_list", record.ots_list);
    // The callback gets this field for a saved game too, so it has to cope with null here.
    visit("MapEditor_RoomData", record.MapEditor_RoomData);
    visit("AWEnabled", record.AWEnabled);
    visit("OWEnabled", record.OWEnabled);
    visit("RDC_rotation", record.RDC_rotation);
    visit("vyr008_closed", record.vyr008_closed);
    visit("vyr008_teleported1", record.vyr008_teleported1);
    visit("vyr008_teleported2", record.vyr008_teleported2);
    visit("vyr008_infection", record.vyr008_infection);
    visit("vyr035_walk", record.vyr035_walk);
    visit("vyr035_walk2", record.vyr035_walk2);
    visit("vyr035_gasTimes", record.vyr035_gasTimes);
    visit("vyr049_first", record.vyr049_first);
    visit("vyr049_generator", record.vyr049_generator);
    visit("vyr049_elevators", record.vyr049_elevators);
    visit("vyr049_spawned", record.vyr049_spawned);
    visit("VYR1025states", record.VYR1025states);
    visit("timer427", record.timer427);
    visit("eyedropseffectTimer", record.eyedropseffectTimer);
    visit("eyedropseffect", record.eyedropseffect);
    visit("eyedropseffectmblur", record.eyedropseffectmblur);
    visit("using427", record.using427);
    visit("wearing714", record.wearing714);
    visit("wearingVest", record.wearingVest);
    visit("AccessCode", record.AccessCode);
    visit("MTCode", record.MTCode);
    visit("VYR173_canmove", record.VYR173_canmove);
    visit("VYR173_captured", record.VYR173_captured);
    visit("VYR106_timing", record.VYR106_timing);
    visit("VYR106_gotoplayer", record.VYR106_gotoplayer);
    visit("VYR106_captured", record.VYR106_captured);
    // This key has an underscore after "VYR" that the "VYR106" keys around it lack; the spelling
    // belongs to the saved format.
    visit("VYR_106_timer", record.VYR_106_timer);
    visit("VYR106_towalk", record.VYR106_towalk);
    visit("room106_magnet", record.room106_magnet);
    visit("room106_sound", record.room106_sound);
    visit("room106_cantrun", record.room106_cantrun);
    visit("vyr096_angered", record.vyr096_angered);
    visit("vyr096_run", record.vyr096_run);
    visit("vyr173ntf", record.vyr173ntf);
    visit("ntf", record.ntf);
    visit("Injuries", record.Injuries);
    visit("Bloodloss", record.Bloodloss);
    visit("blurAmount", record.blurAmount);
    visit("runSpeed", record.runSpeed);
    visit("walkSpeed", record.walkSpeed);
    visit("maxStamina", record.maxStamina);
    visit("addRotAngle", record.addRotAngle);
    visit("addAngle", record.addAngle);
    visit("superman", record.superman);
    visit("items", record.items);
    visit("s1", record.s1);
    visit("s2", record.s2);
    visit("cellS1", record.cellS1);
    visit("cellS2", record.cellS2);
    visit("olds1", record.olds1);
    visit("ntfZone", record.ntfZone);
    visit("ntf_spawned", record.ntf_spawned);
    visit("ntf_announc", record.ntf_announc);
    visit("mapSeed", record.mapSeed);
    visit("originalSeed", record.originalSeed);
    visit("refinedItems", record.refinedItems);
    visit("roomsCount", record.roomsCount);
    visit("roomsFounded", record.roomsFounded);
    visit("lczlockdown", record.lczlockdown);
    visit("vyr895video", record.vyr895video);
    visit("RDCUsed", record.RDCUsed);
    visit("firstEnterToHCZ", record.firstEnterToHCZ);
}

} // namespace facility
